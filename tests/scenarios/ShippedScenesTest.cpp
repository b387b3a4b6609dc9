// Every scene the game lists in its build loads whole and runs a few
// seconds without an error in the log.

#include "ScenarioSupport.h"
#include "platform/core/EngineImpl.h"

namespace vt::test {
namespace {

class ShippedScenes : public Scenario {};

TEST_F(ShippedScenes, EveryBuiltSceneLoadsAndRunsWithoutErrors) {
    const int count = SceneManager::sceneCountInBuildSettings();
    ASSERT_GT(count, 0);
    const size_t slowReads = detail::scenesReadByDocument();
    for (int i = 0; i < count; ++i) {
        const std::string name = SceneManager::sceneNameAt(i);
        SCOPED_TRACE(name);
        const uint64_t before = Log::lastSeq();
        ok({{"cmd", "load"}, {"scene", name}});
        advance(3);
        for (const auto& line : Log::since(before))
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    // Nothing shipped is unusual enough to need the slower document reader.
    EXPECT_EQ(detail::scenesReadByDocument(), slowReads);
}

}  // namespace
}  // namespace vt::test
