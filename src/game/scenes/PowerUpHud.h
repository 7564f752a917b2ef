#pragma once

namespace eng {
class GameObject;
}

namespace trove::hud {

struct Build;

// The power-ups of the in-level screen: the count and plus badges of the compass and magnifier
// buttons (already under `hudRoot`), the compass dial with its needle and countdown, the marker
// the compass puts on its target in the world, the level timer's bar and clock, and the timer
// power-up button (hidden until a timed level shows it). Creates the TimerCompass and
// TimerManager that drive them and wires the buttons to them.
void BuildPowerUpHud(Build& b, eng::GameObject& hudRoot);

}  // namespace trove::hud
