/*
 * Turns JSON requests into actions on the running game and gives back JSON answers. serve reads a
 * line, handleLine parses it, and handle finds the command by name in one table shared by all
 * drivers and runs it. Handlers report trouble by throwing, and handle turns that into an error
 * answer, so a bad request does not end the session. Game time moves only inside runUntil, which
 * load, frames, advance and until use to step the engine; the other built-in commands act between
 * frames. Progress is saved when serve ends, and also on quit.
 */
#include "app/Driver.h"

#include <cmath>
#include <iostream>
#include <istream>
#include <limits>
#include <map>
#include <ostream>

#include <fmt/format.h>

#include "platform/core/Core.h"
#include "platform/core/JsonRead.h"
#include "platform/prefs/Prefs.h"

namespace vt {

using nlohmann::json;

namespace {

// A function-local static is built on first use, so addCommand can be called from another file's
// static initialiser whatever order those run in.
std::map<std::string, Driver::Handler>& commands() {
    static std::map<std::string, Driver::Handler> c;
    return c;
}

constexpr int64_t kMaxLoadFrames = 60 * 60;  // a scene that is not in after a minute of frames is not coming
// One request runs at most a day of game time: beyond that a number is a
// mistake (or an attack), not a test.
constexpr double kMaxRequestSeconds = 24 * 60 * 60;
// One day at 60 frames a second, 5,184,000 frames.
constexpr int64_t kMaxRequestFrames = 24 * 60 * 60 * 60;
constexpr double kMaxTimeScale = 100;
// Sequence numbers of the event and log buffers.
constexpr int64_t kMaxSequence = int64_t(1) << 53;

json timeInfo() { return {{"time", Time::timeAsDouble()}, {"frame", Time::frameCount()}}; }

// Takes the log position noted before an action and returns the last error logged after it, or an
// empty string when there was none. This is how cmdLoad finds the reason for a failure that the
// engine only logs.
std::string lastErrorSince(uint64_t seq) {
    std::string last;
    for (const auto& l : Log::since(seq))
        if (l.level == LogLevel::Error) last = l.text;
    return last;
}

json describeObject(GameObject& g) {
    json comps = json::array();
    for (const auto& c : g.components()) comps.push_back(c->typeName());
    const Vector3 p = g.transform().position();
    return {{"path", g.path()},         {"name", g.name},          {"tag", g.tag},
            {"active", g.activeInHierarchy()}, {"activeSelf", g.activeSelf()}, {"layer", g.layer},
            {"position", {p.x, p.y, p.z}}, {"components", comps}};
}

void forEachObject(bool includeInactive, const std::function<void(GameObject&)>& f) {
    const std::vector<GameObject*> roots = Engine::current().rootObjects();
    for (GameObject* r : roots) r->forEachInTree(f, includeInactive);
}

// Returns a reference into the component's type information, so callers can use it without
// copying. An unknown field is an error that names the class.
const FieldInfo& fieldOf(const Component& c, const json& request) {
    const std::string name = requireKey(request, "field").get<std::string>();
    const FieldInfo* f = c.type().field(name);
    if (!f) throw DriverError(c.typeName() + " has no field '" + name + "'");
    return *f;
}

const TypeInfo& classOf(const json& request) {
    const std::string name = requireKey(request, "class").get<std::string>();
    const TypeInfo* t = Registry::find(name);
    if (!t) throw DriverError("no class '" + name + "'");
    return *t;
}

// ---- commands ---------------------------------------------------------------

json cmdLoad(Driver& d, const json& r) {
    const json& scene = requireKey(r, "scene");
    std::string name;
    if (scene.is_number()) {
        const int64_t index = integerIn(r, "scene", 0, std::numeric_limits<int>::max());
        name = SceneManager::sceneNameAt(static_cast<int>(index));
        if (name.empty()) throw DriverError("no scene at build position " + std::to_string(index));
    } else if (scene.is_string()) {
        name = scene.get<std::string>();
    } else {
        throw DriverError("\"scene\" must be a name or a build position");
    }
    // Mark the log before asking for the load, so that an error from an earlier request is not
    // reported as the reason for this one.
    const uint64_t mark = Log::lastSeq();
    SceneManager::loadScene(name);
    // No pending scene right after the request means that it was turned down at once; the log then
    // holds the reason.
    if (!SceneManager::pendingScene()) throw DriverError(lastErrorSince(mark));
    d.runUntil([] { return !SceneManager::pendingScene(); }, kMaxLoadFrames);
    // The wait also ends when the load is given up or the frame limit passes, so the active
    // scene's name decides whether it worked.
    if (SceneManager::activeSceneName() != name) {
        const std::string why = lastErrorSince(mark);
        throw DriverError(why.empty() ? "scene '" + name + "' did not load" : why);
    }
    return {{"scene", SceneManager::activeSceneName()}, {"index", SceneManager::activeSceneBuildIndex()}};
}

json cmdFrames(Driver& d, const json& r) {
    const int64_t n = integerIn(r, "n", 0, kMaxRequestFrames);
    int64_t ran = 0;
    // The counter moves each time the condition is asked, which is once before each frame. For n =
    // 2 it sees 0, 1 and 2, and stops at the third question after two frames. The limit is n + 1
    // so that this last question is reached inside the loop.
    d.runUntil([&] { return ran++ >= n; }, n + 1);
    return timeInfo();
}

json cmdAdvance(Driver& d, const json& r) {
    const double seconds = numberIn(r, "seconds", 0, kMaxRequestSeconds);
    // Without this check a paused game would run all the way to the frame limit with its clock
    // standing still.
    if (seconds > 0 && Time::timeScale() == 0) throw DriverError("the time scale is 0: game time does not advance");
    // The small slack absorbs rounding in the summed frame times, which could otherwise end a hair
    // below the target and cost one more frame. With 0 seconds the target already lies in the
    // past, so no frame runs.
    const double target = Time::timeAsDouble() + seconds - 1e-6;
    // The frame limit allows 1000 times the frames needed at normal speed and 60 frames a second,
    // which leaves room for a slow time scale: 2 seconds may take up to 120001 frames.
    d.runUntil([&] { return Time::timeAsDouble() >= target; }, static_cast<int64_t>(seconds * 60 * 1000) + 1);
    return timeInfo();
}

// Waits until a field meets all the conditions given, so "atLeast" and "atMost" together form a
// range. The answer holds the value that met them.
json cmdUntil(Driver& d, const json& r) {
    const std::string path = requireKey(r, "path").get<std::string>();
    const std::string component = requireKey(r, "component").get<std::string>();
    const std::string field = requireKey(r, "field").get<std::string>();
    const double timeout = numberIn(r, "timeout", 0, kMaxRequestSeconds, 10.0);
    const bool hasEquals = r.contains("equals"), hasMin = r.contains("atLeast"), hasMax = r.contains("atMost");
    if (!hasEquals && !hasMin && !hasMax) throw DriverError("needs \"equals\", \"atLeast\" or \"atMost\"");
    if (hasMin && !r["atLeast"].is_number()) throw DriverError("\"atLeast\" must be a number");
    if (hasMax && !r["atMost"].is_number()) throw DriverError("\"atMost\" must be a number");
    json value;
    // Looks everything up again by path on each call, since the object may appear, vanish or be
    // replaced while frames run. Something missing counts as "not yet" and not as an error. The
    // value read is kept outside the lambda for the answer and the timeout message.
    auto check = [&] {
        GameObject* g = detail::findLive(path, false);
        Component* c = g ? g->getComponent(component) : nullptr;
        const FieldInfo* f = c ? c->type().field(field) : nullptr;
        if (!f) return false;
        value = f->get(*c);
        if (hasEquals && value != r["equals"]) return false;
        // Bounds need a number; a text or null simply fails to match, where converting it to
        // double would throw.
        if ((hasMin || hasMax) && !value.is_number()) return false;
        if (hasMin && value.get<double>() < r["atLeast"].get<double>()) return false;
        if (hasMax && value.get<double>() > r["atMost"].get<double>()) return false;
        return true;
    };
    // The timeout runs in unscaled time, so a paused game still ends the wait.
    const double deadline = Time::unscaledTime() + timeout;
    // Checked once before any frame, so a condition that already holds costs no game time.
    if (!check()) {
        // runUntil also returns true when the deadline passes, so check() is asked once more to
        // tell success from a timeout. The frame limit is a second stop beside the clock: a
        // timeout of 10 s allows 602 frames.
        const bool met = d.runUntil([&] { return check() || Time::unscaledTime() >= deadline; },
                                    static_cast<int64_t>(timeout * 60) + 2) &&
                         check();
        if (!met)
            throw DriverError("timeout after " + std::to_string(timeout) + " s: " + path + "#" + component + "." + field +
                              " is " + (value.is_null() ? std::string("not there") : jsonPrefix(value)));
    }
    return {{"value", value}, {"time", Time::timeAsDouble()}};
}

json cmdFind(Driver&, const json& r) {
    const bool includeInactive = r.value("includeInactive", false);
    json found = json::array();
    // A path wins over the other keys and gives at most one object. Finding nothing gives an empty
    // list and not an error, so a test can ask whether something is gone.
    if (r.contains("path")) {
        if (GameObject* g = detail::findLive(r["path"].get<std::string>(), !includeInactive))
            found.push_back(describeObject(*g));
        return {{"objects", found}};
    }
    std::function<bool(const GameObject&)> match;
    if (r.contains("name")) match = [want = r["name"].get<std::string>()](const GameObject& g) { return g.name == want; };
    else if (r.contains("tag")) match = [want = r["tag"].get<std::string>()](const GameObject& g) { return g.tag == want; };
    else if (r.contains("type"))
        match = [want = r["type"].get<std::string>()](const GameObject& g) { return g.getComponent(want) != nullptr; };
    else throw DriverError("needs one of \"path\", \"name\", \"tag\" or \"type\"");
    forEachObject(includeInactive, [&](GameObject& g) {
        if (match(g)) found.push_back(describeObject(g));
    });
    return {{"objects", found}};
}

// A behaviour's on/off switch, as scene files write it ("enabled"), for
// classes that have no field of that name.
Behaviour* switchOf(Component& c, const json& r) {
    // A real field called "enabled" goes before the switch. The result is also null for a
    // component that is no Behaviour; the caller then goes on to fieldOf, which reports the
    // missing field.
    if (requireKey(r, "field") != "enabled" || c.type().field("enabled")) return nullptr;
    return dynamic_cast<Behaviour*>(&c);
}

json cmdGet(Driver&, const json& r) {
    Component& c = componentAt(r);
    if (Behaviour* b = switchOf(c, r)) return {{"value", b->enabled()}};
    return {{"value", fieldOf(c, r).get(c)}};
}

json cmdSet(Driver&, const json& r) {
    Component& c = componentAt(r);
    // The switch must be tried first, because fieldOf would throw for a class without an "enabled"
    // field.
    if (Behaviour* b = switchOf(c, r)) {
        const json& v = requireKey(r, "value");
        if (!v.is_boolean()) throw DriverError(c.typeName() + ".enabled: must be true or false");
        b->setEnabled(v.get<bool>());
        return {{"value", b->enabled()}};
    }
    const FieldInfo& f = fieldOf(c, r);
    try {
        f.set(c, requireKey(r, "value"), liveScene());
    } catch (const FieldError& e) {
        throw DriverError(c.typeName() + "." + f.name + ": " + e.what());
    }
    // The value is read back from the component, so the answer shows what it holds now, which a
    // setter may have changed from what was sent.
    return {{"value", f.get(c)}};
}

json cmdStatics(Driver&, const json& r) {
    const TypeInfo& t = classOf(r);
    json fields = json::object();
    for (const auto& s : t.statics) fields[s.name] = s.get();
    return {{"fields", fields}};
}

json cmdStaticsSet(Driver& d, const json& r) {
    const TypeInfo& t = classOf(r);
    const std::string name = requireKey(r, "field").get<std::string>();
    const StaticInfo* s = t.staticField(name);
    if (!s) throw DriverError(t.name + " has no static '" + name + "'");
    try {
        s->set(requireKey(r, "value"), liveScene());
    } catch (const FieldError& e) {
        throw DriverError(t.name + "." + name + ": " + e.what());
    }
    // Answers with all the statics of the class, so the caller also sees any others that the
    // change touched.
    return cmdStatics(d, r);
}

json cmdCall(Driver&, const json& r) {
    Component& c = componentAt(r);
    const std::string op = requireKey(r, "operation").get<std::string>();
    // An absent "args" means a call without arguments.
    const json args = r.value("args", json::array());
    try {
        return {{"returned", callOperation(c, op, args)}};
    } catch (const std::invalid_argument& e) {
        throw DriverError(c.typeName() + "." + op + ": " + e.what());
    } catch (const FieldError& e) {
        throw DriverError(c.typeName() + "." + op + ": " + e.what());
    }
}

PrefType prefType(const json& r) {
    // The type defaults to int, so a float or text entry has to be asked for by its type.
    const std::string t = r.value("type", std::string("int"));
    if (t == "int") return PrefType::Int;
    if (t == "float") return PrefType::Float;
    if (t == "text") return PrefType::Text;
    throw DriverError("\"type\" must be int, float or text");
}

json prefValue(const std::string& key, PrefType t) {
    switch (t) {
        case PrefType::Int: return Prefs::getInt(key);
        case PrefType::Float: return Prefs::getFloat(key);
        case PrefType::Text: return Prefs::getString(key);
    }
    return nullptr;
}

json cmdPrefsGet(Driver&, const json& r) {
    const std::string key = requireKey(r, "key").get<std::string>();
    // "exists" tells a stored value from the one the getter gives for a missing key.
    return {{"value", prefValue(key, prefType(r))}, {"exists", Prefs::hasKey(key)}};
}

json cmdPrefsSet(Driver&, const json& r) {
    const std::string key = requireKey(r, "key").get<std::string>();
    const json& v = requireKey(r, "value");
    const PrefType t = prefType(r);
    try {
        switch (t) {
            case PrefType::Int: {
                int i = 0;
                // The codecs are the ones scene fields use, so a preference accepts the same JSON
                // forms as a field of that type.
                FieldCodec<int>::fromJson(v, i, liveScene());
                Prefs::setInt(key, i);
                break;
            }
            case PrefType::Float: {
                float f = 0;
                FieldCodec<float>::fromJson(v, f, liveScene());
                Prefs::setFloat(key, f);
                break;
            }
            case PrefType::Text:
                if (!v.is_string()) throw DriverError("a text value must be a JSON string");
                Prefs::setString(key, v.get<std::string>());
                break;
        }
    } catch (const FieldError& e) {
        throw DriverError(std::string("prefs.set: ") + e.what());
    }
    // The store may refuse a value (and keeps the old one): that is no success.
    const json now = prefValue(key, t);
    // Floats are compared after the same narrowing: 0.1 arrives as a double but is kept as about
    // 0.1000000015, so a direct comparison would report a refusal that did not happen.
    if (!Prefs::hasKey(key) || (t == PrefType::Float ? now.get<double>() != static_cast<double>(static_cast<float>(v.get<double>()))
                                                     : now != v))
        throw DriverError("prefs.set: the store refused the value for '" + key + "'; it keeps " + jsonPrefix(now));
    return {{"value", now}};
}

json cmdPrefsDump(Driver&, const json&) { return {{"prefs", Prefs::store().dump()}}; }

json cmdEvents(Driver&, const json& r) {
    json out = json::array();
    // The caller can pass the last sequence number it has seen to poll for news. The upper limit
    // of 2^53 lies within what a double holds exactly, so a number written as a float is still
    // compared correctly.
    for (const auto& e : EventLog::since(static_cast<uint64_t>(integerIn(r, "since", 0, kMaxSequence, 0))))
        out.push_back(e.toJson());
    return {{"events", out}};
}

json cmdLog(Driver&, const json& r) {
    json out = json::array();
    for (const auto& l : Log::since(static_cast<uint64_t>(integerIn(r, "since", 0, kMaxSequence, 0))))
        out.push_back({{"seq", l.seq}, {"level", toString(l.level)}, {"time", l.time}, {"text", l.text}});
    return {{"lines", out}};
}

json cmdScene(Driver&, const json&) {
    json out = {{"scene", SceneManager::activeSceneName()}, {"index", SceneManager::activeSceneBuildIndex()},
                {"timeScale", Time::timeScale()}};
    out.update(timeInfo());
    // "pending" is in the answer only while a scene load is waiting.
    if (auto pending = SceneManager::pendingScene()) out["pending"] = *pending;
    return out;
}

json cmdTimescale(Driver&, const json& r) {
    // Without "value" this only reads the scale. Setting 0 pauses game time: advance then refuses
    // any positive wait, while until still times out, as it runs on unscaled time.
    if (r.contains("value")) {
        Time::setTimeScale(static_cast<float>(numberIn(r, "value", 0, kMaxTimeScale)));
    }
    return {{"timeScale", Time::timeScale()}};
}

// Declared to return json although it only throws, so that the placeholder lambdas get the return
// type a Handler needs.
json notYet(const char* what) { throw DriverError(std::string("not available in this build: ") + what); }

void registerBuiltins() {
    // emplace leaves a name that is already there alone, whereas addCommand assigns, so a module's
    // command stands whichever of the two comes first.
    auto& c = commands();
    c.emplace("load", cmdLoad);
    c.emplace("frames", cmdFrames);
    c.emplace("advance", cmdAdvance);
    c.emplace("until", cmdUntil);
    c.emplace("find", cmdFind);
    c.emplace("get", cmdGet);
    c.emplace("set", cmdSet);
    c.emplace("statics", cmdStatics);
    c.emplace("statics.set", cmdStaticsSet);
    c.emplace("call", cmdCall);
    c.emplace("prefs.get", cmdPrefsGet);
    c.emplace("prefs.set", cmdPrefsSet);
    c.emplace("prefs.dump", cmdPrefsDump);
    c.emplace("events", cmdEvents);
    c.emplace("log", cmdLog);
    c.emplace("scene", cmdScene);
    c.emplace("timescale", cmdTimescale);
    // Placeholders until the UI, input and renderer exist; those modules
    // replace them through addCommand.
    c.emplace("click", [](Driver&, const json&) { return notYet("UI clicks need the UI module"); });
    c.emplace("touch", [](Driver&, const json&) { return notYet("touches need the input module"); });
    c.emplace("key", [](Driver&, const json&) { return notYet("keys need the input module"); });
    c.emplace("screenshot", [](Driver&, const json&) { return notYet("screenshots need the renderer"); });
}

void ensureBuiltins() {
    // The comma expression runs the registration while the static is initialised, which the
    // language does once, even with several drivers or threads.
    static const bool done = (registerBuiltins(), true);
    (void)done;
}

}  // namespace

// The reference points into the request, so it is valid only as long as the request lives. A key
// that is present with a null value counts as found.
const json& requireKey(const json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end()) throw DriverError(std::string("missing \"") + key + "\"");
    return *it;
}

namespace {

std::string range(double low, double high) {
    // std::to_string would write 0.5 as 0.500000; fmt picks the shortest form that keeps the
    // value.
    return fmt::format("{} to {}", low, high);
}

}  // namespace

double numberIn(const json& request, const char* key, double low, double high, std::optional<double> def) {
    auto it = request.find(key);
    if (it == request.end()) {
        // The default is returned as it is, without a range check; only values from the request
        // are checked.
        if (def) return *def;
        throw DriverError(std::string("missing \"") + key + "\"");
    }
    // JSON numbers are finite; the check is against the range alone, before any conversion.
    if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high))
        throw DriverError(std::string("\"") + key + "\" must be a number from " + range(low, high) + ", got " +
                          jsonPrefix(*it));
    return it->get<double>();
}

// Takes the three ways a JSON number can be held, unsigned, signed and floating, and checks each
// in its own type before converting, so that an oversized value cannot wrap into the range.
int64_t integerIn(const json& request, const char* key, int64_t low, int64_t high, std::optional<int64_t> def) {
    auto it = request.find(key);
    if (it == request.end()) {
        if (def) return *def;
        throw DriverError(std::string("missing \"") + key + "\"");
    }
    const std::string wanted = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) +
                               " to " + std::to_string(high) + ", got " + jsonPrefix(*it);
    // This test must come first, because is_number_integer is also true for unsigned values. Read
    // as int64_t, 18446744073709551615 would turn into -1 and the message would blame the wrong
    // limit.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > static_cast<uint64_t>(high)) throw DriverError(wanted);
        return static_cast<int64_t>(it->get<uint64_t>());
    }
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v < low || v > high) throw DriverError(wanted);
        return v;
    }
    if (!it->is_number()) throw DriverError(wanted);
    // A whole number written as a float ("n": 2.0): compared as a double first.
    const double d = it->get<double>();
    // 2.0 passes and 2.5 does not. The range is checked before the cast, since converting a double
    // that does not fit into int64_t is undefined behaviour.
    if (std::floor(d) != d || d < static_cast<double>(low) || d > static_cast<double>(high)) throw DriverError(wanted);
    return static_cast<int64_t>(d);
}

// The scene owns the object, so the reference should not be kept across frames, in which the
// object may be destroyed.
GameObject& objectAt(const std::string& path) {
    GameObject* g = detail::findLive(path, false);
    if (!g) throw DriverError("no object at '" + path + "'");
    return *g;
}

Component& componentAt(const json& request) {
    GameObject& g = objectAt(requireKey(request, "path").get<std::string>());
    const std::string type = requireKey(request, "component").get<std::string>();
    Component* c = g.getComponent(type);
    // The message uses the path the object itself gives, which shows which object the request
    // really reached.
    if (!c) throw DriverError("'" + g.path() + "' has no component " + type);
    return *c;
}

Driver::Driver(GameApp& app) : app_(app) { ensureBuiltins(); }

// Modules may add commands from static initialisers, before any Driver exists.
void Driver::addCommand(const std::string& name, Handler handler) {
    ensureBuiltins();
    // Assignment replaces an earlier command of the same name, so the last module to add one wins.
    commands()[name] = std::move(handler);
}

bool Driver::saveAtEnd() {
    if (app_.saveProgress()) return true;
    std::cerr << "vantorra drive: the progress of this session could not be saved: " << app_.saveProblem() << '\n';
    return false;
}

// Asks `done` before each frame and once more after the last, so up to maxFrames + 1 times; a
// condition with side effects, such as the counter in cmdFrames, depends on this. With a limit of
// 0 no frame runs, but the condition is still asked.
bool Driver::runUntil(const std::function<bool()>& done, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        // Checked between frames so that a signal also ends a long request. handle turns the
        // exception into an error answer, after which serve leaves its loop.
        if (stopRequested()) throw DriverError("stopped by a signal");
        app_.engine().runFrame();
    }
    return done();
}

json Driver::handle(const json& request) {
    try {
        if (!request.is_object()) throw DriverError("a request must be a JSON object");
        const json& cmd = requireKey(request, "cmd");
        if (!cmd.is_string()) throw DriverError("\"cmd\" must be a text");
        const std::string name = cmd.get<std::string>();
        if (name == "quit") {
            // Set before saving, so the session ends even when the save fails and the answer is an
            // error. quit is handled ahead of the table, so a command added under that name is not
            // reached.
            quit_ = true;
            if (!app_.saveProgress())
                throw DriverError("saved progress could not be written: " + app_.saveProblem());
            return {{"ok", true}};
        }
        auto it = commands().find(name);
        if (it == commands().end()) throw DriverError("unknown command '" + name + "'");
        json result = it->second(*this, request);
        // A handler that returns no object still gives a plain success. The result is merged over
        // "ok", so a handler's own "ok" key would replace it.
        if (!result.is_object()) result = json::object();
        json out = {{"ok", true}};
        out.update(result);
        return out;
    } catch (const json::exception& e) {
        return {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", e.what()}};
    }
}

json Driver::handleLine(const std::string& line) {
    // This guards direct callers; lines from serve have already been cut to the limit by readLine.
    // A line of exactly kMaxLineBytes still passes.
    if (line.size() > kMaxLineBytes)
        return {{"ok", false}, {"error", "request too long: at most " + std::to_string(kMaxLineBytes) + " bytes a line"}};
    json request;
    try {
        request = readJson(line);
    } catch (const JsonReadError& e) {
        return {{"ok", false}, {"error", std::string("not JSON: ") + e.what()}};
    }
    return handle(request);
}

namespace {

// One line, kept only up to `limit` bytes (the rest is read and dropped, so
// an endless line cannot fill the memory). False at the end of input.
bool readLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        // sbumpc returns an int type, so a 0xFF byte stays distinct from the end of input; keep
        // `c` in that type until after the comparison.
        const auto c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer does not touch the stream's state, so the end is
            // marked by hand. A last line without a newline still counts as a line, and the next
            // call returns false.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
}

}  // namespace

int Driver::serve(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    // The game ending itself (the quit page's yes) ends the session as closing the window would.
    while (!quit_ && !app_.engine().quitRequested() && !stopRequested() && readLine(in, line, kMaxLineBytes, tooLong)) {
        // A signal may arrive while the read is blocked; the line read then is not carried out.
        if (stopRequested()) break;
        // Blank lines get no answer. A line that is too long gets one even if the part kept is all
        // spaces.
        if (!tooLong && line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json answer = tooLong ? json{{"ok", false},
                                           {"error", "request too long: at most " + std::to_string(kMaxLineBytes) +
                                                         " bytes a line"}}
                                    : handleLine(line);
        // Without an indent the answer stays on one line, which the protocol relies on. Text from
        // the game may hold invalid UTF-8, for which dump would throw by default, outside handle's
        // try block; the replace mode writes a substitute character instead.
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        // A client often waits for the answer before it sends more, so an answer left in the
        // buffer would block both sides.
        out.flush();
    }
    // Reached however the loop ended. After "quit" this saves a second time, and this later result
    // decides the exit code.
    return saveAtEnd() ? 0 : 1;
}

}  // namespace vt
