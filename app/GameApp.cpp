/*
 * Builds the process around the engine in a fixed order and takes it down so that late preference
 * writes are still committed. The constructor sets up the data folder, then the log, settings and
 * preference store, and after them the engine, which runs a committer at the end of each frame. If
 * the store cannot be opened for writing, the run goes on with a read-only or an in-memory one.
 * The stop flag belongs to the process, not to a GameApp object.
 */
#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/audio/AudioClips.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/GamesService.h"
#include "platform/services/Notifications.h"
#include "platform/services/Toast.h"
#include "platform/ui/UiSystem.h"

namespace vt {

std::filesystem::path defaultDataDir() {
    // A variable that is set but empty counts as unset; without either one the data goes into a
    // folder under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vantorra";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vantorra";
    return std::filesystem::current_path() / "vantorra-data";
}


// Writes the frame's preference changes at the very end of every frame.
class GameApp::PrefsCommitter final : public System {
public:
    explicit PrefsCommitter(PrefStore& store) : store_(store) {}
    void endOfFrame() override { store_.commit(); }

private:
    // Not owned: the store must outlive this system, and ~GameApp takes the committer out of the
    // engine before it destroys anything.
    PrefStore& store_;
};

namespace {

std::atomic<bool> g_stop{false};

// Only stores the flag, since little else may be done in a signal handler; saving is left to the
// code that polls stopRequested().
void onStopSignal(int) { g_stop = true; }

constexpr const char* kNotSavedToast = "Saved progress is read-only: this run will not be saved";

std::unique_ptr<PrefStore> openPrefs(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "prefs.sqlite3";
    try {
        return std::make_unique<PrefStore>(file);
    } catch (const std::exception& e) {
        // A store or folder we may not write, or locked by another copy of
        // the game: show the progress as it stands, never touch the file.
        std::error_code ec;
        // The error_code form does not throw. With no file there is no progress to show, so the
        // read-only attempt is skipped and the run gets the in-memory store below.
        if (std::filesystem::exists(file, ec)) {
            try {
                auto store = std::make_unique<PrefStore>(file, PrefStore::ReadOnly::Yes);
                Log::error("cannot write the saved progress ({}); it is shown read-only and this run will not be saved",
                           e.what());
                return store;
            } catch (const std::exception& again) {
                Log::error("cannot read the saved progress either ({})", again.what());
            }
        }
        Log::error("cannot open the saved progress ({}); this run will not save anything", e.what());
        return std::make_unique<PrefStore>();
    }
}

std::unique_ptr<PrefStore> memoryPrefs(const nlohmann::json& doc) {
    auto store = std::make_unique<PrefStore>();
    store->importJson(doc);
    return store;
}

}  // namespace

void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns, so the driver sees the stop
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool stopRequested() { return g_stop.load(); }

bool GameApp::saveProgress() {
    // Success is judged by hasPendingWrites(), not by a result of commit(): changes still pending
    // after the second attempt mean failure.
    prefs_->commit();
    if (prefs_->hasPendingWrites()) prefs_->commit();  // one last attempt
    if (!prefs_->hasPendingWrites()) return true;
    Log::error("the progress of this run could not be saved: {}", saveProblem());
    return false;
}

std::string GameApp::saveProblem() const {
    const std::string why = prefs_->lastCommitError();
    // Keeps the logged message from ending in nothing when the store gives no error text.
    return why.empty() ? std::string("the store did not take the changes") : why;
}

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) throw std::runtime_error("cannot create the data folder " + options_.dataDir.string() + ": " + ec.message());
    // Set before the settings and the store are opened, so that errors logged there can reach the
    // file.
    Log::setFile(options_.dataDir / "log.txt");
    EventLog::setFile(options_.dataDir / "events.jsonl");

    const auto settings = options_.settingsFile.empty() ? options_.dataDir / "settings.json" : options_.settingsFile;
    if (!options_.settingsFile.empty() && !std::filesystem::exists(settings, ec))
        Log::error("settings file {} does not exist; using the defaults", settings.string());
    Settings::load(settings);
    // Must follow load(): touch is only the fallback, and an input.aim from the settings file
    // wins.
    if ((options_.touchAim || options_.headless) && !Settings::raw("input.aim")) Settings::set("input.aim", "touch");

    prefs_ = options_.memoryPrefs ? memoryPrefs(*options_.memoryPrefs) : openPrefs(options_.dataDir);
    // Installed before the engine is created, so the store is in place for whatever the engine and
    // its scenes read or write.
    Prefs::use(prefs_.get());
    Notifications::open(options_.dataDir / Notifications::kFileName);
    Analytics::open(options_.dataDir / Analytics::kFileName);
    GamesService::open(options_.dataDir / GamesService::kFileName);

    EngineOptions eo;
    eo.headless = options_.headless;
    eo.seed = options_.seed;
    eo.assetsDir = options_.assetsDir;
    eo.screenWidth = options_.width;
    eo.screenHeight = options_.height;
    engine_ = std::make_unique<Engine>(eo);
    if (!options_.drawUi) engine_->system<UiSystem>().setDrawing(false);
    committer_ = std::make_unique<PrefsCommitter>(*prefs_);
    engine_->addSystem(*committer_, SystemSlot::Commit);
    // Synthesising every clip takes ~0.1 s: off the first frames where they are
    // heard, and not at all headless, where nothing plays them.
    if (!options_.headless) AudioClips::prepareInBackground();
    Log::info("data folder {}, seed {}", options_.dataDir.string(), engine_->seed());
}

GameApp::~GameApp() {
    // The order matters: the committer leaves while both it and the engine exist, then the engine
    // goes, then commit() writes what the teardown left, and only then is the global pointer
    // cleared, before prefs_ is freed. The log file is closed last so that messages from the steps
    // above can still reach it.
    engine_->removeSystem(*committer_);
    engine_.reset();  // scene teardown may still write preferences
    prefs_->commit();
    Prefs::use(nullptr);
    Notifications::open({});
    Analytics::open({});
    GamesService::open({});
    EventLog::setFile({});
    Log::setFile({});
}

bool GameApp::openFirstScene() {
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Log::error("the scene list assets/scenes/build.json is empty or missing");
        return false;
    }
    // Said where the player looks, too: the run goes on, but nothing is kept.
    if (prefs_->readOnly() && !options_.headless) Toast::show(kNotSavedToast);
    return engine_->loadSceneNow("0");
}

}  // namespace vt
