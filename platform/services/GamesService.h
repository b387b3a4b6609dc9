#pragma once
// GamesService: the stand-in for the phone's games service. Sign-in succeeds
// or fails by the setting `games.sign_in` (true by default); achievements and
// leaderboard scores are kept in a local SQLite table (games.sqlite3 in the
// data folder once the app has opened it, else in memory). The event log gets
// what happened, never an achievement or leaderboard id.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt {

class GamesService {
public:
    static constexpr const char* kFileName = "games.sqlite3";

    // An achievement as the service's console describes it.
    struct Achievement {
        std::string id;
        std::string title;
    };
    // The game's achievements, which the achievements screen lists with their
    // state (on a phone they are set up in the service's console). Without
    // them the screen lists only what is unlocked.
    static void describeAchievements(std::vector<Achievement> list);

    static void open(const std::filesystem::path& file);
    // `interactive` false: a silent sign-in. True when signed in afterwards.
    static bool signIn(bool interactive);
    static bool signedIn();
    static void signOut();
    // Unlocks (progress 100); false when signed out or the store fails.
    static bool unlockAchievement(const std::string& id);
    static bool submitScore(const std::string& leaderboard, int64_t score);
    static std::vector<std::string> unlockedAchievements();
    static std::vector<int64_t> scores(const std::string& leaderboard);  // best first
    // The service's own screens: an overlay over the game with a close control.
    static bool showAchievements();
    static bool showLeaderboard(const std::string& leaderboard);
    static bool isShowing();
    static bool closeShowing();
};

void registerGamesService();

}  // namespace vt
