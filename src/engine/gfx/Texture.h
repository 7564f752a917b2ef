#pragma once

#include "engine/gfx/Image.h"
#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Pixels the engine made (a glyph, a panel, a gradient) and, once drawn, their backend copy. The
// pixels here go once the backend has its copy, unless something asked to read them later.
class Texture {
  public:
    Texture(std::string key, Image image, bool placeholder = false)
        : key_(std::move(key)),
          image_(std::move(image)),
          width_(image_.width),
          height_(image_.height),
          placeholder_(placeholder) {}

    [[nodiscard]] const std::string& Key() const { return key_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // Empty once uploaded, unless kept (Textures::KeepPixels).
    [[nodiscard]] const Image& Pixels() const { return image_; }
    // What the pixels take, here and in the backend's copy.
    [[nodiscard]] size_t Bytes() const {
        return image_.pixels.size() + (deviceId_ != 0 ? static_cast<size_t>(width_) * height_ * 4 : 0);
    }
    // True when it stands in for something that could not be made (no emoji font, say).
    [[nodiscard]] bool IsPlaceholder() const { return placeholder_; }

    // Backend id, 0 until uploaded.
    [[nodiscard]] uint32_t DeviceId() const { return deviceId_; }

  private:
    friend class Textures;
    std::string key_;
    Image image_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    bool keepPixels_ = false;
    uint32_t deviceId_ = 0;
};

// A region of a texture with a pivot; world sprites are sized by pixels per unit.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    RectF rect;                   // texels; empty: the whole texture
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1, y down
    float pixelsPerUnit = 100.f;
    // Nine-slice borders in texels (left, top, right, bottom); zero: stretched whole.
    float border[4] = {0, 0, 0, 0};

    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(texture); }
    [[nodiscard]] glm::vec2 SizeInPixels() const {
        if (!texture) return {0.f, 0.f};
        if (rect.w > 0 && rect.h > 0) return {rect.w, rect.h};
        return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    [[nodiscard]] bool Sliced() const { return border[0] + border[1] + border[2] + border[3] > 0.f; }
};

}  // namespace eng
