#pragma once

#include "engine/Affine.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class Collider2D;

// A uniform grid over the world boxes of the static colliders, built in one go and queried by
// point. Entries keep the local-to-world map they were built with, so the exact test needs no
// walk up the transform chain.
class ColliderIndex {
  public:
    struct Entry {
        Collider2D* collider = nullptr;
        Affine toWorld;
        glm::vec2 min{0.f, 0.f}, max{0.f, 0.f};
    };

    // Takes the entries (swapping buffers: `entries` comes back empty with the old capacity, so
    // rebuilds allocate nothing once warm).
    void Build(std::vector<Entry>& entries);
    void Clear();
    // Calls `fn(entry)` for each entry whose box holds `p` (each once).
    template <typename Fn>
    void Query(glm::vec2 p, Fn&& fn) const {
        if (entries_.empty()) return;
        // Written so that NaN and far-away points fall out before any conversion to an integer.
        const float fx = (p.x - origin_.x) * inverseCell_;
        const float fy = (p.y - origin_.y) * inverseCell_;
        if (!(fx >= 0.f && fy >= 0.f && fx <= static_cast<float>(columns_) &&
              fy <= static_cast<float>(rows_)))
            return;
        const int64_t cx = std::min(static_cast<int64_t>(fx), columns_ - 1);
        const int64_t cy = std::min(static_cast<int64_t>(fy), rows_ - 1);
        const size_t cell = static_cast<size_t>(cy * columns_ + cx);
        for (uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i) {
            const Entry& e = entries_[items_[i]];
            if (p.x >= e.min.x && p.y >= e.min.y && p.x <= e.max.x && p.y <= e.max.y) fn(e);
        }
    }
    [[nodiscard]] size_t Size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::vector<uint32_t> starts_;  // per cell, into items_ (one extra at the end)
    std::vector<uint32_t> items_;   // entry indices, cell by cell
    std::vector<uint32_t> fill_;    // scratch of Build
    glm::vec2 origin_{0.f, 0.f};
    float inverseCell_ = 1.f;
    int64_t columns_ = 0, rows_ = 0;
};

}  // namespace eng
