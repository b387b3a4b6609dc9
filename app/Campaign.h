#pragma once
// The campaign player: plays the whole game from wherever the saved progress
// stands (a fresh data folder: the first start) through the real pages and
// their buttons, as a player would: the welcome page, the menu, both
// tutorials, the level selection, the gun shop (buying and equipping),
// energy (the refill video or coins), each level in turn with the
// single-level autopilot, and the completion and failure pages, up to the
// last level. Pop-ups on the way are claimed or closed. Presses go through
// the same hit-testing a finger takes; a page it cannot get past ends the
// run with the reason instead of waiting for ever.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"

namespace vt {

struct CampaignOptions {
    int lastLevel = 20;          // the run is complete once this level is won
    int maxTries = 6;            // a level lost this many times ends the run
    int replayAfter = 2;         // after every so many losses of a level, the one before is played again for coins
    double pageSeconds = 120;    // unscaled seconds one page may hold the run before it counts as stuck
    int maxPages = 2000;         // page changes before the run counts as going round in circles
    AutopilotOptions pilot;      // for each level (its time bound, ...)
};

// One level (or tutorial) played, as its JSON line shows it.
struct CampaignLine {
    LevelReport report;   // the level player's account; report.level is 0 for a tutorial
    std::string scene;    // "Level3", "TutorialHelp1"
    int stars = 0;        // what the completion page awarded (0 when not won)
    int gun = 0;          // the equipped gun it was played with
    int balance = 0;      // the coin balance once the end page has paid
    nlohmann::json toJson() const;
};

struct CampaignResult {
    bool complete = false;            // every level up to lastLevel won
    std::string error;                // why the run stopped early (empty when complete)
    int levelsWon = 0;                // distinct numbered levels won
    int retries = 0;                  // levels played again after a loss
    double gameSeconds = 0;           // unscaled time of the whole run, pages included
    int coins = 0;                    // the balance at the end
    std::vector<std::string> pages;   // every scene the run passed, in order
    std::vector<CampaignLine> lines;
    nlohmann::json summaryJson() const;
};

class Campaign {
public:
    using LineFn = std::function<void(const CampaignLine&)>;

    // `frame` runs one frame (false: the window was closed); `onLine` hears
    // each level's line as soon as its end page has shown it.
    Campaign(Autopilot::FrameFn frame, CampaignOptions options, LineFn onLine = {});

    CampaignResult run();

private:
    struct Stop {
        std::string why;
    };

    void frame();
    bool tryClick(const std::string& path);
    void clickWithin(const std::string& path, double seconds, const std::string& what);
    void waitSeconds(double seconds);
    bool shown(const std::string& path) const;
    void checkStuck();
    void need(const std::string& scene, const std::string& why) const;

    bool popUps();
    void onStart();
    void onMenu();
    void onTutorial(const std::string& scene);
    void onTutorialComplete();
    void onLevelSelection();
    void onGunShop();
    void onStore();
    void onLevel(int level);
    void onCompleted();
    void onFailed();
    void finishLine(int stars);
    void scrollTo(const std::string& card);

    Autopilot::FrameFn frame_;
    CampaignOptions options_;
    LineFn onLine_;
    CampaignResult result_;
    std::string page_;
    double pageSince_ = 0;
    bool havePending_ = false;
    CampaignLine pending_;
    bool justLost_ = false;
    std::map<int, int> losses_;   // per level, losses so far
    std::map<int, int> replays_;  // per level, earlier levels played again for it
    int lastLevelPlayed_ = 0;
    bool done_ = false;
    std::vector<int> won_;
};

}  // namespace vt
