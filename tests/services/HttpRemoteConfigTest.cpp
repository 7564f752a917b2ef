/*
 * Exercises the remote configuration service over real HTTP against a server inside the test
 * process. A Launch stands for one run of the app: it builds the service on a Scratch folder, sets
 * built-in defaults and supplies a clock the test can move. Several launches on one folder share
 * its cache file, which is how a test shows what survives a restart. A document passes through
 * Fetch, then TakeFetchResult, then Activate, and the values in use change at the last step. The
 * remaining tests cover failing or hanging servers, damaged caches, certificate checks and what
 * may be logged.
 */
#include "LocalHttpServer.h"
#include "services/HttpRemoteConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using svc::FetchStatus;
using svc::HttpRemoteConfig;
using svc::RemoteScalar;
using testing_support::LocalHttpServer;

constexpr std::chrono::seconds k12Hours = std::chrono::hours(12);
constexpr int64_t kStart = 1'766'000'000;

// A data folder of its own for each test.
struct Scratch {
    fs::path dir;
    Scratch() {
        // Counts up across the tests of one process, so tests that make one folder per case do not
        // share a cache file.
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("trove-remote-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    [[nodiscard]] std::string Cache() const { return (dir / "remote_config.json").string(); }
};

// One launch of the service against `url` on the scratch folder, with a clock the test moves.
struct Launch {
    // Declared before service, so it is set before the service's constructor could ask for the
    // time. The clock lambda holds this, so a Launch has to stay where it was built: a copy's
    // service would go on reading the first object's now.
    int64_t now = kStart;
    HttpRemoteConfig service;
    Launch(const std::string& url, const Scratch& scratch, std::chrono::milliseconds timeout = 2000ms,
           int64_t start = kStart)
        : now(start),
          service({.url = url, .cacheFile = scratch.Cache(), .timeout = timeout, .nowUtc = [this] {
                       return now;
                   }}) {
        service.SetDefaults({{"LevelOrder", std::string("built-in")}, {"ItemCount", int64_t{4}}});
    }
    // The outcome of a fetch, waiting for it at most `limit` of real time.
    svc::FetchResult FetchAndWait(std::chrono::milliseconds limit = 5000ms) {
        // Fetch returns before the request has ended, so the result is polled every 5 ms. When the
        // limit passes, the test is marked as failed and an empty result comes back, so the caller
        // goes on instead of hanging.
        service.Fetch(k12Hours);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (auto r = service.TakeFetchResult()) return *r;
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "the fetch did not end within " << limit.count() << " ms";
        return {};
    }
    [[nodiscard]] std::string LevelOrder() const {
        const auto v = service.GetValue("LevelOrder");
        return v ? svc::AsString(v->value) : "(none)";
    }
};

const std::string kDoc = R"({"LevelOrder":"Room,CityBeach","ItemCount":6})";

TEST(HttpRemoteConfig, AServedDocumentTakesEffectOnlyOnceActivated) {
    LocalHttpServer server(LocalHttpServer::Serve(kDoc));
    Scratch scratch;
    Launch launch(server.Url(), scratch);
    EXPECT_EQ(launch.LevelOrder(), "built-in");
    EXPECT_EQ(launch.service.GetValue("LevelOrder")->source, svc::ValueSource::Default);

    EXPECT_EQ(launch.FetchAndWait().status, FetchStatus::Fetched);
    EXPECT_EQ(launch.LevelOrder(), "built-in");  // fetched, not yet active
    EXPECT_TRUE(launch.service.Activate());
    EXPECT_EQ(launch.LevelOrder(), "Room,CityBeach");
    EXPECT_EQ(launch.service.GetValue("ItemCount")->value, RemoteScalar{int64_t{6}});
    EXPECT_EQ(launch.service.GetValue("ItemCount")->source, svc::ValueSource::Remote);
    EXPECT_FALSE(launch.service.Activate());  // nothing new
    EXPECT_FALSE(launch.service.GetValue("Unknown"));
    EXPECT_EQ(server.Requests(), 1);
}

TEST(HttpRemoteConfig, ALaunchWithinTwelveHoursReadsTheCacheWithoutARequest) {
    LocalHttpServer server(LocalHttpServer::Serve(kDoc));
    Scratch scratch;
    {
        Launch first(server.Url(), scratch);
        ASSERT_EQ(first.FetchAndWait().status, FetchStatus::Fetched);
        first.service.Activate();
    }
    {
        // 11 hours are 39,600 s, under the 43,200 s of k12Hours, so the copy still counts as
        // fresh.
        Launch second(server.Url(), scratch, 2000ms, kStart + 11 * 3600);
        // What was active when the app ended is active again at once.
        EXPECT_EQ(second.LevelOrder(), "Room,CityBeach");
        EXPECT_EQ(second.FetchAndWait().status, FetchStatus::FromCache);
        // RequestCount covers this launch alone, while server.Requests() adds up over the launches
        // that use the server.
        EXPECT_EQ(second.service.RequestCount(), 0);
    }
    EXPECT_EQ(server.Requests(), 1);
    {
        // An age of exactly 12 hours is already too old. It is measured from the first fetch: had
        // the cache hit at 11 hours renewed the stored time, the copy would be one hour old here
        // and no request would follow.
        Launch later(server.Url(), scratch, 2000ms, kStart + 12 * 3600);
        EXPECT_EQ(later.FetchAndWait().status, FetchStatus::Fetched);
        EXPECT_EQ(later.service.RequestCount(), 1);
    }
    {
        // The clock went back past the last fetch: the copy's age is unknown, so it is fetched again.
        Launch back(server.Url(), scratch, 2000ms, kStart - 3600);
        // The launch before this one stored kStart plus 12 hours as its fetch time, so this clock
        // stands 13 hours behind it.
        EXPECT_EQ(back.FetchAndWait().status, FetchStatus::Fetched);
    }
    // One request each from first, later and back; second made none.
    EXPECT_EQ(server.Requests(), 3);
}

TEST(HttpRemoteConfig, AFetchedButUnactivatedDocumentWaitsForTheNextLaunchsActivation) {
    LocalHttpServer server(LocalHttpServer::Serve(kDoc));
    Scratch scratch;
    {
        Launch first(server.Url(), scratch);
        // No Activate follows, so the cache file keeps the document as fetched but not as active.
        // The next launch therefore starts on the defaults, and its cache hit gives Activate
        // something new to apply.
        ASSERT_EQ(first.FetchAndWait().status, FetchStatus::Fetched);
    }
    Launch second(server.Url(), scratch, 2000ms, kStart + 60);
    EXPECT_EQ(second.LevelOrder(), "built-in");
    EXPECT_EQ(second.FetchAndWait().status, FetchStatus::FromCache);
    EXPECT_TRUE(second.service.Activate());
    EXPECT_EQ(second.LevelOrder(), "Room,CityBeach");
}

TEST(HttpRemoteConfig, AClockMovedDuringTheFetchKeepsTheTimeTheFetchStarted) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Holds the answer back until the test has moved the clock, so the move falls inside the
    // request. The 3 s bound lets the handler finish even if release is not set.
    LocalHttpServer server([&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(m);
        cv.wait_for(lock, 3s, [&] { return release; });
        res.set_content(kDoc, "application/json");
    });
    Scratch scratch;
    {
        Launch launch(server.Url(), scratch);
        launch.service.Fetch(k12Hours);
        launch.now += 30 * 86400;  // a month ahead while the request runs
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        std::optional<svc::FetchResult> r;
        // Up to 1000 waits of 5 ms, about 5 s in all. FetchAndWait does not fit here, as it would
        // call Fetch a second time.
        for (int i = 0; i < 1000 && !r; ++i) {
            std::this_thread::sleep_for(5ms);
            r = launch.service.TakeFetchResult();
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, FetchStatus::Fetched);
        launch.service.Activate();
    }
    // One hour after the fetch began. Had the stored time been the moved clock's, 30 days ahead,
    // it would lie in this launch's future and the document would be requested again, as it is for
    // a clock that went back.
    Launch next(server.Url(), scratch, 2000ms, kStart + 3600);
    EXPECT_EQ(next.FetchAndWait().status, FetchStatus::FromCache);
    EXPECT_EQ(next.LevelOrder(), "Room,CityBeach");
}

TEST(HttpRemoteConfig, FailingServersLeaveTheValuesInUse) {
    using httplib::DataSink;
    // Well-formed JSON, so its size is the reason for the refusal and not its syntax.
    const std::string tenMegabytes = R"({"k":")" + std::string(10 * 1024 * 1024, 'x') + R"("})";
    const struct {
        const char* what;
        LocalHttpServer::Handler handler;
        const char* detail;  // part of the reason
    } cases[] = {
        {"a 500",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 500;
             res.set_content("oops", "text/plain");
         },
         "answered 500"},
        {"a 404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; }, "answered 404"},
        {"slower than the timeout",
         [](const httplib::Request&, httplib::Response& res) {
             // Three times the 500 ms that the launches below allow.
             std::this_thread::sleep_for(1500ms);
             res.set_content(kDoc, "application/json");
         },
         "imeout"},
        {"drops the connection",
         [](const httplib::Request&, httplib::Response& res) {
             // Announces 200 bytes, but the provider gives up at its first call, so no byte of the
             // body is sent.
             res.set_content_provider(200, "application/json",
                                      [](size_t, size_t, DataSink&) { return false; });
         },
         ""},
        {"arrives half",
         [](const httplib::Request&, httplib::Response& res) {
             // Announces the full length but sends half: the call at offset 0 writes the first
             // half, and the next one sees an offset above 0 and gives up. The client has to
             // notice the short body instead of using what came.
             res.set_content_provider(kDoc.size(), "application/json",
                                      [](size_t offset, size_t, DataSink& sink) {
                                          if (offset > 0) return false;
                                          sink.write(kDoc.data(), kDoc.size() / 2);
                                          return true;
                                      });
         },
         ""},
        {"ten megabytes", LocalHttpServer::Serve(tenMegabytes), "larger than"},
        {"not JSON", LocalHttpServer::Serve("<html>hello</html>"), "not JSON"},
        {"no object", LocalHttpServer::Serve("[1,2]"), "not an object"},
    };
    for (const auto& c : cases) {
        LocalHttpServer server(c.handler);
        // A new folder for each case, so a cache file left by one could not affect the check of
        // the next.
        Scratch scratch;
        Launch launch(server.Url(), scratch, 500ms);
        const svc::FetchResult r = launch.FetchAndWait();
        EXPECT_EQ(r.status, FetchStatus::Failed) << c.what;
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.what << ": " << r.detail;
        EXPECT_FALSE(launch.service.Activate()) << c.what;
        EXPECT_EQ(launch.LevelOrder(), "built-in") << c.what;
        // A failed fetch must leave no cache file, or a later launch could take it for a recent
        // copy.
        EXPECT_FALSE(fs::exists(scratch.Cache())) << c.what;
    }
}

TEST(HttpRemoteConfig, AFailedFetchKeepsTheLastActiveDocument) {
    Scratch scratch;
    {
        LocalHttpServer good(LocalHttpServer::Serve(kDoc));
        Launch first(good.Url(), scratch);
        ASSERT_EQ(first.FetchAndWait().status, FetchStatus::Fetched);
        first.service.Activate();
    }
    LocalHttpServer bad([](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // After 13 hours the cached copy is past its 12, so the service has to ask the failing server
    // and cannot answer from the cache.
    Launch later(bad.Url(), scratch, 500ms, kStart + 13 * 3600);
    EXPECT_EQ(later.FetchAndWait().status, FetchStatus::Failed);
    EXPECT_EQ(later.LevelOrder(), "Room,CityBeach");
}

TEST(HttpRemoteConfig, NoAddressFailsAtOnceWithoutARequest) {
    Scratch scratch;
    Launch launch("", scratch);
    launch.service.Fetch(k12Hours);
    // Taken without polling: with no address the Failed result must be there as soon as Fetch
    // returns.
    const auto r = launch.service.TakeFetchResult();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, FetchStatus::Failed);
    EXPECT_EQ(launch.service.RequestCount(), 0);
}

TEST(HttpRemoteConfig, AServerThatNeverAnswersNeitherHoldsTheFetchNorTheAppsEnd) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Keeps the request open without answering for up to 10 s. The server is declared after m, cv
    // and release, so it is destroyed before them; a handler may still be using them until then.
    LocalHttpServer server([&](const httplib::Request&, httplib::Response&) {
        std::unique_lock lock(m);
        cv.wait_for(lock, 10s, [&] { return release; });
    });
    Scratch scratch;
    {
        Launch launch(server.Url(), scratch, 300ms);
        EXPECT_EQ(launch.FetchAndWait().status, FetchStatus::Failed);
    }
    const auto start = std::chrono::steady_clock::now();
    {
        // The app ends while the request hangs: the service gives it up instead of waiting it out.
        Launch launch(server.Url(), scratch, 8000ms);
        launch.service.Fetch(k12Hours);
        // Gives the request time to get under way, so the destructor meets it in flight.
        std::this_thread::sleep_for(100ms);
    }
    // By 3 s neither the 8 s timeout nor the handler's 10 s has run out, so a destructor that
    // waited for the request would fail this check.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    {
        // Lets the held handlers return now instead of after their full 10 s.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
}

TEST(HttpRemoteConfig, ADamagedCacheIsIgnored) {
    LocalHttpServer server(LocalHttpServer::Serve(kDoc));
    // The damage sits at different depths: text that is not JSON, JSON that is no object, fields
    // of the wrong type, and string fields whose content is no usable document.
    for (const char* text : {"", "{", "[]", R"({"fetchTime":"soon","fetched":"{}","active":5})",
                             R"({"fetchTime":1,"fetched":"not json","active":"{\"LevelOrder\":[1]}"})"}) {
        // A new folder for each text, since the successful fetch below stores a good cache.
        Scratch scratch;
        std::ofstream(scratch.Cache()) << text;
        Launch launch(server.Url(), scratch, 2000ms, kStart);
        EXPECT_EQ(launch.LevelOrder(), "built-in") << text;
        EXPECT_EQ(launch.FetchAndWait().status, FetchStatus::Fetched) << text;
    }
}

TEST(HttpRemoteConfig, TlsPeersAreVerified) {
    Scratch scratch;
    const fs::path cert = scratch.dir / "cert.pem";
    const fs::path key = scratch.dir / "key.pem";
    // The certificate is self-signed, so no authority known to the client vouches for it.
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key.string() +
        "' -out '" + cert.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    int requests = 0;
    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(kDoc, "application/json");
    });
    // Binding first makes the port known before the thread starts. The loop below then waits for
    // the server to run, so a refused connection is not mistaken for a rejected certificate.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    {
        Launch launch("https://127.0.0.1:" + std::to_string(port) + "/config", scratch);
        const svc::FetchResult r = launch.FetchAndWait();
        EXPECT_EQ(r.status, FetchStatus::Failed);
        EXPECT_NE(r.detail.find("certificate"), std::string::npos) << r.detail;
        EXPECT_EQ(launch.LevelOrder(), "built-in");
    }
    // stop() makes listen_after_bind return, which lets the join finish. The thread must be joined
    // before it is destroyed, or the process would be terminated.
    server.stop();
    t.join();
    // The refusal came during the handshake, before the request itself was sent.
    EXPECT_EQ(requests, 0);
}

TEST(HttpRemoteConfig, TheLogSeesOnlyTheSchemeAndHost) {
    EXPECT_EQ(HttpRemoteConfig::LoggableAddress("https://cfg.example.com/app/v1?key=secret"),
              "https://cfg.example.com");
    // The user name and password go along with the path, but the port 8080 stays.
    EXPECT_EQ(HttpRemoteConfig::LoggableAddress("http://user:pw@127.0.0.1:8080/config"),
              "http://127.0.0.1:8080");
    EXPECT_EQ(HttpRemoteConfig::LoggableAddress("nonsense"), "(no address)");
}

}  // namespace
