#pragma once

#include "engine/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace svc {

// A store sheet as the device draws it over the app: the game dimmed behind it, a white panel
// rising from the bottom with a title, a line of text and its buttons. It lives among the objects
// that survive scene changes, on a canvas above every game canvas, until Close.
class StandInSheet {
  public:
    struct Action {
        std::string name;   // the button object's name, for scripts ("UpdateButton")
        std::string label;  // what it reads
        std::function<void()> run;
    };

    // `name` names the sheet's root object ("ReviewSheet", "UpdatePrompt"); `source` is the line
    // above the title that says whose sheet it is.
    StandInSheet(eng::Engine& engine, std::string name, std::string title, std::string text,
                 std::vector<Action> actions, bool withStars = false, std::string source = "Store");
    ~StandInSheet();
    StandInSheet(const StandInSheet&) = delete;
    StandInSheet& operator=(const StandInSheet&) = delete;

    // Changes the line of text (a download's progress).
    void SetText(const std::string& text);
    // The stars the player chose on a sheet that has them (0 before any).
    [[nodiscard]] int Stars() const { return stars_; }

  private:
    void ChooseStars(int n);

    eng::Engine& engine_;
    std::string name_;
    eng::Handle<eng::GameObject> root_;
    double shownAt_ = 0;  // real time
    int stars_ = 0;
};

}  // namespace svc
