#include "services/FirebaseSink.h"

#include <random>

namespace svc {

FirebaseSink::FirebaseSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock)
    : recorder_("firebase", dataDir, log, std::move(clock)) {}

void FirebaseSink::LogEvent(std::string_view name) {
    recorder_.Record(name);
}

void FirebaseSink::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    recorder_.Record(name, params);
}

void FirebaseSink::OnMessagingToken(std::function<void(const std::string& token)> onToken) {
    if (token_.empty()) {
        // A device token is unguessable; so is ours, though nothing is ever sent to it.
        std::random_device rd;
        static constexpr char kHex[] = "0123456789abcdef";
        token_ = "desktop:";
        for (int i = 0; i < 32; ++i) token_ += kHex[rd() % 16];
    }
    if (onToken) onToken(token_);
}

}  // namespace svc
