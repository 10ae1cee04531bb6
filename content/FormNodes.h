#pragma once

#include "content/UiNodes.h"
#include "engine/core/Math.h"

namespace rm {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

// More builders for the form templates (next to ui_nodes' nodes and pictures): full
// nodes, labels, buttons and the pop-ups' common pieces, in canvas units (1080 wide,
// 1 world unit = 100 units).
namespace FormNodes {

using ui_nodes::Node;
using ui_nodes::Picture;
using ui_nodes::Rect;
// A node covering its parent.
GameObject* Fill(const char* name, Transform* parent);
Text* Label(GameObject* g, float fontSize, Color color, const char* text = "");
// A button whose target graphic is the picture on `g`.
Button* MakeButton(GameObject* g, const char* sprite);
// A round button of `size` on `base` with `glyph` on it.
GameObject* RoundButton(const char* name, Transform* parent, Vec2 pos, float size, const char* base,
                        const char* glyph);
// The red close button of the pop-ups.
GameObject* CloseButton(const char* name, Transform* parent, Vec2 pos);
// A form's root covering the whole canvas.
void FullScreenRoot(GameObject& root);
// The wooden board of the pop-ups, "msg", centred, with a title ribbon when `title` is set.
GameObject* WoodPanel(Transform* parent, Vec2 size, const char* title);
// The title ribbon at full size: its width, its title's size, and the room the title leaves
// at each end of the ribbon's front band.
inline constexpr float kRibbonWidth = 640;
inline constexpr float kRibbonTitleSize = 70;
inline constexpr float kRibbonMargin = 45;
// A title ribbon "img_title" of `width` (its height and title scale with it) with its title
// "text_title" shrunk to fit the band when it is long.
GameObject* TitleRibbon(Transform* parent, Vec2 anchor, Vec2 pos, float width, const char* title);
// Shrinks a one-line label until it fits its rect's width, down to `minSize` at most (a
// missing font measures nothing and leaves the size as it is).
void FitOneLine(Text* text, float minSize);

}  // namespace FormNodes
}  // namespace rm
