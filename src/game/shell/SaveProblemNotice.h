#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace eng::ui {
class Text;
}

namespace trove {

// Tells the player, once a run each, when progress cannot be saved (the device is out of space)
// and when the saved progress was found damaged with something lost: a toast through the platform
// and a line on screen. A full disk needs nothing more from the player than some space: the store
// keeps what it could not write and writes it once it can.
class SaveProblemNotice final : public eng::Component {
    TROVE_COMPONENT(SaveProblemNotice)

  public:
    static inline const std::string kCannotSaveText =
        "Your progress cannot be saved right now. Free some space.";
    static inline const std::string kLostText =
        "Some of your saved progress was damaged and could not be recovered.";

    // The on-screen line, shown for a while and hidden by itself, and its text; either may be empty.
    eng::Handle<eng::GameObject> Line;
    eng::Handle<eng::ui::Text> LineText;

  protected:
    void Update() override;

  private:
    void Tell(const std::string& text);

    bool toldLost_ = false;
    bool toldCannotSave_ = false;
};

}  // namespace trove
