#pragma once

#include <glm/vec2.hpp>

#include <bit>
#include <cstdint>

namespace eng {

class GameObject;
class WorldSystem;

// Position, rotation and scale of a game object relative to its parent. World units for world
// objects (y up); UI objects are placed by their RectTransform and use only rotation and scale here.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] glm::vec2 LocalPosition() const { return position_; }
    void SetLocalPosition(glm::vec2 p) {
        if (Same(p, position_)) return;
        position_ = p;
        Moved();
    }
    // Degrees, counter-clockwise.
    [[nodiscard]] float LocalRotation() const { return rotation_; }
    void SetLocalRotation(float degrees) {
        if (Same(degrees, rotation_)) return;
        rotation_ = degrees;
        Moved();
    }
    [[nodiscard]] glm::vec2 LocalScale() const { return scale_; }
    void SetLocalScale(glm::vec2 s) {
        if (Same(s, scale_)) return;
        scale_ = s;
        Moved();
    }
    void SetLocalScale(float s) { SetLocalScale(glm::vec2{s, s}); }

    [[nodiscard]] glm::vec2 Position() const;
    void SetPosition(glm::vec2 world);
    [[nodiscard]] float Rotation() const;
    void SetRotation(float worldDegrees);
    [[nodiscard]] glm::vec2 LossyScale() const;

    // Maps a point from this transform's local space to world space, and back.
    [[nodiscard]] glm::vec2 TransformPoint(glm::vec2 local) const;
    [[nodiscard]] glm::vec2 InverseTransformPoint(glm::vec2 world) const;

    [[nodiscard]] GameObject& Owner() const { return owner_; }

    // Tells what keeps world places (the colliders' index) that this transform, and so everything
    // under it, moved. The setters call it; a new parent counts as a move too.
    void Moved();

  private:
    friend class WorldSystem;
    static constexpr uint32_t kNotListed = ~uint32_t{0};
    // Bit for bit, so a NaN written again is no move.
    static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    static bool Same(glm::vec2 a, glm::vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

    GameObject& owner_;
    uint32_t movedSlot_ = kNotListed;  // place in the world's list of moved transforms
    glm::vec2 position_{0.f, 0.f};
    float rotation_ = 0.f;
    glm::vec2 scale_{1.f, 1.f};
};

}  // namespace eng
