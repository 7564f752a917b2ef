/*
 * Serves configuration values from a document fetched over HTTP, with a disk cache and built-in
 * defaults behind it. A fetch queues a job for the single worker thread, which downloads and
 * parses the document, keeps it as the pending copy and saves the cache. The caller polls for the
 * outcome and then activates the copy; lookups see activated values only. mutex_ guards the cache,
 * the running flag and the result, while jobsMutex_ guards the queue and is taken second when both
 * are held.
 */
#include "services/HttpRemoteConfig.h"

#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/platform/SharedLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace svc {

namespace fs = std::filesystem;

namespace {

// The cache file is ours, but a disk can damage it; anything past this is not one we wrote.
constexpr size_t kMaxCacheFileBytes = 3 * kMaxRemoteDocumentBytes;

// libcurl and the thirty-odd libraries under it (TLS, Kerberos, LDAP, ...) cost a start-up a
// good part of its time to load and link, and most launches never fetch: it is loaded on the first
// request instead.
struct Curl {
    // Symbols are looked up by name and carry no type, so these signatures must match libcurl's
    // own declarations exactly.
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

// Null, with one log line for the process, when libcurl cannot be loaded: requests then fail.
const Curl* LoadCurl() {
    // The static initialiser runs once even with several threads calling. A failure is remembered
    // too, so later requests do not try to load the library again.
    static const Curl* const loaded = []() -> const Curl* {
        void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            eng::LogWarn("Remote config: the HTTP client library cannot be loaded ({})", ::dlerror());
            return nullptr;
        }
        // Static, because its address is handed out and must stay valid after the lambda returns.
        static Curl c{};
        const bool all = eng::BindSymbol(lib, "curl_global_init", c.global_init) &&
                         eng::BindSymbol(lib, "curl_easy_init", c.easy_init) &&
                         eng::BindSymbol(lib, "curl_easy_setopt", c.easy_setopt) &&
                         eng::BindSymbol(lib, "curl_easy_getinfo", c.easy_getinfo) &&
                         eng::BindSymbol(lib, "curl_easy_cleanup", c.easy_cleanup) &&
                         eng::BindSymbol(lib, "curl_easy_strerror", c.easy_strerror) &&
                         eng::BindSymbol(lib, "curl_multi_init", c.multi_init) &&
                         eng::BindSymbol(lib, "curl_multi_add_handle", c.multi_add_handle) &&
                         eng::BindSymbol(lib, "curl_multi_remove_handle", c.multi_remove_handle) &&
                         eng::BindSymbol(lib, "curl_multi_perform", c.multi_perform) &&
                         eng::BindSymbol(lib, "curl_multi_poll", c.multi_poll) &&
                         eng::BindSymbol(lib, "curl_multi_info_read", c.multi_info_read) &&
                         eng::BindSymbol(lib, "curl_multi_cleanup", c.multi_cleanup);
        if (!all) {
            eng::LogWarn("Remote config: the HTTP client library lacks a function it needs ({})",
                         ::dlerror());
            return nullptr;
        }
        // Kept for the life of the process, like a library linked at start.
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return loaded;
}

struct Body {
    std::string text;
    size_t cap = 0;
    // Tells an oversized body apart from other write errors, which libcurl reports with the same
    // code.
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // The cap is on the total, and a chunk that would pass it is refused whole: with a cap of 100
    // and 90 bytes held, 10 more fit but 20 do not.
    if (body->text.size() + n > body->cap) {
        body->tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    body->text.append(data, n);
    return n;
}

struct Answer {
    bool ok = false;
    std::string body;
    std::string detail;
};

// One GET, ended early when `stop` is raised. Plain and TLS only; certificates and host names are
// always verified; loopback never goes through a proxy.
Answer HttpGet(const std::string& url, std::chrono::milliseconds timeout, size_t cap,
               const std::atomic<bool>& stop) {
    // The answer starts as a failure; ok is set only at the end, after every other outcome has
    // been ruled out.
    Answer answer;
    const Curl* curl = LoadCurl();
    if (!curl) {
        answer.detail = "the HTTP client library is not available";
        return answer;
    }
    CURL* easy = curl->easy_init();
    CURLM* multi = curl->multi_init();
    if (!easy || !multi) {
        if (easy) curl->easy_cleanup(easy);
        if (multi) curl->multi_cleanup(multi);
        answer.detail = "the HTTP client could not start";
        return answer;
    }
    Body body;
    body.cap = cap;
    // Starts empty, so that a failure for which libcurl writes no text adds nothing to the detail
    // below.
    char errorText[CURL_ERROR_SIZE] = {0};
    const bool secure = url.rfind("https://", 0) == 0;
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A TLS address is never redirected to plain HTTP.
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which is needed because this runs on a
    // worker thread.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // Bounds the whole transfer, connecting and redirects included, so a server that trickles data
    // cannot hold the worker longer.
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Catches a size the server announces up front; WriteBody catches a body that grows past the
    // cap without announcing it.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    // libcurl keeps bare pointers to body and errorText, so both must live until the handle is
    // cleaned up below.
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "Trove");
    curl->multi_add_handle(multi, easy);

    int running = 1;
    CURLcode result = CURLE_OK;
    bool stopped = false;
    // The multi interface is used for a single transfer because a blocking call could not be
    // interrupted. Each poll waits at most 50 ms, so a raised stop is seen soon and the
    // destructor's join does not have to sit out the full timeout.
    while (running > 0) {
        if (stop.load()) {
            stopped = true;
            break;
        }
        if (curl->multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl->multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    int left = 0;
    // The transfer's own result arrives only as a message here, and must be read before the handle
    // is removed.
    while (CURLMsg* msg = curl->multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;

    long status = 0;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl->multi_remove_handle(multi, easy);
    curl->easy_cleanup(easy);
    curl->multi_cleanup(multi);

    // The order matters: a stopped transfer leaves result at CURLE_OK, and an oversized one would
    // otherwise be reported as a plain write error.
    if (stopped) {
        answer.detail = "the app ended during the request";
    } else if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        answer.detail = "the answer is larger than " + std::to_string(cap) + " bytes";
    } else if (result != CURLE_OK) {
        answer.detail =
            std::string(curl->easy_strerror(result)) + (errorText[0] ? std::string(": ") + errorText : "");
    } else if (status != 200) {
        answer.detail = "the server answered " + std::to_string(status);
    } else {
        answer.ok = true;
        answer.body = std::move(body.text);
    }
    return answer;
}

}  // namespace

// Keeps only scheme, host and port, since a path or query may carry keys. After the scheme,
// u:p@h:8080/x?k=1 becomes h:8080; the last '@' is the one that counts, so a password containing
// one is cut off as well.
std::string HttpRemoteConfig::LoggableAddress(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "(no address)";
    const size_t hostStart = scheme + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string_view::npos) hostEnd = url.size();
    std::string_view host = url.substr(hostStart, hostEnd - hostStart);
    // user:password@ never reaches the log.
    if (const size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return std::string(url.substr(0, hostStart)) + std::string(host);
}

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigOptions options) : options_(std::move(options)) {
    // Read before the worker starts, so the values activated in an earlier run are there as soon
    // as the constructor returns.
    LoadCache();
    worker_ = std::thread([this] { WorkerLoop(); });
}

HttpRemoteConfig::~HttpRemoteConfig() {
    {
        // Under the lock, or the worker may test the flag, miss the wake-up and sleep for good.
        std::lock_guard lock(jobsMutex_);
        stop_.store(true);
    }
    jobsCv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Jobs run one at a time on the worker. SaveCache relies on this, because every save uses the same
// temporary file name.
void HttpRemoteConfig::Post(std::function<void()> job) {
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
    }
    jobsCv_.notify_one();
}

void HttpRemoteConfig::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsCv_.wait(lock, [&] { return stop_.load() || !jobs_.empty(); });
            // An empty queue after the wait can only mean a stop; while jobs remain, the loop goes
            // on and drains them first.
            if (jobs_.empty()) return;
            // Taken out under the lock but run after it is released, so Post does not wait for a
            // download or a save.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // After a stop the fetch jobs give up at once and the saves still run, so the last
        // activation reaches the disk.
        job();
    }
}

void HttpRemoteConfig::LoadCache() {
    if (options_.cacheFile.empty()) return;
    std::error_code ec;
    if (!fs::exists(options_.cacheFile, ec)) return;
    const auto size = fs::file_size(options_.cacheFile, ec);
    // Checked before reading, so a damaged file of huge size is never pulled into memory.
    if (ec || size > kMaxCacheFileBytes) {
        eng::LogWarn("Remote config: the cache {} is unreadable or too large; it is ignored",
                     options_.cacheFile);
        return;
    }
    std::ifstream in(options_.cacheFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<nlohmann::json> doc = eng::ParseJson(text.str(), error);
    if (!doc || !doc->is_object()) {
        eng::LogWarn("Remote config: the cache {} is damaged ({}); it is ignored", options_.cacheFile,
                     doc ? "not an object" : error);
        return;
    }
    Cached cached;
    // Fills its outputs only after the text has parsed, so a bad part leaves them empty without
    // spoiling the other part.
    auto readDoc = [&](const char* field, std::string& textOut, RemoteValues& valuesOut) {
        const nlohmann::json* f = eng::Field(*doc, field);
        if (!f || !f->is_string()) return false;
        RemoteDocumentParse parsed = ParseRemoteDocument(f->get_ref<const std::string&>());
        if (parsed.status != RemoteDocumentStatus::Parsed) return false;
        textOut = f->get<std::string>();
        valuesOut = std::move(parsed.values);
        return true;
    };
    const nlohmann::json* time = eng::Field(*doc, "fetchTime");
    // The time is tested first: a document whose age is unknown is not loaded, hasFetched stays
    // false and the next Fetch goes to the network.
    if (time && time->is_number_integer() && readDoc("fetched", cached.fetchedText, cached.fetched)) {
        cached.fetchTime = time->get<int64_t>();
        cached.hasFetched = true;
        const nlohmann::json* pending = eng::Field(*doc, "pending");
        cached.pending = pending && pending->is_boolean() && pending->get<bool>();
    }
    // Independent of the fetched copy. If it is absent or unusable, the active values stay empty
    // and GetValue falls back to the defaults.
    readDoc("active", cached.activeText, cached.active);
    std::lock_guard lock(mutex_);
    cache_ = std::move(cached);
}

void HttpRemoteConfig::SaveCache(const Cached& snapshot) const {
    if (options_.cacheFile.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    if (snapshot.hasFetched) {
        doc["fetchTime"] = snapshot.fetchTime;
        doc["fetched"] = snapshot.fetchedText;
        doc["pending"] = snapshot.pending;
    }
    doc["active"] = snapshot.activeText.empty() ? std::string("{}") : snapshot.activeText;
    // By default dump throws on invalid UTF-8; with this handler it writes a replacement character
    // instead.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Written beside and renamed over, so a kill or a full disk leaves the old file whole.
    const std::string temp = options_.cacheFile + ".tmp";
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = (std::fflush(f) == 0) && ok;
        // The call stands before "&& ok" so that the file is closed even when the write or flush
        // failed.
        ok = (std::fclose(f) == 0) && ok;
    }
    std::error_code ec;
    if (ok) fs::rename(temp, options_.cacheFile, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        eng::LogWarn("Remote config: could not write the cache {}; the next launch fetches again",
                     options_.cacheFile);
    }
}

void HttpRemoteConfig::SetDefaults(RemoteValues defaults) {
    // Set without a lock, because the worker never touches the defaults. Calls to this and to
    // GetValue must therefore not overlap.
    defaults_ = std::move(defaults);
}

void HttpRemoteConfig::Fetch(std::chrono::seconds cacheExpiration) {
    const int64_t now = options_.nowUtc ? options_.nowUtc() : 0;
    std::lock_guard lock(mutex_);
    // One request at a time: a call during a running fetch changes nothing, and the running one
    // delivers the result.
    if (running_) return;
    // A fetch time in the future means the clock went back since: the copy's age is unknown.
    if (cache_.hasFetched && cache_.fetchTime <= now && now - cache_.fetchTime < cacheExpiration.count()) {
        result_ = FetchResult{FetchStatus::FromCache, {}};
        return;
    }
    // Tested after the cache, so a fresh copy still answers when no address is set.
    if (options_.url.empty()) {
        result_ = FetchResult{FetchStatus::Failed, "no address is set"};
        return;
    }
    running_ = true;
    // Drops an outcome nobody took, so it cannot be mistaken for that of the new request.
    result_.reset();
    Post([this, now] { RunFetch(now); });
}

// Runs on the worker. The time is that of the Fetch call, not of the answer, so a slow download
// counts towards the copy's age.
void HttpRemoteConfig::RunFetch(int64_t fetchTime) {
    FetchResult result;
    if (stop_.load()) return;
    requests_.fetch_add(1);
    const Answer answer = HttpGet(options_.url, options_.timeout, options_.maxBytes, stop_);
    std::optional<Cached> snapshot;
    if (!answer.ok) {
        result = {FetchStatus::Failed, answer.detail};
    } else {
        RemoteDocumentParse parsed = ParseRemoteDocument(answer.body);
        if (parsed.status != RemoteDocumentStatus::Parsed) {
            result = {FetchStatus::Failed, "the document is unusable: " + parsed.error};
        } else {
            for (const std::string& w : parsed.warnings) eng::LogWarn("Remote config: {}", w);
            result = {FetchStatus::Fetched, {}};
            // The cache stores the parsed values written out again, not the server's raw text.
            std::string text = WriteRemoteDocument(parsed.values);
            std::lock_guard lock(mutex_);
            cache_.hasFetched = true;
            cache_.fetchTime = fetchTime;
            cache_.fetchedText = std::move(text);
            cache_.fetched = std::move(parsed.values);
            cache_.pending = true;
            // Copied under the lock and saved after its release, so lookups do not wait for the
            // disk.
            snapshot = cache_;
        }
    }
    if (snapshot) SaveCache(*snapshot);
    std::lock_guard lock(mutex_);
    // Published last, when the values are already in cache_: a caller who takes a Fetched result
    // can activate at once.
    running_ = false;
    result_ = std::move(result);
}

std::optional<FetchResult> HttpRemoteConfig::TakeFetchResult() {
    std::lock_guard lock(mutex_);
    std::optional<FetchResult> out = std::move(result_);
    // Moving from an optional leaves it engaged; without the reset the next call would report a
    // result again.
    result_.reset();
    return out;
}

bool HttpRemoteConfig::Activate() {
    Cached snapshot;
    {
        std::lock_guard lock(mutex_);
        // False when there is nothing new, so a second call after one fetch returns false. The
        // pending flag is saved too, so a copy fetched in one run can be activated in the next.
        if (!cache_.hasFetched || !cache_.pending) return false;
        // Copied rather than moved, because the fetched copy still answers later Fetch calls until
        // it expires.
        cache_.active = cache_.fetched;
        cache_.activeText = cache_.fetchedText;
        cache_.pending = false;
        snapshot = cache_;
    }
    Post([this, snapshot = std::move(snapshot)] { SaveCache(snapshot); });
    return true;
}

std::optional<RemoteValue> HttpRemoteConfig::GetValue(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        // Only the active values are searched. With a default of 5 and a freshly fetched 7, the
        // answer stays 5 until Activate and is 7 afterwards.
        if (auto it = cache_.active.find(key); it != cache_.active.end())
            return RemoteValue{it->second, ValueSource::Remote};
    }
    if (auto it = defaults_.find(key); it != defaults_.end())
        return RemoteValue{it->second, ValueSource::Default};
    return std::nullopt;
}

}  // namespace svc
