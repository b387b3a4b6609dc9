#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace vt::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // stdout only; stderr goes to `errFile`
};

// Runs a shell command line, capturing stdout.
inline ProcessResult runCommand(const std::string& command) {
    ProcessResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace vt::test
