#pragma once
// `vantorra prefs export|import|dump`: move a player's progress between
// machines as JSON, and look inside the store. Each returns the process exit
// code: 0 on success, 1 after printing a clear message to stderr.

#include <filesystem>
#include <ostream>

namespace vt {

// Where the game keeps the player's prefs inside its data folder.
std::filesystem::path prefsFile(const std::filesystem::path& dataDir);

// Writes the store's export document to `file`, replacing it only once the
// new contents are complete on disk.
int prefsExport(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Replaces the store's contents with the export in `file`, after checking all
// of it and saving the current store as prefs.sqlite3.before-import-<time>.
int prefsImport(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Prints the store's values as pretty JSON to `out`.
int prefsDump(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace vt
