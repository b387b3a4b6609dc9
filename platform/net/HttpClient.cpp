/*
 * Runs GET requests on one libcurl multi handle and reports each outcome through a shared
 * HttpRequest. get() checks the URL and starts a hop; poll() moves the transfers on and drains
 * finished ones into completed(), which ends the request or starts the next hop of a redirect. A
 * Transfer carries the options, start time and result from hop to hop, while each hop gets a new
 * easy handle. The map of transfers owns what is in flight, and finish() is the one place where a
 * request becomes done.
 */
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/net/NetSystem.h"

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

// Global start-up must come before the first multi handle. If the lambda throws, call_once leaves
// the flag unset, so the next client tries again.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
    });
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isLoopbackHost(std::string host) {
    host = lower(std::move(host));
    if (host == "localhost") return true;
    // URLs write IPv6 hosts in brackets, which inet_pton does not accept: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

std::optional<UrlParts> parseUrl(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlParts> out;
    // Without flags libcurl does not guess a missing scheme, so "example.com/x" fails to parse.
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            out = UrlParts{lower(scheme), host};
        // Both strings are libcurl allocations, copied into out by now; one that was never fetched
        // is still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return out;
}

// For the log: the host alone, never the path or the query.
std::string hostOf(std::string_view url) {
    auto parts = parseUrl(url);
    return parts ? parts->host : std::string("(unparsable URL)");
}

}  // namespace

std::optional<std::string> httpUrlRefusal(std::string_view url) {
    const auto parts = parseUrl(url);
    if (!parts || parts->host.empty()) return "not a valid URL";
    if (parts->scheme == "https") return std::nullopt;
    if (parts->scheme == "http") {
        if (isLoopbackHost(parts->host)) return std::nullopt;
        return "plain http is allowed only to loopback addresses, not to " + parts->host;
    }
    return "the scheme " + parts->scheme + " is not allowed (only https, or http to loopback)";
}

struct HttpClient::Impl {
    struct Transfer {
        // One reference is held here and the others by callers; poll() relies on that count to
        // spot abandoned requests.
        std::shared_ptr<HttpRequest> request;
        HttpOptions options;
        // Set once in get() and kept across redirects, so the total timeout covers all hops.
        Clock::time_point start;
        std::string host;
        bool overCap = false;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    // Transfers live on the heap because libcurl keeps raw pointers to them; moving the unique_ptr
    // leaves those addresses valid.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

    // libcurl calls this for each piece of the body. With a cap of 256 bytes and 200 stored, a
    // piece of 100 is rejected whole. It is static because libcurl takes a plain function pointer.
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t.request->body_.size() + n > t.options.maxBytes) {
            t.overCap = true;
            return 0;  // anything but n stops the transfer
        }
        t.request->body_.append(data, n);
        return n;
    }

    // An empty error means success. A failure drops the partial body, and done_ is set last, after
    // the result is complete.
    static void finish(Transfer& t, std::string error) {
        HttpRequest& r = *t.request;
        r.error_ = std::move(error);
        if (r.error_.empty()) {
            Log::info("net: {} answered {}", t.host, r.status_);
        } else {
            r.body_.clear();
            Log::warn("net: request to {} failed: {}", t.host, r.error_);
        }
        r.done_ = true;
    }

    // Starts one hop of `t` at `url`; on failure the request is finished.
    void startHop(std::unique_ptr<Transfer> t, const std::string& url) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->start);
        const auto left = t->options.totalTimeout - elapsed;
        // Each hop gets only the time that remains: after 12 s of a 30 s total, the next has 18 s.
        // Zero must stop here, since libcurl reads a timeout of 0 as no limit.
        if (left.count() <= 0) return finish(*t, "timed out");
        CURL* e = curl_easy_init();
        if (!e) return finish(*t, "libcurl could not make a transfer");
        // A redirect answer may have had a body of its own; without this it would precede the
        // final one and count against the cap.
        t->request->body_.clear();
        t->overCap = false;
        t->curlError[0] = '\0';
        t->host = hostOf(url);
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for timeouts, which would affect the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, hop by hop, so every target passes the URL rule.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes libcurl require that the certificate names the host.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t->options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t->options.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->options.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // A declared length over the cap is refused before any of the body arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->options.maxBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            return finish(*t, "libcurl could not start the transfer");
        }
        // Stored only once the multi handle has accepted e, so each key in the map is a handle
        // that needs removing later.
        transfers.emplace(e, std::move(t));
    }

    // Takes the transfer out of the map, reads what it needs from the easy handle, releases the
    // handle and only then decides between success, error and another hop.
    void completed(CURL* e, CURLcode code) {
        auto it = transfers.find(e);
        if (it == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        std::string next;
        if (code == CURLE_OK && status >= 300 && status < 400) {
            char* location = nullptr;
            // libcurl gives the target as an absolute URL in memory owned by the easy handle, so
            // it is copied before the cleanup below.
            curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
            if (location) next = location;
        }
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);

        HttpRequest& r = *t->request;
        r.status_ = status;
        const auto limit = std::to_string(t->options.maxBytes);
        // Tested before the general error, because a write callback that stops the transfer
        // otherwise shows up as a mere write error.
        if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) return finish(*t, "the answer is larger than " + limit + " bytes");
        if (code == CURLE_OPERATION_TIMEDOUT) return finish(*t, "timed out");
        if (code != CURLE_OK)
            return finish(*t, t->curlError[0] ? std::string(t->curlError) : std::string(curl_easy_strerror(code)));
        if (status >= 200 && status < 300) return finish(*t, {});
        if (status >= 300 && status < 400) {
            if (next.empty()) return finish(*t, "redirect (HTTP " + std::to_string(status) + ") without a target");
            // With a limit of 3, redirects are followed at counts 0, 1 and 2; the fourth ends the
            // request.
            if (r.redirects_ >= t->options.maxRedirects)
                return finish(*t, "more than " + std::to_string(t->options.maxRedirects) + " redirects");
            if (auto refusal = httpUrlRefusal(next)) return finish(*t, "redirect refused: " + *refusal);
            ++r.redirects_;
            return startHop(std::move(t), next);
        }
        finish(*t, "HTTP status " + std::to_string(status));
    }

    void drain() {
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left))
            if (m->msg == CURLMSG_DONE) completed(m->easy_handle, m->data.result);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("libcurl could not make a transfer set");
}

// Easy handles must leave the multi handle before it is cleaned up. Callers may still hold their
// requests, so each is finished as cancelled and a wait on done() can end.
HttpClient::~HttpClient() {
    for (auto& [e, t] : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, e);
        curl_easy_cleanup(e);
        Impl::finish(*t, "cancelled");
    }
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

HttpHandle HttpClient::get(HttpOptions options) {
    auto request = std::make_shared<HttpRequest>();
    auto t = std::make_unique<Impl::Transfer>();
    t->request = request;
    t->start = Clock::now();
    // Copied because options is moved away next, while the URL is still needed.
    const std::string url = options.url;
    t->options = std::move(options);
    if (auto refusal = httpUrlRefusal(url)) {
        t->host = hostOf(url);
        Impl::finish(*t, "refused: " + *refusal);
        return request;
    }
    impl_->startHop(std::move(t), url);
    return request;
}

void HttpClient::poll() {
    // A request nobody holds any more (its scene went away) stops here.
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        // A count of 1 means only the Transfer itself still refers to the request.
        if (it->second->request.use_count() == 1) {
            curl_multi_remove_handle(impl_->multi, it->first);
            curl_easy_cleanup(it->first);
            it = impl_->transfers.erase(it);
        } else {
            ++it;
        }
    }
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    impl_->drain();
}

// With nothing in flight this returns at once instead of sleeping for atMost.
void HttpClient::wait(std::chrono::milliseconds atMost) {
    if (impl_->transfers.empty()) return;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(atMost.count()), nullptr);
    poll();
}

size_t HttpClient::inFlight() const { return impl_->transfers.size(); }

NetSystem& NetSystem::get() { return Engine::current().system<NetSystem>(); }

HttpHandle Http::get(HttpOptions options) { return NetSystem::get().client().get(std::move(options)); }

}  // namespace vt
