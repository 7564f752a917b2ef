#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"
#include "engine/tween/Tween.h"

#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// The little card that pops up by a find with the object's picture, name and count. It fades
// itself out a while after it is shown (the find's feedback fades it in).
class InfoImage final : public eng::Component {
    TROVE_COMPONENT(InfoImage)

  public:
    eng::Handle<eng::ui::Image> img;
    eng::Handle<eng::ui::Text> Txt;

    // Seconds shown before it fades out, and the fade.
    float visibleSeconds = 1.4f;
    float fadeSeconds = 0.3f;

    // Picture := spr; text := spriteName + "\n" + collectedItemCount when useSpriteName, else the
    // display name of spriteName (ItemsNameHandler). Our sprites carry no names of their own, so
    // the caller passes the name the object was authored with.
    void SetInfovalues(const std::string& collectedItemCount, eng::Sprite spr, bool useSpriteName,
                       const std::string& spriteName);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::TweenRef hide_;
};

}  // namespace trove
