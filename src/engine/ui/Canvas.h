#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace eng::ui {

// The root of a screen-space UI tree, drawn over the whole 1080x1920 reference after the world.
// Canvases of all loaded scenes draw in ascending sortingOrder, equal orders in scene load order,
// then in tree order; later canvases are on top for hit tests too. A Canvas below another one
// is part of its parent's tree unless `overrideSorting` is set, in which case it draws (and takes
// hits) with its own sortingOrder while its rect still comes from its parent.
class Canvas final : public Component {
    TROVE_COMPONENT(Canvas)

  public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // True when no Canvas is above this one.
    [[nodiscard]] bool IsRoot() const;
    // Root canvases and overriding nested ones start their own draw layer.
    [[nodiscard]] bool StartsLayer() const { return overrideSorting || IsRoot(); }
    // Order of first enabling, the tie-break between canvases of one scene.
    [[nodiscard]] uint64_t Serial() const { return serial_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t serial_ = 0;
    mutable uint64_t rootEpoch_ = 0;  // GameObject::HierarchyEpoch() when root_ was found
    mutable bool root_ = true;
};

}  // namespace eng::ui
