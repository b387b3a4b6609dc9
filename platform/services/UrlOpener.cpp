/*
 * Checks an address, records the outcome and, when the setting allows, starts xdg-open for it.
 * open() asks refusal() first; a refused address is logged in printable form and goes no further.
 * An accepted one may be spawned as a child process whose pid is kept in a static list. Ended
 * children are collected before the next spawn, and waitForHandOffs() blocks for the rest.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

extern char** environ;

namespace vt {
namespace {

const Setting<bool> openUrls("open_urls", false, "hand opened addresses to xdg-open (the desktop's browser or mail program)");

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "mailto", "market"};

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The JSON library's dump() throws on invalid UTF-8 by default, so serializing the text serves as
// the check.
bool validUtf8(std::string_view s) {
    try {
        (void)nlohmann::json(std::string(s)).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Why an address may not be opened, or nothing when it may.
std::optional<std::string> refusal(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        return "it contains control characters";
    if (!validUtf8(url)) return "it is not valid UTF-8";
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it has no scheme";
    const std::string scheme = lowered(url.substr(0, colon));
    if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end())
        return "the scheme '" + scheme + "' is not one of http, https, mailto, market";
    // For "mailto:" the colon is at 6 and the size is 7, so it is refused.
    if (colon + 1 == url.size()) return "nothing follows the scheme";
    return std::nullopt;
}

// The address as it may be written to the log and the event log: control
// characters and bytes that are not text appear as \xNN.
std::string printable(std::string_view url) {
    if (validUtf8(url) && std::none_of(url.begin(), url.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        return std::string(url);
    std::string out;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // In text that fails the check above, bytes from 0x80 up are escaped even if they form a
        // valid character; a newline becomes \x0a.
        if (c < 0x80 && !isControl(c)) out += ch;
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

std::vector<pid_t>& handOffs() {
    static std::vector<pid_t> pids;
    return pids;
}

// Collects the xdg-open processes that have already ended.
void reapEnded() {
    // With WNOHANG, waitpid returns 0 while the child runs. The pid (just collected) or -1 (no
    // such child) both drop the entry.
    std::erase_if(handOffs(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts xdg-open with the address as its one argument: no shell ever reads it.
// Its standard output goes to stderr, which keeps the driver's stdout clean.
bool handToDesktop(const std::string& url) {
    reapEnded();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection is applied in the child alone; this process keeps its own stdout.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, so the message below uses
    // that result and not errno.
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        Log::warn("could not start xdg-open to open {}: {}", url, std::strerror(failed));
        return false;
    }
    handOffs().push_back(pid);
    return true;
}

}  // namespace

bool UrlOpener::open(std::string_view url) {
    if (const auto why = refusal(url)) {
        const std::string shown = printable(url);
        Log::warn("refused to open the address '{}': {}", shown, *why);
        EventLog::record("url.refused", {{"url", shown}, {"reason", *why}});
        return false;
    }
    const std::string address(url);
    // The setting is tested first, so no process starts while it is off. A failed start only shows
    // in the event; the address still counts as accepted.
    const bool handedOff = openUrls.get() && handToDesktop(address);
    Log::info("open address {}", address);
    EventLog::record("url.open", {{"url", address}, {"handedOff", handedOff}});
    return true;
}

void UrlOpener::waitForHandOffs() {
    // A wait interrupted by a signal is retried; any other error ends the wait for that pid.
    for (const pid_t pid : handOffs())
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    handOffs().clear();
}

}  // namespace vt
