#pragma once

#include "services/RemoteConfig.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace svc {

struct HttpRemoteConfigOptions {
    // The document's address (http or https). Empty: every fetch fails at once, as on a device with
    // no network.
    std::string url;
    // Where the last fetched document, its time and the active document are kept between launches.
    std::string cacheFile;
    // A fetch that has not finished by then fails; it never holds the game longer.
    std::chrono::milliseconds timeout{4000};
    // A body past this many bytes is refused while it arrives.
    size_t maxBytes = kMaxRemoteDocumentBytes;
    // The device clock, UTC seconds; read on the main thread only. Required.
    std::function<int64_t()> nowUtc;
};

// The remote configuration over HTTP(S) through libcurl. The request runs on the service's own
// thread with the bounded timeout and body cap, the peer's certificate and host name verified; the
// cache file is written there too, so the frame never waits for the network or the disk. The cache
// is read once when the service is built.
class HttpRemoteConfig final : public RemoteConfig {
  public:
    explicit HttpRemoteConfig(HttpRemoteConfigOptions options);
    // Stops a running request at once and writes what is left to write.
    ~HttpRemoteConfig() override;
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

    void SetDefaults(RemoteValues defaults) override;
    void Fetch(std::chrono::seconds cacheExpiration) override;
    [[nodiscard]] std::optional<FetchResult> TakeFetchResult() override;
    bool Activate() override;
    [[nodiscard]] std::optional<RemoteValue> GetValue(std::string_view key) const override;

    // How many requests went out since the service was built (a cache answer sends none).
    [[nodiscard]] int RequestCount() const { return requests_.load(); }
    // "https://host" of the address: what the log may show of it (a path or query may hold a key).
    [[nodiscard]] static std::string LoggableAddress(std::string_view url);

  private:
    struct Cached {
        int64_t fetchTime = 0;
        bool hasFetched = false;
        std::string fetchedText;
        RemoteValues fetched;
        bool pending = false;  // fetched but not yet activated
        std::string activeText;
        RemoteValues active;
    };

    void LoadCache();
    void SaveCache(const Cached& snapshot) const;
    void RunFetch(int64_t fetchTime);
    void Post(std::function<void()> job);
    void WorkerLoop();

    const HttpRemoteConfigOptions options_;
    RemoteValues defaults_;

    mutable std::mutex mutex_;  // guards cache_, result_ and running_
    Cached cache_;
    std::optional<FetchResult> result_;
    bool running_ = false;

    std::mutex jobsMutex_;
    std::condition_variable jobsCv_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread worker_;
};

}  // namespace svc
