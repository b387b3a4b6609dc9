// The screen scaling of bar textures: every screen-space bar on the object
// and below it, hidden ones included, scaled from the reference screen to
// the actual one; a reference size that is no screen leaves them alone.

#include <vector>

#include "game/shell/ScreenResolution.h"
#include "platform/ui/GuiTexture.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class SettingsScreenResolutionTest : public GameTest {};

TEST_F(SettingsScreenResolutionTest, BarsAreScaledFromTheReferenceScreenToTheActualOne) {
    struct Case {
        int width, height;
        float referenceWidth, referenceHeight;
        Rect expected;  // of a bar laid out at (10, 20, 100, 40)
        bool error;
    };
    const std::vector<Case> cases = {
        {1280, 800, 1280, 800, {10, 20, 100, 40}, false},
        {2560, 1600, 1280, 800, {20, 40, 200, 80}, false},
        {640, 800, 1280, 800, {5, 20, 50, 40}, false},
        {1280, 720, 1280, 800, {10, 18, 100, 36}, false},
        {1280, 800, 0, 800, {10, 20, 100, 40}, true},
        {1280, 800, 1280, -1, {10, 20, 100, 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " from " << c.referenceWidth << "x" << c.referenceHeight);
        EngineSetup setup;
        setup.screenWidth = c.width;
        setup.screenHeight = c.height;
        restart(setup);
        GameObject& root = make("Bars");
        GameObject& shown = make("Health", &root);
        GameObject& hidden = make("Armour", &shown);
        hidden.setActive(false);
        for (GameObject* g : {&shown, &hidden}) g->addComponent<GuiTexture>().pixelInset = {10, 20, 100, 40};
        auto& scaling = root.addComponent<ScreenResolution>();
        scaling.ScreenWidth = c.referenceWidth;
        scaling.ScreenHeight = c.referenceHeight;
        frame();
        for (GameObject* g : {&shown, &hidden}) EXPECT_EQ(g->getComponent<GuiTexture>()->pixelInset, c.expected) << g->name;
        EXPECT_EQ(scaling.allTextures.size(), c.error ? 0u : 2u);
        EXPECT_EQ(logCount("is not a screen; the bars keep their size"), c.error ? 1 : 0);
        if (!c.error) {
            EXPECT_FLOAT_EQ(scaling.DivideX, static_cast<float>(c.width) / c.referenceWidth);
            EXPECT_FLOAT_EQ(scaling.DivideWidth, scaling.DivideX);
            EXPECT_FLOAT_EQ(scaling.DivideY, static_cast<float>(c.height) / c.referenceHeight);
            EXPECT_FLOAT_EQ(scaling.DivideHeight, scaling.DivideY);
        }
    }
}

}  // namespace
}  // namespace vt::test
