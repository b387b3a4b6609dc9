/*
 * Plays the part of a games service: one SQLite store holds unlocked achievements and scores, with
 * a sign-in flag beside it, and overlay pages list them. Queries go through games(), which builds
 * an in-memory store when open() has put none in place. Storing and showing need a sign-in first;
 * the plain reads do not. The show calls read the rows, close a page still up and build a new one.
 * open() also clears the catalogue of titles, so describeAchievements() has to come after it.
 */
#include "platform/services/GamesService.h"

#include <algorithm>
#include <memory>

#include "platform/core/Core.h"
#include "platform/input/BackKeyHandler.h"
#include "platform/prefs/Sqlite.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/Ui.h"

namespace vt {

namespace {

const Setting<bool> signInSucceeds("games.sign_in", true, "whether the simulated games-service sign-in succeeds");

// IF NOT EXISTS lets the same text run on a new file and on one from an earlier run. The key on
// `id` makes a second unlock a duplicate that unlockAchievement() can ignore; `scores` has no such
// key, so equal scores each keep a row.
constexpr const char* kGamesSchema =
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, unlocked_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);";

// The flag lives beside the connection and is not written to the database, so replacing the store
// also signs the player out.
struct GamesStore {
    sql::Db db;
    bool signedIn = false;
};

// Null means that no store is in place. open() needs this slot itself to empty or fill it; the
// other calls use games(), which fills it on demand.
std::unique_ptr<GamesStore>& gamesStore() {
    static std::unique_ptr<GamesStore> s;
    return s;
}

GamesStore& games() {
    auto& s = gamesStore();
    if (!s) {
        // An in-memory database lasts only as long as its connection, so its rows are lost when
        // open() resets the store.
        s = std::make_unique<GamesStore>(GamesStore{sql::Db::open(":memory:"), false});
        s->db.exec(kGamesSchema);
    }
    return *s;
}

int64_t unixSeconds() { return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count(); }

}  // namespace

// The service's own page over the game: the list and a close control.
class GamesServiceOverlay : public Behaviour, public BackKeyHandler {
public:
    // Set before destroy(), since a closed page can still be found in the same frame;
    // shownGamesPage() and OnBackKey() skip it by this flag.
    bool gone = false;
    static void reflect(Reflector<GamesServiceOverlay>& r) { r.op("Close", &GamesServiceOverlay::Close); }
    // The close button, the back key, closeShowing() and a newly opened page all end here. The
    // guard makes a repeated call do nothing, so one page gives one games.closePage event.
    void Close() {
        if (gone) return;
        gone = true;
        EventLog::record("games.closePage");
        destroy(gameObject());
    }
    // True only when this call closed the page; a page already closing does not claim the key.
    bool OnBackKey() override {
        if (gone) return false;
        Close();
        return true;
    }
    int backKeyPriority() const override { return 900; }
};

namespace {

GamesServiceOverlay* shownGamesPage() {
    for (GamesServiceOverlay* o : findObjectsOfType<GamesServiceOverlay>())
        if (!o->gone) return o;
    return nullptr;
}

// The page's frame: backdrop, title and close control.
GameObject& openGamesPage(const std::string& title) {
    // The old page goes first, so that only one is live at a time. Its Close() records
    // games.closePage although the player did not close it.
    if (GamesServiceOverlay* old = shownGamesPage()) old->Close();
    Engine& engine = Engine::current();
    GameObject& root = engine.createObject("GamesServicePage");
    dontDestroyOnLoad(root);
    root.addComponent<Canvas>().sortingOrder = 9000;
    overlay::child(engine, "Backdrop", root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent<Image>().color =
        Color{0.08f, 0.2f, 0.14f, 1};
    overlay::label(overlay::child(engine, "Title", root.transform(), {0.5f, 1}, {0.5f, 1}, {0, -70}, {1100, 90}), title, 54, Color{0.6f, 1, 0.7f, 1});
    GameObject& close = overlay::child(engine, "Close", root.transform(), {1, 1}, {1, 1}, {-50, -50}, {72, 72});
    Image& face = close.addComponent<Image>();
    face.color = Color{0.85f, 0.9f, 0.86f, 1};
    face.shape = ImageShape::Circle;
    // The action names its target by text: the type name has to match registerGamesService() and
    // the operation has to match reflect(). The compiler checks neither.
    close.addComponent<Button>().onClick.push_back(UiAction{Ref<GameObject>(&root), "GamesServiceOverlay", "Close", {}});
    overlay::label(overlay::child(engine, "X", close.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 40, Color{0.1f, 0.15f, 0.1f, 1});
    root.addComponent<GamesServiceOverlay>();
    return root;
}

void listLines(GameObject& root, const std::vector<std::string>& lines) {
    Engine& engine = Engine::current();
    // Lines start at y = 200 and go down in steps of 56, so the eighth and last line of a full
    // leaderboard stands at 200 - 7 * 56 = -192.
    float y = 200;
    for (const std::string& line : lines) {
        overlay::label(overlay::child(engine, "Line", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {1000, 50}), line, 32, Color::white());
        y -= 56;
    }
    if (lines.empty())
        overlay::label(overlay::child(engine, "Empty", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 50}), "Nothing yet", 32,
                   Color{0.8f, 0.85f, 0.8f, 1});
}

std::vector<GamesService::Achievement>& catalogue() {
    static std::vector<GamesService::Achievement> list;
    return list;
}

// Every achievement of the catalogue in two columns, each with its state,
// as the service's own screen shows them.
void achievementGrid(GameObject& root, const std::vector<std::string>& unlocked) {
    Engine& engine = Engine::current();
    const std::vector<GamesService::Achievement>& all = catalogue();
    const auto isUnlocked = [&](const std::string& id) { return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end(); };
    // Counts over the catalogue, not over `unlocked`: a stored id that the catalogue lacks is left
    // out, so the count cannot exceed the total beside it.
    const auto count = std::count_if(all.begin(), all.end(), [&](const GamesService::Achievement& a) { return isUnlocked(a.id); });
    overlay::label(overlay::child(engine, "Summary", root.transform(), {0.5f, 1}, {0.5f, 1}, {0, -130}, {1100, 40}),
                   fmt::format("{} of {} unlocked", count, all.size()), 28, Color{0.8f, 0.9f, 0.84f, 1});
    // Rounds up, so the left column takes the odd one. With 9 achievements there are 5 rows:
    // indexes 0 to 4 go left and 5 to 8 go right. `i % rows` starts again at 0 for index 5, which
    // puts it level with index 0 at y = 165; index 4 lies at 165 - 4 * 92 = -203. An empty
    // catalogue gives 0 rows, but then the loop does not run and nothing is divided by zero.
    const size_t rows = (all.size() + 1) / 2;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool done = isUnlocked(all[i].id);
        const float x = i < rows ? -290.f : 290.f;
        const float y = 165.f - 92.f * static_cast<float>(i % rows);
        GameObject& cell = overlay::child(engine, fmt::format("Achievement{}", i + 1).c_str(), root.transform(), {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {x, y}, {560, 80});
        Image& panel = cell.addComponent<Image>();
        panel.color = done ? Color{0.16f, 0.38f, 0.26f, 1} : Color{0.12f, 0.26f, 0.19f, 1};
        panel.shape = ImageShape::RoundedRect;
        panel.raycastTarget = false;
        Image& star = overlay::child(engine, "Star", cell.transform(), {0, 0.5f}, {0, 0.5f}, {46, 0}, {52, 50}).addComponent<Image>();
        star.shape = ImageShape::Star;
        star.color = done ? Color{1, 0.82f, 0.15f, 1} : Color{0.35f, 0.45f, 0.4f, 1};
        star.raycastTarget = false;
        Text& title = overlay::label(overlay::child(engine, "Title", cell.transform(), {0, 0}, {1, 1}, {40, 12}, {-120, -30}),
                                     all[i].title, 28, done ? Color::white() : Color{0.7f, 0.78f, 0.74f, 1});
        title.alignment = TextAnchor::MiddleLeft;
        Text& state = overlay::label(overlay::child(engine, "State", cell.transform(), {0, 0}, {1, 1}, {40, -16}, {-120, -40}),
                                     done ? "UNLOCKED" : "LOCKED", 20, done ? Color{1, 0.82f, 0.15f, 1} : Color{0.55f, 0.65f, 0.6f, 1});
        state.alignment = TextAnchor::MiddleLeft;
    }
}

}  // namespace

void GamesService::open(const std::filesystem::path& file) {
    auto& s = gamesStore();
    // The old store is let go before the new one opens. If `file` is empty or opening fails, the
    // slot stays null and the next games() call makes a fresh in-memory store.
    s.reset();
    catalogue().clear();
    if (file.empty()) return;
    try {
        sql::Db db = sql::Db::open(file);
        // SQLite does not read a file until it is used, so a file that is no database fails at
        // this step, before it can become the store.
        db.exec(kGamesSchema);
        s = std::make_unique<GamesStore>(GamesStore{std::move(db), false});
    } catch (const std::exception& e) {
        Log::error("cannot open the games-service store {} ({}); this run keeps it in memory only", file.string(), e.what());
    }
}

bool GamesService::signIn(bool interactive) {
    GamesStore& g = games();
    // The setting is read only while signed out. A sign-in that succeeded lasts until signOut() or
    // open(), whatever the setting says by then.
    if (!g.signedIn) g.signedIn = signInSucceeds.get();
    EventLog::record("games.signIn", {{"interactive", interactive}, {"ok", g.signedIn}});
    return g.signedIn;
}

bool GamesService::signedIn() { return games().signedIn; }

void GamesService::signOut() { games().signedIn = false; }

bool GamesService::unlockAchievement(const std::string& id) {
    if (!signedIn()) return false;
    try {
        // OR IGNORE keeps the first row and with it the first unlock time; unlocking the same id
        // again still returns true.
        sql::Stmt insert(games().db, "INSERT OR IGNORE INTO achievements (id, unlocked_at) VALUES (?1, ?2)");
        insert.bindText(1, id).bindInt(2, unixSeconds());
        insert.run();
    } catch (const std::exception& e) {
        Log::error("games service: an achievement could not be stored: {}", e.what());
        return false;
    }
    return true;
}

bool GamesService::submitScore(const std::string& leaderboard, int64_t score) {
    if (!signedIn()) return false;
    try {
        sql::Stmt insert(games().db, "INSERT INTO scores (leaderboard, score, at) VALUES (?1, ?2, ?3)");
        insert.bindText(1, leaderboard).bindInt(2, score).bindInt(3, unixSeconds());
        insert.run();
    } catch (const std::exception& e) {
        Log::error("games service: a score could not be stored: {}", e.what());
        return false;
    }
    return true;
}

std::vector<std::string> GamesService::unlockedAchievements() {
    // Times are whole seconds, so unlocks within the same second are told apart by rowid, which
    // follows the order of insertion.
    sql::Stmt select(games().db, "SELECT id FROM achievements ORDER BY unlocked_at, rowid");
    std::vector<std::string> out;
    while (select.step()) out.push_back(select.columnText(0));
    return out;
}

std::vector<int64_t> GamesService::scores(const std::string& leaderboard) {
    // Equal scores are listed in the order they were submitted.
    sql::Stmt select(games().db, "SELECT score FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, rowid");
    select.bindText(1, leaderboard);
    std::vector<int64_t> out;
    while (select.step()) out.push_back(select.columnInt(0));
    return out;
}

// Replaces the whole list. An empty one sends showAchievements() back to its plain numbered lines.
void GamesService::describeAchievements(std::vector<Achievement> list) { catalogue() = std::move(list); }

bool GamesService::showAchievements() {
    if (!signedIn()) return false;
    // Read before the page is built, so an exception from the store leaves a page already on
    // screen untouched.
    const auto unlocked = unlockedAchievements();
    EventLog::record("games.showAchievements", {{"unlocked", unlocked.size()}});
    GameObject& page = openGamesPage("Achievements");
    if (!catalogue().empty()) {
        achievementGrid(page, unlocked);
        return true;
    }
    std::vector<std::string> lines;
    // Without a catalogue there are no titles; the lines carry a running number in unlock order
    // instead of the stored id.
    for (size_t i = 0; i < unlocked.size(); ++i) lines.push_back("Achievement " + std::to_string(i + 1) + " unlocked");
    listLines(page, lines);
    return true;
}

bool GamesService::showLeaderboard(const std::string& leaderboard) {
    if (!signedIn()) return false;
    const auto best = scores(leaderboard);
    std::vector<std::string> lines;
    // Shows the best eight, while the event below carries the full number: 12 stored scores give 8
    // lines and a recorded 12.
    for (size_t i = 0; i < best.size() && i < 8; ++i) lines.push_back(std::to_string(i + 1) + ".  You  " + std::to_string(best[i]));
    EventLog::record("games.showLeaderboard", {{"scores", best.size()}});
    listLines(openGamesPage("Leaderboard"), lines);
    return true;
}

bool GamesService::isShowing() { return shownGamesPage() != nullptr; }

bool GamesService::closeShowing() {
    GamesServiceOverlay* o = shownGamesPage();
    if (!o) return false;
    o->Close();
    return true;
}

void registerGamesService() { Registry::add<GamesServiceOverlay>("GamesServiceOverlay"); }

}  // namespace vt
