#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace rm {

class Transform;

// The game's display lettering: chunky light letters with a dark rim and a drop shadow, on a
// ribbon that grows with the text. The ribbon is opaque, so the words read the same over any
// sky, cloud or sun. Used for the title, the wave caption, "CLEAR" and "Failed".
class DisplayText : public Text {
  public:
    enum class Style { Title, Caption, Clear, Failed };

    // Sets the fill, rim, shadow and ribbon colours of `style`.
    void SetStyle(Style style);
    Style style() const { return style_; }
    // The ribbon's colour (multiplied by the text's alpha when drawn).
    Color plateColor = Color::White();
    // Whether the ribbon is drawn at all.
    bool plate = true;

    // The ribbon's rectangle in the rect's space, for the text as it is now.
    Rect PlateRect() const;

    void DrawUI(const UIDrawContext& ctx) override;

    // A short pop: the object swells in from small with a little overshoot.
    static void PopIn(Transform* t, float duration = 0.3f);

  private:
    void DrawPiece(const UIDrawContext& ctx, const Sprite* s, float x0, float x1, Rect r,
                   Color tint) const;
    Style style_ = Style::Caption;
    SpritePtr end_, mid_;
};

}  // namespace rm
