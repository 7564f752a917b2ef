#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// One file of the assets folder, read whole. A failed load is an Asset too, with `ok` false and
// the reason in `error`, so callers have one path to handle.
struct Asset {
    std::string path;     // as asked for
    std::string file;     // the file read, relative to the assets folder ("levels/level1.json")
    std::string text;     // the file's bytes
    nlohmann::json json;  // the parsed document when isJson
    bool isJson = false;  // a .json file that parsed
    bool ok = false;
    std::string error;  // why not ok
};

// Assets by path relative to the assets folder, with or without the ".json" extension. Paths with
// "..", absolute paths and backslashes are refused. Loads run on one worker thread; their callbacks
// run on the main thread inside Step(), in the order the loads were asked for. Nothing is cached
// here: the game's loader keeps what it wants to keep.
class Resources {
  public:
    using Callback = std::function<void(std::shared_ptr<const Asset>)>;

    explicit Resources(std::string assetsDir);
    // Joins the worker; callbacks not yet delivered are dropped, never called.
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    void LoadAsync(std::string path, Callback done);
    // Reads and parses on the calling thread.
    [[nodiscard]] std::shared_ptr<const Asset> LoadNow(const std::string& path);
    // Delivers finished loads; called once a frame by the engine.
    void Step();

    // Loads asked for and not yet delivered.
    [[nodiscard]] size_t PendingCount() const { return callbacks_.size(); }
    // Blocks until the worker has read everything asked for so far (delivery still waits for Step).
    void WaitForWorker();
    [[nodiscard]] const std::string& AssetsDir() const { return dir_; }

    // False for paths that could reach outside the assets folder.
    [[nodiscard]] static bool IsSafePath(std::string_view path);

  private:
    struct Worker;

    std::string dir_;
    std::unique_ptr<Worker> worker_;
    std::unordered_map<uint64_t, Callback> callbacks_;  // main thread only
    uint64_t nextId_ = 1;
};

}  // namespace eng
