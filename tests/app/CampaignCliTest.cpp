// `vantorra play --bot --campaign` from the shell: the flags that would
// contradict a campaign are refused before anything runs.

#include "AppTestSupport.h"

namespace vt::test {
namespace {

TEST(CampaignCliTest, RefusesALevelASceneOrAGun) {
    for (const char* flags : {"--level 3", "--scene Level1", "--gun 2"}) {
        TempDir dir;
        const auto r = runCommand(std::string(VANTORRA_BINARY) + " play --bot --campaign --headless " + flags + " --data-dir " +
                                  quoted(dir.path()) + " 2>&1");
        EXPECT_EQ(r.exitCode, 2) << flags << ": " << r.out;
        EXPECT_NE(r.out.find("--campaign"), std::string::npos) << flags << ": " << r.out;
        EXPECT_EQ(r.out.find("{\""), std::string::npos) << "no JSON line: " << r.out;
    }
}

}  // namespace
}  // namespace vt::test
