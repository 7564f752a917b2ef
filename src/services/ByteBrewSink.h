#pragma once

#include "services/ByteBrew.h"
#include "services/EventRecorder.h"

#include <functional>
#include <vector>

namespace svc {

// The stand-in for ByteBrew: it starts as soon as it is asked and has no remote values of its own.
// Custom events are recorded under their names with text parameters; a progression event as
// "progression" (type, environment, stage) and an ad event as "ad" (type, placement).
class ByteBrewSink final : public ByteBrew {
  public:
    ByteBrewSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock);

    void InitializeByteBrew() override { initialized_ = true; }
    [[nodiscard]] bool IsByteBrewInitialized() const override { return initialized_; }
    void NewCustomEvent(std::string_view name, const TextParams& params) override;
    void NewProgressionEvent(ByteBrewProgressionType type, std::string_view environment,
                             std::string_view stage) override;
    void TrackAdEvent(ByteBrewAdType type, std::string_view placement) override;
    // With no remote values to wait for, the update is reported at once.
    void RemoteConfigsUpdated(std::function<void()> onUpdate) override;

    [[nodiscard]] EventRecorder& Recorder() { return recorder_; }

  private:
    EventRecorder recorder_;
    bool initialized_ = false;
};

}  // namespace svc
