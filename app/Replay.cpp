/*
 * Records a level run as JSON lines and plays such a file back to see whether the run repeats.
 * While recording, an observer on Input collects injected events, and ReplayRecorder::afterFrame
 * writes them with a hash of the game state. For playback, readReplay parses the whole file before
 * the game starts; runReplay then sets up the run from the header, injects the stored events ahead
 * of their frame, and compares hashes until one differs or the end frame is reached. LevelWatch
 * makes the report that is compared last. inputToJson, parseInput and inject must agree on the
 * layout of an entry.
 */
#include "app/Replay.h"

#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <iostream>
#include <map>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "game/level/GameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/core/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace vt {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A line without input still carries a check this often, so a run that
// drifts while nobody touches anything is caught within a second.
constexpr int64_t kCheckEvery = 60;
// Frames a replay may run at most (a day of play): the file says how many.
constexpr int64_t kMaxReplayFrames = int64_t(24) * 60 * 60 * 60;

// These words go into the file and come back through parseTouchPhase, so both sides must agree on
// the spelling, "cancelled" included.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "cancelled";
    }
    return "began";
}

// Some kinds borrow a field: PadCount keeps its count in finger, PadAxis its value in position.x,
// and Focus its state in down. parseInput tells entries apart by name and length, so a changed
// layout has to change there too.
json inputToJson(const InjectedInput& e) {
    switch (e.kind) {
        case InjectedInput::Kind::Touch:
            return json::array({"touch", e.finger, phaseName(e.phase), e.position.x, e.position.y});
        case InjectedInput::Kind::Key: return json::array({"key", e.key, e.down});
        case InjectedInput::Kind::Pointer: return json::array({"pointer", e.position.x, e.position.y});
        case InjectedInput::Kind::Motion: return json::array({"motion", e.position.x, e.position.y});
        case InjectedInput::Kind::PadAxis: return json::array({"axis", e.key, e.position.x});
        case InjectedInput::Kind::PadCount: return json::array({"pads", e.finger});
        case InjectedInput::Kind::Focus: return json::array({"focus", e.down});
    }
    return nullptr;
}

// 64-bit FNV-1a: xor a byte in, then multiply. The result depends on the order of the values as
// well as on the values themselves.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(int64_t v) { bytes(&v, sizeof v); }
    // Hashes the exact bits, with no tolerance: 0.0 and -0.0 give different results, and so does a
    // difference in the last bit of a position.
    void add(float v) { add(static_cast<int64_t>(std::bit_cast<uint32_t>(v))); }
    void add(Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

// ---- reading a replay file --------------------------------------------------

struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int64_t wholeIn(const json& j, const char* key, int64_t low, int64_t high, const std::string& where) {
    const auto it = j.find(key);
    const bool ok = it != j.end() && it->is_number_integer() &&
                    (it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(high)
                                              : it->get<int64_t>() >= low && it->get<int64_t>() <= high);
    // A missing key and a bad value share this message; the value is quoted only when there is
    // one.
    if (!ok)
        throw ReplayError(fmt::format("{}: \"{}\" must be a whole number from {} to {}{}", where, key, low, high,
                                      it == j.end() ? "" : ", got " + jsonPrefix(*it)));
    return it->is_number_unsigned() ? static_cast<int64_t>(it->get<uint64_t>()) : it->get<int64_t>();
}

float coordinateIn(const json& j, const std::string& where) {
    // Written as a negated <= so that NaN, for which each comparison is false, is refused as well.
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= 1e7))
        throw ReplayError(where + ": a position must be a number of pixels, got " + jsonPrefix(j));
    // No precision is lost on the way: a recorded float was stored as a double, which holds it
    // exactly, so the cast gives the same float back.
    return static_cast<float>(j.get<double>());
}

// One input entry, checked before anything is injected.
InjectedInput parseInput(const json& e, const std::string& where) {
    InjectedInput in;
    if (!e.is_array() || e.empty() || !e[0].is_string()) throw ReplayError(where + ": not an input entry: " + jsonPrefix(e));
    const std::string kind = e[0].get<std::string>();
    // The length is part of each test, so the indexing inside a branch stays in range, and a known
    // kind with the wrong length ends in the last else.
    if (kind == "touch" && e.size() == 5) {
        in.kind = InjectedInput::Kind::Touch;
        // A number too big for int64_t turns negative in get and is refused by the < 0 test:
        // 18446744073709551615 reads as -1.
        if (!e[1].is_number_integer() || e[1].get<int64_t>() < 0 || e[1].get<int64_t>() > INT_MAX)
            throw ReplayError(where + ": a finger must be a whole number of at least 0");
        in.finger = e[1].get<int>();
        if (!e[2].is_string() || !parseTouchPhase(e[2].get<std::string>(), in.phase))
            throw ReplayError(where + ": not a touch phase: " + jsonPrefix(e[2]));
        in.position = {coordinateIn(e[3], where), coordinateIn(e[4], where)};
    } else if (kind == "key" && e.size() == 3) {
        in.kind = InjectedInput::Kind::Key;
        if (!e[1].is_string() || e[1].get<std::string>().empty() || !e[2].is_boolean())
            throw ReplayError(where + ": a key entry is [\"key\", name, down]");
        in.key = e[1].get<std::string>();
        in.down = e[2].get<bool>();
    } else if (kind == "pointer" && e.size() == 3) {
        in.kind = InjectedInput::Kind::Pointer;
        in.position = {coordinateIn(e[1], where), coordinateIn(e[2], where)};
    } else if (kind == "motion" && e.size() == 3) {
        in.kind = InjectedInput::Kind::Motion;
        in.position = {coordinateIn(e[1], where), coordinateIn(e[2], where)};
    } else if (kind == "axis" && e.size() == 3) {
        in.kind = InjectedInput::Kind::PadAxis;
        if (!e[1].is_string() || e[1].get<std::string>().empty() || !e[2].is_number() || !(std::fabs(e[2].get<double>()) <= 1))
            throw ReplayError(where + ": an axis entry is [\"axis\", name, value from -1 to 1]");
        in.key = e[1].get<std::string>();
        in.position.x = static_cast<float>(e[2].get<double>());
    } else if (kind == "pads" && e.size() == 2) {
        in.kind = InjectedInput::Kind::PadCount;
        if (!e[1].is_number_integer() || e[1].get<int64_t>() < 0 || e[1].get<int64_t>() > 64)
            throw ReplayError(where + ": a pads entry is [\"pads\", count from 0 to 64]");
        in.finger = e[1].get<int>();
    } else if (kind == "focus" && e.size() == 2 && e[1].is_boolean()) {
        in.kind = InjectedInput::Kind::Focus;
        in.down = e[1].get<bool>();
    } else {
        throw ReplayError(where + ": not an input entry: " + jsonPrefix(e));
    }
    return in;
}

// An empty check means the line had none, and runReplay then compares nothing for that frame.
struct FrameLine {
    std::vector<InjectedInput> input;
    std::string check;
};

// header and end stay null until their lines are read; readReplay uses that to notice a missing
// one.
struct ReplayFile {
    json header;
    std::map<int64_t, FrameLine> frames;
    json end;
    int64_t endFrame = 0;
};

ReplayFile readReplay(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw ReplayError(fmt::format("cannot read {}", file.string()));
    ReplayFile r;
    std::string text;
    int64_t lineNo = 0, lastFrame = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        const std::string where = fmt::format("{} line {}", file.filename().string(), lineNo);
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!r.end.is_null()) throw ReplayError(where + ": lines after the end line");
        json line;
        try {
            line = readJson(text);
        } catch (const JsonReadError& e) {
            throw ReplayError(where + ": not JSON: " + e.what());
        }
        if (!line.is_object()) throw ReplayError(where + ": a line must be a JSON object");
        if (lineNo == 1) {
            // A missing "format" becomes null, which is unequal to the string, so it is refused
            // like a wrong one.
            if (line.value("format", json()) != kReplayFormat) throw ReplayError(where + ": not a replay (no \"format\": \"vantorra-replay\")");
            const int64_t version = wholeIn(line, "version", 0, INT_MAX, where);
            if (version != kReplayVersion)
                throw ReplayError(fmt::format("{}: replay version {}; this build plays version {}", where, version, kReplayVersion));
            // The results are dropped; these calls are made so that runReplay can read the fields
            // as integers without testing for their presence or type again.
            wholeIn(line, "level", 1, 99, where);
            wholeIn(line, "gun", -1, 7, where);
            wholeIn(line, "width", 16, 16384, where);
            wholeIn(line, "height", 16, 16384, where);
            // A seed may use the full 64 bits, more than the int64_t limits of wholeIn can
            // express, so it gets a test of its own.
            if (!line.contains("seed") || !line["seed"].is_number_unsigned())
                throw ReplayError(where + ": \"seed\" must be a whole number of at least 0");
            if (!line.contains("prefs")) throw ReplayError(where + ": \"prefs\" is missing");
            try {
                PrefStore::checkImportJson(line["prefs"]);
            } catch (const std::exception& e) {
                throw ReplayError(where + ": " + e.what());
            }
            r.header = std::move(line);
            continue;
        }
        const int64_t frame = wholeIn(line, "frame", 1, kMaxReplayFrames, where);
        if (frame <= lastFrame) throw ReplayError(where + ": frames must go up");
        lastFrame = frame;
        // The presence of the key marks the end line, whatever its value. The result fields aren't
        // checked here; runReplay treats a missing one as null.
        if (line.contains("end")) {
            r.end = std::move(line);
            r.endFrame = frame;
            continue;
        }
        FrameLine f;
        if (line.contains("input")) {
            if (!line["input"].is_array()) throw ReplayError(where + ": \"input\" must be a list");
            for (const auto& e : line["input"]) f.input.push_back(parseInput(e, where));
        }
        if (line.contains("check")) {
            if (!line["check"].is_string()) throw ReplayError(where + ": \"check\" must be a text");
            f.check = line["check"].get<std::string>();
        }
        // Frame numbers rise strictly, so this frame isn't in the map yet and emplace inserts it.
        r.frames.emplace(frame, std::move(f));
    }
    // A non-blank line that isn't a valid header has thrown by now, so a null header means there
    // was nothing but blank lines.
    if (r.header.is_null()) throw ReplayError(fmt::format("{} is empty", file.string()));
    if (r.end.is_null()) throw ReplayError(fmt::format("{} has no end line: the recording was cut short", file.string()));
    return r;
}

void inject(const InjectedInput& e) {
    switch (e.kind) {
        case InjectedInput::Kind::Touch: Input::injectTouch(e.finger, e.phase, e.position); break;
        case InjectedInput::Kind::Key: Input::injectKey(e.key, e.down); break;
        case InjectedInput::Kind::Pointer: Input::injectPointerMove(e.position); break;
        case InjectedInput::Kind::Motion: Input::injectMouseMotion(e.position); break;
        case InjectedInput::Kind::PadAxis: Input::injectPadAxis(e.key, e.position.x); break;
        case InjectedInput::Kind::PadCount: Input::injectPadCount(e.finger); break;
        case InjectedInput::Kind::Focus: Input::injectFocus(e.down); break;
    }
}

// A folder of the replay's own for logs and the reminders the first scene
// leaves, removed afterwards: the player's data folder is not touched.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "vantorra-replay-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer. If it fails, the constructor throws and the destructor doesn't run, as there is
        // no folder to remove.
        if (!::mkdtemp(pattern.data())) throw ReplayError("cannot make a scratch folder for the replay");
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

// ---- watching a level ---------------------------------------------------------

LevelWatch::LevelWatch(int level) : level_(level), scene_("Level" + std::to_string(level)) {}

// Goes from waiting to open to over, and stays there. Call it after each frame: the end time and
// outcome are read on the first call that finds another scene active, and later calls change
// nothing.
void LevelWatch::afterFrame() {
    if (over_) return;
    // A pending load means the scene is about to be replaced, so the level doesn't count as open
    // yet.
    const bool on = SceneManager::activeSceneName() == scene_ && !SceneManager::pendingScene();
    if (!opened_) {
        if (!on) return;
        opened_ = true;
        start_ = static_cast<double>(Time::unscaledTime());
    }
    // With no health bar to read, the last value seen is kept; before the first reading that is
    // 100.
    if (const auto h = hudHealthNow()) health_ = *h;
    if (SceneManager::activeSceneName() != scene_) {
        over_ = true;
        end_ = static_cast<double>(Time::unscaledTime());
        outcome_ = levelOutcomeNow();
    }
}

// May be called at any point. The time is 0 before the level opens, runs up to now while it is on,
// and is fixed once it is over: opened at 2.5 s and left at 79.4 s gives 76.9. Kills, head shots
// and coins are read from GameManager at the call, not when the level ended.
LevelReport LevelWatch::report() const {
    LevelReport r;
    r.level = level_;
    r.outcome = over_ ? outcome_ : "timeout";
    r.seconds = opened_ ? (over_ ? end_ : static_cast<double>(Time::unscaledTime())) - start_ : 0;
    r.kills = GameManager::enemiesKilled;
    r.headShots = GameManager::headShot;
    r.coins = GameManager::levelReward;
    // A lost level reports 0 even if the last bar seen still showed some health.
    r.health = r.outcome == "lost" ? 0 : health_;
    return r;
}

// What goes in, and in which order, is part of the file format: adding, dropping or moving a value
// changes the digest, and checks in existing recordings no longer match.
std::string replayCheck() {
    Fnv f;
    f.add(Time::frameCount());
    f.add(static_cast<int64_t>(GameManager::enemiesKilled));
    f.add(static_cast<int64_t>(GameManager::headShot));
    // -1 stands for no health bar, which keeps that case apart from a bar at 0.
    f.add(static_cast<int64_t>(hudHealthNow().value_or(-1)));
    if (Camera* cam = Camera::main()) {
        f.add(cam->transform().position());
        f.add(cam->transform().eulerAngles());
    }
    for (const Touch& t : Input::touches()) {
        f.add(static_cast<int64_t>(t.fingerId));
        f.add(static_cast<int64_t>(t.phase));
        f.add(t.position.x);
        f.add(t.position.y);
    }
    // Padded to 16 digits, so checks can be compared as plain text.
    return fmt::format("{:016x}", f.h);
}

// ---- recording ----------------------------------------------------------------

json replayHeader(GameApp& app, int level, int gun, bool autopilot) {
    json settings = nullptr;
    // An explicitly given settings file wins over the one in the data folder.
    const fs::path file = app.options().settingsFile.empty() ? app.options().dataDir / "settings.json" : app.options().settingsFile;
    if (std::ifstream in(file); in) {
        try {
            settings = readJson(in);
        } catch (const JsonReadError&) {
            settings = nullptr;  // the run uses the defaults, and so will the replay
        }
    }
    // The seed is the engine's own, not the command-line option, so a run started without --seed
    // can be repeated too. The prefs are exported as they are at this call, hence the need to
    // build the header before play changes them.
    return {{"format", kReplayFormat},
            {"version", kReplayVersion},
            {"level", level},
            {"seed", app.engine().seed()},
            {"gun", gun},
            {"width", app.engine().screenWidth()},
            {"height", app.engine().screenHeight()},
            {"player", autopilot ? "autopilot" : "player"},
            {"prefs", app.prefs().exportJson()},
            {"settings", settings}};
}

ReplayRecorder::ReplayRecorder(const fs::path& file, json header) : file_(file), out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the replay " + file.string());
    write(header);
}

ReplayRecorder::~ReplayRecorder() {
    // The observer holds a pointer to this recorder, so it must be removed before the recorder
    // goes away. Without a running engine there is no Input left to ask.
    if (attached_ && Engine::tryCurrent()) Input::observeInjected({});
}

void ReplayRecorder::attach() {
    attached_ = true;
    // Captures this, so the recorder must stay at the same address while attached. Events gather
    // in input_ until the next afterFrame.
    Input::observeInjected([this](const InjectedInput& e) { input_.push_back(inputToJson(e)); });
}

void ReplayRecorder::afterFrame() {
    const int64_t frame = Time::frameCount();
    // After a line at frame 120, quiet frames 121 to 179 write nothing and 180 does. Input in
    // between is written at once and restarts the count: a line at 150 puts the next quiet one at
    // 210.
    if (input_.empty() && frame - lastLine_ < kCheckEvery) return;
    json line = {{"frame", frame}};
    // What was injected before this frame is what its input step took in.
    if (!input_.empty()) line["input"] = std::move(input_);
    input_ = json::array();
    line["check"] = replayCheck();
    write(line);
    lastLine_ = frame;
}

bool ReplayRecorder::finish(const LevelReport& report) {
    json end = {{"frame", Time::frameCount()}, {"end", true}};
    end.update(report.toJson());
    write(end);
    out_.flush();
    out_.close();
    // A stream's failure state sticks, so this one test also covers header and frame lines that
    // failed earlier.
    if (out_.fail()) {
        Log::error("replay: could not write {} whole", file_.string());
        return false;
    }
    return true;
}

void ReplayRecorder::write(const json& line) {
    // An indent of -1 keeps the object on one line, which readReplay relies on as it parses line
    // by line. Invalid UTF-8 is replaced rather than thrown on, so it can't break off a recording.
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

// ---- playing back ----------------------------------------------------------------

int runReplay(const RunOptions& options, const fs::path& file) {
    ReplayFile replay;
    try {
        replay = readReplay(file);
    } catch (const ReplayError& e) {
        std::cerr << "vantorra play --replay: " << e.what() << '\n';
        return 2;
    }
    const json& h = replay.header;
    const int level = h["level"].get<int>();
    const int gun = h["gun"].get<int>();

    // Declared before the GameApp, so it is destroyed after it, and the folder is removed once the
    // game has let go of its files.
    std::optional<ScratchDir> scratch;
    RunOptions run = options;
    run.level = level;
    run.scene.clear();
    run.seed = h["seed"].get<uint64_t>();
    // appOptions parses this text back into numbers, so it must have the --size form, such as
    // 1280x800.
    run.size = fmt::format("{}x{}", h["width"].get<int>(), h["height"].get<int>());
    if (run.dataDir.empty()) {
        scratch.emplace();
        run.dataDir = scratch->path;
    }
    // A separate name, so a settings.json in a data folder given by the user is neither read nor
    // overwritten.
    run.settingsFile = run.dataDir / "replay-settings.json";
    {
        std::ofstream s(run.settingsFile);
        // Null in the header means the recorded run had no readable settings file; an empty object
        // gives the replay the defaults as well.
        s << (h["settings"].is_object() ? h["settings"].dump() : std::string("{}")) << '\n';
    }

    bool headless = run.headless;
    if (!headless && !haveDisplay()) {
        std::cerr << "vantorra play: no display found; replaying headless\n";
        headless = true;
    }
    AppOptions ao = appOptions(run, headless);
    ao.memoryPrefs = h["prefs"];
    GameApp app(ao);
    if (!app.openFirstScene()) return 2;
    if (!queueStartScene(run)) return 2;
    // -1 in the header means no gun was bought.
    if (gun >= 0) equipGunAsShop(gun);
    std::cerr << "vantorra play --replay: level " << level << ", seed " << app.engine().seed() << ", "
              << replay.endFrame << " frames\n";

    LevelWatch watch(level);
    int64_t firstDiff = 0;
    std::string diffWhat;
    size_t waiting = 0;  // events still queued from the frame before
    const auto injectFor = [&](int64_t frame) {
        // Must come before the injection: the other way round, this frame's own events would
        // already be in the queue that dropPending works on.
        if (InputSystem* input = InputSystem::current()) input->dropPending(waiting);
        if (auto it = replay.frames.find(frame); it != replay.frames.end())
            for (const auto& e : it->second.input) inject(e);
    };
    WindowRunOptions wo;
    wo.title = "Vantorra 3D (replay)";
    wo.steadyStep = true;
    // The recorder numbers a line by the count after its frame, while here the frame hasn't run
    // yet. Input stored for frame 312 therefore goes in while the count is 311.
    wo.beforeFrame = [&] { injectFor(Time::frameCount() + 1); };
    bool quit = false;
    const int shotCode = playFrames(app, headless, wo, [&](const FrameFn& frame) {
        while (Time::frameCount() < replay.endFrame) {
            const int64_t next = Time::frameCount() + 1;
            // In a window, beforeFrame does this instead; one of the two must run per frame, not
            // both.
            if (headless) injectFor(next);
            if (!frame()) {
                quit = true;
                return;
            }
            if (InputSystem* input = InputSystem::current()) waiting = input->pendingCount();
            watch.afterFrame();
            const auto it = replay.frames.find(next);
            // Stops at the first mismatch, since what follows would just carry the same drift on.
            // Frame numbers start at 1, so a firstDiff of 0 means no difference was found.
            if (it != replay.frames.end() && !it->second.check.empty() && it->second.check != replayCheck()) {
                firstDiff = next;
                diffWhat = "the state after it";
                return;
            }
        }
    });
    const LevelReport report = watch.report();
    std::cout << report.toJson().dump() << std::endl;
    // The report is printed even for a run that stopped early, but it isn't compared, as the
    // result of a partial run says nothing about the recording.
    if (quit || shotCode != 0) {
        std::cerr << "vantorra play --replay: stopped at frame " << Time::frameCount() << " before the end\n";
        return 1;
    }
    if (firstDiff == 0) {
        // The same inputs, yet another result: name the fields.
        json got = report.toJson();
        const json recorded = replay.end.value("outcome", json());
        // When the recording stopped with the level still on, the replay runs out of frames and
        // reports "timeout". Against a recorded "quit" that would look like a difference, so the
        // recorded outcome is taken over; the other fields are still compared.
        if (!watch.over() && (recorded == "quit" || recorded == "timeout")) got["outcome"] = recorded;
        std::string differs;
        // "seconds" isn't in the list, so a different time doesn't fail the replay. A field
        // missing on one side counts as null and is named as differing.
        for (const char* key : {"outcome", "kills", "head_shots", "health", "coins"})
            if (got.value(key, json()) != replay.end.value(key, json()))
                differs += fmt::format("{}{} {} (recorded {})", differs.empty() ? "" : ", ", key, got[key].dump(),
                                       replay.end.value(key, json()).dump());
        if (!differs.empty()) {
            // No single frame is to blame here, so the difference is reported at the end frame; a
            // nonzero value also leads to exit code 1 below.
            firstDiff = replay.endFrame;
            diffWhat = "the result: " + differs;
        }
    }
    if (firstDiff != 0) {
        std::cerr << "vantorra play --replay: differs from the recording at frame " << firstDiff << " (" << diffWhat
                  << ")\n";
        return 1;
    }
    std::cerr << "vantorra play --replay: the run went as recorded\n";
    return 0;
}

}  // namespace vt
