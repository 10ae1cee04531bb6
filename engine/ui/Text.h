#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

typedef struct _TTF_Font TTF_Font;

namespace rm {

// A UTF-8 label drawn with SDL_ttf at the device's resolution, so it stays crisp however
// the canvas is scaled. Lines break at newlines and, with wrapping on, between words to
// fit the rect's width; the block is placed in the rect by the alignment and may overflow
// it vertically.
class Text : public Graphic {
  public:
    std::string text;
    // In canvas units (reference pixels).
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // A font file; empty for the game's default font.
    std::string font;
    // Multiplies the font's line height.
    float lineSpacing = 1;
    // For a label whose text keeps changing (a count in percent): the picture of a value it
    // no longer shows is let go at once instead of idling in the cache with all the others.
    bool changesOften = false;
    // A rim round every glyph, this many canvas units wide (0: none), and a copy of the
    // glyphs under them moved by `shadow` (canvas units, y up); both fade with the text.
    float outline = 0;
    Color outlineColor = Color::Black();
    Vec2 shadow{0, 0};
    Color shadowColor{0, 0, 0, 0};

    // The size the text needs in canvas units: the widest line and the block's height,
    // wrapped to the rect's width when wrapping is on. Zero when the font is missing.
    Vec2 PreferredSize() const;

    void DrawUI(const UIDrawContext& ctx) override;

  private:
    // The lines of the last layout, reused while text, font, size and width stay the same.
    struct Layout {
        std::string text, font;
        int px = 0, maxWidth = -1;
        std::vector<std::string> lines;
    };
    const std::vector<std::string>& LinesFor(TTF_Font* f, const std::string& file, int px,
                                             int maxWidth);
    Layout layout_;
    // What was last drawn (changesOften), to let its pictures go when the text moves on.
    Layout drawn_;
};

}  // namespace rm
