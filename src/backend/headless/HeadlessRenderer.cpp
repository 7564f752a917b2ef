/*
 * Renders frames into a memory surface through SDL's software renderer. Create makes the surface,
 * then the renderer that draws into it, and the constructor builds the device on top; drawing
 * calls pass straight to that device. Once Submit has run, the frame can be read back, and both
 * the resizing and the PNG paths start from the same full-size ReadPixels.
 */
#include "backend/headless/HeadlessRenderer.h"

#include "backend/sdl/SdlImage.h"
#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>

namespace backend {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(glm::ivec2 outputSize, glm::ivec2 referenceSize,
                                                           TextureFilter filter) {
    // Checked before anything is allocated, so a zero or negative size leaves nothing to release.
    if (outputSize.x <= 0 || outputSize.y <= 0 || referenceSize.x <= 0 || referenceSize.y <= 0) {
        eng::LogError("Headless renderer: bad sizes {}x{} (reference {}x{})", outputSize.x, outputSize.y,
                      referenceSize.x, referenceSize.y);
        return nullptr;
    }
    // The layout SDL's software blitters are fastest with, as the device's textures are.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, outputSize.x, outputSize.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        eng::LogError("Headless renderer: no {}x{} surface: {}", outputSize.x, outputSize.y, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        eng::LogError("Headless renderer: no software renderer: {}", SDL_GetError());
        // No object owns the surface yet, so it has to be freed by hand on this path.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here the object owns both
    // the surface and the renderer.
    return std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer(surface, renderer, filter, referenceSize));
}

HeadlessRenderer::HeadlessRenderer(SDL_Surface* surface, SDL_Renderer* renderer, TextureFilter filter,
                                   glm::ivec2 referenceSize)
    : surface_(surface),
      renderer_(renderer),
      device_(std::make_unique<SdlRenderDevice>(renderer, referenceSize, filter)),
      outputSize_{surface->w, surface->h} {}

HeadlessRenderer::~HeadlessRenderer() {
    device_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

glm::ivec2 HeadlessRenderer::ReferenceSize() const {
    return device_->ReferenceSize();
}
uint32_t HeadlessRenderer::Upload(const eng::Image& image) {
    return device_->Upload(image);
}
void HeadlessRenderer::Release(uint32_t id) {
    device_->Release(id);
}
void HeadlessRenderer::Submit(const eng::RenderList& list) {
    device_->Submit(list);
    // Nothing presents an off-screen frame, so the queued drawing is run here.
    SDL_RenderFlush(renderer_);
}

eng::Image HeadlessRenderer::ReadPixels() const {
    return device_->ReadPixels();
}

eng::Image HeadlessRenderer::ReadPixels(glm::ivec2 size) const {
    return ScaleImage(ReadPixels(), size);
}

bool HeadlessRenderer::SavePng(const std::string& path, std::string* error) const {
    // The namespace is spelled out because the member functions named SavePng hide the free
    // function.
    return backend::SavePng(ReadPixels(), path, error);
}

bool HeadlessRenderer::SavePng(const std::string& path, glm::ivec2 size, std::string* error) const {
    return backend::SavePng(ReadPixels(size), path, error);
}

}  // namespace backend
