/*
 * Checks the options of a play run, then hands it to a replay, the campaign, a recorded player or
 * the autopilot. Contradictory options are refused with exit code 2 before a GameApp is created
 * here. A level run opens the first scene, queues the scene asked for and then runs frames, with
 * the recorder, if there is one, and a LevelWatch told after each frame. The result goes to stdout
 * as one JSON line, while messages go to stderr.
 */
#include "app/PlayCommand.h"

#include <iostream>
#include <optional>
#include <regex>

#include "app/Autopilot.h"
#include "app/CampaignCommand.h"
#include "app/GameApp.h"
#include "app/Replay.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

// The level the run asks for: --level N, --scene LevelN, else the first.
int levelAsked(const RunOptions& run) {
    if (run.level > 0) return run.level;
    if (run.scene.empty()) return 1;
    // Level7 gives 7 and Level99 gives 99; Level0, Level07 and Level100 do not match as a whole
    // and give 0, which runPlay() refuses.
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

// The player plays the level in a window while the run is recorded; ends
// with the level (or the window).
int recordPlayer(const RunOptions& run, bool headless, int level, int gun, const std::filesystem::path& file) {
    if (headless) {
        std::cerr << "vantorra play: recording the player needs a window (or add --bot to record the autopilot)\n";
        return 2;
    }
    GameApp app(appOptions(run, false));
    ReplayRecorder recorder(file, replayHeader(app, level, gun, false));
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;
    // No Autopilot runs here to take the gun from its options, so it is equipped directly; a
    // negative number skips this.
    if (gun >= 0) equipGunAsShop(gun);
    recorder.attach();
    LevelWatch watch(level);
    WindowRunOptions wo;
    wo.screenshot = run.screenshot;
    wo.steadyStep = true;
    WindowSession session(app, wo);
    if (!session.ok()) return 1;
    // over() is asked first, so no further frame runs once the level has ended.
    while (!watch.over() && session.frame()) {
        recorder.afterFrame();
        watch.afterFrame();
    }
    LevelReport report = watch.report();
    if (!watch.over()) report.outcome = "quit";
    std::cout << report.toJson().dump() << std::endl;
    // Both finish() calls run before either result is judged, so a failed recording does not keep
    // the session from being finished.
    const bool written = recorder.finish(report);
    const int code = session.finish();
    if (!written || code != 0 || !app.saveProgress()) return 1;
    return report.outcome == "won" ? 0 : 1;
}

}  // namespace

int runPlay(const RunOptions& options, const PlayOptions& play) {
    if (!play.replay.empty()) {
        if (play.bot || play.campaign || !play.record.empty()) {
            std::cerr << "vantorra play: --replay plays a recording back; it takes no --bot, --campaign or --record\n";
            return 2;
        }
        return runReplay(options, play.replay);
    }
    if (!play.bot && play.record.empty()) {
        std::cerr << "vantorra play: only the autopilot plays here; add --bot (or --record FILE to record yourself)\n";
        return 2;
    }
    if (play.campaign) {
        if (!play.record.empty()) {
            std::cerr << "vantorra play: --record takes one level, not the campaign\n";
            return 2;
        }
        return runCampaign(options, play);
    }
    RunOptions run = options;
    const int tutorial = tutorialAsked(run);
    const int level = tutorial ? 0 : levelAsked(run);
    if (tutorial && !play.record.empty()) {
        std::cerr << "vantorra play: --record takes a level (LevelN), not a tutorial\n";
        return 2;
    }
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
    // Level7 given as --scene becomes level 7 with no scene, so the code that starts the run sees
    // a level in one form; a tutorial keeps its scene name.
    if (!tutorial) {
        run.level = level;
        run.scene.clear();
    }
    bot.holdFire = play.holdFire;
    // --seconds wins over --frames, which counts 60 to the second: 1800 frames allow 30 s.
    bot.maxSeconds = run.seconds ? *run.seconds : run.frames ? static_cast<double>(*run.frames) / 60.0 : kDefaultPlaySeconds;

    bool headless = run.headless;
    if (!headless && !haveDisplay()) {
        std::cerr << "vantorra play: no display found; playing headless\n";
        headless = true;
    }
    if (headless && !run.screenshot.empty()) std::cerr << "vantorra: --screenshot needs a window; ignored headless\n";

    // The checks above guarantee a file in play.record and a level above 0 here.
    if (!play.bot) return recordPlayer(run, headless, level, bot.gun, play.record);

    AppOptions ao = appOptions(run, headless);
    ao.touchAim = true;  // the autopilot drags; the player's mouse stays free
    GameApp app(ao);
    std::optional<ReplayRecorder> recorder;
    if (!play.record.empty()) recorder.emplace(play.record, replayHeader(app, level, bot.gun, true));
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;
    if (recorder) recorder->attach();
    LevelWatch watch(level);
    const uint64_t seed = app.engine().seed();
    if (tutorial) std::cerr << "vantorra play: " << run.scene << ", seed " << seed << '\n';
    else std::cerr << "vantorra play: level " << level << ", seed " << seed << '\n';
    const auto playIt = [&](Autopilot& pilot) { return tutorial ? pilot.playTutorial(tutorial) : pilot.play(level); };

    LevelReport report;
    WindowRunOptions wo;
    wo.screenshot = run.screenshot;
    wo.frameReport = run.frameReport;
    wo.title = "Vantorra 3D (autopilot)";
    wo.steadyStep = recorder.has_value();  // replays step 1/60 s a frame, in a window too
    const int shotCode = playFrames(app, headless, wo, [&](const FrameFn& frame) {
        // Uses recorder without a test, so it may be called only when there is one, as the choice
        // below ensures. The frame's result is passed on so that the pilot gets the same answer
        // with or without a recording.
        const FrameFn recorded = [&] {
            const bool ok = frame();
            recorder->afterFrame();
            watch.afterFrame();
            return ok;
        };
        Autopilot pilot(recorder ? recorded : frame, bot);
        report = playIt(pilot);
    });
    std::cout << report.toJson().dump() << std::endl;
    // The replay judges by what the screens showed, as this watch saw it.
    if (recorder && !recorder->finish(watch.report())) return 1;
    // The recording has been finished by now, so a failure here does not cut it short.
    if (shotCode != 0) return 1;
    if (!app.saveProgress()) return 1;
    return report.outcome == "won" ? 0 : 1;
}

}  // namespace vt
