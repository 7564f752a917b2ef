/*
 * Builds a uniform grid stored as flat arrays: items_ holds entry indices grouped by cell, and
 * starts_ tells where each group begins. Build picks a cell size from the boxes, counts the boxes
 * per cell, turns the counts into offsets and then fills the groups.
 */
#include "engine/world/ColliderIndex.h"

#include <glm/common.hpp>

#include <cmath>

namespace eng {

namespace {
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void ColliderIndex::Clear() {
    entries_.clear();
    starts_.clear();
    items_.clear();
    columns_ = rows_ = 0;
}

void ColliderIndex::Build(std::vector<Entry>& entries) {
    Clear();
    // One NaN or infinite box would spoil the shared bounds and the cell size, so it is dropped
    // and no query finds it.
    std::erase_if(entries, [](const Entry& e) { return !Finite(e.min) || !Finite(e.max); });
    entries_.swap(entries);
    entries.clear();
    if (entries_.empty()) return;

    glm::vec2 lo = entries_[0].min, hi = entries_[0].max;
    double extentSum = 0.0;
    for (const Entry& e : entries_) {
        lo = glm::min(lo, e.min);
        hi = glm::max(hi, e.max);
        extentSum += std::max(e.max.x - e.min.x, e.max.y - e.min.y);
    }
    const float n = static_cast<float>(entries_.size());
    // The floor keeps the area above zero when all boxes share a point or a line.
    const float w = std::max(hi.x - lo.x, 1e-3f), h = std::max(hi.y - lo.y, 1e-3f);
    // About one box per cell when they are spread out, and cells no smaller than a typical box, so a
    // box lands in few cells.
    float cell = std::max(std::sqrt(w * h / n), static_cast<float>(extentSum / entries_.size()));
    if (!(cell > 0.f) || !std::isfinite(cell)) cell = std::max(w, h);
    // Caps memory for long thin layouts: ten point boxes spread over 1000 x 0.001 ask for about
    // 3163 columns, but only 104 cells are allowed, so the cell grows until they fit.
    const double maxCells = 4.0 * entries_.size() + 64.0;
    for (;;) {
        columns_ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(w / cell)));
        rows_ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(h / cell)));
        if (static_cast<double>(columns_) * static_cast<double>(rows_) <= maxCells) break;
        cell *= 1.5f;
    }
    origin_ = lo;
    inverseCell_ = 1.f / cell;

    auto range = [&](const Entry& e, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
        auto at = [&](float v, float o, int64_t count) {
            const float f = (v - o) * inverseCell_;
            // A box on the far edge computes index count, one past the end, and is put in the last
            // cell, as Query does for points there.
            return std::clamp<int64_t>(static_cast<int64_t>(std::max(f, 0.f)), 0, count - 1);
        };
        x0 = at(e.min.x, origin_.x, columns_);
        x1 = at(e.max.x, origin_.x, columns_);
        y0 = at(e.min.y, origin_.y, rows_);
        y1 = at(e.max.y, origin_.y, rows_);
    };

    const auto cells = static_cast<size_t>(columns_ * rows_);
    starts_.assign(cells + 1, 0);
    for (const Entry& e : entries_) {
        int64_t x0, y0, x1, y1;
        range(e, x0, y0, x1, y1);
        // Counts go one slot higher than their cell so the running sum yields starts: counts 2, 0,
        // 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3.
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) ++starts_[static_cast<size_t>(y * columns_ + x) + 1];
    }
    for (size_t i = 1; i <= cells; ++i) starts_[i] += starts_[i - 1];
    items_.resize(starts_[cells]);
    // Write cursors, one per cell; advancing starts_ itself would lose the group boundaries.
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        int64_t x0, y0, x1, y1;
        range(entries_[i], x0, y0, x1, y1);
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                items_[fill_[static_cast<size_t>(y * columns_ + x)]++] = static_cast<uint32_t>(i);
    }
}

}  // namespace eng
