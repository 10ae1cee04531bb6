// The board's read-only side: queries over the current wave and the scene's trees.
#include "play/BoardView.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/TreeData.h"

namespace rm {

Transform* TreeParts::BirdPoint(int k) const {
    switch (k) {
        case 1:
            return bird1Point.get();
        case 2:
            return bird2Point.get();
        case 3:
            return bird3Point.get();
        case 4:
            return bird4Point.get();
        default:
            return nullptr;
    }
}

int BoardView::WaveCount() const {
    // Tree 0 speaks for the whole board, so every tree needs data for the same number of waves.
    const TreeData* t0 = Tree(0);
    return t0 ? static_cast<int>(t0->AllWaveBirdsDatas.size()) : 0;
}

const TreeData* BoardView::Tree(int t) const {
    if (t < 0 || t >= static_cast<int>(allTreeDatas.size())) return nullptr;
    return allTreeDatas[t].TreeDataScript.get();
}

const OneWaveBirdsData& BoardView::Wave(int t) const {
    // Nothing is checked here: Tree(t) must be non-null and currentWaveNum must be within that
    // tree's waves.
    return Tree(t)->AllWaveBirdsDatas[currentWaveNum];
}

bool BoardView::HasOneTreeSelected() const {
    // The flags are asked rather than lastSelectedTreeNum, which holds a tree number even when
    // nothing is selected.
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript && d.TreeDataScript->hasSelected) return true;
    return false;
}

bool BoardView::TakesTap(int t) const {
    const TreeData* d = Tree(t);
    // The null test comes first because the three tree flags are read through d; one false flag is
    // enough to refuse the tap.
    return d && !boardLocked && d->CanBeClicked && d->LoopCanBeClicked && d->BoomCanBeClicked;
}

GameObject* BoardView::TreeObject(int t) const {
    // Checked against the size of trees itself, since allTreeDatas is a separate list.
    if (t < 0 || t >= static_cast<int>(trees.size())) return nullptr;
    return trees[t].get();
}

Transform* BoardView::RowShowPos(bool up) const {
    return (up ? UpTreeShowPos : DownTreeShowPos).get();
}

SpriteRenderer* BoardView::Cloud() const {
    return ui_cloud.get();
}

GameObject* BoardView::FirstChosenBird() const {
    return ChangeBird1.get();
}

}  // namespace rm
