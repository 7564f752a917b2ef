/*
 * Flattens each event call into one named record with a parameter list and hands it to the
 * EventRecorder. Custom events keep the caller's name, while progression and ad events use a fixed
 * name and carry their kind as text from the two name functions. Recording does not wait for
 * InitializeByteBrew.
 */
#include "services/ByteBrewSink.h"

namespace svc {

std::string_view ProgressionTypeName(ByteBrewProgressionType type) {
    switch (type) {
        case ByteBrewProgressionType::Started:
            return "Started";
        case ByteBrewProgressionType::Completed:
            return "Completed";
        case ByteBrewProgressionType::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then reads as
    // a start.
    return "Started";
}

std::string_view ByteBrewAdTypeName(ByteBrewAdType type) {
    switch (type) {
        case ByteBrewAdType::Interstitial:
            return "Interstitial";
        case ByteBrewAdType::Reward:
            return "Reward";
        case ByteBrewAdType::Banner:
            return "Banner";
    }
    return "Interstitial";
}

ByteBrewSink::ByteBrewSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock)
    : recorder_("bytebrew", dataDir, log, std::move(clock)) {}

void ByteBrewSink::NewCustomEvent(std::string_view name, const TextParams& params) {
    std::vector<AnalyticsParam> out;
    out.reserve(params.size());
    for (const auto& [k, v] : params) out.push_back({k, v});
    recorder_.Record(name, std::move(out));
}

void ByteBrewSink::NewProgressionEvent(ByteBrewProgressionType type, std::string_view environment,
                                       std::string_view stage) {
    recorder_.Record("progression", {{"type", std::string(ProgressionTypeName(type))},
                                     {"environment", std::string(environment)},
                                     {"stage", std::string(stage)}});
}

void ByteBrewSink::TrackAdEvent(ByteBrewAdType type, std::string_view placement) {
    recorder_.Record(
        "ad", {{"type", std::string(ByteBrewAdTypeName(type))}, {"placement", std::string(placement)}});
}

// Runs the callback inside this call and does not keep it, so it fires once per registration. An
// empty function is skipped because calling it would throw.
void ByteBrewSink::RemoteConfigsUpdated(std::function<void()> onUpdate) {
    if (onUpdate) onUpdate();
}

}  // namespace svc
