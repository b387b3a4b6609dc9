#pragma once
// The fixture of tests that serve remote configuration documents over
// loopback HTTP (tools/serve_remote.py, the server of local runs): one server
// for the suite, a folder of its own for each test, and frames that let the
// network answer between them. The player is a returning one (no welcome page).

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetSystem.h"
#include "platform/prefs/Prefs.h"
#include "support/GameTest.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace vt::test {

// The shipped sample documents and pictures.
inline std::filesystem::path remoteSamples() { return std::filesystem::path(VANTORRA_ASSETS_DIR) / "remote"; }

inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RemoteServerTest : public GameTest {
public:
    RemoteServerTest() {
        Settings::set("network_available", true);
        Prefs::setString("IsGotWelcomeGift", "true");
        folder_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : folder_)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    ~RemoteServerTest() override { Settings::clear(); }

    static void SetUpTestSuite() {
        root_ = new TempDir("vantorra-remote");
        server_ = new LoopbackServer(std::filesystem::path(VANTORRA_ASSETS_DIR).parent_path().string() + "/tools/serve_remote.py",
                                     {"--control", "--root", root_->path().string()});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
        server_ = nullptr;
        root_ = nullptr;
    }

    std::filesystem::path dir() const { return root_->path() / folder_; }
    std::string base() const { return server_->url("/" + folder_ + "/"); }
    std::string path(const std::string& name) const { return "/" + folder_ + "/" + name; }
    void serve(const std::string& name, std::string_view text) const {
        std::filesystem::create_directories((dir() / name).parent_path());
        std::ofstream(dir() / name, std::ios::binary) << text;
    }
    void serveSamples() const {
        std::filesystem::create_directories(dir());
        std::filesystem::copy(remoteSamples(), dir(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    std::string command(const std::string& line) const { return server_->command(line); }
    // What this test's folder was asked for, in order.
    std::vector<std::string> requested() const {
        std::vector<std::string> out;
        std::istringstream words(server_->command("paths"));
        const std::string prefix = "/" + folder_ + "/";
        for (std::string p; words >> p;)
            if (p.rfind(prefix, 0) == 0) out.push_back(p.substr(prefix.size()));
        return out;
    }

    // Frames until `done`; while requests are in flight the client waits on
    // its sockets between frames (never a fixed sleep).
    bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        HttpClient& client = NetSystem::get().client();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (client.inFlight() > 0) client.wait(std::chrono::milliseconds(20));
            frame();
        }
        return true;
    }

protected:
    static inline TempDir* root_ = nullptr;
    static inline LoopbackServer* server_ = nullptr;
    std::string folder_;
};

}  // namespace vt::test
