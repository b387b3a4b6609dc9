#pragma once
// The per-level set-up of a level scene: the intro title and text and the
// damage one enemy shot does to the player, for levels 1 to 20, and the
// texts of the two tutorial scenes.

#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct LevelSetUp {
    std::optional<std::string> title;  // none: the scene's own title stays
    std::string introText;
    float hurtPerEnemyShot = 0;
};

// Levels 1..20; none for any other number (nothing is set up then).
std::optional<LevelSetUp> levelSetUpFor(int level);

struct TutorialTexts {
    std::string title;
    std::string introText;
    std::optional<std::string> introText2;  // the second panel, tutorial 1 only
};

// "TutorialHelp1" and "TutorialHelp2"; none for other scenes.
std::optional<TutorialTexts> tutorialTextsFor(std::string_view sceneName);

inline constexpr std::string_view kTutorial1Scene = "TutorialHelp1";
inline constexpr std::string_view kTutorial2Scene = "TutorialHelp2";

constexpr bool isTutorial(std::string_view sceneName) {
    return sceneName == kTutorial1Scene || sceneName == kTutorial2Scene;
}

}  // namespace vt
