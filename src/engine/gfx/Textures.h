#pragma once

#include "engine/gfx/Fonts.h"
#include "engine/gfx/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class RenderDevice;

// Every texture the game makes, by key. Named textures (glyphs, panels, art) stay for the life of
// the process; text textures that go unused for a while are let go, since counters change often.
class Textures {
  public:
    explicit Textures(FontService* fonts) : fonts_(fonts) {}
    ~Textures();

    [[nodiscard]] std::shared_ptr<const Texture> Find(const std::string& key) const;
    // The texture for `key`, made by `make` the first time.
    std::shared_ptr<const Texture> GetOrCreate(const std::string& key, const std::function<Image()>& make);
    std::shared_ptr<const Texture> Put(const std::string& key, Image image, bool placeholder = false);

    // A colour emoji glyph (136x128 from the Noto font). Without the font, or for a sequence it
    // lacks, a coloured disc with the name's initial stands in (logged once).
    std::shared_ptr<const Texture> Emoji(std::string_view utf8, std::string_view nameForPlaceholder = {});
    // White text, tinted when drawn.
    std::shared_ptr<const Texture> Text(std::string_view utf8, int pixelSize, FontWeight weight);

    [[nodiscard]] Sprite SpriteOf(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100.f) const;

    // Uploads what is new and releases what was dropped; called before every frame is drawn.
    void Sync(RenderDevice& device);
    // Called once a frame; lets unused text go.
    void EndFrame(uint64_t frame);
    [[nodiscard]] size_t Count() const { return named_.size() + text_.size(); }
    [[nodiscard]] FontService* Fonts() const { return fonts_; }

  private:
    struct TextEntry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;
    };
    FontService* fonts_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> named_;
    std::unordered_map<std::string, TextEntry> text_;
    std::vector<std::shared_ptr<Texture>> pendingUpload_;
    std::vector<uint32_t> pendingRelease_;
    RenderDevice* device_ = nullptr;
    uint64_t frame_ = 0;
    bool warnedNoEmoji_ = false;
};

// A disc in a colour picked from the name, with the name's first letter: the stand-in for a glyph
// the emoji font cannot give.
[[nodiscard]] Image PlaceholderGlyph(std::string_view name, FontService* fonts);

}  // namespace eng
