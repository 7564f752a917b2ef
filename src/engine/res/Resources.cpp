/*
 * Reads files of the assets folder into Asset objects, either on the caller's thread or on one
 * background worker. LoadAsync() keeps the callback under a fresh id and queues only the id and
 * path; the worker runs Load() and puts the result in `done`; Step() then matches ids to callbacks
 * and calls them. The worker's mutex guards its queues and flags, but callbacks_ and worker_ have
 * no lock, so LoadAsync(), Step() and WaitForWorker() belong on one thread.
 */
#include "engine/res/Resources.h"

#include "engine/Log.h"
#include "engine/json/Records.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace eng {

namespace {

namespace fs = std::filesystem;

// Assets are small; anything this big is a mistake, not a level.
constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

// Looks only past the last slash, so a dot in a folder's name does not count: "packs.v2/level1"
// has no extension and may still get ".json".
bool HasExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.find('.') != std::string_view::npos;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first: for a shorter `s` the subtraction would wrap and substr()
    // would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Paths come from data files and scripts; keep log lines printable.
std::string Printable(std::string_view s) {
    std::string out;
    // Where char is signed, bytes from 0x80 up are negative; without the cast every UTF-8 letter
    // would turn into '?'.
    for (const char ch : s.substr(0, 200)) out += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
    return out;
}

// Reads and parses one asset. Pure, so it runs on any thread; callers log failures.
std::shared_ptr<Asset> Load(const std::string& dir, const std::string& path) {
    auto asset = std::make_shared<Asset>();
    asset->path = path;
    // Tested before the path is joined to the folder, because joining an absolute path would drop
    // `dir` altogether.
    if (!Resources::IsSafePath(path)) {
        asset->error =
            "refused: paths stay inside the assets folder (no '..', absolute paths or backslashes)";
        return asset;
    }
    try {
        std::error_code ec;
        std::string file = path;
        // The name as given wins: "levels/a" is read if that file exists, and only otherwise
        // becomes "levels/a.json".
        if (!fs::is_regular_file(fs::path(dir) / file, ec) && !HasExtension(path)) file += ".json";
        const fs::path full = fs::path(dir) / file;
        if (!fs::is_regular_file(full, ec)) {
            asset->error = "file not found";
            return asset;
        }
        asset->file = file;
        if (fs::file_size(full, ec) > kMaxAssetBytes) {
            asset->error = "file larger than 64 MB";
            return asset;
        }
        std::ifstream in(full, std::ios::binary);
        if (!in.is_open()) {
            asset->error = "cannot open the file";
            return asset;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        asset->text = std::move(bytes).str();
        if (EndsWith(file, ".json")) {
            std::string why;
            auto parsed = ParseJson(asset->text, why);
            if (!parsed) {
                asset->error = "malformed JSON: " + why;
                return asset;
            }
            asset->json = std::move(*parsed);
            asset->isJson = true;
        }
        // Set last, so each early return above leaves a failed asset.
        asset->ok = true;
    } catch (const std::exception& e) {
        asset->ok = false;
        asset->error = e.what();
    }
    return asset;
}

void LogFailure(const Asset& asset) {
    LogWarn("Resources: cannot load '{}': {}", Printable(asset.path), asset.error);
}

}  // namespace

// One background thread reading the queue in order.
struct Resources::Worker {
    struct Job {
        uint64_t id;
        std::string path;
    };
    struct Done {
        uint64_t id;
        std::shared_ptr<const Asset> asset;
    };

    explicit Worker(std::string dir) : dir(std::move(dir)), thread([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so the worker cannot miss it between testing its condition and
            // falling asleep. A load under way is finished before join() returns; jobs still
            // queued are dropped.
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            if (stop) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            // Covers the time when a job is in neither `queue` nor `done`; without it
            // WaitForWorker() would return while the last file is still being read.
            busy = true;
            // The file is read unlocked, so LoadAsync() and Step() never wait for the disk.
            lock.unlock();
            std::shared_ptr<const Asset> asset = Load(dir, job.path);
            lock.lock();
            busy = false;
            done.push_back({job.id, std::move(asset)});
            if (queue.empty()) idle.notify_all();
        }
    }

    const std::string dir;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    std::vector<Done> done;
    bool busy = false;
    bool stop = false;
    std::thread thread;  // last: starts once everything above exists
};

Resources::Resources(std::string assetsDir) : dir_(std::move(assetsDir)) {}

Resources::~Resources() = default;

void Resources::LoadAsync(std::string path, Callback done) {
    // Started on first use, so engines that never load anything run no thread.
    if (!worker_) worker_ = std::make_unique<Worker>(dir_);
    const uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    {
        std::lock_guard lock(worker_->mutex);
        worker_->queue.push_back({id, std::move(path)});
    }
    worker_->wake.notify_one();
}

std::shared_ptr<const Asset> Resources::LoadNow(const std::string& path) {
    std::shared_ptr<const Asset> asset = Load(dir_, path);
    if (!asset->ok) LogFailure(*asset);
    return asset;
}

void Resources::Step() {
    if (!worker_) return;
    std::vector<Worker::Done> finished;
    {
        std::lock_guard lock(worker_->mutex);
        // Taken in one swap so that callbacks run unlocked: one that calls LoadAsync() would
        // otherwise deadlock on this mutex.
        finished.swap(worker_->done);
    }
    for (Worker::Done& d : finished) {
        const auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, since a callback that loads more inserts into
        // callbacks_, and a rehash would invalidate `it`.
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (!d.asset->ok) LogFailure(*d.asset);
        // An empty callback is allowed; its failed load has been logged by now.
        if (!callback) continue;
        try {
            callback(d.asset);
        } catch (const std::exception& e) {
            LogError("Resources: the callback for '{}' failed: {}", Printable(d.asset->path), e.what());
        } catch (...) {
            LogError("Resources: a load callback failed");
        }
    }
}

void Resources::WaitForWorker() {
    if (!worker_) return;
    std::unique_lock lock(worker_->mutex);
    worker_->idle.wait(lock, [this] { return worker_->queue.empty() && !worker_->busy; });
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Two dots are refused anywhere, so a plain name such as "a..b" is refused too.
    if (path.find("..") != std::string_view::npos) return false;
    for (const char c : path)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace eng
