#include "backend/sdl/SdlRenderDevice.h"

#include "engine/Log.h"
#include "engine/gfx/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, glm::ivec2 referenceSize, TextureFilter filter)
    : renderer_(renderer), referenceSize_(referenceSize), filter_(filter) {
    if (!renderer_) {
        eng::LogError("Render device made without a renderer; nothing will be drawn");
        return;
    }
    if (SDL_RenderSetLogicalSize(renderer_, referenceSize_.x, referenceSize_.y) != 0)
        eng::LogWarn("Could not set the logical size {}x{}: {}", referenceSize_.x, referenceSize_.y,
                     SDL_GetError());
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const uint32_t pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    } else {
        eng::LogWarn("Could not make the texture for solid quads: {}", SDL_GetError());
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    if (white_) SDL_DestroyTexture(white_);
}

uint32_t SdlRenderDevice::Upload(const eng::Image& image) {
    if (!renderer_ || image.Empty()) return 0;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image.width, image.height);
    if (!texture) {
        eng::LogWarn("Could not upload a {}x{} texture: {}", image.width, image.height, SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture,
                            filter_ == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const uint32_t id = nextId_++;
    textures_[id] = texture;
    // Fully opaque pixels (a level's baked backdrop) can be copied without blending, which the
    // software renderer does several times faster.
    bool opaque = true;
    for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
    if (opaque) opaque_.insert(id);
    return id;
}

void SdlRenderDevice::Release(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
    opaque_.erase(id);
}

void SdlRenderDevice::Submit(const eng::RenderList& list) {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    // Bars outside the reference area stay black; the frame's clear colour fills the area itself.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, ToByte(list.clear.r), ToByte(list.clear.g), ToByte(list.clear.b),
                           ToByte(list.clear.a));
    const SDL_Rect all{0, 0, referenceSize_.x, referenceSize_.y};
    SDL_RenderFillRect(renderer_, &all);

    for (const auto& item : list.items) {
        if (!item.setClip) {
            if (!clipEmpty_) Draw(item.quad);
            continue;
        }
        if (!item.clipOn) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipEmpty_ = false;
            continue;
        }
        // Whole pixels that the rectangle covers at least half of.
        const int x0 = static_cast<int>(std::lround(item.clip.x));
        const int y0 = static_cast<int>(std::lround(item.clip.y));
        const int x1 = static_cast<int>(std::lround(item.clip.x + item.clip.w));
        const int y1 = static_cast<int>(std::lround(item.clip.y + item.clip.h));
        // SDL treats an empty clip rectangle as "no clip", so an empty one is handled here.
        clipEmpty_ = x1 <= x0 || y1 <= y0;
        if (!clipEmpty_) {
            const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer_, &clip);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderDevice::Draw(const eng::DrawQuad& quad) {
    if (quad.dst.w <= 0.f || quad.dst.h <= 0.f || quad.tint.a <= 0.f) return;
    SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
    const bool upright = std::fmod(quad.angle, 360.f) == 0.f;
    if (upright) {
        // Snap the edges to whole output pixels: the slices of a nine-sliced panel then meet exactly
        // instead of leaving hairline seams when the reference is scaled down to the window.
        float sx = 1.f, sy = 1.f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        if (sx > 0.f && sy > 0.f) {
            const float x0 = std::round(dst.x * sx) / sx, x1 = std::round((dst.x + dst.w) * sx) / sx;
            const float y0 = std::round(dst.y * sy) / sy, y1 = std::round((dst.y + dst.h) * sy) / sy;
            if (x1 > x0 && y1 > y0) dst = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    if (!quad.texture && upright) {
        // The software renderer scales a clipped copy's source rectangle too, and a 1x1 source then
        // rounds away to nothing; a fill is exact (and faster).
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b),
                               ToByte(quad.tint.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Texture* texture = white_;
    if (quad.texture) {
        auto it = textures_.find(quad.texture->DeviceId());
        if (it == textures_.end()) {
            if (!warnedMissing_) {
                warnedMissing_ = true;
                eng::LogWarn("Skipping a quad whose texture '{}' was never uploaded to this device",
                             quad.texture->Key());
            }
            return;
        }
        texture = it->second;
    }
    if (!texture) return;

    SDL_SetTextureColorMod(texture, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(quad.tint.a));
    const bool solid =
        quad.texture && quad.tint.a >= 1.f && upright && opaque_.count(quad.texture->DeviceId());
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    SDL_Rect src{};
    const bool hasSrc = quad.texture && quad.src.w > 0.f && quad.src.h > 0.f;
    if (hasSrc) {
        src = {static_cast<int>(std::lround(quad.src.x)), static_cast<int>(std::lround(quad.src.y)),
               std::max(1, static_cast<int>(std::lround(quad.src.w))),
               std::max(1, static_cast<int>(std::lround(quad.src.h)))};
    }
    const SDL_FPoint centre{quad.pivot.x * quad.dst.w, quad.pivot.y * quad.dst.h};
    SDL_RenderCopyExF(renderer_, texture, hasSrc ? &src : nullptr, &dst, quad.angle, &centre,
                      quad.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

eng::Image SdlRenderDevice::ReadPixels() const {
    if (!renderer_) return {};
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return {};
    // The reference area inside the bars, worked out as SDL's logical size does.
    const double want = static_cast<double>(referenceSize_.x) / referenceSize_.y;
    const double have = static_cast<double>(outW) / outH;
    SDL_Rect area{0, 0, outW, outH};
    if (want > have + 1e-4) {
        area.h =
            static_cast<int>(std::floor(referenceSize_.y * (static_cast<double>(outW) / referenceSize_.x)));
        area.y = (outH - area.h) / 2;
    } else if (want < have - 1e-4) {
        area.w =
            static_cast<int>(std::floor(referenceSize_.x * (static_cast<double>(outH) / referenceSize_.y)));
        area.x = (outW - area.w) / 2;
    }
    if (area.w <= 0 || area.h <= 0) return {};
    eng::Image image(area.w, area.h);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), area.w * 4) !=
        0) {
        eng::LogWarn("Could not read the frame back: {}", SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace backend
