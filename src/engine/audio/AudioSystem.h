#pragma once

namespace eng {

class AudioDevice;

// Named clips and the voices playing them. (Skeleton: the audio helper fills this in.)
class AudioSystem {
public:
    explicit AudioSystem(AudioDevice* device) : device_(device) {}
    // Once a frame with the real time that passed.
    void Tick(float seconds);

private:
    AudioDevice* device_;
};

}  // namespace eng
