// Selecting and moving birds: the tap decision, the move, the queue of flights.
#include "play/LevelControl.h"

#include <cstdlib>

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/io/CalmMotion.h"
#include "engine/io/Log.h"
#include "engine/tween/Tweens.h"
#include "fx/Animation.h"
#include "play/BirdState.h"
#include "play/LevelControlShared.h"
#include "play/TreeData.h"
#include "sound/AudioManager.h"
#include "sound/Buzz.h"

namespace rm {

using BoardRules::Perches;
using levelcontrol::BirdOn;

// A tap becomes a tree number, BoardRules::DecideTap picks the case, and the switch plays it out
// as a pick-up, a put-back, a change of selection, a refusal or a move. A move changes the codes
// in the wave data at once but only queues its flight, which Update starts when isMoving is false.
// The codes can therefore be ahead of the birds on screen, so rules must be judged by the codes
// and animation by the objects. The selection lives in lastSelectedTreeNum together with the
// hasSelected flag of each tree.
void LevelControl::OnPointerClick(PointerEventData& data) {
    GameObject* tree = data.pointerPress.get();
    if (!tree) return;
    const std::string& n = tree->name();
    OnPointerClick(n.size() > 4 ? std::atoi(n.c_str() + 4) : -1);
}

void LevelControl::Refuse(int T, bool followUp) {
    Transform* tt = trees[T]->transform();
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_Negative);
    Buzz::RefusedTap();
    // A shake ends where it began: one begun while the tree slides in or shakes already would
    // leave it out of its place for the rest of the wave.
    if (IsTweening(tt)) {
        if (followUp) UpdateBirdPos(T);
        return;
    }
    // Calm motion keeps the refusal's time (the board waits for it) but not its shaking.
    const float strength = CalmMotion::On() ? 0.0f : 0.1f;
    Tween tw = DOShakePosition(tt, 0.5f, strength, 10, 10, false, true);
    if (followUp) tw.OnComplete([this, T] { UpdateBirdPos(T); });
}

void LevelControl::OnPointerClick(int T) {
    TreeData* tData = EditTree(T);
    if (!tData || !trees[T]) return;
    // The flags come first: a locked board may be between waves, and its wave data must not
    // be read then.
    if (!TakesTap(T)) {
        Refuse(T, true);
        return;
    }
    auto shake = [this, T](bool followUp) { Refuse(T, followUp); };
    const int S = lastSelectedTreeNum;
    const bool selected = HasOneTreeSelected();
    TreeData* sData = EditTree(S);

    BoardRules::TapInput in;
    in.treeAcceptsTaps = TakesTap(T);
    in.hasSelection = selected;
    in.tappedIsSelected = selected && T == S;
    in.target = EditWave(T).birdsData;
    in.targetLeaf = EditWave(T).leafType;
    in.targetBoomStep = EditWave(T).boomStep;
    in.source = sData ? EditWave(S).birdsData : Perches{-2, -2, -2, -2};
    in.sourceLeaf = sData ? EditWave(S).leafType : LeafType::normal;
    BoardRules::TapDecision d = BoardRules::DecideTap(in);

    using C = BoardRules::TapCase;
    switch (d.kind) {
        case C::Refused:
            shake(true);
            return;
        case C::LockBoomTree:
            tData->BoomCanBeClicked = false;
            return;
        case C::PickUp:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(T, "up");
            tData->hasSelected = true;
            lastSelectedTreeNum = T;
            Log::Info("没有选中，格子有鸟，激活");
            return;
        case C::NothingToPick:
            if (EditWave(T).leafType == LeafType::teng) shake(false);
            lastSelectedTreeNum = T;
            Log::Info("没有选中，格子没鸟，直接return");
            return;
        case C::PutBack:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(T, "down");
            tData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info("//已经选中，选中自身，取消激活");
            return;
        case C::RefusedByVine:
            TopBirdUpOrDown(S, "down");
            shake(false);
            sData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info("已经选中，没鸟，直接放");
            return;
        case C::MoveToEmpty:
        case C::MoveToSame:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            PerformMove(S, d.sourcePerch, T, d.targetPerch);
            if (d.kind == C::MoveToEmpty) {
                LockLoopTree();
                CheckBoomToLock(T);
                sData->hasSelected = false;
                lastSelectedTreeNum = T;
                Log::Info("已经选中，没鸟，直接放");
            } else {
                sData->hasSelected = false;
                lastSelectedTreeNum = T;
                LockLoopTree();
                CheckBoomToLock(T);
                Log::Info("已经选中，有鸟，相同鸟，没满");
            }
            return;
        case C::SelectFull:
        case C::SelectOther:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(S, "down");
            TopBirdUpOrDown(T, "up");
            tData->hasSelected = true;
            if (sData) sData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info(d.kind == C::SelectFull ? "已经选中，有鸟，满了"
                                              : "已经选中，有鸟，不同鸟，没满");
            return;
    }
}

void LevelControl::PerformMove(int S, int sourcePerch, int T, int targetPerch) {
    Transform* source = allTreeDatas[S].BirdPoint(sourcePerch);
    Transform* target = allTreeDatas[T].BirdPoint(targetPerch);
    StepModelMove(S, T, targetPerch);
    PushTempBirdData(currentWaveNum);
    DataChange(target, source);
    BoomsStepChange(-1);
    AddToQueue(target, source);
}

void LevelControl::DataChange(Transform* to, Transform* from) {
    int tt = TreeNumOf(to->parent()->gameObject()), tp = PerchNumOf(to);
    int ft = TreeNumOf(from->parent()->gameObject()), fp = PerchNumOf(from);
    if (!EditTree(tt) || !EditTree(ft) || tp < 1 || tp > 4 || fp < 1 || fp > 4) return;
    EditWave(tt).birdsData[tp - 1] = EditWave(ft).birdsData[fp - 1];
    EditWave(ft).birdsData[fp - 1] = BoardRules::kEmpty;
}

void LevelControl::TopBirdUpOrDown(int t, const std::string& upORdown) {
    // The top bird is read from the codes, which may run ahead of the scene.
    Transform* top = GetTopPoint(t, false);
    GameObject* bird = BirdOn(top);
    if (!bird) return;
    if (auto* anim = bird->GetComponent<Animation>()) anim->Play("birdUp");
    bool isBoom = bird->CompareTag("_TagBoom");
    Transform* box = top->Find("box");
    auto* state = bird->GetComponent<BirdState>();
    if (upORdown == "up") {
        if (Transform* sel = allTreeDatas[t].selectedPoint.get())
            DOMove(bird->transform(), sel->position(), CalmMotion::Time(upORdownMoveTime));
        if (state) state->BirdIsSleeping(false);
        if (isBoom && box) box->gameObject()->SetActive(true);
    } else {
        DOLocalMove(bird->transform(), {0, 0, 0},
                    CalmMotion::Time(upORdownMoveTime));  // back onto its perch
        if (state) state->BirdIsSleeping(true);
        if (isBoom && box) box->gameObject()->SetActive(false);
        CheckOneTree(t);
    }
}

void LevelControl::AddToQueue(Transform* selected, Transform* last) {
    if (!MovePointsQueue) MovePointsQueue.emplace();
    MovePointsQueue->push_back({selected, last});
}

void LevelControl::Update() {
    if (MovePointsQueue && !MovePointsQueue->empty() && !isMoving) Moving();
    CheckModelAtRest();
}

void LevelControl::Moving() {
    isMoving = true;
    MovePoints mp = MovePointsQueue->front();
    MovePointsQueue->pop_front();
    Transform* P = mp.SelectedBirdTransform.get();
    Transform* Q = mp.LastSelectedBirdTransform.get();
    if (!P || !Q) {
        isMoving = false;
        return;
    }
    GameObject* D = P->parent()->gameObject();
    int dNum = TreeNumOf(D);
    CanbeClickedTreeNum = dNum;
    if (EditTree(dNum)) EditTree(dNum)->CanBeClicked = false;

    GameObject* B = BirdOn(Q);
    if (!B) {
        // The bird went away before its flight: nothing to animate, but the landing's checks
        // still run (they turn and unlock the loop trees).
        Log::Warning("Moving: no bird on " + Q->name() + "; flight skipped");
        QuenceCallback();
        return;
    }
    if (auto* s = B->GetComponent<BirdState>()) s->BirdIsSleeping(true);
    Transform* sel = allTreeDatas[dNum].selectedPoint.get();
    Transform* bt = B->transform();
    Vec3 selPos = sel ? sel->position() : P->position();
    Sequence seq = NewSequence();
    flight = seq;
    Vec3 bp = bt->position();
    const bool sideways = bp.x != selPos.x;
    // Calm motion plays the flight at twice the speed; what it waits for is its own end.
    const float xTime = CalmMotion::Time(moveXTime), yTime = CalmMotion::Time(moveYTime);
    if (sideways) seq.Append(DOMove(bt, {selPos.x, bp.y, bp.z}, xTime));
    seq.Append(DOMove(bt, selPos, yTime));
    TreeData* qTree = EditTree(TreeNumOf(Q->parent()->gameObject()));
    // Between rows the bird turns over on its way, from the start of the flight: turned only
    // on the last leg it would cross the screen upside down.
    if (qTree && EditTree(dNum) && qTree->IsUp != EditTree(dNum)->IsUp)
        seq.Insert(0, DOLocalRotate(bt, {1, 0, 0}, (sideways ? xTime : 0) + yTime));
    // The last leg ends on the perch itself, even if the tree shakes or slides meanwhile.
    seq.Append(DOLocalMove(bt, {0, 0, 0}, CalmMotion::Time(upORdownMoveTime)));
    seq.AppendCallback([this, epoch = playEpoch] {
        if (epoch == playEpoch) QuenceCallback();
    });
    bt->SetParent(P, true);
    UpdateBirdsSortOrder();
}

void LevelControl::UpdateBirdPos(int t) {
    if (!EditTree(t)) return;
    for (int k = 1; k <= 4; ++k)
        if (GameObject* b = BirdOn(allTreeDatas[t].BirdPoint(k)))
            b->transform()->SetLocalPosition({0, 0, 0});
}

}  // namespace rm
