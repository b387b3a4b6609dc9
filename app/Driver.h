#pragma once
// The automation driver: one JSON request in, one JSON answer out. Scenario
// tests call handle() directly; `vantorra drive` speaks it as JSON lines on
// stdin/stdout. The driver only injects input and reads or sets state the
// way a scene or the engine would; it adds no rules of its own.

#include <functional>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"

namespace vt {

// A request the driver cannot carry out; becomes {"ok":false,"error":...}.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Driver {
public:
    using Handler = std::function<nlohmann::json(Driver&, const nlohmann::json& request)>;

    explicit Driver(GameApp& app);

    // Never throws: failures come back as {"ok":false,"error":"..."}.
    nlohmann::json handle(const nlohmann::json& request);
    nlohmann::json handleLine(const std::string& line);
    // Serves requests until "quit", the game quitting or end of input; returns the exit code.
    int serve(std::istream& in, std::ostream& out);
    bool finished() const { return quit_; }

    // Other modules add their commands (e.g. "click" once there is a UI).
    static void addCommand(const std::string& name, Handler handler);

    GameApp& app() { return app_; }
    // Runs frames until `done` holds or `maxFrames` pass; false on the limit.
    bool runUntil(const std::function<bool()>& done, int64_t maxFrames);

private:
    bool saveAtEnd();
    GameApp& app_;
    bool quit_ = false;
};

// A request line longer than this is answered with an error, unread.
constexpr size_t kMaxLineBytes = 1 << 20;

// Helpers for command handlers.
const nlohmann::json& requireKey(const nlohmann::json& request, const char* key);
// request[key], checked against low..high before it is converted; `def` when
// the key is absent (else an error). Errors name the key and quote the value.
double numberIn(const nlohmann::json& request, const char* key, double low, double high,
                std::optional<double> def = std::nullopt);
int64_t integerIn(const nlohmann::json& request, const char* key, int64_t low, int64_t high,
                  std::optional<int64_t> def = std::nullopt);
GameObject& objectAt(const std::string& path);
Component& componentAt(const nlohmann::json& request);

// The command groups kept beside the modules they drive (added by registerAllModules).
void addInputCommands();  // touch, key
void addAimCommand();     // aim
void addUiCommands();     // click
void addRenderCommands(); // screenshot

}  // namespace vt
