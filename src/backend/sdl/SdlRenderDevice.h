#pragma once

#include "engine/gfx/Image.h"
#include "engine/gfx/RenderList.h"

#include <glm/ext/vector_int2.hpp>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace backend {

// How textures are sampled when drawn at another size or turned. Linear looks better; nearest makes
// turned quads about twice as fast on the software renderer.
enum class TextureFilter { Linear, Nearest };

// Draws render lists with an SDL renderer (window or off-screen). The reference resolution is kept
// centred in the output with bars around it (SDL's logical size), which also maps mouse events into
// reference pixels. Does not own the renderer; must be destroyed before it.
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

    // The last submitted frame without the bars, at output resolution (call before presenting).
    [[nodiscard]] eng::Image ReadPixels() const;
    [[nodiscard]] size_t TextureCount() const { return textures_.size(); }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }

  private:
    void Draw(const eng::DrawQuad& quad);

    SDL_Renderer* renderer_;
    glm::ivec2 referenceSize_;
    TextureFilter filter_;
    SDL_Texture* white_ = nullptr;  // 1x1, for turned solid quads
    std::unordered_map<uint32_t, SDL_Texture*> textures_;
    std::unordered_set<uint32_t> opaque_;  // textures with no transparent pixel
    uint32_t nextId_ = 1;
    bool clipEmpty_ = false;
    bool warnedMissing_ = false;
};

}  // namespace backend
