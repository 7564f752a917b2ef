#pragma once

#include "engine/gfx/Fonts.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace backend {

// Where the fonts live; tests point these at missing files.
struct SdlFontPaths {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// Text (DejaVu Sans) and colour emoji (Noto Color Emoji) through SDL_ttf. A font file that is missing
// logs one line; text then comes back empty and emoji as nothing, so the engine draws placeholders.
// Main thread only, like SDL_ttf itself.
class SdlFonts final : public eng::FontService {
  public:
    explicit SdlFonts(SdlFontPaths paths = {});
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // White text with alpha; `pixelSize` is the font size in pixels (1..512). A line break starts a new line.
    [[nodiscard]] eng::Image RenderText(std::string_view utf8, int pixelSize,
                                        eng::FontWeight weight) override;
    // 136x128 colour glyph; nothing when the font lacks any of the sequence's code points.
    [[nodiscard]] std::optional<eng::Image> RenderEmoji(std::string_view utf8) override;
    [[nodiscard]] bool HasEmojiFont() const override { return emoji_ != nullptr; }
    [[nodiscard]] bool HasTextFont() const { return hasRegular_; }

  private:
    TTF_Font* TextFont(int pixelSize, eng::FontWeight weight);

    SdlFontPaths paths_;
    bool ttfReady_ = false;
    bool hasRegular_ = false;
    bool hasBold_ = false;
    TTF_Font* emoji_ = nullptr;
    int emojiDrawnSinceFlush_ = 0;
    std::map<std::pair<int, bool>, TTF_Font*> text_;  // (pixel size, bold)
};

}  // namespace backend
