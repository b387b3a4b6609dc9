#include "platform/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

namespace vt {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::filesystem::path& chosen() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path discover() {
    if (const char* env = std::getenv("VANTORRA_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "vantorra" / "assets";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return VANTORRA_ASSETS_DIR;
}

}  // namespace

std::filesystem::path Assets::dir() {
    std::lock_guard g(lock());
    if (chosen().empty()) chosen() = discover();
    return chosen();
}

void Assets::setDir(const std::filesystem::path& dir) {
    std::lock_guard g(lock());
    chosen() = dir;
}

// Read in one go: through stream iterators, byte by byte, the font alone
// took a few milliseconds of the first frame.
std::optional<std::string> Assets::readBytes(const std::filesystem::path& file) {
    // A folder opens as a stream too, and its end lies at 2^63 - 1.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

}  // namespace vt
