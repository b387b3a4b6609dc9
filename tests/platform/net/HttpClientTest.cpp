// The HTTP client against a real server on loopback (tests/data/net/server.py).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "platform/net/NetSystem.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

// Drives an HTTP client against a Python server process on loopback and checks what a request's
// handle reports: ok, status, body, error and redirect count. A typical test starts a request with
// get, pumps the client in netWaitDone until the handle is done, and then reads the handle. Tests
// on the fixture share one server process but have a client of their own, while the TLS test
// starts a server per certificate. Two tests go through the engine's client with Http::get
// instead, where running frames moves the requests along.
extern char** environ;

namespace vt::test {
namespace {

// The test server (tests/data/net/server.py); see its header for its paths.
class NetTestServer : public LoopbackServer {
public:
    explicit NetTestServer(const std::vector<std::string>& args = {})
        : LoopbackServer(testData("net").string() + "/server.py", args) {}
};

// A self-signed certificate for `san` (and its key) in `dir`, made by openssl.
std::pair<std::string, std::string> netMakeCertificate(const TempDir& dir, const std::string& san) {
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string ext = "subjectAltName=" + san;
    std::vector<std::string> args{"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-days", "1", "-subj", "/CN=vantorra test", "-addext", ext,
                                  "-keyout", key, "-out", cert};
    // These pointers lead into the strings of `args`, so `args` must be complete before the loop
    // and stay unchanged until the spawn has returned. The null at the end is how the new process
    // finds the end of its arguments.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Keeps openssl's progress output out of the test log. Its error text goes the same way, so a
    // failure shows up as the exception below and nothing more.
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The p variant looks openssl up in PATH. Failure comes back as the return value, not through
    // errno.
    const int rc = posix_spawnp(&pid, "openssl", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    // The order matters: `pid` names a child only when `rc` is 0, and `status` means something
    // only after waitpid has filled it. Waiting also ensures that openssl has finished writing
    // both files before their paths are returned.
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("openssl could not make a certificate");
    return {cert, key};
}

// Waits on the client's sockets (never a fixed sleep) until `h` is done.
void netWaitDone(HttpClient& client, const HttpHandle& h, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // A steady clock, so a change of the system time cannot stretch or shorten the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!h->done() && std::chrono::steady_clock::now() < end) client.wait(std::chrono::milliseconds(100));
    // A failed ASSERT leaves just this helper. The calling test goes on with an unfinished handle,
    // so its own checks may fail as well.
    ASSERT_TRUE(h->done()) << "request still running";
}

class HttpClientTest : public EngineFixture {
protected:
    // Blocks until the request is done or netWaitDone gives up after its default 10 seconds. A
    // test that needs its own timeout, or several requests at once, calls client.get itself.
    HttpHandle fetch(const std::string& path, size_t maxBytes = 256 * 1024) {
        HttpHandle h = client.get({.url = server.url(path), .maxBytes = maxBytes});
        netWaitDone(client, h);
        return h;
    }
    // Runs once, before the first fixture object is built, which is what lets the `server` member
    // dereference `shared`.
    static void SetUpTestSuite() { shared = new NetTestServer(); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    // The server counts this request too, so two calls in a row differ by one. If the fetch fails
    // the body is no number and stoi throws.
    int requestsSeen() { return std::stoi(fetch("/count")->body()); }

    // One server for the suite: starting Python costs a quarter of a second.
    static inline NetTestServer* shared = nullptr;
    NetTestServer& server = *shared;
    // New for each test, so inFlight() starts without requests left over from an earlier one.
    HttpClient client;
};

TEST_F(HttpClientTest, AnOkAnswerGivesItsBody) {
    HttpHandle h = fetch("/echo/hello");
    EXPECT_TRUE(h->ok()) << h->error();
    EXPECT_EQ(h->status(), 200);
    EXPECT_EQ(h->body(), "hello");
}

TEST_F(HttpClientTest, AnAnswerOutside2xxIsAnError) {
    // 204 is the counter-example: it has no body, but lies within 2xx and must pass.
    for (const char* path : {"/status/404", "/status/500", "/status/204"}) {
        HttpHandle h = fetch(path);
        if (std::string(path) == "/status/204") {
            EXPECT_TRUE(h->ok()) << path << ": " << h->error();
            continue;
        }
        EXPECT_FALSE(h->ok()) << path;
        EXPECT_TRUE(h->body().empty()) << path;
        EXPECT_NE(h->error().find("HTTP status"), std::string::npos) << h->error();
    }
}

TEST_F(HttpClientTest, ABodyOverTheCapIsCutOffHoweverItsLengthIsGiven) {
    // The limit is inclusive: 65536 bytes pass and 1048576 do not. The error text quotes the cap
    // in bytes, so changing this number means changing the expected message below.
    const size_t cap = 64 * 1024;
    for (const char* kind : {"/bytes/", "/nolength/", "/chunked/"}) {
        HttpHandle under = fetch(std::string(kind) + std::to_string(cap), cap);
        EXPECT_TRUE(under->ok()) << kind << ": " << under->error();
        EXPECT_EQ(under->body().size(), cap) << kind;

        HttpHandle over = fetch(std::string(kind) + std::to_string(1024 * 1024), cap);
        EXPECT_FALSE(over->ok()) << kind;
        // What arrived before the cut is withheld, so a caller cannot mistake a truncated document
        // for a whole one.
        EXPECT_TRUE(over->body().empty()) << kind;
        EXPECT_NE(over->error().find("larger than 65536 bytes"), std::string::npos) << kind << ": " << over->error();
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToThreeTimes) {
    HttpHandle three = fetch("/redirect/3");
    EXPECT_TRUE(three->ok()) << three->error();
    EXPECT_EQ(three->body(), "arrived");
    EXPECT_EQ(three->redirects(), 3);

    HttpHandle four = fetch("/redirect/4");
    EXPECT_FALSE(four->ok());
    // Three hops are followed and the fourth is turned down, so the count stays at 3.
    EXPECT_EQ(four->redirects(), 3);
    EXPECT_NE(four->error().find("more than 3 redirects"), std::string::npos) << four->error();
}

TEST_F(HttpClientTest, ARedirectToPlainHttpOffLoopbackIsRefused) {
    // 192.0.2.1 is a documentation address: were it tried, the test would
    // wait for the connect timeout instead of failing at once.
    for (const char* target : {"http://192.0.2.1/x", "http://example.com/x", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        HttpHandle h = fetch(std::string("/to?url=") + target);
        EXPECT_FALSE(h->ok()) << target;
        // The status is still that of the redirecting answer, as the target was not asked. The ftp
        // case points at loopback, which shows that the scheme counts as well as the host.
        EXPECT_EQ(h->status(), 302) << target;
        EXPECT_NE(h->error().find("redirect refused"), std::string::npos) << target << ": " << h->error();
    }
}

TEST_F(HttpClientTest, AStalledServerFailsAtTheTotalTimeout) {
    // The server sends its headers and then nothing: only the total timeout ends it.
    HttpHandle h = client.get({.url = server.url("/stall"), .totalTimeout = std::chrono::milliseconds(300)});
    netWaitDone(client, h);
    EXPECT_FALSE(h->ok());
    // The headers did arrive, so a status of 200 alone does not mean success; ok() has to be
    // asked.
    EXPECT_EQ(h->status(), 200);
    EXPECT_TRUE(h->body().empty());
    EXPECT_EQ(h->error(), "timed out");
}

TEST_F(HttpClientTest, ARefusedUrlMakesNoRequest) {
    // The two example.com hosts that begin like loopback names catch a check that compares only
    // the start of the host.
    for (const char* url : {"http://192.0.2.1/doc.xml", "http://10.0.0.1/", "http://localhost.example.com/",
                            "http://127.0.0.1.example.com/", "ftp://127.0.0.1/", "file:///etc/passwd", "not a url", ""}) {
        const int before = requestsSeen();
        HttpHandle h = client.get({.url = url});
        // Nothing has pumped the client since get, so the refusal must be settled inside that
        // call.
        EXPECT_TRUE(h->done()) << url;
        EXPECT_FALSE(h->ok()) << url;
        EXPECT_NE(h->error().find("refused"), std::string::npos) << url << ": " << h->error();
        EXPECT_EQ(client.inFlight(), 0u) << url;
        EXPECT_EQ(requestsSeen(), before + 1) << url;  // only the count itself
    }
}

TEST(HttpTls, CertificateAndHostAreChecked) {
    // One handshake: the name in the certificate, whether the client trusts it, and the expected
    // outcome.
    struct Case {
        const char* san;   // what the server's certificate names
        bool trusted;      // whether the client is given it as its CA
        const char* fails; // a piece of the error, or nullptr for success
    };
    const Case cases[] = {
        {"IP:127.0.0.1", true, nullptr},
        {"IP:127.0.0.1", false, "self-signed"},      // not signed by anyone trusted
        {"DNS:other.example", true, "subject name"}, // trusted, but for another host
    };
    for (const Case& c : cases) {
        // Declared before the server and the client, so it is destroyed after them and the
        // certificate files outlast both.
        TempDir dir("vantorra-tls");
        const auto [cert, key] = netMakeCertificate(dir, c.san);
        NetTestServer tls({cert, key});
        HttpClient client;
        // Without trust the system store is used: it cannot know this certificate either.
        HttpHandle h = client.get({.url = tls.url("/echo/secure", "https"), .caFile = c.trusted ? cert : ""});
        netWaitDone(client, h);
        if (!c.fails) {
            EXPECT_TRUE(h->ok()) << c.san << ": " << h->error();
            EXPECT_EQ(h->body(), "secure");
        } else {
            EXPECT_FALSE(h->ok()) << c.san;
            EXPECT_NE(h->error().find(c.fails), std::string::npos) << c.san << ": " << h->error();
        }
    }
}

TEST(HttpUrlRule, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/a.xml", true},  {"HTTPS://Example.com/", true},
        {"http://127.0.0.1:8080/", true},     {"http://127.200.3.4/", true},
        {"http://localhost/", true},          {"http://LocalHost:99/", true},
        {"http://[::1]:8080/", true},         {"http://128.0.0.1/", false},
        {"http://[::2]/", false},             {"http://example.com/", false},
        {"http://localhost.example.com/", false}, {"gopher://localhost/", false},
        {"javascript:alert(1)", false},       {"", false},
    };
    // httpUrlRefusal returns a value when it refuses, so an empty result means the URL is allowed.
    // No request is made here.
    for (const Case& c : cases) EXPECT_EQ(!httpUrlRefusal(c.url).has_value(), c.allowed) << c.url;
}

TEST_F(HttpClientTest, ManyRequestsInFlightCompleteIndependently) {
    // Started first, so a client that worked through its requests one by one would get stuck here.
    // Its 20 seconds outlast the 10 that netWaitDone grants, so its own timeout cannot free the
    // queue in time.
    HttpHandle stalled = client.get({.url = server.url("/stall"), .totalTimeout = std::chrono::seconds(20)});
    std::vector<HttpHandle> all;
    for (int i = 0; i < 24; ++i) all.push_back(client.get({.url = server.url("/echo/n" + std::to_string(i))}));
    HttpHandle missing = client.get({.url = server.url("/status/404")});
    // The wait is on the client as a whole, so waiting for one handle moves the others along too.
    for (const HttpHandle& h : all) netWaitDone(client, h);
    netWaitDone(client, missing);
    for (int i = 0; i < 24; ++i) {
        EXPECT_TRUE(all[i]->ok()) << i << ": " << all[i]->error();
        // Each request asks for its own text, n7 for the eighth, so answers handed to the wrong
        // handle would show.
        EXPECT_EQ(all[i]->body(), "n" + std::to_string(i));
    }
    EXPECT_FALSE(missing->ok());
    EXPECT_FALSE(stalled->done());  // still waiting, and it held nobody up
}

TEST_F(HttpClientTest, ANoOneListeningIsAnError) {
    int port = 0;
    {
        NetTestServer gone;  // a port that was just free, and is again
        port = gone.port();
    }
    HttpHandle h = client.get({.url = "http://127.0.0.1:" + std::to_string(port) + "/doc.xml"});
    netWaitDone(client, h);
    EXPECT_FALSE(h->ok());
    // No answer came, so there is no status to report.
    EXPECT_EQ(h->status(), 0);
    EXPECT_NE(h->error().find("onnect"), std::string::npos) << h->error();  // "Couldn't connect", "Failed to connect"
}

TEST_F(HttpClientTest, ADroppedRequestIsGivenUp) {
    HttpHandle kept = client.get({.url = server.url("/stall")});
    client.get({.url = server.url("/stall")});  // handle dropped at once
    // Dropping a handle takes effect in poll: the count goes from two requests to one here, and to
    // none after `kept` is reset.
    client.poll();
    EXPECT_EQ(client.inFlight(), 1u);
    kept.reset();
    client.poll();
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, RequestsInFlightEndWithTheEngine) {
    // This goes to the engine's client, not the fixture's, so that restart() ends it.
    HttpHandle h = Http::get({.url = server.url("/stall")});
    frame();
    EXPECT_FALSE(h->done());
    restart();
    // The handle outlives the engine that served it and still has to reach an end, or code waiting
    // on it would wait forever.
    EXPECT_TRUE(h->done());
    EXPECT_EQ(h->error(), "cancelled");
}

TEST_F(HttpClientTest, TheLogNamesTheHostButNoQueryOrBody) {
    fetch("/echo/secretbody?token=abc123");
    fetch("/status/404?key=k9");
    // Shows that the requests were logged at all; without this, the zero counts below would also
    // hold for an empty log.
    EXPECT_GE(logCount("net: 127.0.0.1"), 1);
    // "secretbody" is both the echoed body and the last part of the path, so the path must stay
    // out of the log too.
    for (const char* secret : {"secretbody", "abc123", "token", "k9", "status body"}) EXPECT_EQ(logCount(secret), 0) << secret;
}

// A game routine that fetches a document and waits for it, as the
// configuration loader does.
class NetFetcher : public Behaviour {
public:
    // The URL is taken by value because a coroutine keeps its parameters in its own frame. A
    // reference to the temporary string passed by the test could dangle once the routine is
    // suspended.
    Routine fetch(std::string url) {
        HttpHandle h = Http::get({.url = std::move(url)});
        co_await until([&h] { return h->done(); });  // by reference: see Http.h
        result = h->ok() ? h->body() : "error: " + h->error();
        // Set last, so whoever sees `finished` can read `result`.
        finished = true;
    }
    static void reflect(Reflector<NetFetcher>&) {}
    std::string result;
    bool finished = false;
};
VT_REGISTER_COMPONENT(NetFetcher);

TEST_F(HttpClientTest, ARoutineWaitsOnTheEnginesClient) {
    auto& found = make("found").addComponent<NetFetcher>();
    auto& missing = make("missing").addComponent<NetFetcher>();
    found.startRoutine(found.fetch(server.url("/echo/framed")), "Fetch");
    missing.startRoutine(missing.fetch(server.url("/status/404")), "Fetch");
    // Frames are run until both routines are through; the deadline turns a hung request into a
    // failed test instead of an endless loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(found.finished && missing.finished) && std::chrono::steady_clock::now() < end) frame();
    ASSERT_TRUE(found.finished && missing.finished);
    EXPECT_EQ(found.result, "framed");
    EXPECT_EQ(missing.result, "error: HTTP status 404");
}

}  // namespace
}  // namespace vt::test
