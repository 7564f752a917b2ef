/*
 * Breaks a string into lines, measures them and draws each non-empty line as textured quads.
 * Relayout fills a cache keyed by text, font size, weight, wrapping and width; Lines,
 * PreferredSize and Draw all go through it, so a change to those fields shows at the next call
 * without a dirty flag. Line breaks rest on widths from UiSystem, while Draw places lines by the
 * size of their textures. For each line the shadow goes first, then the outline, then the glyphs
 * on top.
 */
#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <string_view>

namespace eng::ui {

namespace {

// Empty parts are kept, so a blank line between paragraphs survives. The views point into s, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

}  // namespace

void Text::Relayout(float width) {
    if (cache_.width == width && cache_.text == text && cache_.fontSize == fontSize &&
        cache_.weight == weight && cache_.wrap == wrap)
        return;
    cache_ = {text, fontSize, weight, wrap, width, {}, {}};
    const UiSystem& ui = GetEngine().Ui();
    auto measure = [&](std::string_view s) { return ui.MeasureText(s, fontSize, weight); };
    for (std::string_view paragraph : Split(text, '\n')) {
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!wrap || width <= 0.f) {
            cache_.lines.emplace_back(paragraph);
            continue;
        }
        // Greedy: as many words as fit, measuring whole candidate lines so kerning counts.
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            // Runs of spaces shrink to one, because the line is rebuilt with single spaces.
            if (word.empty()) continue;
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string candidate = line + " " + std::string(word);
            if (measure(candidate) <= width) {
                line = std::move(candidate);
            } else {
                // The full line is closed and the word opens the next: with room for 7 equal
                // characters, "one two three" becomes "one two" and "three".
                cache_.lines.push_back(std::move(line));
                line = word;
            }
        }
        // Also reached with an empty line, so a blank paragraph still takes up height.
        cache_.lines.push_back(std::move(line));
    }
    // Kept index for index with lines; PreferredSize takes its maximum from here.
    for (const std::string& l : cache_.lines) cache_.widths.push_back(l.empty() ? 0.f : measure(l));
}

const std::vector<std::string>& Text::Lines() {
    const RectTransform* rt = GetRectTransform();
    Relayout(rt ? rt->Size().x : 0.f);
    return cache_.lines;
}

glm::vec2 Text::PreferredSize() {
    (void)Lines();
    float w = 0.f;
    for (float x : cache_.widths) w = std::max(w, x);
    return {w, static_cast<float>(cache_.lines.size()) * fontSize * lineSpacing};
}

void Text::Draw(const UiDrawContext& ctx) {
    Relayout(ctx.rect.w);
    const size_t n = cache_.lines.size();
    textures_.resize(n);
    float widest = 0.f;
    for (size_t i = 0; i < n; ++i) {
        // Empty lines hold null and are skipped when drawing, yet still count towards the block
        // height.
        textures_[i] =
            cache_.lines[i].empty() ? nullptr : ctx.textures.Text(cache_.lines[i], fontSize, weight);
        if (textures_[i]) widest = std::max(widest, static_cast<float>(textures_[i]->Width()));
    }
    if (n == 0 || widest <= 0.f) return;
    const RectF& r = ctx.rect;
    const float lineHeight = fontSize * lineSpacing;
    // One factor for both axes: text 400 wide in a 200-wide rect gives 0.5, and a height needing
    // 0.4 would lower it to 0.4.
    float k = 1.f;
    if (shrinkToFit) {
        if (widest > r.w && r.w > 0.f) k = std::min(k, r.w / widest);
        if (lineHeight * n > r.h && r.h > 0.f) k = std::min(k, r.h / (lineHeight * n));
    }
    const float blockHeight = lineHeight * k * n;
    float top = r.y + r.h;  // y up: the top edge of the block
    if (verticalAlign == VerticalAlign::Middle) top = r.y + (r.h + blockHeight) * 0.5f;
    if (verticalAlign == VerticalAlign::Bottom) top = r.y + blockHeight;

    const float outlineWidth = std::max(1.5f, fontSize * 0.06f) * k;
    const glm::vec2 shadowOffset{fontSize * 0.04f * k, -fontSize * 0.06f * k};
    const Color shadowColor{0.f, 0.f, 0.f, 0.45f * color.a};
    const Color outlineColor = outline.WithAlpha(outline.a * color.a);
    for (size_t i = 0; i < n; ++i) {
        const Texture* tex = textures_[i].get();
        if (!tex) continue;
        const float w = tex->Width() * k, h = tex->Height() * k;
        float x = r.x;
        if (alignment == TextAlign::Center) x = r.x + (r.w - w) * 0.5f;
        if (alignment == TextAlign::Right) x = r.x + r.w - w;
        // Lines run down from top while y grows up: two 20-high lines centred in a rect from 0 to
        // 100 have top 70 and centres 60 and 40.
        const float centreY = top - lineHeight * k * (static_cast<float>(i) + 0.5f);
        const RectF dst{x, centreY - h * 0.5f, w, h};
        if (shadow) ctx.Quad(tex, {}, {dst.x + shadowOffset.x, dst.y + shadowOffset.y, w, h}, shadowColor);
        if (outline.a > 0.f) {
            constexpr float kDirs[8][2] = {{1, 0},     {-1, 0},     {0, 1},      {0, -1},
                                           {.7f, .7f}, {-.7f, .7f}, {.7f, -.7f}, {-.7f, -.7f}};
            for (const auto& d : kDirs)
                ctx.Quad(tex, {}, {dst.x + d[0] * outlineWidth, dst.y + d[1] * outlineWidth, w, h},
                         outlineColor);
        }
        ctx.Quad(tex, {}, dst, color);
    }
}

}  // namespace eng::ui
