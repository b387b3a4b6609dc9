#include "app/PlayCommand.h"

#include <iostream>
#include <optional>
#include <regex>

#include "app/Autopilot.h"
#include "app/CampaignCommand.h"
#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

// The level the run asks for: --level N, --scene LevelN, else the first.
int levelAsked(const RunOptions& run) {
    if (run.level > 0) return run.level;
    if (run.scene.empty()) return 1;
    static const std::regex levelScene(R"(Level([1-9][0-9]?))");
    std::smatch m;
    if (std::regex_match(run.scene, m, levelScene)) return std::stoi(m[1]);
    return 0;
}

// --scene TutorialHelp1 or TutorialHelp2: 1 or 2, else 0.
int tutorialAsked(const RunOptions& run) {
    if (run.scene == "TutorialHelp1") return 1;
    if (run.scene == "TutorialHelp2") return 2;
    return 0;
}

}  // namespace

int runPlay(const RunOptions& options, const PlayOptions& play) {
    if (!play.bot) {
        std::cerr << "vantorra play: only the autopilot plays here; add --bot\n";
        return 2;
    }
    if (play.campaign) return runCampaign(options, play);
    RunOptions run = options;
    const int tutorial = tutorialAsked(run);
    const int level = tutorial ? 0 : levelAsked(run);
    if (level <= 0 && !tutorial) {
        std::cerr << "vantorra play: --scene " << run.scene << " is not a level (LevelN) or a tutorial (TutorialHelp1, TutorialHelp2)\n";
        return 2;
    }
    AutopilotOptions bot;
    if (play.gun) {
        const std::optional<int> gun = parseShopGun(*play.gun);
        if (!gun) {
            std::cerr << "vantorra play: --gun '" << *play.gun << "' is not a gun of the shop: give a number from 0 to "
                      << kShopGunCount - 1 << '\n';
            return 2;
        }
        bot.gun = *gun;
    }
    if (!tutorial) {
        run.level = level;
        run.scene.clear();
    }
    bot.holdFire = play.holdFire;
    bot.maxSeconds = run.seconds ? *run.seconds : run.frames ? static_cast<double>(*run.frames) / 60.0 : kDefaultPlaySeconds;

    bool headless = run.headless;
    if (!headless && !haveDisplay()) {
        std::cerr << "vantorra play: no display found; playing headless\n";
        headless = true;
    }
    if (headless && !run.screenshot.empty()) std::cerr << "vantorra: --screenshot needs a window; ignored headless\n";

    GameApp app(appOptions(run, headless));
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;
    const uint64_t seed = app.engine().seed();
    if (tutorial) std::cerr << "vantorra play: " << run.scene << ", seed " << seed << '\n';
    else std::cerr << "vantorra play: level " << level << ", seed " << seed << '\n';
    const auto playIt = [&](Autopilot& pilot) { return tutorial ? pilot.playTutorial(tutorial) : pilot.play(level); };

    LevelReport report;
    WindowRunOptions wo;
    wo.screenshot = run.screenshot;
    wo.frameReport = run.frameReport;
    wo.title = "Vantorra 3D (autopilot)";
    const int shotCode = playFrames(app, headless, wo, [&](const FrameFn& frame) {
        Autopilot pilot(frame, bot);
        report = playIt(pilot);
    });
    std::cout << report.toJson().dump() << std::endl;
    if (shotCode != 0) return 1;
    return report.outcome == "won" ? 0 : 1;
}

}  // namespace vt
