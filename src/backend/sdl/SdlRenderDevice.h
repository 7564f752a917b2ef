#pragma once

#include "backend/sdl/SdlPreparedCopies.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RenderList.h"

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace eng {
class Texture;
}

namespace backend {

// How textures are sampled when drawn at another size or turned. Linear looks better; nearest makes
// turned quads about twice as fast on the software renderer.
enum class TextureFilter { Linear, Nearest };

// Draws render lists with an SDL renderer (window or off-screen); an ARGB8888 target draws fastest. The
// reference resolution is kept centred in the output with bars around it (SDL's logical size), which also
// maps mouse events into reference pixels. Does not own the renderer; must be destroyed before it.
class SdlRenderDevice final : public eng::RenderDevice {
  public:
    explicit SdlRenderDevice(SDL_Renderer* renderer, glm::ivec2 referenceSize = {1080, 1920},
                             TextureFilter filter = TextureFilter::Linear);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    [[nodiscard]] glm::ivec2 ReferenceSize() const override { return referenceSize_; }
    uint32_t Upload(const eng::Image& image) override;
    void Release(uint32_t id) override;
    void Submit(const eng::RenderList& list) override;

    // Spends about `seconds` making the ready copies the last drawn frame went without (a frame at
    // rest has the time), then those of the art just outside the view (the list's `ahead`); a drag
    // that starts then finds them. Once called, large copies are left to these calls. Nothing to do
    // on a GPU renderer.
    void WarmUp(double seconds);
    // Ready copies the last drawn frame's art just outside the view would be drawn from, nearest
    // first (those a copy does not speed up left out).
    [[nodiscard]] const std::vector<SdlPreparedCopies::Key>& AheadKeys() const { return ahead_; }
    // Whether the ready copy for `key` is made.
    [[nodiscard]] bool HasPrepared(const SdlPreparedCopies::Key& key) const {
        return prepared_ && prepared_->Has(key);
    }
    // Output pixels of copies for art just outside the view that one drawn frame may make: about a
    // millisecond of stretching, so a drag that brings new art in spreads the work over its frames.
    static constexpr size_t kAheadSlicePixels = size_t{256} << 10;

    // The last submitted frame without the bars, at output resolution (call before presenting).
    [[nodiscard]] eng::Image ReadPixels() const;
    [[nodiscard]] size_t TextureCount() const { return textures_.size(); }
    // What the software renderer's ready copies take (0 on a GPU renderer).
    [[nodiscard]] size_t PreparedBytes() const { return prepared_ ? prepared_->Bytes() : 0; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }

  private:
    // The output as the frame starts: its size, the reference's scale and offset, in output pixels.
    struct Output {
        glm::ivec2 size{0, 0};
        glm::vec2 scale{1.f, 1.f};
        glm::vec2 offset{0.f, 0.f};
    };
    // What decides how an item draws; equal keys draw equal pixels.
    struct ItemKey {
        uint32_t texture = 0;
        eng::RectF src, dst;  // dst holds the rectangle of a clip change
        float angle = 0.f;
        glm::vec2 pivot{0.f, 0.f};
        eng::Color tint;
        bool textured = false, flipX = false, setClip = false, clipOn = false;
        friend bool operator==(const ItemKey&, const ItemKey&) = default;
    };
    // The output as drawn by the first items of an earlier frame, while the same items start each
    // frame. A still level under a still interface is then one copy and whatever moves.
    struct KeptPart {
        SDL_Texture* target = nullptr;
        glm::ivec2 size{0, 0};
        eng::Color clear;
        std::vector<ItemKey> keys;
        // The ready copies of what it shows (made then or since), kept while it is shown.
        std::vector<SdlPreparedCopies::Key> copies;
    };

    void ReadOutput();
    void Clear(const eng::RenderList& list);
    // True when the list starts with opaque upright quads that cover the whole reference area.
    [[nodiscard]] bool OpaqueStartCoversAll(const eng::RenderList& list) const;
    void DrawItem(const eng::RenderList::Item& item);
    void ResumeClipAt(const eng::RenderList& list, size_t index);
    [[nodiscard]] static ItemKey KeyOf(const eng::RenderList::Item& item);
    [[nodiscard]] bool WorthKeeping(const eng::RenderList& list, size_t count) const;
    // Puts the kept part on the output, first bringing it up to the items that drew the same last
    // frame; gives the index of the first item still to draw (0: nothing was kept, nor cleared).
    size_t DrawStablePart(const eng::RenderList& list);
    bool KeepTarget();
    void Draw(const eng::DrawQuad& quad);
    // Draws an upright quad from a ready stretched, tinted copy; false when there is none yet.
    bool DrawPrepared(const eng::Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, eng::Color tint,
                      bool opaque);
    [[nodiscard]] SDL_FRect Snapped(SDL_FRect dst) const;
    // The output pixels SDL's software renderer fills for `dst`.
    [[nodiscard]] SDL_Rect OutputRect(const SDL_FRect& dst) const;
    // The key of the copy for `src` drawn at `size`; false when a copy would not speed it up.
    static bool CopyKey(uint32_t texture, const SDL_Rect& src, glm::ivec2 size, eng::Color tint, bool opaque,
                        SdlPreparedCopies::Key& key);
    // The key of the copy a quad would be drawn from if it were in view; false when none would be.
    bool ReadyKeyOf(const eng::DrawQuad& quad, SdlPreparedCopies::Key& key) const;
    // Draws a tinted stretched quad from the untinted copy, tinted as it is blended; false when
    // there is none.
    bool DrawUntinted(const SdlPreparedCopies::Key& key, const SDL_FRect& dst);
    // The key of the copy of a turned quad; false when it has none.
    bool TurnedKeyOf(const eng::DrawQuad& quad, SdlPreparedCopies::Key& key) const;
    // Draws a turned quad from its ready copy; false when there is none yet.
    bool DrawTurned(const eng::DrawQuad& quad);
    // Keeps the keys of the list's art ahead of the view, and the copies of them made already.
    void TakeAhead(const std::vector<eng::DrawQuad>& quads);
    // Makes copies for the art ahead, nearest first, of up to `pixels` output pixels in all; gives
    // the pixels made.
    size_t ReadyAhead(size_t pixels);
    // Cuts a stretched upright copy down to about what the output shows; false when none of it does.
    bool CropToOutput(SDL_FRect& dst, SDL_Rect& src, bool flipX) const;

    SDL_Renderer* renderer_;
    glm::ivec2 referenceSize_;
    TextureFilter filter_;
    SDL_Texture* white_ = nullptr;  // 1x1, for turned solid quads
    std::unordered_map<uint32_t, SDL_Texture*> textures_;
    std::unordered_set<uint32_t> opaque_;  // textures with no transparent pixel
    uint32_t nextId_ = 1;
    Output output_;
    KeptPart kept_;
    std::unique_ptr<SdlPreparedCopies> prepared_;
    // The clip in force, in reference pixels.
    struct Clip {
        bool on = false;
        glm::vec2 min{0.f, 0.f}, max{0.f, 0.f};
    } clip_;
    std::vector<ItemKey> keys_, lastKeys_;
    bool keepFailed_ = false;
    bool software_ = false;  // SDL's software renderer, which pays for pixels it never shows
    bool clipEmpty_ = false;
    bool warnedMissing_ = false;
    bool drawingKept_ = false;  // the items drawn go into the kept picture
    // Draws that found no ready copy, for WarmUp, oldest first.
    std::vector<SdlPreparedCopies::Key> wanted_;
    std::vector<SdlPreparedCopies::Key> ahead_;
    size_t aheadAtRest_ = 0;  // the first of them time at rest has not tried yet
};

}  // namespace backend
