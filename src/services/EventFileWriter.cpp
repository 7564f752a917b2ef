#include "services/EventFileWriter.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace svc {

namespace fs = std::filesystem;

EventFileWriter::EventFileWriter(std::string path, size_t capacity)
    : path_(std::move(path)), capacity_(capacity == 0 ? 1 : capacity) {
    thread_ = std::thread([this] { Run(); });
}

EventFileWriter::~EventFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    CloseFile();
    if (const uint64_t lost = dropped_.load())
        eng::LogWarn("Analytics: {} events meant for {} were dropped in this run", lost, path_);
}

bool EventFileWriter::Push(std::shared_ptr<const AnalyticsRecord> record) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= capacity_) {
            dropped_.fetch_add(1);
            if (!fullNoticeWritten_) {
                fullNoticeWritten_ = true;
                eng::LogWarn("Analytics: the queue of {} is full; events are dropped while it is", path_);
            }
            return false;
        }
        wasEmpty = queue_.empty();
        queue_.push_back(std::move(record));
        ++pushed_;
    }
    // Only an empty queue can have the thread asleep on it; waking it for every event would cost the
    // frame a system call each.
    if (wasEmpty) wake_.notify_one();
    return true;
}

void EventFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = pushed_;
    ++flushing_;
    wake_.notify_one();
    done_.wait(lock, [&] { return finished_ >= target; });
    --flushing_;
}

void EventFileWriter::Run() {
    std::deque<std::shared_ptr<const AnalyticsRecord>> batch;
    std::string text;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty() && stop_) return;
            // Let a burst gather: one write for many events, and the game's thread left alone
            // meanwhile. A flush, the end, or a half-full queue does not wait.
            wake_.wait_for(lock, kGather,
                           [&] { return stop_ || flushing_ > 0 || queue_.size() >= capacity_ / 2; });
            batch.swap(queue_);
        }
        text.clear();
        for (const auto& r : batch) {
            text += ToJsonLine(*r);
            text += '\n';
        }
        const size_t n = batch.size();
        batch.clear();
        if (WriteBatch(text))
            written_.fetch_add(n);
        else
            dropped_.fetch_add(n);
        {
            std::lock_guard lock(mutex_);
            finished_ += n;
        }
        done_.notify_all();
    }
}

void EventFileWriter::Trouble(const std::string& what) {
    if (troubled_) return;
    troubled_ = true;
    eng::LogWarn("Analytics: cannot write {} ({}); its events are dropped until it can", path_, what);
}

bool EventFileWriter::EnsureOpen() {
    if (fd_ >= 0) return true;
    std::error_code ec;
    if (const fs::path parent = fs::path(path_).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Trouble(std::strerror(errno));
        return false;
    }
    // A killed run may have left half a line at the end: cut it off, so that ours start on a line
    // of their own. Only a regular file is measured; a device takes what it is given.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const int rd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        off_t keep = st.st_size;
        if (rd >= 0) {
            std::vector<char> buf(4096);
            off_t end = st.st_size;
            bool found = false;
            while (end > 0 && !found) {
                const off_t from =
                    end > static_cast<off_t>(buf.size()) ? end - static_cast<off_t>(buf.size()) : 0;
                const ssize_t got = ::pread(rd, buf.data(), static_cast<size_t>(end - from), from);
                if (got <= 0) break;
                for (ssize_t i = got - 1; i >= 0; --i)
                    if (buf[static_cast<size_t>(i)] == '\n') {
                        keep = from + i + 1;
                        found = true;
                        break;
                    }
                if (!found) keep = from;
                end = from;
            }
            ::close(rd);
        }
        if (keep != st.st_size) {
            if (::ftruncate(fd, keep) == 0)
                eng::LogWarn("Analytics: {} ended in a torn line; it was cut off", path_);
            else if (::write(fd, "\n", 1) != 1) {
                // Neither cut nor closed: the reader skips that one line.
            }
        }
    }
    fd_ = fd;
    return true;
}

void EventFileWriter::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool EventFileWriter::WriteBatch(const std::string& text) {
    if (!EnsureOpen()) return false;
    struct stat st {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = regular ? st.st_size : 0;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd_, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int why = w < 0 ? errno : ENOSPC;
            // Lines are whole or not there: what of this batch went out is cut off again.
            if (regular && ::ftruncate(fd_, before) != 0) {
                CloseFile();
            } else if (!regular) {
                CloseFile();
            }
            Trouble(std::strerror(why));
            return false;
        }
        done += static_cast<size_t>(w);
    }
    if (troubled_) {
        troubled_ = false;
        eng::LogInfo("Analytics: {} is written again", path_);
    }
    return true;
}

}  // namespace svc
