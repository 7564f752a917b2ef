#pragma once

// A web server on the loopback address that a test starts and stops itself: it serves whatever the
// test's handler answers at "/config", on a port the system picks, and counts the requests.

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

class LocalHttpServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        server_.set_keep_alive_max_count(1);
        server_.Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
            requests_.fetch_add(1);
            handler_(req, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping before the accept loop runs would leave it running; wait for it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalHttpServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    [[nodiscard]] int Requests() const { return requests_.load(); }

    // A handler that serves `body` as JSON.
    static Handler Serve(std::string body) {
        return [body = std::move(body)](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        };
    }

  private:
    Handler handler_;
    httplib::Server server_;
    int port_ = -1;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace testing_support
