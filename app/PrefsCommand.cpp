/*
 * Moves saved prefs between the prefs store and a JSON file, and prints them. The three commands
 * share one shape: find the store with prefsFile, work inside a try block, and turn a
 * std::exception into a line on stderr and exit code 1. Export and dump open the store read-only
 * and deal with a missing one themselves; import opens it for writing, but not before the file has
 * been parsed and checked. Export hands its text to writeFileAtomically, so an older export is
 * replaced in one step.
 */
#include "app/PrefsCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonRead.h"
#include "platform/prefs/PrefStore.h"

namespace vt {
namespace fs = std::filesystem;

namespace {

// Reads errno itself, so call it directly after the failing system call, before other work can
// overwrite the value.
[[noreturn]] void throwErrno(std::string_view what, const fs::path& p) {
    throw std::runtime_error(fmt::format("{} {}: {}", what, p.string(), std::strerror(errno)));
}

// Closes a descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The new file appears under its name complete or not at all: written and
// synced beside it, then renamed over.
void writeFileAtomically(const fs::path& file, const std::string& text) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::path tmp = file;
    // Staying in the target's folder keeps the rename within one filesystem, which rename needs.
    // Process 4242 writing out.json uses out.json.tmp-4242.
    tmp += fmt::format(".tmp-{}", ::getpid());
    try {
        {
            Fd out{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
            if (out.fd < 0) throwErrno("cannot create", tmp);
            size_t done = 0;
            while (done < text.size()) {
                // write may take less than it was given: if 4096 of 10000 bytes go through, the
                // next turn sends the remaining 5904 from offset 4096.
                const ssize_t n = ::write(out.fd, text.data() + done, text.size() - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    throwErrno("cannot write", tmp);
                }
                done += static_cast<size_t>(n);
            }
            // The contents must reach the disk before the rename; otherwise a power cut could
            // leave the final name on a file with missing data.
            if (::fsync(out.fd) != 0) throwErrno("cannot sync", tmp);
            const int fd = out.fd;
            // Ownership is given up before the close, so a close that fails and throws isn't
            // followed by a second one from ~Fd.
            out.fd = -1;
            if (::close(fd) != 0) throwErrno("cannot close", tmp);
        }
        if (::rename(tmp.c_str(), file.c_str()) != 0) throwErrno("cannot rename the new file to", file);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    // So the rename itself survives a power cut; the export is already whole either way.
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw std::runtime_error(fmt::format("cannot read {}", file.string()));
    return s.str();
}

bool storeExists(const fs::path& store) {
    std::error_code ec;
    return fs::exists(store, ec);
}

}  // namespace

fs::path prefsFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite3"; }

int prefsExport(const fs::path& dataDir, const fs::path& file) {
    const fs::path store = prefsFile(dataDir);
    try {
        if (!storeExists(store)) throw std::runtime_error(fmt::format("no saved prefs at {}", store.string()));
        // Only read: a damaged store is reported, and left for the game's start to recover.
        const PrefStore prefs(store, PrefStore::ReadOnly::Yes);
        const nlohmann::json doc = prefs.exportJson();
        // dump throws on text that isn't valid UTF-8, and it runs before the target is touched, so
        // that failure leaves an older export as it was.
        writeFileAtomically(file, doc.dump(2) + "\n");
        std::cerr << fmt::format("prefs export: wrote {} prefs from {} to {}\n", doc["prefs"].size(), store.string(),
                                 file.string());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "prefs export failed: " << e.what() << '\n';
        return 1;
    }
}

int prefsImport(const fs::path& dataDir, const fs::path& file) {
    const fs::path store = prefsFile(dataDir);
    try {
        nlohmann::json doc;
        try {
            doc = readJson(readFile(file));
        } catch (const JsonReadError& e) {
            throw std::runtime_error(fmt::format("{} is not valid JSON: {}", file.string(), e.what()));
        }
        // All of it checked before the store is even opened: a bad file changes nothing.
        PrefStore::checkImportJson(doc);

        // Asked before the store is opened, since opening it for writing can create the file, and
        // a new store would then look like an old one worth backing up.
        const bool existed = storeExists(store);
        PrefStore prefs(store);
        if (const auto aside = prefs.movedAside()) {
            std::cerr << fmt::format("prefs import: the existing store was unreadable; it was kept as {}\n",
                                     aside->string());
        } else if (existed) {
            const fs::path backup = freeSiblingPath(store, "before-import");
            // A backup that throws skips importJson below, so the old prefs aren't replaced
            // without a copy.
            prefs.backupTo(backup);
            std::cerr << fmt::format(
                "prefs import: saved the current prefs to {} (to undo, copy it back to {} while the game is closed)\n",
                backup.string(), store.string());
        }
        prefs.importJson(doc);
        std::cerr << fmt::format("prefs import: imported {} prefs from {} into {}\n", doc["prefs"].size(),
                                 file.string(), store.string());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "prefs import failed: " << e.what() << '\n';
        return 1;
    }
}

int prefsDump(const fs::path& dataDir, std::ostream& out) {
    const fs::path store = prefsFile(dataDir);
    try {
        if (!storeExists(store)) {
            // Nothing saved yet is an answer, not an error; and a look must not create the store.
            std::cerr << fmt::format("prefs dump: no saved prefs at {}\n", store.string());
            out << "{}\n";
            return 0;
        }
        const PrefStore prefs(store, PrefStore::ReadOnly::Yes);
        // The replace handler puts U+FFFD where stored text isn't valid UTF-8, so one bad value
        // doesn't stop the dump.
        out << prefs.dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing here brings out a write error, such as a full disk, while it can still change
        // the exit code.
        out.flush();
        if (!out) throw std::runtime_error("cannot write the output");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "prefs dump failed: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace vt
