#pragma once
// Where the game's data lives: scenes, prefabs, animations, UI and audio.

#include <filesystem>
#include <optional>
#include <string>

namespace vt {

class Assets {
public:
    // $VANTORRA_ASSETS, else <exe>/../share/vantorra/assets, else the source tree's assets.
    static std::filesystem::path dir();
    static void setDir(const std::filesystem::path& dir);
    static std::filesystem::path path(const std::filesystem::path& relative) { return dir() / relative; }
    // A whole file's bytes in one read; nothing when it cannot be read or is no plain file.
    static std::optional<std::string> readBytes(const std::filesystem::path& file);
};

}  // namespace vt
