/*
 * Flips the stored music state and brings the texts and the scene's audio sources into line with
 * it. MusicCheck stores the new state before calling EnableTexts, which reads it back from the
 * preferences, and then finds the music objects by name to stop or play each source.
 */
#include "game/shell/MusicMute.h"

#include <algorithm>
#include <cctype>

#include "game/progress/PrefKeys.h"
#include "game/shell/Visibility.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

namespace {

// "Level" followed by a level number: not "LevelSelection" or "LevelFailed".
bool isLevelScene(std::string_view scene) {
    constexpr std::string_view prefix = "Level";
    // Something must follow the prefix, because all_of is true for an empty range and a bare
    // "Level" would pass. "Level12" counts as a level, "Level2b" does not.
    if (scene.size() <= prefix.size() || scene.substr(0, prefix.size()) != prefix) return false;
    const std::string_view number = scene.substr(prefix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void MusicMute::reflect(Reflector<MusicMute>& r) {
    r.field("musicOnTxt", &MusicMute::musicOnTxt);
    r.field("musicOffTxt", &MusicMute::musicOffTxt);
    r.op("MusicCheck", &MusicMute::MusicCheck);
    r.op("EnableTexts", &MusicMute::EnableTexts);
}

std::vector<std::string> MusicMute::musicObjectsIn(std::string_view scene) {
    if (scene == "Settings") return {"MenuBgSound"};
    if (isLevelScene(scene) || scene == "TutorialHelp1" || scene == "TutorialHelp2")
        return {"bgSound", "helicopterSound", "ambiance"};
    // In other scenes the switch only stores the state and updates the texts.
    return {};
}

void MusicMute::start() { EnableTexts(); }

void MusicMute::EnableTexts() {
    const int state = keys::musicKey.get();
    // A state that is neither on nor off leaves both texts as they were.
    if (state != 0 && state != 1) return;
    setShown(musicOnTxt, state == 0);
    setShown(musicOffTxt, state == 1);
}

void MusicMute::MusicCheck() {
    const int state = keys::musicKey.get();
    if (state != 0 && state != 1) {
        Log::warn("music switch: the stored \"musicKey\" {} is neither on (0) nor off (1); left as it is", state);
        return;
    }
    const bool turnOff = state == 0;
    keys::musicKey.set(turnOff ? 1 : 0);
    EnableTexts();
    for (const std::string& name : musicObjectsIn(SceneManager::activeSceneName())) {
        GameObject* object = GameObject::find(name);
        AudioSource* source = object ? object->getComponent<AudioSource>() : nullptr;
        if (!source) continue;  // a scene without that bed
        if (turnOff) source->stop();
        else source->play();
    }
}

}  // namespace vt
