#include "backend/sdl/SdlPreparedCopies.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace backend {

namespace {
// No single copy is larger; one over the large size is made a frame, so a pan that needs several
// spreads the work.
constexpr size_t kMaxPixels = size_t{4} << 20, kLargePixels = size_t{1} << 20;
// A copy not drawn for this many frames is let go.
constexpr uint64_t kKeepFrames = 120;

template <typename F>
void ForEachPixel(SDL_Surface& surface, F&& f) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                                static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) row[x] = f(row[x]);
    }
}

// As SDL's blitters tint: each channel times its tint byte, over 255, rounded down.
void Modulate(SDL_Surface& surface, const uint8_t tint[4]) {
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255) return;
    const uint32_t r = tint[0], g = tint[1], b = tint[2], a = tint[3];
    ForEachPixel(surface, [=](uint32_t p) {
        return ((p >> 24) * a / 255) << 24 | (((p >> 16) & 0xff) * r / 255) << 16 |
               (((p >> 8) & 0xff) * g / 255) << 8 | (p & 0xff) * b / 255;
    });
}

void Unpremultiply(SDL_Surface& surface) {
    ForEachPixel(surface, [](uint32_t p) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) return p;
        const auto up = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        return a << 24 | up((p >> 16) & 0xff) << 16 | up((p >> 8) & 0xff) << 8 | up(p & 0xff);
    });
}

}  // namespace

size_t SdlPreparedCopies::Hash::operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(k.texture);
    mix(static_cast<uint32_t>(k.srcX) | uint64_t{static_cast<uint32_t>(k.srcY)} << 32);
    mix(static_cast<uint32_t>(k.srcW) | uint64_t{static_cast<uint32_t>(k.srcH)} << 32);
    mix(static_cast<uint32_t>(k.w) | uint64_t{static_cast<uint32_t>(k.h)} << 32);
    uint32_t tint = 0;
    std::memcpy(&tint, k.tint, sizeof tint);
    mix(tint);
    mix(k.opaque);
    if (k.Turned()) {
        const float parts[5] = {k.angle, k.centreX, k.centreY, k.quadW, k.quadH};
        for (const float part : parts) {
            uint32_t bits = 0;
            std::memcpy(&bits, &part, sizeof bits);
            mix(bits);
        }
        mix(k.flipX);
    }
    return static_cast<size_t>(h);
}

SdlPreparedCopies::~SdlPreparedCopies() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

void SdlPreparedCopies::Forget(uint32_t texture) {
    for (auto c = copies_.begin(); c != copies_.end();) {
        if (c->first.texture == texture) {
            SDL_DestroyTexture(c->second.texture);
            bytes_ -= c->second.bytes;
            c = copies_.erase(c);
        } else {
            ++c;
        }
    }
}

bool SdlPreparedCopies::ReadsBack(SDL_Renderer* renderer) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 1);
    if (!probe) return false;
    const uint32_t put[2] = {0x80402010u, 0xff10e0c0u};
    bool same = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(probe, nullptr, put, 8) == 0 &&
        SDL_LockTexture(probe, nullptr, &pixels, &pitch) == 0) {
        same = std::memcmp(pixels, put, sizeof put) == 0;
        SDL_UnlockTexture(probe);
    }
    SDL_DestroyTexture(probe);
    return same;
}

SDL_Texture* SdlPreparedCopies::Find(const Key& key, SDL_Texture* source) {
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const size_t area = size_t(key.w) * size_t(key.h);
    if (area > kMaxPixels || key.Turned()) return nullptr;
    auto [seen, first] = seen_.try_emplace(key, frame_);
    if (first) return nullptr;
    // Drawn this frame already (the same glyphs at other places) or last frame.
    const bool again = seen->second + 1 >= frame_;
    seen->second = frame_;
    // A large copy takes longer to make than a frame has; when frames at rest make copies, it
    // waits for one.
    if (!again || bytes_ + area * 4 > budget_ || (area > kLargePixels && (madeLarge_ || largeAtRest_)))
        return nullptr;
    seen_.erase(seen);
    madeLarge_ = madeLarge_ || area > kLargePixels;
    return Make(key, source);
}

SDL_Texture* SdlPreparedCopies::Make(const Key& key, SDL_Texture* texture) {
    int width = 0, height = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 || key.srcX < 0 ||
        key.srcY < 0 || key.srcX + key.srcW > width || key.srcY + key.srcH > height)
        return nullptr;
    // The whole texture as the device holds it, so that stretching reads the same neighbours.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!source || !stretched) {
        SDL_FreeSurface(source);
        SDL_FreeSurface(stretched);
        SDL_UnlockTexture(texture);
        return nullptr;
    }
    SDL_Rect src{key.srcX, key.srcY, key.srcW, key.srcH};
    SDL_Rect dst{0, 0, key.w, key.h};
    int failed = 0;
    if (filter_ == Filter::Linear && (key.w != key.srcW || key.h != key.srcH)) {
        // A smooth stretched draw stretches first and tints while it blends; so does this.
        failed = SDL_SoftStretchLinear(source, &src, stretched, &dst);
        if (failed == 0) Modulate(*stretched, key.tint);
    } else {
        // The very blit a draw does (blended, so SDL picks the same routine), onto clear pixels:
        // that leaves the tinted texels at the output size with their colour times their alpha,
        // which is undone so that the plain copy blends them as the draw would have.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(source, key.tint[0], key.tint[1], key.tint[2]);
        SDL_SetSurfaceAlphaMod(source, key.tint[3]);
        failed = SDL_BlitScaled(source, &src, stretched, &dst);
        if (failed == 0) Unpremultiply(*stretched);
    }
    SDL_FreeSurface(source);
    SDL_UnlockTexture(texture);
    SDL_Texture* copy = failed == 0 ? SDL_CreateTextureFromSurface(renderer_, stretched) : nullptr;
    SDL_FreeSurface(stretched);
    if (!copy) return nullptr;
    SDL_SetTextureBlendMode(copy, key.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const size_t bytes = size_t(key.w) * size_t(key.h) * 4;
    copies_[key] = {copy, bytes, frame_};
    bytes_ += bytes;
    return copy;
}

SDL_Texture* SdlPreparedCopies::Peek(const Key& key) {
    const auto it = copies_.find(key);
    if (it == copies_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SdlPreparedCopies::Placed SdlPreparedCopies::FindTurned(const Key& key) {
    const auto it = copies_.find(key);
    if (it == copies_.end()) return {};
    it->second.lastUsed = frame_;
    return {it->second.texture, it->second.x, it->second.y, it->second.w, it->second.h};
}

bool SdlPreparedCopies::Warm(const Key& key, SDL_Texture* source, Use use) {
    if (copies_.count(key) != 0) return false;
    // A turned copy covers up to twice its quad.
    const size_t area = size_t(key.w) * size_t(key.h) * (key.Turned() ? 2 : 1);
    const size_t budget = use == Use::Ahead ? AheadShare(budget_) : budget_;
    if (area > kMaxPixels || bytes_ + area * 4 > budget) return false;
    seen_.erase(key);
    return key.Turned() ? MakeTurned(key, source) : Make(key, source) != nullptr;
}

bool SdlPreparedCopies::MakeTurned(const Key& key, SDL_Texture* texture) {
    int width = 0, height = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 || key.srcX < 0 ||
        key.srcY < 0 || key.srcX + key.srcW > width || key.srcY + key.srcH > height || key.w <= 0 ||
        key.h <= 0)
        return false;
    // Room for any turn around any centre within the quad.
    const int pad = static_cast<int>(std::ceil(std::hypot(key.w, key.h))) + 2;
    const int cw = key.w + 2 * pad, ch = key.h + 2 * pad;
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
    if (!canvas) return false;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    std::vector<uint32_t> pixels(size_t(cw) * size_t(ch));
    bool drawn = SDL_SetRenderTarget(renderer_, canvas) == 0;
    if (drawn) {
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The very draw a frame makes: unscaled, SDL turns the quad the same wherever it lands and
        // places the result at whole pixels.
        SDL_SetTextureColorMod(texture, key.tint[0], key.tint[1], key.tint[2]);
        SDL_SetTextureAlphaMod(texture, key.tint[3]);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect src{key.srcX, key.srcY, key.srcW, key.srcH};
        const SDL_FRect dst{static_cast<float>(pad), static_cast<float>(pad), key.quadW, key.quadH};
        const SDL_FPoint centre{key.centreX, key.centreY};
        drawn =
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, key.angle, &centre,
                              key.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0 &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), cw * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, before);
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    SDL_DestroyTexture(canvas);
    if (!drawn) return false;
    // What the turned quad covers.
    int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (pixels[size_t(y) * size_t(cw) + size_t(x)] >> 24 != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0) return false;
    SDL_Surface* turned =
        SDL_CreateRGBSurfaceWithFormatFrom(&pixels[size_t(y0) * size_t(cw) + size_t(x0)], x1 - x0 + 1,
                                           y1 - y0 + 1, 32, cw * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!turned) return false;
    // Blended onto clear pixels, the colours came out times their alpha.
    Unpremultiply(*turned);
    SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer_, turned);
    SDL_FreeSurface(turned);
    if (!copy) return false;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    const size_t bytes = size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1) * 4;
    copies_[key] = {copy, bytes, frame_, x0 - pad, y0 - pad, x1 - x0 + 1, y1 - y0 + 1};
    bytes_ += bytes;
    return true;
}

void SdlPreparedCopies::Touch(const std::vector<Key>& keys) {
    for (const Key& key : keys)
        if (auto it = copies_.find(key); it != copies_.end()) it->second.lastUsed = frame_;
}

void SdlPreparedCopies::EndFrame() {
    ++frame_;
    madeLarge_ = false;
    if (frame_ % 60 != 0) return;
    for (auto c = copies_.begin(); c != copies_.end();) {
        if (frame_ - c->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(c->second.texture);
            bytes_ -= c->second.bytes;
            c = copies_.erase(c);
        } else {
            ++c;
        }
    }
    for (auto s = seen_.begin(); s != seen_.end();)
        s = frame_ - s->second > 2 ? seen_.erase(s) : std::next(s);
}

}  // namespace backend
