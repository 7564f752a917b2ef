#pragma once

#include "engine/gfx/Color.h"
#include "engine/gfx/Fonts.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace eng::ui {

// A block of text in the object's rect, rendered through Textures::Text (white glyphs tinted with
// `color`). Lines wrap at spaces to the rect's width when `wrap` is on ("\n" always breaks); a
// word longer than the width keeps a line of its own. Lines are `lineSpacing * fontSize` apart
// and the block is placed in the rect by `alignment` and `verticalAlign`. With `shrinkToFit` a
// block too big for the rect is drawn smaller. `shadow` draws a soft dark copy below; an outline
// colour with alpha > 0 draws copies around the glyphs.
class Text final : public Graphic {
    TROVE_COMPONENT(Text)

  public:
    enum class TextAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    Text() = default;
    explicit Text(std::string t, int size = 48) : text(std::move(t)), fontSize(size) {}

    std::string text;
    int fontSize = 48;  // pixels
    FontWeight weight = FontWeight::Regular;
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    bool shadow = false;
    Color outline = Color::Clear();  // alpha 0: none
    float lineSpacing = 1.2f;
    bool shrinkToFit = false;

    void SetText(std::string t) { text = std::move(t); }
    [[nodiscard]] const std::string& GetText() const { return text; }

    // The lines as they are drawn at the rect's current width.
    [[nodiscard]] const std::vector<std::string>& Lines();
    // Width of the widest line and height of the block, canvas units, before shrinking.
    [[nodiscard]] glm::vec2 PreferredSize();

    void Draw(const UiDrawContext& ctx) override;

  private:
    void Relayout(float width);
    struct Cache {
        std::string text;
        int fontSize = 0;
        FontWeight weight = FontWeight::Regular;
        bool wrap = true;
        float width = -1.f;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    Cache cache_;
    std::vector<std::shared_ptr<const Texture>> textures_;  // the drawn lines, kept in use
};

}  // namespace eng::ui
