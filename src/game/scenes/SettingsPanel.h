#pragma once

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace trove {

// The settings panel ("SettingsPanel", with its settingsPanelScript) over a dimmed screen: the
// sound and vibration switches ("SoundToggle", "VibrationToggle"), "RateButton" and "BackButton".
// Made hidden: the main menu shows it, and its first showing is when it reads the switches. Goes
// under `parentCanvas`, or under a canvas of its own when that is null.
eng::GameObject& BuildSettingsPanel(eng::Scene& scene, eng::GameObject* parentCanvas);

}  // namespace trove
