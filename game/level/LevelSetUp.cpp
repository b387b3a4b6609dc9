/*
 * Holds the fixed intro texts and damage figures and looks them up, levels by number and tutorials
 * by scene name. Both lookups return a copy, or nothing when there is no match, so callers must
 * check before reading.
 */
#include "game/level/LevelSetUp.h"

#include <array>


namespace vt {

namespace {

// Titles and texts are shown to the player as written, including the
// differences between levels (capitals in level 1 only, the colon after
// "Weapon Transport Area" in level 6 only).
const std::string kCity = "Eliminate all the enemies hiding in the city.";
const std::string kPort = "Kill the terrorist group at port area to complete the mission.";
const std::string kTerror = "Shoot enemies and destroy their vehicles to end terror.";
const std::string kOcean = "Stop the weapon export, kill all the enemies & get rewarded.";
const std::string kSubway = "Weapon Transport Area\nStop the train while shooting down all the enemies.";

// A row's position is its level number, so inserting or moving a row renumbers those after it. The
// shared strings must stay defined above the table, because it copies them during start-up in
// order of definition. The size is fixed at 20: removing a row would still compile and leave an
// empty last level with zero damage.
const std::array<LevelSetUp, 20> kLevels{{
    {"CRIME CITY:", kCity, 1},
    {"Caribbean Sea:", kPort, 1},
    {"LRA Group traced:", "You\u2019ll need a powerful weapon to eliminate them.", 3},
    {std::nullopt, "Eliminate enemies and complete the mission.", 5},
    {"Terror City:", kTerror, 4},
    {"Subway Mode:", "Weapon Transport Area:\nStop the train while shooting down all the enemies.", 2.5f},
    {"Indian Ocean:", kOcean, 3.5f},
    {"Subway Mode:", kSubway, 1.9f},
    {"Indian Ocean:", kOcean, 3},
    {"Caribbean Sea:", kPort, 3.5f},
    {"Crime City:", kCity, 3.5f},
    {"Terror City:", kTerror, 3},
    {"Weapon Transport Area:", "Stop the train while shooting down all the enemies.", 2.5f},
    {"Indian Ocean:", kOcean, 3},
    {"Caribbean Sea:", kPort, 3},
    {"Terror City:", kTerror, 3},
    {"Indian Ocean:", kOcean, 3},
    {"Subway Mode:", kSubway, 3},
    {"Subway Mode:", kSubway, 3},
    {"Indian Ocean:", kOcean, 3},
}};

}  // namespace

std::optional<LevelSetUp> levelSetUpFor(int level) {
    // The range check guards the shift from 1-based levels to 0-based rows: level 6 reads row 5,
    // level 0 or 21 gives none.
    if (level < 1 || level > static_cast<int>(kLevels.size())) return std::nullopt;
    return kLevels[static_cast<size_t>(level - 1)];
}

// The scene name must match exactly, capitals included.
std::optional<TutorialTexts> tutorialTextsFor(std::string_view sceneName) {
    if (sceneName == kTutorial1Scene)
        return TutorialTexts{
            "Welcome Soldier:",
            "The city is taken over by LRA (Terrorist Group). \nYou are assigned for a special mission, show no "
            "mercy and Kill all.",
            "But before you start, let\u2019s check your skills and go through\nthe tutorials, which may help you in "
            "the game."};
    if (sceneName == kTutorial2Scene)
        return TutorialTexts{"", "Let\u2019s check your skills and go through the tutorials,\nwhich may help you in the game.",
                             std::nullopt};
    return std::nullopt;
}

}  // namespace vt
