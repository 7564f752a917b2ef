/*
 * Draws a sprite into a rect in one of three ways: stretched whole, as nine slices, or partly
 * filled. Draw first fits the area to the sprite's aspect when asked, then picks the path by type.
 * Straight fills crop source and destination by the same fraction, while a radial fill shows a
 * masked copy built by RadialMask and looked up among the textures by a key. Source rects run y
 * down and canvas rects y up, so the slices and the vertical fill have to turn rows round.
 */
#include "engine/ui/Image.h"

#include "engine/Log.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace eng::ui {

namespace {

// One step is 3 degrees. Fills are rounded to steps so that one sprite, origin and direction needs
// at most 119 different masks; empty and full need none.
constexpr int kRadialSteps = 120;

// A sprite with no rect of its own uses the whole texture; with no texture the result is empty.
RectF SourceRect(const Sprite& s) {
    if (!s.texture) return {};
    if (s.rect.w > 0.f && s.rect.h > 0.f) return s.rect;
    return {0.f, 0.f, static_cast<float>(s.texture->Width()), static_cast<float>(s.texture->Height())};
}

// `src` pixels with everything outside the first `steps` of kRadialSteps of a turn made clear.
eng::Image RadialMask(const eng::Image* src, RectF region, int steps, int origin, bool clockwise) {
    // Without source pixels the mask is cut from a plain white square, which is stretched over the
    // drawn area.
    const int w = src ? std::max(1, static_cast<int>(region.w)) : 128;
    const int h = src ? std::max(1, static_cast<int>(region.h)) : 128;
    eng::Image out(w, h);
    const float pi = std::numbers::pi_v<float>;
    // Start directions in image space (y down): bottom, right, top, left.
    const float starts[4] = {pi * 0.5f, 0.f, -pi * 0.5f, pi};
    const float start = starts[std::clamp(origin, 0, 3)];
    // 30 steps, for example, give a quarter turn: 2 pi * 30 / 120 = pi / 2.
    const float limit = 2.f * pi * static_cast<float>(steps) / kRadialSteps;
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            // In y-down coordinates a growing atan2 turns clockwise on screen.
            float a = std::atan2(dy, dx) - start;
            // The angle minus start can be as low as -2 pi; adding two turns keeps fmod's input
            // positive, so a ends up from 0 to just under a full turn.
            a = std::fmod(a + 4.f * pi, 2.f * pi);
            // Counter-clockwise measures the other way round, a quarter becoming three quarters;
            // the outer fmod turns a full turn back into 0.
            if (!clockwise) a = std::fmod(2.f * pi - a, 2.f * pi);
            // Arc length to each edge of the wedge, for a one-pixel soft edge.
            const float inside =
                std::clamp((limit - a) * r + 0.5f, 0.f, 1.f) * std::clamp(a * r + 0.5f, 0.f, 1.f);
            // At the centre both arc lengths shrink to zero and the product would be 0.5 * 0.5 =
            // 0.25, leaving a faint hole, so that pixel counts as covered.
            const float cover = r < 0.5f ? 1.f : inside;
            uint8_t* p = out.At(x, y);
            if (src) {
                // A region reaching past the image repeats its edge pixels instead of reading
                // outside the buffer.
                const int sx = std::clamp(static_cast<int>(region.x) + x, 0, src->width - 1);
                const int sy = std::clamp(static_cast<int>(region.y) + y, 0, src->height - 1);
                const uint8_t* s = src->At(sx, sy);
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
                // Only alpha is scaled; the colour channels are copied unchanged.
                p[3] = static_cast<uint8_t>(std::lround(s[3] * cover));
            } else {
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(255.f * cover));
            }
        }
    return out;
}

}  // namespace

void Image::SetFillAmount(float f) {
    // The field is public and can be written without this clamp, so DrawFilled clamps again.
    fillAmount = std::clamp(f, 0.f, 1.f);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetRectTransform()) rt->SetSize(sprite.SizeInPixels());
}

void Image::Draw(const UiDrawContext& ctx) {
    RectF area = ctx.rect;
    // The Sliced type ignores preserveAspect, even when it falls back to a simple draw for want of
    // borders.
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        const glm::vec2 size = sprite.SizeInPixels();
        if (size.x > 0.f && size.y > 0.f && area.w > 0.f && area.h > 0.f) {
            // The smaller ratio fits both sides: a 200x100 sprite in a 300x300 rect gets 1.5, so
            // 300x150, centred with 75 above and below.
            const float k = std::min(area.w / size.x, area.h / size.y);
            const float w = size.x * k, h = size.y * k;
            area = {area.x + (area.w - w) * 0.5f, area.y + (area.h - h) * 0.5f, w, h};
        }
    }
    switch (type) {
        case ImageType::Simple:
            DrawSimple(ctx, area);
            break;
        case ImageType::Sliced:
            if (sprite && sprite.Sliced())
                DrawSliced(ctx);
            else
                DrawSimple(ctx, area);
            break;
        case ImageType::Filled:
            DrawFilled(ctx, area);
            break;
    }
}

void Image::DrawSimple(const UiDrawContext& ctx, const RectF& area) const {
    ctx.Quad(sprite.texture.get(), SourceRect(sprite), area, color);
}

void Image::DrawSliced(const UiDrawContext& ctx) const {
    const RectF s = SourceRect(sprite);
    const RectF& r = ctx.rect;
    const float k = std::max(0.f, borderScale);
    float l = sprite.border[0] * k, t = sprite.border[1] * k, rr = sprite.border[2] * k,
          b = sprite.border[3] * k;
    // A rect narrower than its borders shrinks them rather than overlapping the corners.
    if (l + rr > r.w && l + rr > 0.f) {
        // Both borders shrink by the same factor and keep their proportion: 30 and 30 in a rect 40
        // wide become 20 and 20, leaving no middle.
        const float f = r.w / (l + rr);
        l *= f;
        rr *= f;
    }
    if (t + b > r.h && t + b > 0.f) {
        const float f = r.h / (t + b);
        t *= f;
        b *= f;
    }
    // Texel columns and rows (y down) and the matching canvas columns and rows (y up).
    const float sx[4] = {s.x, s.x + sprite.border[0], s.x + s.w - sprite.border[2], s.x + s.w};
    const float sy[4] = {s.y, s.y + sprite.border[1], s.y + s.h - sprite.border[3], s.y + s.h};
    // These cuts use the scaled borders while the texel cuts use the sprite's own, so borderScale
    // changes how thick a border is drawn and not which texels it shows.
    const float dx[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
    const float dy[4] = {r.y + r.h, r.y + r.h - t, r.y + b, r.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const RectF src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // dy falls from the top edge to the bottom one, so a row's lower edge is dy[row + 1].
            const RectF dst{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            // A side without a border gives an empty row or column, and so does a middle squeezed
            // out by its borders.
            if (src.w <= 0.f || src.h <= 0.f || dst.w <= 0.f || dst.h <= 0.f) continue;
            ctx.Quad(sprite.texture.get(), src, dst, color);
        }
}

void Image::DrawFilled(const UiDrawContext& ctx, const RectF& area) {
    const float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0.f) return;
    const RectF s = SourceRect(sprite);
    const Texture* tex = sprite.texture.get();
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const bool fromRight = fillOrigin == 1;
            // Cropping both rects alike uncovers the picture instead of squeezing it: a quarter
            // fill from the right of a 200 wide area starts at 150 and shows the last quarter of
            // the texels.
            const RectF dst{area.x + (fromRight ? area.w * (1.f - f) : 0.f), area.y, area.w * f, area.h};
            const RectF src{s.x + (fromRight ? s.w * (1.f - f) : 0.f), s.y, s.w * f, s.h};
            ctx.Quad(tex, tex ? src : RectF{}, dst, color);
            return;
        }
        case FillMethod::Vertical: {
            const bool fromTop = fillOrigin == 1;
            const RectF dst{area.x, area.y + (fromTop ? area.h * (1.f - f) : 0.f), area.w, area.h * f};
            // Texels run top to bottom: filling from the bottom shows the lower part.
            const RectF src{s.x, s.y + (fromTop ? 0.f : s.h * (1.f - f)), s.w, s.h * f};
            ctx.Quad(tex, tex ? src : RectF{}, dst, color);
            return;
        }
        case FillMethod::Radial360: {
            // Fills near either end snap to it: 0.004 gives 0 steps and draws nothing, 0.996 gives
            // 120 and is drawn whole without a mask.
            const int steps = static_cast<int>(std::lround(f * kRadialSteps));
            if (steps <= 0) return;
            if (steps >= kRadialSteps) {
                radial_.reset();
                DrawSimple(ctx, area);
                return;
            }
            // Names each value RadialMask depends on, cut to whole pixels as it does. A new input
            // there must be added here too, or an image could be given a mask made for other
            // settings.
            std::string key =
                "radial:" + (tex ? tex->Key() : std::string("solid")) + ":" +
                std::to_string(static_cast<int>(s.x)) + "," + std::to_string(static_cast<int>(s.y)) + "," +
                std::to_string(static_cast<int>(s.w)) + "," + std::to_string(static_cast<int>(s.h)) + ":" +
                std::to_string(fillOrigin) + (fillClockwise ? "cw" : "ccw") + ":" + std::to_string(steps);
            if (tex && tex->Pixels().Empty()) {
                // Its pixels went with the upload (Textures::KeepPixels keeps them): drawn whole.
                if (!warnedNoPixels_)
                    LogWarn("Radial fill of '{}' needs its pixels kept; drawn unfilled", tex->Key());
                warnedNoPixels_ = true;
                DrawSimple(ctx, area);
                return;
            }
            radial_ = ctx.textures.GetOrCreate(key, [&] {
                return RadialMask(tex ? &tex->Pixels() : nullptr, s, steps, fillOrigin, fillClockwise);
            });
            // The mask already holds just the sprite's region, so no source rect is passed.
            ctx.Quad(radial_.get(), {}, area, color);
            return;
        }
    }
}

}  // namespace eng::ui
