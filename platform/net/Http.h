#pragma once
// Http: GET requests over libcurl's multi interface, stepped once per frame
// by the engine's NetSystem, so a routine simply waits on the handle:
//
//   HttpHandle doc = Http::get({.url = base + "/allcomman.xml", .maxBytes = 256 * 1024});
//   co_await until([&doc] { return doc->done(); });
//
// (Capture the handle by reference: the routine's frame keeps it alive, and
// GCC 12 destroys a lambda temporary inside co_await twice, so a lambda that
// owns a copy of the handle would drop one reference too many.)
//   if (doc->ok()) read(doc->body()); else Log::warn("no document: {}", doc->error());
//
// Transport rules, the same for every caller:
// - https with certificate and host checks; plain http only to loopback
//   (127.0.0.0/8, ::1, "localhost"), for tests and local runs; any other URL
//   is refused before a request is made;
// - redirects are followed one by one, each target checked by the same rule,
//   at most `maxRedirects` of them;
// - an answer other than 2xx, a body over `maxBytes` (counted as it arrives,
//   whatever the server says about its length) and a timeout are errors;
// - the log gets the host and the status or error only, never a body, a
//   query or a header value.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct HttpOptions {
    std::string url;
    size_t maxBytes = 256 * 1024;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};  // the whole request, redirects included
    int maxRedirects = 3;
    std::string caFile{};  // a PEM file of the only certificates to trust; empty: the system's
};

// One request's outcome; read it once done() is true.
class HttpRequest {
public:
    bool done() const { return done_; }
    bool ok() const { return done_ && error_.empty(); }
    long status() const { return status_; }               // the last HTTP status seen, 0 if none
    const std::string& body() const { return body_; }    // only when ok()
    const std::string& error() const { return error_; }  // empty when ok()
    int redirects() const { return redirects_; }

private:
    friend class HttpClient;
    bool done_ = false;
    long status_ = 0;
    int redirects_ = 0;
    std::string body_;
    std::string error_;
};

using HttpHandle = std::shared_ptr<const HttpRequest>;

// Why `url` may not be fetched, or nothing when it may.
std::optional<std::string> httpUrlRefusal(std::string_view url);

// A set of requests in flight. The engine's NetSystem owns one and polls it
// each frame; tests may own their own and wait on its sockets.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // requests still in flight end as errors
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; a refused URL comes back done at once, with its error.
    HttpHandle get(HttpOptions options);
    // Moves every transfer on as far as it goes without blocking; a request
    // whose every handle was dropped is given up.
    void poll();
    // Blocks until a transfer's socket is ready or `atMost` has passed, then polls.
    void wait(std::chrono::milliseconds atMost);
    size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Http {
public:
    // A request on the running engine's client (see NetSystem).
    static HttpHandle get(HttpOptions options);
};

}  // namespace vt
