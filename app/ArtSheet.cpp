/*
 * Lays out labelled cells as ordinary canvas objects, so that one drawn frame holds the whole
 * sheet. Cells decides what is shown, Width and Height give the frame size for that many cells,
 * and Build then fills the world with a camera, a canvas and the boxes. One canvas unit is one
 * pixel, so the frame has to have that size before Build's objects are drawn. Sprites go through
 * LoadForCell, which changes the raster scale shared by Resources and sets it to 0 before it
 * returns.
 */
#include "app/ArtSheet.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rm {

namespace {

constexpr int kImageSize = 170;  // the square a sprite is fitted into
constexpr float kLabelHeight = 44;

// With anchors and pivot at the lower left, `pos` is the offset of the box's lower left corner
// from its parent's.
RectTransform* Box(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* g = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// The sprite rasterised for its cell: at most twice its design size, and never larger than
// the cell needs, so big art is not shrunk from a huge raster.
SpritePtr LoadForCell(const std::string& path) {
    Resources::SetRasterScale(1);
    SpritePtr probe = Resources::LoadSprite(path);
    float longest = std::max(probe->size.x, probe->size.y);
    // A sprite 340 long gets 170 / 340 = 0.5; one 50 long would need 3.4 and is held at 2. A
    // sprite with no size keeps 1, which avoids dividing by zero.
    float scale = longest > 0 ? std::min(2.0f, static_cast<float>(kImageSize) / longest) : 1;
    Resources::SetRasterScale(scale);
    SpritePtr fitted = Resources::LoadSprite(path);
    Resources::SetRasterScale(0);
    return fitted;
}

}  // namespace

std::vector<ArtSheet::Cell> ArtSheet::Cells() {
    std::vector<Cell> out;
    for (int kind = 1; kind <= 10; ++kind) {
        std::string b = "birds/bird" + std::to_string(kind);
        out.push_back({"bird" + std::to_string(kind) + " awake", {b + "_body", b + "_awake"}});
        out.push_back({"bird" + std::to_string(kind) + " asleep", {b + "_body", b + "_sleep"}});
    }
    const std::string big = "birds/bigbird";
    out.push_back({"big bird asleep", {big + "_wing_down", big + "_body", big + "_sleep"}});
    out.push_back({"big bird awake", {big + "_wing_down", big + "_body", big + "_awake"}});
    out.push_back({"big bird flying", {big + "_wing_up", big + "_body", big + "_awake"}});
    for (std::string& path : Resources::AllSpritePaths())
        out.push_back({path, {path}});
    return out;
}

int ArtSheet::Width() {
    return kColumns * kCellWidth + 2 * kMargin;
}

int ArtSheet::Height(int count) {
    // Rounds up so that a partly filled last row counts: 41 cells give (41 + 9) / 10 = 5 rows. No
    // cells still give one row.
    int rows = std::max(1, (count + kColumns - 1) / kColumns);
    return rows * kCellHeight + 2 * kMargin;
}

void ArtSheet::Build(const std::vector<Cell>& cells) {
    auto* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0x5b6770);

    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();  // no scaler: one unit is one pixel
    // Must match the row count in Height, or the cells no longer line up with the frame.
    int rows = std::max(1, (static_cast<int>(cells.size()) + kColumns - 1) / kColumns);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells fill from the top row down while y grows upwards, hence the flip below: with 5
        // rows, row 0 starts at y = 20 + 4 * 230 = 940 and row 4 at 20.
        int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        Vec2 at(static_cast<float>(kMargin + col * kCellWidth),
                static_cast<float>(kMargin + (rows - 1 - row) * kCellHeight));
        // A light and a mid checker behind alternate cells, so white and dark art both show.
        RectTransform* cell =
            Box("cell", root->transform(), at + Vec2(4, 4), Vec2(kCellWidth - 8, kCellHeight - 8));
        cell->gameObject()->AddComponent<Image>()->color =
            Color::Hex((row + col) % 2 ? 0xdfe6ea : 0xf4f1e8);
        // Centres the picture across the cell: (192 - 170) / 2 = 11 on each side. Each layer gets
        // this same box, which is what stacks a bird's parts.
        float pad = (static_cast<float>(kCellWidth - 8) - kImageSize) / 2;
        for (const std::string& layer : cells[i].layers) {
            RectTransform* pic =
                Box("sprite", cell, Vec2(pad, kLabelHeight), Vec2(kImageSize, kImageSize));
            auto* img = pic->gameObject()->AddComponent<Image>();
            img->sprite = LoadForCell(layer);
            img->preserveAspect = true;
        }
        RectTransform* label =
            Box("label", cell, Vec2(4, 2), Vec2(kCellWidth - 16, kLabelHeight - 4));
        auto* t = label->gameObject()->AddComponent<Text>();
        t->text = cells[i].label;
        t->fontSize = 15;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::Hex(0x26323a);
    }
}

}  // namespace rm
