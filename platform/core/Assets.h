#pragma once
// Where the game's data lives: scenes, prefabs, animations, UI and audio.

#include <filesystem>

namespace vt {

class Assets {
public:
    // $VANTORRA_ASSETS, else <exe>/../share/vantorra/assets, else the source tree's assets.
    static std::filesystem::path dir();
    static void setDir(const std::filesystem::path& dir);
    static std::filesystem::path path(const std::filesystem::path& relative) { return dir() / relative; }
};

}  // namespace vt
