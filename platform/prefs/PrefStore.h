#pragma once
// PrefStore: the player's saved progress (coins, levels, guns, settings) as
// typed values under text keys, kept in one SQLite file.
//
// Reads come from an in-memory map and never touch the disk. Writes update
// that map at once and are queued; commit() (run by the engine at the end of
// every frame) writes the whole frame's queue in one transaction, so a crash
// loses at most the frame in progress and never damages what came before.
// Main thread only.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vt {

enum class PrefType { Int, Float, Text };

const char* toString(PrefType type);

class PrefStore {
public:
    // A store with no file: same behaviour, nothing persists. For tests and
    // for running without a writable data folder.
    PrefStore();
    // Opens (creating folders and file as needed) the store in `file`. A file
    // that is not a usable prefs store is moved aside, never overwritten, and
    // a fresh store starts (see movedAside()). Throws std::runtime_error when
    // the file can't be opened at all (permissions, locked, I/O error).
    explicit PrefStore(std::filesystem::path file);
    // Opens an existing store only to read it: nothing is created, moved or
    // written (commit() keeps the changes pending, see readOnly()). An
    // unusable file throws std::runtime_error and is left as it is. For a
    // store or folder the game may not write, and for tools that only look.
    enum class ReadOnly { Yes };
    PrefStore(std::filesystem::path file, ReadOnly);
    // Commits anything still pending, so a clean shutdown keeps the last frame.
    ~PrefStore();
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reading a key stored as another type gives `def`, like a missing key.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    void setInt(std::string_view key, int value);
    // NaN and infinities can't be saved or exported: logged as an error and
    // ignored, leaving the key as it was.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    std::optional<PrefType> typeOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every pending change in one transaction. Never throws: on
    // failure (disk full, I/O error, locked) it logs, keeps the changes and
    // tries again at the next commit.
    void commit();
    bool hasPendingWrites() const;
    bool readOnly() const;
    // Why the last commit did not save (empty after a successful one).
    std::string lastCommitError() const;

    // {"key": value, ...} for eyes and tools; floats shown in their shortest
    // form. Not for saving: use exportJson().
    nlohmann::json dump() const;

    // {"format":"vantorra-prefs","version":1,"prefs":{"k":{"type":"int","value":3},...}}
    // Floats are written exactly, so importing them yields the same 32-bit
    // value. Throws std::runtime_error if a text can't be carried by JSON
    // (not valid UTF-8), naming the key.
    nlohmann::json exportJson() const;
    // Throws std::runtime_error naming the offending key when `doc` is not a
    // valid export; changes nothing.
    static void checkImportJson(const nlohmann::json& doc);
    // Checks the whole document first, then replaces the store's contents
    // with it in one transaction, written at once (pending writes are
    // dropped: the document replaces them). On any error throws
    // std::runtime_error and the store is as it was.
    void importJson(const nlohmann::json& doc);

    // Copies the committed contents to a new single-file database at `dest`
    // (which must not exist), consistent even while a WAL is in use. Throws
    // std::runtime_error on failure or for a store with no file.
    void backupTo(const std::filesystem::path& dest) const;

    std::filesystem::path path() const;  // empty for a store with no file
    // Where an unusable file found at open was moved to.
    std::optional<std::filesystem::path> movedAside() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "<file>.<tag>-YYYYmmdd-HHMMSS" in local time, with "-1", "-2"... appended
// until neither it nor its -wal/-shm sidecars exist.
std::filesystem::path freeSiblingPath(const std::filesystem::path& file, std::string_view tag,
                                      std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace vt
