/*
 * Keeps typed key-value settings in memory and saves their changes to an SQLite file. Reads are
 * answered from the in-memory map alone; setters and deletes change that map and note the change
 * as pending, and commit writes the pending changes in one transaction or keeps them for another
 * try. Opening checks the file before anything is written to it, and a damaged one is moved aside
 * for a fresh store unless the store is read-only. Export and import carry the whole map as JSON,
 * and an import replaces everything at once.
 */
#include "platform/prefs/PrefStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/prefs/Sqlite.h"

namespace vt {
namespace fs = std::filesystem;

namespace {

// Bump with a migration step in openAndCheck() when the table changes.
constexpr int kSchemaVersion = 1;

// Type codes as stored in the file; fixed forever, unlike the enum's order.
constexpr std::int64_t kIntCode = 0;
constexpr std::int64_t kFloatCode = 1;
constexpr std::int64_t kTextCode = 2;

// Waiting this long for a lock at open is fine; a frame's commit must not
// stall the game, and a failed one is simply retried next frame.
constexpr int kOpenBusyTimeoutMs = 2000;
// Used once the store is loaded, in place of the longer wait for opening.
constexpr int kFrameBusyTimeoutMs = 20;

// A failing disk fails every frame; say so once, then now and then.
constexpr unsigned kCommitFailureLogEvery = 600;

constexpr const char* kExportFormat = "vantorra-prefs";
constexpr int kExportVersion = 1;

// Alternatives in PrefType order.
using Value = std::variant<std::int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// Relies on the variant listing its types in the same order as the enum; changing one order alone
// would mislabel every value.
PrefType typeOfValue(const Value& v) { return static_cast<PrefType>(v.index()); }

bool sameValue(const Value& a, const Value& b) {
    // A change of type alone counts as a change: int 1 and float 1 are different values.
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so -0 replacing 0 is still saved.
    if (const float* fa = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// A double converts to a finite float below this magnitude (the midpoint
// between FLT_MAX and 2^128 rounds up to infinity).
const double kFloatOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

bool fitsFloat(double d) { return std::isfinite(d) && std::fabs(d) < kFloatOverflow; }

// Keys and texts are outside input: show them quoted and escaped in messages.
std::string quoteForLog(std::string_view s) {
    // Invalid UTF-8 is replaced instead of raising an error, so reporting a bad key doesn't fail
    // on that key.
    return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

[[noreturn]] void importError(std::string_view what) { throw std::runtime_error(fmt::format("prefs import: {}", what)); }

[[noreturn]] void importError(std::string_view key, std::string_view what) {
    throw std::runtime_error(fmt::format("prefs import: key {}: {}", quoteForLog(key), what));
}

// Checks the whole document and throws at the first problem. Callers get a complete map or
// nothing, so they can parse before they touch any stored data.
ValueMap parseImport(const nlohmann::json& doc) {
    if (!doc.is_object()) importError("the document is not a JSON object");
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kExportFormat)
        importError(fmt::format("not a prefs export: \"format\" must be \"{}\"", kExportFormat));
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        importError("\"version\" is missing or not an integer");
    // The JSON library keeps signed and unsigned integers apart. Each is compared in its own type,
    // so a huge unsigned number can't wrap into a match.
    const bool known = version->is_number_unsigned() ? version->get<std::uint64_t>() == kExportVersion
                                                     : version->get<std::int64_t>() == kExportVersion;
    if (!known)
        importError(fmt::format("unsupported version {} (this build reads version {})", jsonPrefix(*version), kExportVersion));
    const auto prefs = doc.find("prefs");
    if (prefs == doc.end() || !prefs->is_object()) importError("\"prefs\" is missing or not an object");

    ValueMap out;
    for (const auto& [key, entry] : prefs->items()) {
        if (!entry.is_object()) importError(key, "entry must be an object with \"type\" and \"value\"");
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        if (type == entry.end() || !type->is_string()) importError(key, "\"type\" is missing or not a string");
        if (value == entry.end()) importError(key, "\"value\" is missing");
        const std::string& t = type->get_ref<const std::string&>();
        if (t == "int") {
            if (!value->is_number_integer()) importError(key, fmt::format("value {} is not an integer", jsonPrefix(*value)));
            // The range is tested in 64 bits before narrowing: 3000000000 is refused because the
            // largest int is 2147483647.
            const bool fits = value->is_number_unsigned()
                                  ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                  : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) importError(key, fmt::format("value {} is outside the 32-bit int range", jsonPrefix(*value)));
            out.emplace(key, static_cast<std::int32_t>(value->get<std::int64_t>()));
        } else if (t == "float") {
            if (!value->is_number()) importError(key, fmt::format("value {} is not a number", jsonPrefix(*value)));
            // Whole numbers are accepted for floats too, so a value of 3 loads as 3.0.
            const double d = value->get<double>();
            if (!fitsFloat(d)) importError(key, fmt::format("value {} is outside the 32-bit float range", jsonPrefix(*value)));
            out.emplace(key, static_cast<float>(d));
        } else if (t == "text") {
            if (!value->is_string()) importError(key, fmt::format("value {} is not a string", jsonPrefix(*value)));
            out.emplace(key, value->get<std::string>());
        } else {
            importError(key, fmt::format("unknown type {} (expected \"int\", \"float\" or \"text\")", quoteForLog(t)));
        }
    }
    return out;
}

// Raised while opening when the file's contents can't be used as a store.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds the statements that saving uses, prepared once per connection. Preparing those on prefs
// needs the table to exist, so this is built after the schema step in openAndCheck().
struct Statements {
    explicit Statements(const sql::Db& db)
        : begin(db, "BEGIN IMMEDIATE", true),
          commit(db, "COMMIT", true),
          rollback(db, "ROLLBACK", true),
          upsert(db,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 true),
          remove(db, "DELETE FROM prefs WHERE key = ?1", true),
          removeAll(db, "DELETE FROM prefs", true) {}

    // Inserts the key or overwrites its row. Type code and value are replaced together, so a key
    // can change from int to text without leaving a mismatched pair.
    void write(std::string_view key, const Value& v) {
        sql::ResetOnExit reset(upsert);
        upsert.bindText(1, key);
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::int32_t>) upsert.bindInt(2, kIntCode).bindInt(3, x);
                else if constexpr (std::is_same_v<T, float>) upsert.bindInt(2, kFloatCode).bindDouble(3, x);  // exact widening
                else upsert.bindInt(2, kTextCode).bindText(3, x);
            },
            v);
        upsert.run();
    }

    void erase(std::string_view key) {
        sql::ResetOnExit reset(remove);
        remove.bindText(1, key);
        remove.run();
    }

    sql::Stmt begin, commit, rollback, upsert, remove, removeAll;
};

// Reads one row into a value, or says why it can't be used.
std::variant<Value, std::string> readRow(const sql::Stmt& row) {
    // The columns follow the SELECT in readRows(): key 0, type 1, value 2.
    const std::int64_t code = row.columnInt(1);
    const int cls = row.columnType(2);
    if (code == kIntCode) {
        if (cls != SQLITE_INTEGER) return std::string("int entry without an integer value");
        const std::int64_t v = row.columnInt(2);
        // Read as 64 bits and checked before the cast, which would otherwise cut a large number
        // down to some other int.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return fmt::format("int value {} is outside the 32-bit range", v);
        return Value(static_cast<std::int32_t>(v));
    }
    if (code == kFloatCode) {
        // A number stored with SQLite's integer class still reads as a float.
        if (cls != SQLITE_FLOAT && cls != SQLITE_INTEGER) return std::string("float entry without a number");
        const double d = row.columnDouble(2);
        if (!fitsFloat(d)) return fmt::format("float value {} is outside the 32-bit range", d);
        return Value(static_cast<float>(d));
    }
    if (code == kTextCode) {
        if (cls != SQLITE_TEXT) return std::string("text entry without a text value");
        // Wrapped in Value explicitly, because a bare string in this return type means a reason
        // for failure.
        return Value(row.columnText(2));
    }
    return fmt::format("unknown type code {}", code);
}

// The sidecars must follow the database under its new name, as SQLite finds them by name. A -wal
// left behind would sit beside the fresh store created at the old path, and the moved file would
// lack the commits held in it.
void moveAside(const fs::path& file, const fs::path& aside) {
    fs::rename(file, aside);
    for (const char* sidecar : {"-wal", "-shm"}) {
        fs::path from = file;
        from += sidecar;
        fs::path to = aside;
        to += sidecar;
        std::error_code ec;
        // Only the existence test swallows errors; a failed rename throws, and open() reports it.
        if (fs::exists(from, ec)) fs::rename(from, to);
    }
}

}  // namespace

const char* toString(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Text: return "text";
    }
    return "int";
}

// Builds a name from the file, the tag and the local time, adding -1, -2 and so on while it is
// taken. The sidecar names must be free too, since moveAside() renames onto them and a rename can
// replace an existing file.
fs::path freeSiblingPath(const fs::path& file, std::string_view tag, std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = fmt::format("{}.{}-{}", file.string(), tag, stamp);
    auto taken = [](const std::string& p) {
        std::error_code ec;
        return fs::exists(p, ec) || fs::exists(p + "-wal", ec) || fs::exists(p + "-shm", ec);
    };
    std::string candidate = base;
    for (int n = 1; taken(candidate); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

// Holds the store's state. values is what the game sees, and pending together with pendingClear is
// what the file still lacks, so a change must update both sides. A store without a file has no
// open db and works from memory alone.
struct PrefStore::Impl {
    fs::path file;  // empty: no file
    std::optional<fs::path> movedAside;
    sql::Db db;
    std::unique_ptr<Statements> stmts;  // declared after db: finalized before it closes

    ValueMap values;
    // Changes since the last successful commit: a value to write, or nullopt
    // to delete. A deleteAll() empties the table first.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // The clear runs before the pending writes, so keys set after a deleteAll() survive it.
    bool pendingClear = false;
    // Failures in a row; a successful commit sets it back to zero.
    unsigned failedCommits = 0;
    bool readOnly = false;
    std::string lastCommitError;

    void open();
    void openAndCheck();
    void readRows();
    // The statements go first because they belong to the connection being closed.
    void closeDb() {
        stmts.reset();
        db.close();
        values.clear();  // a load cut short by corruption must not leak into the fresh store
    }
    void rollbackQuietly() noexcept;

    // Setting an equal value again queues nothing, so code may set the same value every frame
    // without causing writes.
    void set(std::string_view key, Value v) {
        const auto it = values.find(key);
        if (it != values.end() && sameValue(it->second, v)) return;  // nothing new to save
        values.insert_or_assign(std::string(key), v);
        pending.insert_or_assign(std::string(key), std::move(v));
    }

    template <class T>
    const T* find(std::string_view key) const {
        // Gives null both for a missing key and for one of another type, so getInt() on a float
        // entry returns the caller's default.
        const auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

void PrefStore::Impl::open() {
    // A read-only store reports damage but doesn't move or create anything.
    if (readOnly) {
        try {
            openAndCheck();
        } catch (const sql::Error& e) {
            if (!e.isCorruption()) throw;
            throw Unusable(e.what());
        }
        return;
    }
    // The first start may come before the folder exists. A failure throws and reaches the
    // constructor's handler.
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    try {
        try {
            openAndCheck();
            return;
        } catch (const sql::Error& e) {
            // Only corruption leads to a fresh store. Other errors, such as a lock that outlasts
            // the wait, go up to the caller, so an intact file isn't set aside for a passing
            // problem.
            if (!e.isCorruption()) throw;
            throw Unusable(e.what());
        }
    } catch (const Unusable& e) {
        // Closes the file and drops any rows already loaded before it is renamed.
        closeDb();
        const fs::path aside = freeSiblingPath(file, "corrupt");
        try {
            moveAside(file, aside);
        } catch (const fs::filesystem_error& fe) {
            throw std::runtime_error(fmt::format("prefs: {} is unusable ({}) and could not be moved aside to {}: {}",
                                                 file.string(), e.what(), aside.string(), fe.code().message()));
        }
        movedAside = aside;
        Log::error("prefs: {} is unusable ({}); moved it to {} and started a fresh store", file.string(), e.what(),
                   aside.string());
    }
    // The second try works on a path that is now free. It stands outside the handlers, so another
    // failure reaches the constructor instead of moving files in a loop.
    openAndCheck();
}

namespace {

// A WAL store in a folder nobody may write can't get its -shm file; with no
// -wal there is nothing beyond the file itself, and SQLite may read it as
// immutable.
sql::Db openForReading(const fs::path& file) {
    std::error_code ec;
    // With nothing to read this is an error, not an empty store.
    if (!fs::exists(file, ec)) throw std::runtime_error(fmt::format("no saved prefs at {}", file.string()));
    try {
        sql::Db db = sql::Db::open(file, SQLITE_OPEN_READONLY);
        // The -shm file is needed (and fails) at the first read, not at the open.
        {
            // Counting the schema entries forces a first read while the handler below can still
            // catch its failure.
            sql::Stmt probe(db, "SELECT count(*) FROM sqlite_schema");
            probe.step();
        }
        return db;
    } catch (const sql::Error& e) {
        if (e.isCorruption()) throw;
        fs::path wal = file;
        wal += "-wal";
        // Reading as immutable would pass over commits that exist only in the -wal, so the error
        // stands if there is one.
        if (fs::exists(wal, ec)) throw;
    }
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        // These characters have a meaning in a URI: a ? would start the parameters and a # would
        // end the path. A file named a#1.db becomes a%231.db.
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    uri += "?immutable=1";
    return sql::Db::open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

}  // namespace

// Opens the file, checks it and loads it, in an order that matters: integrity, schema version and
// table layout are tested with reads alone, and only then may a writable store switch journal mode
// or create its table. Unusable content throws Unusable, while SQLite failures pass through as
// sql::Error for open() to sort.
void PrefStore::Impl::openAndCheck() {
    db = readOnly ? openForReading(file) : sql::Db::open(file);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    // Closing the last connection normally checkpoints the -wal into the
    // file and deletes it, even when the file turned out to be garbage. Until
    // the file has passed the checks below, a close must leave both alone:
    // the -wal may hold the player's latest frames.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything up to the schema check only reads, so a file we end up
    // moving aside keeps exactly the bytes it had.
    {
        // Yields a single row reading ok, or one row per problem; the problems are joined into one
        // message.
        sql::Stmt check(db, "PRAGMA quick_check");
        std::string problems;
        while (check.step()) {
            const std::string line = check.columnText(0);
            if (line == "ok") break;
            if (!problems.empty()) problems += "; ";
            problems += line;
        }
        if (!problems.empty()) throw Unusable("integrity check failed: " + problems);
    }

    // A new database reports version 0, which leads to the creation step below.
    int version = 0;
    {
        sql::Stmt v(db, "PRAGMA user_version");
        if (v.step()) version = static_cast<int>(v.columnInt(0));
    }
    // Writing an unknown layout could spoil it, so the file is treated as unusable; a writable
    // store moves it aside with its contents kept.
    if (version > kSchemaVersion)
        throw Unusable(fmt::format("written by a newer version of the game (schema {}, this build knows {})", version,
                                   kSchemaVersion));

    bool hasTable = false;
    {
        // A missing table yields no rows rather than an error, which is how hasTable stays false.
        sql::Stmt cols(db, "SELECT name, pk FROM pragma_table_info('prefs')");
        bool key = false, type = false, value = false, other = false;
        while (cols.step()) {
            hasTable = true;
            const std::string name = cols.columnText(0);
            const bool pk = cols.columnInt(1) != 0;
            if (name == "key" && pk) key = true;
            else if (name == "type" && !pk) type = true;
            else if (name == "value" && !pk) value = true;
            else other = true;
        }
        if (hasTable && (!key || !type || !value || other))
            throw Unusable("its prefs table does not have the columns key (primary key), type, value");
    }
    if (!hasTable) {
        // An empty database may become a store, but one with somebody else's tables may not. The
        // underscore is escaped because LIKE would otherwise match any character there.
        sql::Stmt others(db, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        if (others.step() && others.columnInt(0) > 0) throw Unusable("it holds other tables but no prefs table");
    }

    if (readOnly) {
        // No table means an empty store. The write statements aren't prepared here, and commit()
        // returns before it would need them.
        if (hasTable) readRows();
        return;
    }

    // WAL: a commit appends to the log and never rewrites pages in place, so
    // a crash mid-commit leaves the last complete transaction intact. With
    // WAL, synchronous=NORMAL skips the fsync per commit (fsync only at
    // checkpoints): a killed game loses nothing committed, and a power cut
    // may lose the last few frames but can't corrupt the file.
    std::string mode;
    {
        // SQLite answers with the mode now in force, which can differ from the one asked for, so
        // the reply decides the sync level.
        sql::Stmt wal(db, "PRAGMA journal_mode=WAL");
        if (wal.step()) mode = wal.columnText(0);
    }
    if (mode == "wal") {
        db.exec("PRAGMA synchronous=NORMAL");
    } else {
        // Without WAL (a file system with no shared memory), NORMAL could
        // corrupt on power loss; pay the fsync per commit instead.
        Log::warn("prefs: {} could not use WAL (journal mode is '{}'); saving with full syncs", file.string(), mode);
        db.exec("PRAGMA synchronous=FULL");
    }

    if (!hasTable || version != kSchemaVersion) {
        // Table and version number go in together, so a crash between them leaves neither.
        // IMMEDIATE takes the write lock at the start rather than at the first write.
        db.exec("BEGIN IMMEDIATE");
        try {
            db.exec(
                "CREATE TABLE IF NOT EXISTS prefs ("
                " key TEXT PRIMARY KEY NOT NULL,"
                " type INTEGER NOT NULL,"  // kIntCode / kFloatCode / kTextCode
                " value"                   // no affinity: each value keeps its own storage class
                ") WITHOUT ROWID");
            db.exec("PRAGMA user_version = 1");
            static_assert(kSchemaVersion == 1, "write the migration and the new version above");
            db.exec("COMMIT");
        } catch (...) {
            rollbackQuietly();
            throw;
        }
    }

    stmts = std::make_unique<Statements>(db);
    readRows();
    // The file has passed and is loaded, so closing may again fold the -wal into it. From here on
    // a lock is waited for only briefly, as commits run during play.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db.get(), kFrameBusyTimeoutMs);
}

// Loads the rows that can be used and skips the others with a warning. A skipped key looks missing
// to the game: setting it replaces its row, deleteKey() finds nothing to delete, and deleteAll()
// removes it with the rest.
void PrefStore::Impl::readRows() {
    sql::Stmt rows(db, "SELECT key, type, value FROM prefs");
    while (rows.step()) {
        if (rows.columnType(0) != SQLITE_TEXT) {
            Log::warn("prefs: {} has an entry whose key is not text; ignoring it (left in the file)", file.string());
            continue;
        }
        std::string key = rows.columnText(0);
        auto v = readRow(rows);
        if (auto* why = std::get_if<std::string>(&v)) {
            // Not loaded, but not deleted either: it stays in the file untouched.
            Log::warn("prefs: ignoring unreadable entry {} in {} ({}); it stays in the file", quoteForLog(key), file.string(),
                      *why);
            continue;
        }
        values.emplace(std::move(key), std::get<Value>(std::move(v)));
    }
}

// Runs inside catch handlers, so a failed rollback is logged instead of thrown and the first error
// stays the one reported.
void PrefStore::Impl::rollbackQuietly() noexcept {
    if (!db.inTransaction()) return;  // SQLite already rolled back after the error
    if (sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::error("prefs: rollback failed on {}: {}", file.string(), sqlite3_errmsg(db.get()));
}

// Leaves the path empty and opens no database, so values last only as long as the object.
PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}

// Opens for reading and writing. The different failures are turned into one runtime_error that
// names the file, so callers needn't know SQLite's error type.
PrefStore::PrefStore(fs::path file) : impl_(std::make_unique<Impl>()) {
    if (file.empty()) throw std::invalid_argument("prefs: empty store path");
    impl_->file = std::move(file);
    try {
        impl_->open();
    } catch (const Unusable& e) {
        throw std::runtime_error(fmt::format("prefs: cannot use {}: {}", impl_->file.string(), e.what()));
    } catch (const sql::Error& e) {
        throw std::runtime_error(fmt::format("prefs: cannot open {}: {}", impl_->file.string(), e.what()));
    } catch (const fs::filesystem_error& e) {
        throw std::runtime_error(fmt::format("prefs: cannot open {}: {}", impl_->file.string(), e.what()));
    }
}

PrefStore::PrefStore(fs::path file, ReadOnly) : impl_(std::make_unique<Impl>()) {
    if (file.empty()) throw std::invalid_argument("prefs: empty store path");
    impl_->file = std::move(file);
    // Must be set before open(), which picks its path by this flag.
    impl_->readOnly = true;
    try {
        impl_->open();
    } catch (const Unusable& e) {
        throw std::runtime_error(fmt::format("prefs: {} is damaged ({}); the game moves it aside when it next starts",
                                             impl_->file.string(), e.what()));
    } catch (const sql::Error& e) {
        throw std::runtime_error(fmt::format("prefs: cannot read {}: {}", impl_->file.string(), e.what()));
    } catch (const fs::filesystem_error& e) {
        throw std::runtime_error(fmt::format("prefs: cannot read {}: {}", impl_->file.string(), e.what()));
    }
}

PrefStore::~PrefStore() {
    // The last chance to save, as no later frame will retry. A moved-from store has no impl_ left
    // and nothing to write.
    if (impl_) commit();
}

PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
    if (this != &other) {
        // Saves this store's own pending changes before its state is replaced; they would be lost
        // with the old impl_.
        if (impl_) commit();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

int PrefStore::getInt(std::string_view key, int def) const {
    const auto* v = impl_->find<std::int32_t>(key);
    return v ? *v : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
    const auto* v = impl_->find<float>(key);
    return v ? *v : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    const auto* v = impl_->find<std::string>(key);
    return v ? *v : std::string(def);
}

void PrefStore::setInt(std::string_view key, int value) { impl_->set(key, static_cast<std::int32_t>(value)); }

void PrefStore::setFloat(std::string_view key, float value) {
    // Neither could be read back: SQLite stores NaN as NULL, and readRow() refuses an infinity as
    // out of range.
    if (!std::isfinite(value)) {
        Log::error("prefs: refusing to save {} for {}: only finite floats can be stored; keeping the old value",
                   value, quoteForLog(key));
        return;
    }
    impl_->set(key, value);
}

void PrefStore::setString(std::string_view key, std::string_view value) { impl_->set(key, std::string(value)); }

bool PrefStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

std::optional<PrefType> PrefStore::typeOf(std::string_view key) const {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return typeOfValue(it->second);
}

void PrefStore::deleteKey(std::string_view key) {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    // A deletion is queued even if the key was set since the last commit and isn't in the file
    // yet; deleting an absent row changes nothing. It also replaces a pending write of the same
    // key.
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending changes are dropped because the clear overtakes them. The flag is set even when
// values is empty, as the file may hold rows that weren't loaded.
void PrefStore::deleteAll() {
    impl_->values.clear();
    impl_->pending.clear();
    impl_->pendingClear = true;
}

bool PrefStore::hasPendingWrites() const { return impl_->pendingClear || !impl_->pending.empty(); }

bool PrefStore::readOnly() const { return impl_->readOnly; }

std::string PrefStore::lastCommitError() const { return impl_->lastCommitError; }

// Writes the pending changes as one transaction, so the file holds all of them or none. Setting a,
// calling deleteAll() and then setting b empties the table and writes b alone. On failure the
// changes stay queued and the next call tries the whole set again, including anything added since.
void PrefStore::commit() {
    Impl& s = *impl_;
    if (!hasPendingWrites()) return;
    if (s.readOnly) {
        // Kept in memory for the rest of the run; never written.
        s.lastCommitError = fmt::format("{} is open read-only", s.file.string());
        return;
    }
    // Without a file there is nothing to write, and the pending changes are simply dropped below.
    if (s.db) {
        try {
            Statements& st = *s.stmts;
            st.begin.run();
            // Has to come before the loop, or it would wipe the rows just written.
            if (s.pendingClear) st.removeAll.run();
            for (const auto& [key, v] : s.pending) {
                if (v) st.write(key, *v);
                else st.erase(key);
            }
            st.commit.run();
        } catch (const std::exception& e) {
            s.rollbackQuietly();
            ++s.failedCommits;
            s.lastCommitError = e.what();
            // Logs the first failure, then the 600th, the 1200th and so on.
            if (s.failedCommits == 1 || s.failedCommits % kCommitFailureLogEvery == 0)
                Log::error("prefs: could not save {} changes to {} (attempt {}): {}; keeping them and retrying next frame",
                           s.pending.size() + (s.pendingClear ? 1 : 0), s.file.string(), s.failedCommits, e.what());
            return;
        }
        if (s.failedCommits > 0) Log::info("prefs: saved to {} again after {} failed attempts", s.file.string(), s.failedCommits);
        s.failedCommits = 0;
    }
    // Reached after a successful save or without a file. Clearing any earlier would lose the
    // changes of a failed commit.
    s.lastCommitError.clear();
    s.pending.clear();
    s.pendingClear = false;
}

// Gives plain values without their types, meant for reading: the float 0.1 shows as 0.1.
// importJson() can't take this form; exportJson() writes the one it reads.
nlohmann::json PrefStore::dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : impl_->values) {
        out[key] = std::visit(
            [](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The shortest decimal that reads back as this float, for eyes.
                if constexpr (std::is_same_v<T, float>) return nlohmann::json(std::strtod(fmt::format("{}", x).c_str(), nullptr));
                else return nlohmann::json(x);
            },
            v);
    }
    return out;
}

// Writes each entry with its type, in the layout parseImport() expects. It reads the in-memory
// values, so changes not yet committed are included and rows skipped at load are not.
nlohmann::json PrefStore::exportJson() const {
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, v] : impl_->values) {
        nlohmann::json entry = {{"type", toString(typeOfValue(v))}};
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The float's exact value as a double: JSON readers parse it
                // back to the same double, hence the same float.
                if constexpr (std::is_same_v<T, float>) entry["value"] = static_cast<double>(x);
                else entry["value"] = x;
            },
            v);
        // Dumps are tried here so that bad text is caught while its key is known, not when the
        // caller writes out the finished document.
        try {
            (void)nlohmann::json(key).dump();
            (void)entry.dump();
        } catch (const nlohmann::json::type_error&) {
            throw std::runtime_error(
                fmt::format("prefs export: key {} holds text that is not valid UTF-8, which JSON can't carry", quoteForLog(key)));
        }
        prefs[key] = std::move(entry);
    }
    return {{"format", kExportFormat}, {"version", kExportVersion}, {"prefs", std::move(prefs)}};
}

// Runs the same checks as an import and throws the same errors, but changes nothing.
void PrefStore::checkImportJson(const nlohmann::json& doc) { (void)parseImport(doc); }

// Replaces all settings with those in the document. Parsing comes first and memory is changed
// last, so a bad document or a failed write leaves the values and pending changes as they were.
// Unlike commit(), a failure is thrown and not queued for a retry.
void PrefStore::importJson(const nlohmann::json& doc) {
    ValueMap incoming = parseImport(doc);
    Impl& s = *impl_;
    if (s.db) {
        try {
            Statements& st = *s.stmts;
            st.begin.run();
            // Empties the whole table, which also removes rows that couldn't be loaded.
            st.removeAll.run();
            for (const auto& [key, v] : incoming) st.write(key, v);
            st.commit.run();
        } catch (const std::exception& e) {
            s.rollbackQuietly();
            throw std::runtime_error(fmt::format("prefs import: could not write {}: {}", s.file.string(), e.what()));
        }
    }
    s.values = std::move(incoming);
    // Changes queued before the import belong to the replaced settings; a later commit would write
    // them over the imported ones.
    s.pending.clear();
    s.pendingClear = false;
}

// Copies the database through SQLite's backup interface, which also sees commits still in the
// -wal, as a plain file copy would not. Pending changes aren't part of it, so commit first if they
// matter. An existing target is refused.
void PrefStore::backupTo(const fs::path& dest) const {
    const Impl& s = *impl_;
    if (!s.db) throw std::runtime_error("prefs: a store with no file has nothing to back up");
    std::error_code ec;
    if (fs::exists(dest, ec)) throw std::runtime_error(fmt::format("prefs: backup target {} already exists", dest.string()));
    // Into a side file first, so `dest` only ever appears complete.
    fs::path partial = dest;
    partial += ".partial";
    // An interrupted backup may have left one behind.
    fs::remove(partial, ec);
    try {
        {
            // The inner block closes the copy before it is renamed.
            sql::Db out = sql::Db::open(partial);
            sqlite3_backup* b = sqlite3_backup_init(out.get(), "main", s.db.get(), "main");
            // On failure the null handle carries no details; SQLite leaves the error on the
            // destination connection.
            if (!b) out.fail(sqlite3_extended_errcode(out.get()), "backup");
            // A page count of -1 copies everything in one step. The finish call frees the handle
            // and must come before the result is checked, since the check may throw.
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) throw sql::Error(rc, fmt::format("backup: {}", sqlite3_errstr(rc)));
        }
        // The side file lies in the same folder, so the rename needs no copying between file
        // systems.
        fs::rename(partial, dest);
    } catch (const std::exception& e) {
        fs::remove(partial, ec);
        throw std::runtime_error(fmt::format("prefs: could not back up {} to {}: {}", s.file.string(), dest.string(), e.what()));
    }
}

fs::path PrefStore::path() const { return impl_->file; }

std::optional<fs::path> PrefStore::movedAside() const { return impl_->movedAside; }

}  // namespace vt
