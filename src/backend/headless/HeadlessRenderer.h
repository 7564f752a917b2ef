#pragma once

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RenderList.h"

#include <glm/ext/vector_int2.hpp>

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace backend {

// Draws frames off screen with SDL's software renderer and the same device code as the window, so a
// headless frame looks like a window frame. Needs no video subsystem. The output may be smaller than
// the reference (540x960 draws a quarter of the pixels); coordinates stay in reference pixels.
class HeadlessRenderer final : public eng::RenderDevice {
  public:
    // Null (and one log line) when the off-screen surface or renderer cannot be made.
    [[nodiscard]] static std::unique_ptr<HeadlessRenderer> Create(
        glm::ivec2 outputSize = {1080, 1920}, glm::ivec2 referenceSize = {1080, 1920},
        TextureFilter filter = TextureFilter::Linear);
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    [[nodiscard]] glm::ivec2 ReferenceSize() const override;
    uint32_t Upload(const eng::Image& image) override;
    void Release(uint32_t id) override;
    void Submit(const eng::RenderList& list) override;

    [[nodiscard]] glm::ivec2 OutputSize() const { return outputSize_; }
    // The last frame at output size.
    [[nodiscard]] eng::Image ReadPixels() const;
    // The last frame resized to `size` (bilinear).
    [[nodiscard]] eng::Image ReadPixels(glm::ivec2 size) const;
    // The last frame as a PNG at output size, or at `size`, written whole or not at all; false (one
    // log line, and `error` when set) on failure.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    bool SavePng(const std::string& path, glm::ivec2 size, std::string* error = nullptr) const;

    [[nodiscard]] SdlRenderDevice& Device() { return *device_; }

  private:
    HeadlessRenderer(SDL_Surface* surface, SDL_Renderer* renderer, TextureFilter filter,
                     glm::ivec2 referenceSize);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderDevice> device_;
    glm::ivec2 outputSize_;
};

}  // namespace backend
