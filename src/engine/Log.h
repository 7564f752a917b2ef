#pragma once

#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The lines written through the game's logger, kept in memory so that scripts can look for a line
// and dumps can list them: the newest `capacity` of them, so that a long session does not keep
// every line it ever wrote (the log file keeps them all). Lines are counted from the start of the
// process, so a mark taken with Count() stays good after older lines went; a window reaching back
// past the kept lines starts with a line saying how many went. Thread-safe: ad-network callbacks
// may log from another thread.
class LogCapture {
  public:
    static constexpr size_t kCapacity = 20000;

    explicit LogCapture(size_t capacity = kCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    void Add(std::string line);
    // The lines still held, oldest first (after the note on those that went, if any).
    [[nodiscard]] std::vector<std::string> Lines() const;
    // Lines written from mark `from` on that are still held (for the windows of `mark`).
    [[nodiscard]] std::vector<std::string> LinesSince(size_t from) const;
    // Lines ever written (also those no longer held): a mark for LinesSince.
    [[nodiscard]] size_t Count() const;
    // True when some lines written from mark `from` on are no longer held.
    [[nodiscard]] bool LostSince(size_t from) const;
    // Lets every held line go; marks stay good. Lines cleared away are not noted as gone.
    void Clear();

  private:
    [[nodiscard]] std::string DroppedNote(size_t lines) const;

    mutable std::mutex mutex_;
    size_t capacity_;
    std::deque<std::string> lines_;
    size_t first_ = 0;    // the mark of lines_.front()
    size_t cleared_ = 0;  // marks below this went by Clear, not by age
};

// The process logger. Set up once by main() (console and optional file); tests get a quiet default.
namespace logging {
// Writes to stderr and, when `file` is not empty, to that file too. Safe to call again.
void Setup(const std::string& file, bool console);
[[nodiscard]] LogCapture& Capture();
// The game's logger; set up with console output on first use if main() has not done it.
[[nodiscard]] spdlog::logger& Get();
}  // namespace logging

template <typename... Args>
void LogInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void LogWarn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void LogError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().error(fmt, std::forward<Args>(args)...);
}

}  // namespace eng

// Run-time precondition: log what went wrong and return early; the frame goes on.
#define TROVE_CHECK(cond, ...)                                       \
    do {                                                             \
        if (!(cond)) {                                               \
            ::eng::LogWarn("{}: check failed: {}", __func__, #cond); \
            return __VA_ARGS__;                                      \
        }                                                            \
    } while (0)
