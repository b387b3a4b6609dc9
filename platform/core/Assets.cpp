#include "platform/core/Assets.h"

#include <cstdlib>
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

}  // namespace vt
