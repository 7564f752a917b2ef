#pragma once

#include <glm/vec2.hpp>

namespace eng {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World units for world
// objects (y up); UI objects are placed by their RectTransform and use only rotation and scale here.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    [[nodiscard]] glm::vec2 LocalPosition() const { return position_; }
    void SetLocalPosition(glm::vec2 p) { position_ = p; }
    // Degrees, counter-clockwise.
    [[nodiscard]] float LocalRotation() const { return rotation_; }
    void SetLocalRotation(float degrees) { rotation_ = degrees; }
    [[nodiscard]] glm::vec2 LocalScale() const { return scale_; }
    void SetLocalScale(glm::vec2 s) { scale_ = s; }
    void SetLocalScale(float s) { scale_ = {s, s}; }

    [[nodiscard]] glm::vec2 Position() const;
    void SetPosition(glm::vec2 world);
    [[nodiscard]] float Rotation() const;
    void SetRotation(float worldDegrees);
    [[nodiscard]] glm::vec2 LossyScale() const;

    // Maps a point from this transform's local space to world space, and back.
    [[nodiscard]] glm::vec2 TransformPoint(glm::vec2 local) const;
    [[nodiscard]] glm::vec2 InverseTransformPoint(glm::vec2 world) const;

    [[nodiscard]] GameObject& Owner() const { return owner_; }

  private:
    GameObject& owner_;
    glm::vec2 position_{0.f, 0.f};
    float rotation_ = 0.f;
    glm::vec2 scale_{1.f, 1.f};
};

}  // namespace eng
