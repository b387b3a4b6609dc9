#include "app/PlayCommand.h"

#include <iostream>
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

}  // namespace

int runPlay(const RunOptions& options, const PlayOptions& play) {
    if (!play.bot) {
        std::cerr << "vantorra play: only the autopilot plays here; add --bot\n";
        return 2;
    }
    if (play.campaign) return runCampaign(options, play);
    RunOptions run = options;
    const int level = levelAsked(run);
    if (level <= 0) {
        std::cerr << "vantorra play: --scene " << run.scene << " is not a level (LevelN)\n";
        return 2;
    }
    run.level = level;
    run.scene.clear();

    AutopilotOptions bot;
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
    Engine& engine = app.engine();
    std::cerr << "vantorra play: level " << level << ", seed " << engine.seed() << '\n';

    LevelReport report;
    int shotCode = 0;
    if (headless) {
        Autopilot pilot([&engine] {
            engine.runFrame();
            return !engine.quitRequested();
        }, bot);
        report = pilot.play(level);
    } else {
        WindowRunOptions wo;
        wo.screenshot = run.screenshot;
        wo.title = "Vantorra 3D (autopilot)";
        WindowSession session(app, wo);
        if (!session.ok()) return 1;
        {
            Autopilot pilot([&session] { return session.frame(); }, bot);
            report = pilot.play(level);
        }
        shotCode = session.finish();
    }
    std::cout << report.toJson().dump() << std::endl;
    if (shotCode != 0) return 1;
    return report.outcome == "won" ? 0 : 1;
}

}  // namespace vt
