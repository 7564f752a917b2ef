#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"

namespace eng {

void AudioSystem::Tick(float seconds) {
    if (device_) device_->Tick(seconds);
}

}  // namespace eng
