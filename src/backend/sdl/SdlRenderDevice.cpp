#include "backend/sdl/SdlRenderDevice.h"

#include "backend/sdl/SdlPreparedCopies.h"

#include "engine/Log.h"
#include "engine/gfx/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace backend {

namespace {

// Opaque quads looked at for covering the whole frame.
constexpr size_t kCoverQuads = 16;

// A stable part of this many quads is kept whatever its area.
constexpr size_t kKeepQuads = 64;
// Draws remembered for the time at rest; a frame of a large level draws a few hundred.
constexpr size_t kWantedKeys = 1024;
// Art just outside the view remembered for readying, nearest first.
constexpr size_t kAheadKeys = 1024;

// SDL's software blitters have fast paths for this layout, on both sides of a copy; blending with a
// tint runs about twice as fast as with RGBA on either side. GPU renderers take it natively.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// How many texel counts a cut tries; a cut this close to whole pixels is taken at once, and none
// further off than the slack is taken at all.
constexpr int kCropSearch = 64;
constexpr float kCropGood = 1.f / 16.f, kCropSlack = 1.f / 8.f;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The quad's source rectangle in whole texels; the whole texture where it names none.
SDL_Rect SourceRectOf(const eng::DrawQuad& quad, SDL_Texture* texture) {
    SDL_Rect src{};
    if (quad.src.w > 0.f && quad.src.h > 0.f)
        src = {static_cast<int>(std::lround(quad.src.x)), static_cast<int>(std::lround(quad.src.y)),
               std::max(1, static_cast<int>(std::lround(quad.src.w))),
               std::max(1, static_cast<int>(std::lround(quad.src.h)))};
    else
        SDL_QueryTexture(texture, nullptr, nullptr, &src.w, &src.h);
    return src;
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
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Ready copies are made from the device's own texels, so the engine need not keep its pixels.
    const bool readsBack = software_ && SdlPreparedCopies::ReadsBack(renderer_);
    if (software_ && !readsBack)
        eng::LogWarn("The software renderer's textures do not read back; drawing without ready copies");
    if (readsBack)
        prepared_ = std::make_unique<SdlPreparedCopies>(renderer_, filter_ == TextureFilter::Linear
                                                                       ? SdlPreparedCopies::Filter::Linear
                                                                       : SdlPreparedCopies::Filter::Nearest);
    white_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, 1, 1);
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
    prepared_.reset();
    if (kept_.target) SDL_DestroyTexture(kept_.target);
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    if (white_) SDL_DestroyTexture(white_);
}

uint32_t SdlRenderDevice::Upload(const eng::Image& image) {
    if (!renderer_ || image.Empty()) return 0;
    // Ready copies read a texture's texels back, which takes a streaming one.
    SDL_Texture* texture = SDL_CreateTexture(
        renderer_, kTextureFormat, prepared_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
        image.width, image.height);
    if (!texture) {
        eng::LogWarn("Could not upload a {}x{} texture: {}", image.width, image.height, SDL_GetError());
        return 0;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    if constexpr (std::endian::native == std::endian::little) {
        // RGBA bytes read as a word are ABGR; swapping red and blue gives ARGB.
        std::memcpy(argb.data(), image.pixels.data(), argb.size() * 4);
        for (uint32_t& v : argb) v = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
    } else {
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint8_t* p = &image.pixels[i * 4];
            argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    }
    SDL_UpdateTexture(texture, nullptr, argb.data(), image.width * 4);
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
    if (prepared_) prepared_->Forget(id);
    // The kept picture may show it; drawing its keys again would too.
    kept_.keys.clear();
    kept_.copies.clear();
}

void SdlRenderDevice::Submit(const eng::RenderList& list) {
    if (!renderer_) return;
    // What this frame draws without a copy is what the next rest should make.
    wanted_.clear();
    ReadOutput();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    clip_.on = false;
    const size_t from = software_ ? DrawStablePart(list) : 0;
    if (from == 0) Clear(list);
    for (size_t i = from; i < list.items.size(); ++i) DrawItem(list.items[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.on = false;
    if (prepared_) {
        TakeAhead(list.ahead);
        // A frame drawn while the view moves gets a slice of what comes in next ready.
        ReadyAhead(kAheadSlicePixels);
        prepared_->EndFrame();
    }
}

void SdlRenderDevice::TakeAhead(const std::vector<eng::DrawQuad>& quads) {
    ahead_.clear();
    aheadAtRest_ = 0;
    for (const eng::DrawQuad& quad : quads) {
        if (ahead_.size() >= kAheadKeys) break;
        // The same art twice costs only a look-up.
        SdlPreparedCopies::Key key;
        if (ReadyKeyOf(quad, key)) ahead_.push_back(key);
    }
    // Those made already stay while they are this close.
    prepared_->Touch(ahead_);
}

size_t SdlRenderDevice::ReadyAhead(size_t pixels) {
    size_t made = 0;
    for (const SdlPreparedCopies::Key& key : ahead_) {
        const size_t area = size_t(key.w) * size_t(key.h);
        if (made + area > pixels) continue;
        if (const auto source = textures_.find(key.texture);
            source != textures_.end() && prepared_->Warm(key, source->second, SdlPreparedCopies::Use::Ahead))
            made += area;
    }
    return made;
}

void SdlRenderDevice::WarmUp(double seconds) {
    if (!prepared_) return;
    // Frames at rest come, so no drawn frame need stall on making a large copy.
    prepared_->LeaveLargeToRest();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    size_t done = 0;
    for (; done < wanted_.size(); ++done) {
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= seconds) break;
        const SdlPreparedCopies::Key& key = wanted_[done];
        // Its texture may have gone since.
        if (const auto source = textures_.find(key.texture); source != textures_.end())
            prepared_->Warm(key, source->second);
    }
    wanted_.erase(wanted_.begin(), wanted_.begin() + static_cast<std::ptrdiff_t>(done));
    // Then what lies just outside the view, for the drag that brings it in; each is tried once
    // until the next drawn frame hands on new art.
    for (; wanted_.empty() && aheadAtRest_ < ahead_.size(); ++aheadAtRest_) {
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= seconds) break;
        const SdlPreparedCopies::Key& key = ahead_[aheadAtRest_];
        if (const auto source = textures_.find(key.texture); source != textures_.end())
            prepared_->Warm(key, source->second, SdlPreparedCopies::Use::Ahead);
    }
}

void SdlRenderDevice::Clear(const eng::RenderList& list) {
    // Bars outside the reference area stay black; the frame's clear colour fills the area itself,
    // unless opaque quads at the start of the list cover it all anyway (a level's backdrop).
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const glm::vec2 covered = glm::vec2(referenceSize_) * output_.scale;
    const bool bars = output_.offset != glm::vec2(0.f) || std::lround(covered.x) < output_.size.x ||
                      std::lround(covered.y) < output_.size.y;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (OpaqueStartCoversAll(list)) return;
    const eng::Color c = list.clear;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const SDL_Rect all{0, 0, referenceSize_.x, referenceSize_.y};
    SDL_RenderFillRect(renderer_, &all);
}

bool SdlRenderDevice::OpaqueStartCoversAll(const eng::RenderList& list) const {
    const float width = static_cast<float>(referenceSize_.x), height = static_cast<float>(referenceSize_.y);
    std::vector<eng::RectF> rects;
    for (const auto& item : list.items) {
        const eng::DrawQuad& q = item.quad;
        if (item.setClip || !q.texture || q.tint.a < 1.f || std::fmod(q.angle, 360.f) != 0.f ||
            !opaque_.count(q.texture->DeviceId()) || !textures_.count(q.texture->DeviceId()) ||
            rects.size() >= kCoverQuads)
            break;
        rects.push_back(q.dst);
    }
    if (rects.empty()) return false;
    // Every cell between the rectangles' edges must lie inside one of them.
    std::vector<float> xs{0.f, width}, ys{0.f, height};
    for (const eng::RectF& r : rects) {
        xs.insert(xs.end(), {std::clamp(r.x, 0.f, width), std::clamp(r.x + r.w, 0.f, width)});
        ys.insert(ys.end(), {std::clamp(r.y, 0.f, height), std::clamp(r.y + r.h, 0.f, height)});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec2 centre{(xs[i] + xs[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f};
            const bool inside = std::any_of(rects.begin(), rects.end(), [&](const eng::RectF& r) {
                return r.w > 0.f && r.h > 0.f && r.Contains(centre);
            });
            if (!inside) return false;
        }
    return true;
}

void SdlRenderDevice::DrawItem(const eng::RenderList::Item& item) {
    if (!item.setClip) {
        if (!clipEmpty_) Draw(item.quad);
        return;
    }
    if (!item.clipOn) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clipEmpty_ = false;
        clip_.on = false;
        return;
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
        clip_ = {true,
                 {static_cast<float>(x0), static_cast<float>(y0)},
                 {static_cast<float>(x1), static_cast<float>(y1)}};
    }
}

void SdlRenderDevice::ResumeClipAt(const eng::RenderList& list, size_t index) {
    // The clip in force before `index` is the last clip change ahead of it.
    for (size_t i = index; i-- > 0;)
        if (list.items[i].setClip) {
            DrawItem(list.items[i]);
            return;
        }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    clip_.on = false;
}

SdlRenderDevice::ItemKey SdlRenderDevice::KeyOf(const eng::RenderList::Item& item) {
    ItemKey k;
    k.setClip = item.setClip;
    k.clipOn = item.clipOn;
    if (item.setClip) {
        k.dst = item.clip;
        return k;
    }
    const eng::DrawQuad& q = item.quad;
    k.textured = q.texture != nullptr;
    k.texture = q.texture ? q.texture->DeviceId() : 0;
    k.src = q.src;
    k.dst = q.dst;
    k.angle = q.angle;
    k.pivot = q.pivot;
    k.tint = q.tint;
    k.flipX = q.flipX;
    return k;
}

bool SdlRenderDevice::WorthKeeping(const eng::RenderList& list, size_t count) const {
    // Keeping a part costs a copy of the whole output a frame; drawing it costs its pixels, and far
    // more per pixel when they are stretched, turned or blended, so a screenful or many quads pay.
    const float screen = static_cast<float>(referenceSize_.x) * static_cast<float>(referenceSize_.y);
    float area = 0.f;
    size_t quads = 0;
    for (size_t i = 0; i < count; ++i) {
        const eng::RenderList::Item& item = list.items[i];
        if (item.setClip) continue;
        const eng::RectF& d = item.quad.dst;
        const float w = std::min(d.x + d.w, static_cast<float>(referenceSize_.x)) - std::max(d.x, 0.f);
        const float h = std::min(d.y + d.h, static_cast<float>(referenceSize_.y)) - std::max(d.y, 0.f);
        if (w > 0.f && h > 0.f) area += w * h;
        ++quads;
    }
    return area >= screen || quads >= kKeepQuads;
}

size_t SdlRenderDevice::DrawStablePart(const eng::RenderList& list) {
    keys_.clear();
    keys_.reserve(list.items.size());
    for (const auto& item : list.items) keys_.push_back(KeyOf(item));
    const auto samePrefix = [](const std::vector<ItemKey>& a, const std::vector<ItemKey>& b) {
        const size_t most = std::min(a.size(), b.size());
        size_t n = 0;
        while (n < most && a[n] == b[n]) ++n;
        return n;
    };
    // What drew the same as last frame, from the start: it will most likely stay so.
    const size_t stable = samePrefix(keys_, lastKeys_);
    const bool kept = kept_.target && kept_.size == output_.size && kept_.clear == list.clear &&
                      !kept_.keys.empty() && samePrefix(keys_, kept_.keys) == kept_.keys.size();
    lastKeys_.swap(keys_);
    const std::vector<ItemKey>& keys = lastKeys_;

    size_t have = kept ? kept_.keys.size() : 0;
    if (stable > have && (have > 0 || WorthKeeping(list, stable)) && KeepTarget()) {
        // Draw the newly stable items into the kept picture; this frame would have drawn them anyway.
        SDL_SetRenderTarget(renderer_, kept_.target);
        SDL_RenderSetLogicalSize(renderer_, referenceSize_.x, referenceSize_.y);
        if (have == 0) {
            kept_.copies.clear();
            Clear(list);
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipEmpty_ = false;
            clip_.on = false;
        } else {
            ResumeClipAt(list, have);
        }
        drawingKept_ = true;
        for (size_t i = have; i < stable; ++i) DrawItem(list.items[i]);
        drawingKept_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_.on = false;
        SDL_SetRenderTarget(renderer_, nullptr);
        kept_.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(stable));
        kept_.clear = list.clear;
        have = stable;
    } else if (!kept) {
        kept_.keys.clear();
        kept_.copies.clear();
    }
    if (have == 0) return 0;
    // What the kept picture shows is on screen: its copies stay for the frame that draws it anew.
    if (prepared_) prepared_->Touch(kept_.copies);

    // The kept picture covers the whole output, bars included, pixel for pixel.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderCopy(renderer_, kept_.target, nullptr, nullptr);
    SDL_RenderSetLogicalSize(renderer_, referenceSize_.x, referenceSize_.y);
    ResumeClipAt(list, have);
    return have;
}

bool SdlRenderDevice::KeepTarget() {
    if (keepFailed_) return false;
    if (kept_.target && kept_.size == output_.size) return true;
    if (kept_.target) SDL_DestroyTexture(kept_.target);
    kept_ = {};
    kept_.target = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, output_.size.x,
                                     output_.size.y);
    if (!kept_.target) {
        keepFailed_ = true;
        eng::LogWarn(
            "Could not make a {}x{} picture to keep still frames in ({}); every frame is drawn whole",
            output_.size.x, output_.size.y, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(kept_.target, SDL_BLENDMODE_NONE);
    kept_.size = output_.size;
    return true;
}

void SdlRenderDevice::Draw(const eng::DrawQuad& quad) {
    if (quad.dst.w <= 0.f || quad.dst.h <= 0.f || quad.tint.a <= 0.f) return;
    SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
    const bool upright = std::fmod(quad.angle, 360.f) == 0.f;
    if (upright) dst = Snapped(dst);
    if (!quad.texture && upright) {
        // The software renderer scales a clipped copy's source rectangle too, and a 1x1 source then
        // rounds away to nothing; a fill is exact (and faster).
        // An opaque fill blends to its own colour; without blending SDL fills it many times faster.
        const Uint8 alpha = ToByte(quad.tint.a);
        SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b),
                               alpha);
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
    bool hasSrc = quad.texture && quad.src.w > 0.f && quad.src.h > 0.f;
    if (hasSrc) {
        src = {static_cast<int>(std::lround(quad.src.x)), static_cast<int>(std::lround(quad.src.y)),
               std::max(1, static_cast<int>(std::lround(quad.src.w))),
               std::max(1, static_cast<int>(std::lround(quad.src.h)))};
    }
    if (upright && software_) {
        if (!hasSrc) SDL_QueryTexture(texture, nullptr, nullptr, &src.w, &src.h);
        hasSrc = true;
        if (!quad.flipX && DrawPrepared(*quad.texture, src, dst, quad.tint, solid)) return;
        if (!CropToOutput(dst, src, quad.flipX)) return;
    }
    if (!upright && DrawTurned(quad)) return;
    const SDL_FPoint centre{quad.pivot.x * quad.dst.w, quad.pivot.y * quad.dst.h};
    SDL_RenderCopyExF(renderer_, texture, hasSrc ? &src : nullptr, &dst, quad.angle, &centre,
                      quad.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

SDL_FRect SdlRenderDevice::Snapped(SDL_FRect dst) const {
    // Snap the edges to whole output pixels: the slices of a nine-sliced panel then meet exactly
    // instead of leaving hairline seams when the reference is scaled down to the window.
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx > 0.f && sy > 0.f) {
        const float x0 = std::round(dst.x * sx) / sx, x1 = std::round((dst.x + dst.w) * sx) / sx;
        const float y0 = std::round(dst.y * sy) / sy, y1 = std::round((dst.y + dst.h) * sy) / sy;
        if (x1 > x0 && y1 > y0) dst = {x0, y0, x1 - x0, y1 - y0};
    }
    return dst;
}

SDL_Rect SdlRenderDevice::OutputRect(const SDL_FRect& dst) const {
    // As SDL's software renderer works it out.
    const float sx = output_.scale.x, sy = output_.scale.y;
    return {static_cast<int>(dst.x * sx) + static_cast<int>(output_.offset.x),
            static_cast<int>(dst.y * sy) + static_cast<int>(output_.offset.y),
            std::max(static_cast<int>(dst.w * sx), 1), std::max(static_cast<int>(dst.h * sy), 1)};
}

bool SdlRenderDevice::CopyKey(uint32_t texture, const SDL_Rect& src, glm::ivec2 size, eng::Color tint,
                              bool opaque, SdlPreparedCopies::Key& key) {
    key = {texture, src.x,  src.y,  src.w,
           src.h,   size.x, size.y, {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)},
           opaque};
    // A same-size untinted copy is the fast case already.
    return size.x != src.w || size.y != src.h || key.tint[0] != 255 || key.tint[1] != 255 ||
           key.tint[2] != 255 || key.tint[3] != 255;
}

bool SdlRenderDevice::ReadyKeyOf(const eng::DrawQuad& quad, SdlPreparedCopies::Key& key) const {
    // What Draw would look up for this quad, wherever on the output it lands.
    if (!quad.texture || quad.dst.w <= 0.f || quad.dst.h <= 0.f || quad.tint.a <= 0.f) return false;
    if (std::fmod(quad.angle, 360.f) != 0.f) return TurnedKeyOf(quad, key);
    if (quad.flipX) return false;
    const uint32_t id = quad.texture->DeviceId();
    const auto source = textures_.find(id);
    if (source == textures_.end() || !source->second) return false;
    const SDL_Rect src = SourceRectOf(quad, source->second);
    const SDL_Rect out = OutputRect(Snapped({quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h}));
    // It comes in across the output's edge, where only a smooth stretch is drawn from a copy.
    if ((out.w != src.w || out.h != src.h) && filter_ != TextureFilter::Linear) return false;
    const bool solid = quad.tint.a >= 1.f && opaque_.count(id) != 0;
    return CopyKey(id, src, {out.w, out.h}, quad.tint, solid, key);
}

bool SdlRenderDevice::TurnedKeyOf(const eng::DrawQuad& quad, SdlPreparedCopies::Key& key) const {
    if (!quad.texture) return false;
    const uint32_t id = quad.texture->DeviceId();
    const auto source = textures_.find(id);
    if (source == textures_.end() || !source->second) return false;
    const SDL_Rect src = SourceRectOf(quad, source->second);
    // Scaled, SDL samples a turned quad by where it lands within an output pixel, which a copy
    // cannot follow; unscaled it only moves the turned pixels to whole ones.
    if (output_.scale.x != 1.f || output_.scale.y != 1.f) return false;
    const int w = static_cast<int>(quad.dst.w), h = static_cast<int>(quad.dst.h);
    if (w <= 0 || h <= 0) return false;
    key = {id,    src.x,
           src.y, src.w,
           src.h, w,
           h,     {ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b), ToByte(quad.tint.a)},
           false};
    key.angle = quad.angle;
    key.centreX = quad.pivot.x * quad.dst.w;
    key.centreY = quad.pivot.y * quad.dst.h;
    key.quadW = quad.dst.w;
    key.quadH = quad.dst.h;
    key.flipX = quad.flipX;
    return true;
}

bool SdlRenderDevice::DrawTurned(const eng::DrawQuad& quad) {
    SdlPreparedCopies::Key key;
    if (!prepared_ || !TurnedKeyOf(quad, key)) return false;
    const SdlPreparedCopies::Placed copy = prepared_->FindTurned(key);
    // Made between frames: at rest, or as art ahead.
    if (!copy.texture && wanted_.size() < kWantedKeys) wanted_.push_back(key);
    if (drawingKept_) kept_.copies.push_back(key);
    // Turned copies are placed in output pixels, which a clip or the kept picture's drawing would
    // have to be undone for: those draw the slow way.
    if (!copy.texture || clip_.on || drawingKept_) return false;
    const SDL_Rect at{
        static_cast<int>(quad.dst.x * output_.scale.x) + static_cast<int>(output_.offset.x) + copy.x,
        static_cast<int>(quad.dst.y * output_.scale.y) + static_cast<int>(output_.offset.y) + copy.y, copy.w,
        copy.h};
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderCopy(renderer_, copy.texture, nullptr, &at);
    SDL_RenderSetLogicalSize(renderer_, referenceSize_.x, referenceSize_.y);
    return true;
}

bool SdlRenderDevice::DrawPrepared(const eng::Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                                   eng::Color tint, bool opaque) {
    if (!prepared_) return false;
    const SDL_Rect out = OutputRect(dst);
    const int x = out.x, y = out.y, w = out.w, h = out.h;
    if (x + w <= 0 || y + h <= 0 || x >= output_.size.x || y >= output_.size.y) return false;
    const bool stretched = w != src.w || h != src.h;
    const bool across = x < 0 || y < 0 || x + w > output_.size.x || y + h > output_.size.y;
    if (across) {
        // SDL stretches a copy across the output's edge whole, smoothly whatever the filter, and
        // clips it after: a ready copy matches that only when the filter is smooth too.
        if (stretched && filter_ != TextureFilter::Linear) return false;
    } else if (clip_.on) {
        // Inside the output, a copy across the clip is clipped before it is stretched.
        const float sx = output_.scale.x, sy = output_.scale.y;
        const float cx0 = output_.offset.x + clip_.min.x * sx, cy0 = output_.offset.y + clip_.min.y * sy;
        const float cx1 = output_.offset.x + clip_.max.x * sx, cy1 = output_.offset.y + clip_.max.y * sy;
        if (static_cast<float>(x) < cx0 + 1.f || static_cast<float>(y) < cy0 + 1.f ||
            static_cast<float>(x + w) > cx1 - 1.f || static_cast<float>(y + h) > cy1 - 1.f)
            return false;
    }
    SdlPreparedCopies::Key key;
    if (!CopyKey(texture.DeviceId(), src, {w, h}, tint, opaque, key)) return false;
    const auto source = textures_.find(texture.DeviceId());
    if (source == textures_.end()) return false;
    SDL_Texture* copy = prepared_->Find(key, source->second);
    // Also when there is no copy yet: one made at rest then stays while the kept picture shows it.
    if (drawingKept_) kept_.copies.push_back(key);
    if (!copy && stretched && filter_ == TextureFilter::Linear && DrawUntinted(key, dst)) return true;
    if (!copy) {
        // A frame at rest makes it, unless the next frame does first.
        if (wanted_.size() < kWantedKeys) wanted_.push_back(key);
        return false;
    }
    SDL_RenderCopyF(renderer_, copy, nullptr, &dst);
    return true;
}

bool SdlRenderDevice::DrawUntinted(const SdlPreparedCopies::Key& key, const SDL_FRect& dst) {
    // A smooth stretched draw stretches first and tints while it blends, so the plain stretched
    // copy tinted as it is blended draws the same: a fade (an area's cover leaving) then costs a
    // blend a frame, not a stretch.
    const uint8_t* t = key.tint;
    if (t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255) return false;
    SdlPreparedCopies::Key plain = key;
    std::fill(std::begin(plain.tint), std::end(plain.tint), uint8_t{255});
    for (const bool opaque : {false, true}) {
        plain.opaque = opaque;
        SDL_Texture* copy = prepared_->Peek(plain);
        if (!copy) continue;
        if (drawingKept_) kept_.copies.push_back(plain);
        SDL_SetTextureColorMod(copy, t[0], t[1], t[2]);
        SDL_SetTextureAlphaMod(copy, t[3]);
        SDL_SetTextureBlendMode(copy, key.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, copy, nullptr, &dst);
        SDL_SetTextureColorMod(copy, 255, 255, 255);
        SDL_SetTextureAlphaMod(copy, 255);
        SDL_SetTextureBlendMode(copy, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return true;
    }
    return false;
}

bool SdlRenderDevice::CropToOutput(SDL_FRect& dst, SDL_Rect& src, bool flipX) const {
    // SDL's software renderer scales the whole of a stretched copy that crosses the output's edge
    // into a scratch surface before clipping it, so a large tile mostly off screen costs as much as
    // if all of it showed. Whole texels well past the edge are cut off here instead. A cut copy
    // still crosses the same edges, so SDL samples what stays exactly as before.
    const float sx = output_.scale.x, sy = output_.scale.y;
    if (!(sx > 0.f && sy > 0.f) || src.w <= 0 || src.h <= 0) return true;
    // The copy in output pixels.
    float x0 = output_.offset.x + dst.x * sx, x1 = x0 + dst.w * sx;
    float y0 = output_.offset.y + dst.y * sy, y1 = y0 + dst.h * sy;
    const float outW = static_cast<float>(output_.size.x), outH = static_cast<float>(output_.size.y);
    if (x1 <= 0.f || y1 <= 0.f || x0 >= outW || y0 >= outH) return false;
    const float texelW = (x1 - x0) / static_cast<float>(src.w),
                texelH = (y1 - y0) / static_cast<float>(src.h);
    // One texel upright is the same size on screen; an unscaled copy clips cheaply already.
    if (std::fabs(texelW - 1.f) < 1e-4f && std::fabs(texelH - 1.f) < 1e-4f) return true;
    // Texels that lie wholly past the edge by more than a texel and a pixel (smooth stretching
    // reads half a texel either side, the pixel absorbs rounding), and of those a count whose
    // width is close to whole pixels: the cut edge then lands where the uncut copy had it and the
    // texels inside keep their place to a small fraction of a pixel.
    const auto beyond = [](float overhang, float texel) {
        const float margin = 1.f + std::max(texel, 1.f);
        if (!(overhang > margin)) return 0;
        const int most = static_cast<int>(std::floor((overhang - margin) / texel));
        int best = 0;
        float bestOff = kCropSlack;
        for (int k = most; k > 0 && k > most - kCropSearch; --k) {
            const float width = static_cast<float>(k) * texel;
            const float off = std::fabs(width - std::round(width));
            if (off <= kCropGood) return k;
            if (off < bestOff) best = k, bestOff = off;
        }
        return best;
    };
    const int left = std::min(beyond(-x0, texelW), src.w - 1);
    const int right = std::min(beyond(x1 - outW, texelW), src.w - 1 - left);
    const int top = std::min(beyond(-y0, texelH), src.h - 1);
    const int bottom = std::min(beyond(y1 - outH, texelH), src.h - 1 - top);
    if (left + right + top + bottom == 0) return true;
    // Whole output pixels, as the uncut copy's edges are.
    x0 = std::round(x0 + static_cast<float>(left) * texelW);
    x1 = std::round(x1 - static_cast<float>(right) * texelW);
    y0 = std::round(y0 + static_cast<float>(top) * texelH);
    y1 = std::round(y1 - static_cast<float>(bottom) * texelH);
    // A mirrored copy shows its source's right-hand texels on the left.
    src.x += flipX ? right : left;
    src.w -= left + right;
    src.y += top;
    src.h -= top + bottom;
    dst = {(x0 - output_.offset.x) / sx, (y0 - output_.offset.y) / sy, (x1 - x0) / sx, (y1 - y0) / sy};
    return true;
}

void SdlRenderDevice::ReadOutput() {
    output_ = {};
    SDL_GetRendererOutputSize(renderer_, &output_.size.x, &output_.size.y);
    SDL_RenderGetScale(renderer_, &output_.scale.x, &output_.scale.y);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    output_.offset = {static_cast<float>(viewport.x) * output_.scale.x,
                      static_cast<float>(viewport.y) * output_.scale.y};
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
