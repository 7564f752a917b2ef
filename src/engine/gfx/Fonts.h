#pragma once

#include "engine/gfx/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class FontWeight { Regular, Bold };

// Rasterises text and colour emoji. The backend provides it (SDL_ttf); tests use a stand-in.
class FontService {
  public:
    virtual ~FontService() = default;
    // White text with alpha coverage at `pixelSize`; tint it when drawing. Empty for empty text.
    [[nodiscard]] virtual Image RenderText(std::string_view utf8, int pixelSize, FontWeight weight) = 0;
    // The glyph of one emoji (UTF-8, may be a sequence) in colour, or nothing when the emoji font is
    // missing or has no such glyph.
    [[nodiscard]] virtual std::optional<Image> RenderEmoji(std::string_view utf8) = 0;
    [[nodiscard]] virtual bool HasEmojiFont() const = 0;
};

}  // namespace eng
