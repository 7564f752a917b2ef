/*
 * Builds the process logger and feeds each message it passes on to a bounded store in memory. Get
 * creates the logger through Setup if there is none yet, and CaptureSink hands messages to the
 * single LogCapture. The store numbers lines by a running mark, with first_ as the offset between
 * marks and positions in the deque.
 */
#include "engine/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng {

void LogCapture::Add(std::string line) {
    std::lock_guard lock(mutex_);
    // With capacity 3, five added lines leave first_ at 2 and the lines with marks 2, 3 and 4.
    if (lines_.size() >= capacity_) {
        lines_.pop_front();
        ++first_;
    }
    lines_.push_back(std::move(line));
}

// Runs with mutex_ already held by LinesSince, so it must not lock it again.
std::string LogCapture::DroppedNote(size_t lines) const {
    return fmt::format(
        "Log: {} older lines are no longer kept in memory (the newest {} are); the log file has them", lines,
        capacity_);
}

std::vector<std::string> LogCapture::Lines() const {
    return LinesSince(0);
}

std::vector<std::string> LogCapture::LinesSince(size_t from) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // A window that reaches back past what is kept says so first.
    if (const size_t gone = std::max(from, cleared_); gone < first_)
        out.push_back(DroppedNote(first_ - gone));
    // In the same example mark 4 gives position 2, the last line, while mark 5 gives 3 and an
    // empty result.
    const size_t start = from > first_ ? from - first_ : 0;
    for (size_t i = start; i < lines_.size(); ++i) out.push_back(lines_[i]);
    return out;
}

size_t LogCapture::Count() const {
    std::lock_guard lock(mutex_);
    return first_ + lines_.size();
}

bool LogCapture::LostSince(size_t from) const {
    std::lock_guard lock(mutex_);
    return std::max(from, cleared_) < first_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    // Moving first_ past the held lines keeps Count unchanged, so earlier marks still fit.
    first_ += lines_.size();
    cleared_ = first_;
    lines_.clear();
}

namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Takes the bare message, so captured lines carry no time or level from the pattern.
        logging::Capture().Add(std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

}  // namespace

namespace logging {

LogCapture& Capture() {
    static LogCapture capture;
    return capture;
}

namespace {
std::shared_ptr<spdlog::logger>& Current() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}
}  // namespace

spdlog::logger& Get() {
    if (!Current()) Setup("", true);
    return *Current();
}

void Setup(const std::string& file, bool console) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<CaptureSink>());
    if (console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!file.empty()) {
        try {
            // The false argument appends to an existing file. On failure the remaining sinks still
            // make a working logger.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false));
        } catch (const std::exception& e) {
            fprintf(stderr, "trove: cannot write the log file %s: %s\n", file.c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("trove", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    // A later Setup swaps the logger, but its new sink feeds the same capture, so held lines and
    // marks carry on.
    Current() = logger;
}

}  // namespace logging
}  // namespace eng
