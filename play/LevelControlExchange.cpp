// The bird exchange: opening, choosing, the swap and its lock, closing.
#include "play/LevelControl.h"

#include <cstdlib>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/tween/Tweens.h"
#include "play/BirdState.h"
#include "play/Boom.h"
#include "play/LevelControlShared.h"
#include "play/TreeData.h"
#include "sound/AudioManager.h"

namespace rm {

using levelcontrol::BirdOn;
using levelcontrol::Send;

// Accepts a null bird and a bird without a TapArea, so callers can pass whatever BirdOn returns
// for a perch.
void LevelControl::SetBirdTapArea(GameObject* bird, bool on) {
    if (auto* a = bird ? bird->GetComponent<TapArea>() : nullptr) a->SetEnabled(on);
}

// Takes no item itself: spendsItem is only remembered, so that a close or an abort knows whether
// there is one to give back. A refusal changes no state.
bool LevelControl::OpenExchange(bool spendsItem, float delay) {
    if (boardLocked || exchangeState != ExchangeState::Closed) {
        Log::Info("OpenExchange: refused (an exchange is open or the board is locked)");
        return false;
    }
    exchangeState = ExchangeState::Opening;
    exchangeItemSpent = spendsItem;
    PutDownLiftedBird();
    // A close less than 0.3 s ago still has its delayed unlock waiting. Left alone, it would turn
    // the trees on and the birds off in the middle of the new exchange.
    CancelInvoke("StopeExchange");
    // Named, so that a stop before it fires cancels it.
    Invoke(
        "StartBirdSelect", [this] { StartBirdSelect(); }, delay);
    return true;
}

// When itemBack is given it is written on both paths: false on a refusal, otherwise whether this
// exchange had spent an item. The item is only reported here, not added to the proxy as
// EndExchange does.
bool LevelControl::CloseExchange(bool* itemBack) {
    if (itemBack) *itemBack = false;
    if (!CanStopExchange()) {
        Log::Info("CloseExchange: refused (no exchange open, or the birds are swapping)");
        return false;
    }
    // Stops both the opening delay and the repeated wait for a board at rest, since both run under
    // this name.
    CancelInvoke("StartBirdSelect");
    // Must be read before the flag is cleared below.
    if (itemBack) *itemBack = exchangeItemSpent;
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    // Birds stop taking taps at once: a bird tapped in the 0.3 s before the trees come back
    // would start a swap of a closed exchange.
    AllBirdCanNotClick();
    StopeExchange();
    return true;
}

void LevelControl::StartBirdSelect() {
    if (boardLocked) {
        Log::Info("StartBirdSelect: the board is locked");
        return;
    }
    // IsInvoking tells the two halves of a swap apart: during the 1 s wait only the codes have
    // changed and can be put back, after it the birds are in the air.
    if (exchangeState == ExchangeState::Swapping) {
        // Before the chosen birds fly, a new selection takes the swap back; once they fly,
        // it waits for them.
        if (!IsInvoking("TwoBirsPosChange")) {
            Log::Info("StartBirdSelect: the birds are swapping");
            return;
        }
        CancelPendingSwap();
    }
    CancelInvoke("StopeExchange");
    // A selection started without OpenExchange has spent no item, so a later close must not report
    // one.
    if (exchangeState == ExchangeState::Closed) exchangeItemSpent = false;
    // Trees go off before the motion test, so that no new tree tap adds a flight while the board
    // settles.
    AllTreesCanNotClick();
    // Birds are chosen on a board at rest: a bird still flying, turning on a loop tree or
    // waiting for a boom would be swapped from where it passes, not from its perch.
    if (BoardInMotion()) {
        exchangeState = ExchangeState::Opening;
        // Tries again under the same name until the board rests; cancelling that name ends the
        // wait.
        Invoke(
            "StartBirdSelect", [this] { StartBirdSelect(); }, 0);
        return;
    }
    exchangeState = ExchangeState::Choosing;
    PutDownLiftedBird();  // one picked up while the exchange opened
    AllBirdCanClick();
    // The fields can still hold the pair of an earlier swap or close, as neither ChangeCallBack
    // nor StopeExchange clears them. Any enlarged bird shrinks back before the new choice starts
    // from two empty fields.
    for (GameObject* b : {ChangeBird1.get(), ChangeBird2.get()})
        if (b) DOScale(b->transform(), Vec3{1, 1, 1}, 0.3f);
    ChangeBird1 = nullptr;
    ChangeBird2 = nullptr;
}

void LevelControl::PutDownLiftedBird() {
    // As a second tap on its tree would, without that tap's sound: the exchange's own
    // opening is what the player hears.
    for (size_t t = 0; t < allTreeDatas.size(); ++t)
        PutDown(static_cast<int>(t));
}

// Does nothing for a tree without a lifted bird, which lets PutDownLiftedBird run it over the
// whole board.
void LevelControl::PutDown(int t) {
    TreeData* d = EditTree(t);
    if (!d || !d->hasSelected) return;
    TopBirdUpOrDown(t, "down");
    d->hasSelected = false;
}

bool LevelControl::BoardInMotion() const {
    // Both tests are needed: Moving pops a flight off the queue before playing it, so during the
    // last flight the queue is empty and only isMoving is true.
    if (isMoving || (MovePointsQueue && !MovePointsQueue->empty())) return true;
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript && !d.TreeDataScript->LoopCanBeClicked) return true;
    for (auto& t : trees)
        if (t && IsTweening(t->transform())) return true;  // sliding in or shaking
    if (boomObjs)
        for (auto& ref : *boomObjs)
            if (GameObject* g = ref.get())
                if (auto* boom = g->GetComponent<Boom>(); boom && boom->settling) return true;
    return false;
}

// Valid only between TwoBirdDataChange and TwoBirsPosChange. It pops the snapshot the swap pushed,
// so later undos do not meet it, and puts the rules' model back along with the codes.
void LevelControl::CancelPendingSwap() {
    CancelInvoke("TwoBirsPosChange");
    // The codes were swapped when the second bird was chosen; the birds were not yet.
    if (TempBirdDatas && !TempBirdDatas->empty()) {
        BirdDataChange(PopTempBirdData(currentWaveNum));
        StepModelCancelSwap();
    }
    SetStopButtonInteractable(true);
}

void LevelControl::EndExchange() {
    if (exchangeState == ExchangeState::Closed) return;
    // Worked out before the state is reset below. Once Swapping, the codes have already been
    // exchanged, so the item counts as used.
    bool refund = exchangeItemSpent && exchangeState != ExchangeState::Swapping;
    CancelInvoke("StartBirdSelect");
    CancelInvoke("TwoBirsPosChange");
    CancelInvoke("StopeExchange");
    swapSeq.Kill();
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    AllBirdCanNotClick();
    AllTreesCanClick();
    for (GameObject* b : {ChangeBird1.get(), ChangeBird2.get()})
        if (b) b->transform()->SetLocalScale({1, 1, 1});
    ChangeBird1 = nullptr;
    ChangeBird2 = nullptr;
    // An exchange that swapped nothing costs nothing.
    if (refund && proxy) proxy->AddExchangeItem(1);
    Send(ProjectConsts::Msg_CloseStopExchangeButton);
}

void LevelControl::SetStopButtonInteractable(bool on) {
    if (GameObject* canvas = GameObject::FindWithTag("_TagCanvas"))
        if (Transform* stop =
                canvas->transform()->Find("Normal/LevelPanel(Clone)/Img_up/button_stopExchange"))
            stop->gameObject()->SendMessage("SetInteractable", on);
}

void LevelControl::AllBirdCanClick() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            SetBirdTapArea(BirdOn(d.BirdPoint(k)), true);
}

void LevelControl::AllBirdCanNotClick() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            SetBirdTapArea(BirdOn(d.BirdPoint(k)), false);
}

void LevelControl::OnBirdClick(PointerEventData& data) {
    OnBirdClick(data.pointerPress.get());
}

// The first tap picks a bird, a tap on the same bird lets it go, and a tap on another bird commits
// the pair.
void LevelControl::OnBirdClick(GameObject* B) {
    // Birds are chosen only while an exchange is choosing.
    if (!B || exchangeState != ExchangeState::Choosing) return;
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
    auto* state = B->GetComponent<BirdState>();
    if (!ChangeBird1) {
        ChangeBird1 = B;
        if (state) state->BirdZoomIn();
        return;
    }
    if (ChangeBird1.get() != B) {
        // Checked before ChangeBird2 is set, so a refused second tap leaves the first choice
        // standing.
        if (GetBirdPointNum(ChangeBird1.get()) == 0 || GetBirdPointNum(B) == 0) {
            Log::Warning("OnBirdClick: a chosen bird sits on no perch");
            return;
        }
        ChangeBird2 = B;
        if (state) state->BirdZoomIn();
        AllBirdCanNotClick();
        // The codes change now, one second before the birds do. Until they land, codes and scene
        // disagree on these two perches.
        TwoBirdDataChange(ChangeBird1.get(), ChangeBird2.get());
        exchangeState = ExchangeState::Swapping;
        SetStopButtonInteractable(false);
        // The birds are taken now: the fields may be cleared before the call fires.
        Ref<GameObject> b1 = ChangeBird1, b2 = ChangeBird2;
        Invoke(
            "TwoBirsPosChange", [this, b1, b2] { TwoBirsPosChange(b1.get(), b2.get()); }, 1.0f);
        return;
    }
    if (state) state->BirdZoomOut();
    ChangeBird1 = nullptr;
}

// Climbs from bird to perch to tree and reads the number from the fifth character of the tree's
// name: "tree12" gives 12, while a name of four characters or fewer gives -1.
int LevelControl::GetBirdTreeNum(GameObject* bird) const {
    Transform* perch = bird ? bird->transform()->parent() : nullptr;
    Transform* tree = perch ? perch->parent() : nullptr;
    if (!tree || tree->name().size() <= 4) return -1;
    return std::atoi(tree->name().c_str() + 4);
}

// Perches count from 1 to 4; 0 means the bird sits on none of them or its tree number is out of
// range.
int LevelControl::GetBirdPointNum(GameObject* bird) const {
    int t = GetBirdTreeNum(bird);
    if (t < 0 || t >= static_cast<int>(allTreeDatas.size())) return 0;
    for (int k = 1; k <= 4; ++k)
        if (BirdOn(allTreeDatas[t].BirdPoint(k)) == bird) return k;
    return 0;
}

Transform* LevelControl::BirdToTransform(GameObject* bird) const {
    int t = GetBirdTreeNum(bird);
    int k = GetBirdPointNum(bird);
    // A nonzero k also proves that t is a valid index, because GetBirdPointNum returns 0
    // otherwise.
    return k ? allTreeDatas[t].BirdPoint(k) : nullptr;
}

void LevelControl::TwoBirdDataChange(GameObject* bird1, GameObject* bird2) {
    int t1 = GetBirdTreeNum(bird1), p1 = GetBirdPointNum(bird1);
    int t2 = GetBirdTreeNum(bird2), p2 = GetBirdPointNum(bird2);
    if (p1 == 0 || p2 == 0 || !EditTree(t1) || !EditTree(t2)) return;
    // Saved first because DataChange overwrites this slot and empties the other. With codes 3 and
    // 5, v is 3, DataChange leaves 5 and kEmpty, and the last line turns kEmpty into 3.
    int v = EditWave(t1).birdsData[p1 - 1];
    StepModelExchange(t1, p1, t2, p2);
    // The snapshot must be taken before the codes change, as CancelPendingSwap restores from it.
    PushTempBirdData(currentWaveNum);
    DataChange(allTreeDatas[t1].BirdPoint(p1), allTreeDatas[t2].BirdPoint(p2));
    EditWave(t2).birdsData[p2 - 1] = v;
}

void LevelControl::TwoBirsPosChange(GameObject* bird1, GameObject* bird2) {
    if (!bird1 || !bird2) return;
    Transform* a = bird1->transform();
    Transform* b = bird2->transform();
    Transform* perchA = a->parent();
    Transform* perchB = b->parent();
    TreeData* ta = EditTree(GetBirdTreeNum(bird1));
    TreeData* tb = EditTree(GetBirdTreeNum(bird2));
    // The landing runs 1.3 s later, when a bird or perch may be gone, so it holds Refs and tests
    // each one.
    Ref<Transform> pa(perchA), pb(perchB), ra(a), rb(b);
    Sequence seq = NewSequence();
    // Kept so that EndExchange can stop the birds in mid-flight.
    swapSeq = seq;
    seq.Append(DOMove(a, b->position(), 1.0f));
    seq.Join(DOMove(b, a->position(), 1.0f));
    // Birds turn over only when their trees differ in IsUp; otherwise they just cross.
    if (ta && tb && ta->IsUp != tb->IsUp) {
        seq.Join(DOLocalRotate(a, {0, 0, 180}, 1.0f));
        seq.Join(DOLocalRotate(b, {0, 0, 180}, 1.0f));
    }
    seq.Append(DOScale(a, Vec3{1, 1, 1}, 0.3f));
    seq.Join(DOScale(b, Vec3{1, 1, 1}, 0.3f).OnComplete([ra, rb, pa, pb] {
        if (ra && pb) ra->SetParent(pb.get(), true);
        if (rb && pa) rb->SetParent(pa.get(), true);
        // Seated exactly on their new perches.
        if (ra) ra->SetLocalPosition({0, 0, 0});
        if (rb) rb->SetLocalPosition({0, 0, 0});
    }));
    // DropPlay raises playEpoch, so a callback from a dropped play finds another number and does
    // nothing.
    seq.AppendCallback([this, epoch = playEpoch] {
        if (epoch == playEpoch) ChangeCallBack();
    });
}

// The swap is complete and its item used up: clearing exchangeItemSpent keeps a later EndExchange
// from refunding it.
void LevelControl::ChangeCallBack() {
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    AllTreesCanClick();
    AllBirdCanNotClick();
    AfterChangeWin();
    Send(ProjectConsts::Msg_CloseStopExchangeButton);
}

// The trees return only after 0.3 s, the time the chosen birds take to shrink back. The call is
// named so that a new exchange can cancel it.
void LevelControl::StopeExchange() {
    Invoke(
        "StopeExchange",
        [this] {
            AllTreesCanClick();
            AllBirdCanNotClick();
        },
        0.3f);
    if (ChangeBird1) DOScale(ChangeBird1->transform(), Vec3{1, 1, 1}, 0.3f);
    if (ChangeBird2) DOScale(ChangeBird2->transform(), Vec3{1, 1, 1}, 0.3f);
}

void LevelControl::BirdCanClick(std::pair<int, int> tb) {
    SetBirdTapAreaAt(tb, true);
}

void LevelControl::BirdCanNotClick(std::pair<int, int> tb) {
    SetBirdTapAreaAt(tb, false);
}

// The pair is tree index from 0, then perch from 1: {2, 4} is the fourth perch of the third tree,
// and {2, 0} is ignored.
void LevelControl::SetBirdTapAreaAt(std::pair<int, int> tb, bool on) {
    if (tb.second < 1 || tb.second > 4 || tb.first < 0 ||
        tb.first >= static_cast<int>(allTreeDatas.size()))
        return;
    GameObject* bird = BirdOn(allTreeDatas[tb.first].BirdPoint(tb.second));
    if (!bird) {
        Log::Info("该参数上没有bird");
        return;
    }
    SetBirdTapArea(bird, on);
}

}  // namespace rm
