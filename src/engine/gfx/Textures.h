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

// Every texture the game makes, by key. What nobody else holds any more is let go: text soon, since
// counters change often; named textures (glyphs, panels, a level's art) once the unused ones pass a
// byte budget, the longest unused first. Pixels go once the backend has its copy.
class Textures {
  public:
    explicit Textures(FontService* fonts) : fonts_(fonts) {}
    ~Textures();

    [[nodiscard]] std::shared_ptr<const Texture> Find(const std::string& key) const;
    // The texture for `key`, made by `make` the first time.
    std::shared_ptr<const Texture> GetOrCreate(const std::string& key, const std::function<Image()>& make);
    std::shared_ptr<const Texture> Put(const std::string& key, Image image, bool placeholder = false);
    // Keeps the texture's pixels after upload, for drawing that reads them (a radial fill's mask).
    void KeepPixels(const std::shared_ptr<const Texture>& texture);

    // A colour emoji glyph (136x128 from the Noto font). Without the font, or for a sequence it
    // lacks, a coloured disc with the name's initial stands in (logged once).
    std::shared_ptr<const Texture> Emoji(std::string_view utf8, std::string_view nameForPlaceholder = {});
    // The emoji's pixels: the texture's while it has them, else drawn again.
    [[nodiscard]] Image EmojiPixels(std::string_view utf8);
    // White text, tinted when drawn.
    std::shared_ptr<const Texture> Text(std::string_view utf8, int pixelSize, FontWeight weight);

    [[nodiscard]] Sprite SpriteOf(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100.f) const;

    // Uploads what is new and releases what was dropped; called before every frame is drawn.
    void Sync(RenderDevice& device);
    // Called once a frame; lets unused text go, and unused named textures past the budget.
    void EndFrame(uint64_t frame);
    [[nodiscard]] size_t Count() const { return named_.size() + text_.size(); }
    // Pixels held for every texture, here and in the backend.
    [[nodiscard]] size_t Bytes() const;
    // Bytes of named textures nobody holds that are kept for reuse (8 MB by default).
    void SetUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    [[nodiscard]] FontService* Fonts() const { return fonts_; }

  private:
    struct TextEntry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;
    };
    struct NamedEntry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;  // the last frame something else held it
    };
    void Forget(const std::shared_ptr<Texture>& texture);
    void TrimNamed();
    Image MakeEmoji(std::string_view utf8, std::string_view nameForPlaceholder, bool& placeholder);

    FontService* fonts_;
    std::unordered_map<std::string, NamedEntry> named_;
    std::unordered_map<std::string, TextEntry> text_;
    // Not owners: what goes before a frame is drawn (or with no device at all) must not stay for it.
    std::vector<std::weak_ptr<Texture>> pendingUpload_;
    std::vector<uint32_t> pendingRelease_;
    RenderDevice* device_ = nullptr;
    uint64_t frame_ = 0;
    size_t unusedBudget_ = size_t{8} << 20;
    bool warnedNoEmoji_ = false;
};

// A disc in a colour picked from the name, with the name's first letter: the stand-in for a glyph
// the emoji font cannot give.
[[nodiscard]] Image PlaceholderGlyph(std::string_view name, FontService* fonts);

}  // namespace eng
