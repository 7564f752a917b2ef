#pragma once

#include "services/AnalyticsRecord.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace svc {

// Appends one JSON line per event to one file, on a thread of its own, so that the frame never
// waits for the disk. The queue is bounded: when it is full, or when the file cannot be written
// (a folder without permission, a full disk), events are dropped: one log line when the queue
// first overflows, one when the file first fails (and one when it works again), and the count of
// the dropped at the end. Nothing ever blocks the caller. A torn line is never left in the middle of the
// file: a line that could not be written whole is cut off again, and a torn last line left by a killed run is
// cut off when the file is opened.
class EventFileWriter {
  public:
    static constexpr size_t kDefaultCapacity = 16384;
    // How long the thread lets events gather before it writes them.
    static constexpr std::chrono::milliseconds kGather{50};

    explicit EventFileWriter(std::string path, size_t capacity = kDefaultCapacity);
    // Writes what is queued, then stops.
    ~EventFileWriter();
    EventFileWriter(const EventFileWriter&) = delete;
    EventFileWriter& operator=(const EventFileWriter&) = delete;

    // Queues one event; false when it was dropped because the queue is full. Any thread. The record
    // is shared, not copied: the run's event log may hold the same one.
    bool Push(std::shared_ptr<const AnalyticsRecord> record);
    bool Push(AnalyticsRecord record) {
        return Push(std::make_shared<const AnalyticsRecord>(std::move(record)));
    }
    // Returns once everything queued before the call is written or dropped.
    void Flush();

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] uint64_t Written() const { return written_.load(); }
    [[nodiscard]] uint64_t Dropped() const { return dropped_.load(); }

  private:
    void Run();
    // Writes one batch of lines; false when the file cannot take them.
    bool WriteBatch(const std::string& text);
    bool EnsureOpen();
    void CloseFile();
    void Trouble(const std::string& what);

    std::string path_;
    size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<const AnalyticsRecord>> queue_;
    uint64_t pushed_ = 0;    // events taken by Push, under mutex_
    uint64_t finished_ = 0;  // of them, written or dropped by the thread, under mutex_
    bool stop_ = false;
    int flushing_ = 0;  // callers waiting in Flush, under mutex_
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> dropped_{0};
    bool fullNoticeWritten_ = false;  // under mutex_; once a writer

    // The writer thread's own.
    int fd_ = -1;
    bool troubled_ = false;
    std::thread thread_;
};

}  // namespace svc
