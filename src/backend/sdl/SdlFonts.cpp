#include "backend/sdl/SdlFonts.h"

#include "backend/sdl/SdlImage.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace backend {

namespace {

// Noto Color Emoji is a bitmap font; this size selects its only strike (136x128).
constexpr int kEmojiStrike = 109;
constexpr int kMaxPixelSize = 512;
// Sizes come from layouts and are few; the bound only guards against a runaway animation of sizes.
constexpr size_t kMaxOpenFonts = 48;
// SDL_ttf keeps every glyph it drew in the font, up to 256 of them, and a colour emoji takes about
// 70 KB there. The texture cache keeps the glyphs that are drawn again, so the font keeps only the
// last few: a level after level session would otherwise fill it to some 17 MB.
constexpr int kEmojiGlyphsKept = 16;

bool CanOpen(const std::string& path) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
}

// Decodes UTF-8; false on a malformed sequence.
bool NextCodepoint(std::string_view s, size_t& i, uint32_t& cp) {
    const auto lead = static_cast<uint8_t>(s[i]);
    int extra = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xe0) == 0xc0) {
        cp = lead & 0x1f, extra = 1;
    } else if ((lead & 0xf0) == 0xe0) {
        cp = lead & 0x0f, extra = 2;
    } else if ((lead & 0xf8) == 0xf0) {
        cp = lead & 0x07, extra = 3;
    } else {
        return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xc0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3f);
    }
    i += extra + 1;
    return true;
}

// Joiners and presentation selectors shape the sequence but need no glyph of their own.
bool IsFormatCodepoint(uint32_t cp) {
    return cp == 0x200d || cp == 0xfe0e || cp == 0xfe0f;
}

// Colour glyphs come from FreeType premultiplied by alpha, while the engine's images are straight.
// SDL_ttf passes them on as they are; should a later one convert them itself, no pixel would have a
// colour brighter than its alpha and they are left alone.
void Unpremultiply(eng::Image& image) {
    auto& px = image.pixels;
    for (size_t i = 0; i < px.size(); i += 4)
        if (std::max({px[i], px[i + 1], px[i + 2]}) > px[i + 3]) return;
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>((px[i + k] * 255u + a / 2) / a);
    }
}

}  // namespace

SdlFonts::SdlFonts(SdlFontPaths paths) : paths_(std::move(paths)) {
    if (TTF_Init() != 0) {
        eng::LogWarn("Fonts: SDL_ttf could not start ({}); text and emoji draw as placeholders",
                     TTF_GetError());
        return;
    }
    ttfReady_ = true;
    hasRegular_ = CanOpen(paths_.regular);
    hasBold_ = CanOpen(paths_.bold);
    if (!hasRegular_)
        eng::LogWarn("Fonts: no text font at '{}'; text draws as placeholders", paths_.regular);
    else if (!hasBold_)
        eng::LogWarn("Fonts: no bold font at '{}'; bold text uses the regular one", paths_.bold);
    emoji_ = TTF_OpenFont(paths_.emoji.c_str(), kEmojiStrike);
    if (!emoji_) eng::LogWarn("Fonts: no emoji font at '{}'; emoji draw as placeholders", paths_.emoji);
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : text_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
    // TTF_Init counts its callers, so this only shuts SDL_ttf down after the last user.
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlFonts::TextFont(int pixelSize, eng::FontWeight weight) {
    if (!hasRegular_) return nullptr;
    const bool bold = weight == eng::FontWeight::Bold && hasBold_;
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = text_.find(key); it != text_.end()) return it->second;
    if (text_.size() >= kMaxOpenFonts) {
        for (auto& [k, font] : text_) TTF_CloseFont(font);
        text_.clear();
    }
    TTF_Font* font = TTF_OpenFont((bold ? paths_.bold : paths_.regular).c_str(), pixelSize);
    if (!font) {
        eng::LogWarn("Fonts: could not open the text font at size {}: {}", pixelSize, TTF_GetError());
        return nullptr;
    }
    text_[key] = font;
    return font;
}

eng::Image SdlFonts::RenderText(std::string_view utf8, int pixelSize, eng::FontWeight weight) {
    if (utf8.empty() || pixelSize <= 0) return {};
    TTF_Font* font = TextFont(std::min(pixelSize, kMaxPixelSize), weight);
    if (!font) return {};
    const std::string text(utf8);
    const SDL_Color white{255, 255, 255, 255};
    // Wrapping at width 0 breaks only at line breaks.
    SDL_Surface* surface = text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!surface) {
        eng::LogWarn("Fonts: could not render text of {} bytes at size {}: {}", text.size(), pixelSize,
                     TTF_GetError());
        return {};
    }
    eng::Image image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

std::optional<eng::Image> SdlFonts::RenderEmoji(std::string_view utf8) {
    if (!emoji_ || utf8.empty()) return std::nullopt;
    // Without this check a code point the font lacks would come back as an empty box.
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        if (!NextCodepoint(utf8, i, cp)) return std::nullopt;
        if (!IsFormatCodepoint(cp) && !TTF_GlyphIsProvided32(emoji_, cp)) return std::nullopt;
    }
    const std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(emoji_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (++emojiDrawnSinceFlush_ >= kEmojiGlyphsKept) {
        // Setting the size again empties the font's glyph cache (the strike stays the same).
        TTF_SetFontSize(emoji_, kEmojiStrike);
        emojiDrawnSinceFlush_ = 0;
    }
    if (!surface) return std::nullopt;
    eng::Image image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (image.Empty()) return std::nullopt;
    Unpremultiply(image);
    return image;
}

}  // namespace backend
