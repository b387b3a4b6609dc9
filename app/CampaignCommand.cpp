/*
 * Refuses flags that clash with a campaign, sets up the app and lets the autopilot play until it
 * finishes or stops. playFrames hands the lambda a frame function, Campaign advances the game
 * through it, and the result is left in a local for the summary. JSON goes to stdout and messages
 * to stderr, so a script can parse stdout alone. The exit code is 2 for clashing flags, 1 for a
 * failed or stopped run and 0 otherwise.
 */
#include "app/CampaignCommand.h"

#include <chrono>
#include <iostream>

#include "app/Campaign.h"
#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"

namespace vt {

int runCampaign(const RunOptions& options, const PlayOptions& play) {
    if (options.level > 0 || !options.scene.empty()) {
        std::cerr << "vantorra play: --campaign plays every level from the saved progress; drop --level and --scene\n";
        return 2;
    }
    if (play.gun) {
        std::cerr << "vantorra play: --campaign buys its guns in the shop; drop --gun\n";
        return 2;
    }
    CampaignOptions co;
    co.pilot.holdFire = play.holdFire;
    // Seconds win over frames when both are given; frames count as 60 a second, so 1800 frames
    // give 30 s.
    co.pilot.maxSeconds = options.seconds ? *options.seconds
                          : options.frames ? static_cast<double>(*options.frames) / 60.0
                                           : kDefaultPlaySeconds;

    bool headless = options.headless;
    if (!headless && !haveDisplay()) {
        std::cerr << "vantorra play: no display found; playing headless\n";
        headless = true;
    }
    AppOptions ao = appOptions(options, headless);
    ao.touchAim = true;  // the autopilot drags; the player's mouse stays free
    GameApp app(ao);
    if (!app.openFirstScene()) return 1;
    std::cerr << "vantorra play: the campaign, seed " << app.engine().seed() << '\n';

    // std::endl flushes, so a reader on a pipe gets each line at once.
    auto print = [](const CampaignLine& line) { std::cout << line.toJson().dump() << std::endl; };
    const auto wallStart = std::chrono::steady_clock::now();
    CampaignResult result;
    WindowRunOptions wo;
    wo.screenshot = options.screenshot;
    wo.title = "Vantorra 3D (campaign autopilot)";
    const int shotCode = playFrames(app, headless, wo, [&](const FrameFn& frame) {
        Campaign campaign(frame, co, print);
        result = campaign.run();
    });
    std::cout << result.summaryJson().dump() << std::endl;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cerr << "vantorra play: the campaign took " << wall << " s of real time\n";
    if (!result.complete) {
        std::cerr << "vantorra play: the campaign stopped: " << result.error << '\n';
        return 1;
    }
    return shotCode != 0 ? 1 : 0;
}

}  // namespace vt
