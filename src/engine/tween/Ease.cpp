#include "engine/tween/Ease.h"

namespace eng {

namespace {

// Overshoot of the back eases: about 10% past the ends.
constexpr float kBack = 1.70158f;

float Linear(float t) {
    return t;
}
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2.f - t);
}
float InOutQuad(float t) {
    if (t < 0.5f) return 2.f * t * t;
    const float u = -2.f * t + 2.f;
    return 1.f - u * u * 0.5f;
}
float InBack(float t) {
    return t * t * ((kBack + 1.f) * t - kBack);
}
float OutBack(float t) {
    const float u = t - 1.f;
    return 1.f + u * u * ((kBack + 1.f) * u + kBack);
}

using EaseFn = float (*)(float);
// In the order of the enum.
constexpr EaseFn kEases[] = {Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack};

}  // namespace

float ApplyEase(Ease ease, float t) {
    // Pinned ends, so a finished tween lands exactly on its target whatever the rounding inside.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    const auto index = static_cast<unsigned>(ease);
    if (index >= sizeof(kEases) / sizeof(kEases[0])) return t;
    return kEases[index](t);
}

}  // namespace eng
