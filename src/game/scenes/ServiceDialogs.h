#pragma once

namespace eng {
class Scene;
}

namespace trove {

class GameManager;

// The ads layer's app services (connectivity, update, rating gate, store review) on an object that
// survives scene changes, with the no-internet and star-rating dialogs on a canvas over the game.
void BuildKarvexServices(eng::Scene& scene);
// The daily reminder, with its authored hours and text, handed to the game manager.
void BuildDailyNotification(eng::Scene& scene, GameManager& game);

}  // namespace trove
