/*
 * Runs the tree map: its leaves, chains, birds, camera start and scroll bounds, all set from the
 * saved progress in GlobalDataProxy. Awake finds the leaves and wires their taps; Start repairs
 * and unlocks the saved states, then dresses the map from them and ends with either the resting
 * birds or the ending scene. A tap on a leaf stores the chosen level in ProjectConfig and sends a
 * notification. Whether a leaf takes taps depends on its own entry in handlerOn_ and on the shared
 * switch clickable_, joined in ApplyTap.
 */
#include "map/LeavesCtrl.h"

#include <string>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/PlatformServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "fx/Animation.h"
#include "fx/SpriteEffects.h"
#include "fx/ValueChange.h"
#include "map/BirdYoyo.h"
#include "map/MapRules.h"
#include "play/BirdState.h"
#include "play/LevelLoader.h"
#include "sound/AudioManager.h"
#include "ui/SceneNodeUtil.h"
#include "ui/UIManager.h"

namespace rm {

namespace {

// An empty root means that CheckLevelAndData reads the levels from AssetPaths::Root().
std::filesystem::path& LevelsRoot() {
    static std::filesystem::path root;
    return root;
}

// Null when either the root object or the path under it is missing, so callers need one test.
GameObject* FindPath(std::string_view root, const std::string& path) {
    GameObject* r = GameObject::Find(root);
    Transform* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetActive(const Ref<GameObject>& g, bool active) {
    if (g) g->SetActive(active);
}

void ShowChild(GameObject* g, const char* child, bool shown) {
    if (!g) return;
    if (Transform* c = g->transform()->Find(child)) c->gameObject()->SetActive(shown);
}

bool ChildShown(GameObject* g, const char* child) {
    Transform* c = g ? g->transform()->Find(child) : nullptr;
    return c && c->gameObject()->activeSelf();
}

// The sprite of a leaf for its look and state: the grey-scale material still covers
// locked ones.
const char* LeafSprite(const MapRules::LeafLook& look, int state) {
    // Grey is tested first, so a closed leaf looks closed whatever its saved state. Otherwise 3 is
    // done, 4 and up is in progress, and the rest are simply open.
    if (look.grey) return "map/leaf_closed";
    if (state == 3) return "map/leaf_done";
    if (state >= 4) return "map/leaf_current";
    return "map/leaf_open";
}

}  // namespace

// Takes effect when set before Start, which is where the level files are checked.
void LeavesCtrl::SetLevelsRoot(std::filesystem::path root) {
    LevelsRoot() = std::move(root);
}

void LeavesCtrl::Awake() {
    leaves.clear();
    Ref<LeavesCtrl> self(this);
    for (int n = 1; n <= ProjectConfig::kLevelCount; ++n) {
        GameObject* leaf = FindPath("levels", "leave" + std::to_string(n));
        // A missing leaf still gets its empty entry, so that index i stays level i + 1 here, in
        // handlerOn_ and in the saved states.
        leaves.emplace_back(leaf);
        if (!leaf) {
            Log::Error("LeavesCtrl: the map has no leaf \"levels/leave" + std::to_string(n) + "\"");
            continue;
        }
        if (!leaf->GetComponent<TapArea>()) leaf->AddComponent<TapArea>();
        if (!leaf->GetComponent<Selectable>()) leaf->AddComponent<Selectable>();
        // The callbacks hold Refs and test them when they run, because the leaf or this component
        // may be gone by then.
        Ref<GameObject> own(leaf);
        SceneNodeUtil::AddTriggersListener(leaf, EventKind::PointerClick,
                                           [self, own](PointerEventData&) {
                                               if (self && own) self->OnPointerClick(own.get());
                                           });
        // A finger on an open leaf presses it in a little; it springs back when let go.
        SceneNodeUtil::AddTriggersListener(leaf, EventKind::PointerDown, [own](PointerEventData&) {
            if (own) DOScale(own->transform(), Vec3{0.9f, 0.9f, 1}, 0.08f);
        });
        SceneNodeUtil::AddTriggersListener(leaf, EventKind::PointerUp, [own](PointerEventData&) {
            if (own) DOScale(own->transform(), Vec3{1, 1, 1}, 0.12f).SetEase(Ease::OutBack);
        });
    }
    // Nothing is tappable until UpdateLevelState fills this in. ApplyTap indexes it by leaf, so it
    // must be as long as leaves.
    handlerOn_.assign(leaves.size(), false);
}

// The order matters. FindSceneObjects fills the chain and bird lists that the later steps read.
// CheckLevelAndData and UnlockLevels change saved states, so they come before UpdateLevelState,
// which draws them. The shine comes after UpdateLevelState, which gives open leaves the plain
// material.
void LeavesCtrl::Start() {
    proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    if (!proxy) {
        Log::Error("LeavesCtrl: no progress store; the map stays as the scene has it");
        return;
    }
    // One material of each kind is shared by the leaves, which lets UpdateLevelState recognise the
    // shine by comparing pointers.
    DefaulfMat = Material::Create(MaterialKind::Default);
    GrayMat = SpriteEffects::Gray();
    ShinyMat = SpriteEffects::ShinyFX();
    DissolveMat = SpriteEffects::DissolveMat();
    FindSceneObjects();
    CheckLevelAndData();
    UnlockLevels();
    UpdateLevelState();
    InitCameraPos();
    InitMinLevelShine();
    InitChinas();
    InitEdge();
    if (MapRules::IsEnding(proxy->GetAllCompleteLevelNum()))
        EndingShow();
    else
        InitAllBirds();
}

void LeavesCtrl::FindSceneObjects() {
    // A group is read up to its first missing piece.
    auto group = [](int g, std::vector<Ref<GameObject>>& out) {
        out.clear();
        // With pieces 1, 2 and 4 in the scene the group holds two chains: the gap at 3 ends the
        // search.
        for (int k = 1;; ++k) {
            std::string name = "chains" + std::to_string(g) + "/Chains" + std::to_string(g) + "_" +
                               std::to_string(k);
            GameObject* c = FindPath("chains", name);
            if (!c) break;
            out.emplace_back(c);
        }
    };
    group(1, chains1);
    group(2, chains2);
    group(3, chains3);
    // Pointers to the five fields let the loop assign them by number.
    Ref<GameObject>* singles[] = {&chains4_1, &chains4_2, &chains4_3, &chains4_4, &chains4_5};
    for (int k = 1; k <= 5; ++k)
        *singles[k - 1] = FindPath("chains", "chains4/Chains4_" + std::to_string(k));
    startBirdPos.clear();
    endBirdPos.clear();
    for (int n = 1; n <= 10; ++n) {
        // Missing places keep an empty entry, so index n - 1 stays bird n; ShowBird and EndingShow
        // test for it.
        startBirdPos.emplace_back(FindPath("birdStartPos", "bird" + std::to_string(n)));
        endBirdPos.emplace_back(FindPath("birdEndingPos", "bird" + std::to_string(n)));
    }
}

// Without a store, or with an index out of range, the state is 0, the same value UnlockLevels
// reads as not yet opened.
int LeavesCtrl::StateOf(int i) const {
    if (!proxy) return 0;
    const auto& states = proxy->GetGlobalData().LevelState;
    return i >= 0 && i < static_cast<int>(states.size()) ? states[static_cast<size_t>(i)] : 0;
}

void LeavesCtrl::CheckLevelAndData() {
    // Only a level in progress (4 to 9) can point past its last wave. A level whose file
    // cannot be read is left alone: a content error must not reopen finished levels.
    const std::filesystem::path root = LevelsRoot().empty() ? AssetPaths::Root() : LevelsRoot();
    for (int k = 0; k < ProjectConfig::kLevelCount; ++k) {
        int state = StateOf(k);
        if (state < 4 || state > 9) continue;
        // States count from 0 and level files from 1.
        auto result = LevelLoader::LoadFile(LevelLoader::PathFor(root, k + 1));
        if (!result.level) {
            Log::Warning("LeavesCtrl: level " + std::to_string(k + 1) +
                         " has no readable data, its saved state " + std::to_string(state) +
                         " is kept: " + result.error);
            continue;
        }
        int waves = static_cast<int>(result.level->NeedFullTreeNums.size());
        // State minus 3 is a wave index counted from 0. In a level of three waves, state 5 gives 2
        // and is kept, while state 6 gives 3, past the end, and is reset to 2, the state of a
        // freshly opened level.
        if (state - 3 >= waves) {
            Log::Info("LeavesCtrl: level " + std::to_string(k + 1) + " saved at wave " +
                      std::to_string(state - 3) + " of " + std::to_string(waves) +
                      "; it opens from the start");
            proxy->SetLevelData(k, 2);
            proxy->SerializeData();
        }
    }
}

// Opens each level whose required number of completed levels is reached: one that needs 12 opens
// at 12 and not at 11. Only state 0 is raised, so a level in progress or done keeps its state.
void LeavesCtrl::UnlockLevels() {
    int completed = proxy->GetAllCompleteLevelNum();
    for (int i = 0; i < ProjectConfig::kLevelCount; ++i) {
        if (StateOf(i) != 0 ||
            ProjectConfig::UnlockLevelNeedStar[static_cast<size_t>(i)] > completed)
            continue;
        proxy->SetLevelData(i, 2);
        proxy->SerializeData();
    }
}

// Can be called again after a state changes: it redraws every leaf and its tap setting from the
// store.
void LeavesCtrl::UpdateLevelState() {
    if (!proxy) return;
    std::vector<bool> unlocked = proxy->GetUnlockStateArray();
    for (size_t i = 0; i < leaves.size(); ++i) {
        GameObject* leaf = leaves[i].get();
        if (!leaf) continue;
        int state = StateOf(static_cast<int>(i));
        // A leaf beyond the end of the unlock list counts as closed.
        bool open = i < unlocked.size() && unlocked[i];
        MapRules::LeafLook look = MapRules::LeafDisplay(open, state);
        if (auto* r = leaf->GetComponent<SpriteRenderer>()) {
            r->sprite = Resources::LoadSprite(LeafSprite(look, state));
            // The leaf marked by InitMinLevelShine keeps its shine through a refresh. Grey still
            // wins over it.
            bool shining = shiningLeaf_.get() == leaf && r->material == ShinyMat;
            if (look.grey)
                r->material = GrayMat;
            else if (!shining)
                r->material = DefaulfMat;
        }
        // This is the leaf's own answer; ApplyTap combines it with clickable_, so a refresh while
        // taps are off does not turn them back on.
        handlerOn_[i] = look.tappable;
        ApplyTap(static_cast<int>(i));
        ShowChild(leaf, "ui_star", look.star);
        ShowChild(leaf, "ui_watchAds", false);
    }
}

// Expects a valid index into leaves. TapArea and Selectable are switched together so that both
// agree on whether the leaf reacts.
void LeavesCtrl::ApplyTap(int i) {
    GameObject* leaf = leaves[static_cast<size_t>(i)].get();
    if (!leaf) return;
    bool on = handlerOn_[static_cast<size_t>(i)] && clickable_;
    if (auto* tap = leaf->GetComponent<TapArea>()) tap->SetEnabled(on);
    if (auto* sel = leaf->GetComponent<Selectable>()) sel->SetInteractable(on);
}

void LeavesCtrl::InitCameraPos() {
    Camera* cam = Camera::main();
    int i = proxy->GetMinInCompleteLevelNum();
    GameObject* leaf = i >= 0 && i < static_cast<int>(leaves.size())
                           ? leaves[static_cast<size_t>(i)].get()
                           : nullptr;
    if (!cam || !leaf) return;
    Transform* t = cam->transform();
    // Starts from the camera's present position and changes the height alone, so x and depth stay.
    Vec3 p = t->position();
    // A leaf above height 0 opens the view at 0. With a bottom bound of -20, a leaf at -12 gives
    // -12 and one at -25 gives -20.
    float y = leaf->transform()->position().y;
    // The finished tree opens on its top: the big bird in its nest and the ten birds round it.
    if (MapRules::IsEnding(proxy->GetAllCompleteLevelNum())) {
        // Without this marker the finished tree falls through to the ordinary leaf height below.
        if (GameObject* end = GameObject::Find("cameraEndPos")) {
            p.y = end->transform()->position().y;
            t->SetPosition(p);
            return;
        }
    }
    // Clamped by this visit's bottom bound (set in a later step from the same progress), not
    // the one left from the last visit: after a new part of the tree opens, the camera still
    // goes to the next leaf.
    p.y = y > 0 ? 0 : std::max(y, MapRules::BottomBound(proxy->GetMaxCompletedLevelNum()));
    t->SetPosition(p);
}

void LeavesCtrl::InitMinLevelShine() {
    // With every level complete the lowest unfinished index falls back to 0: no leaf is next.
    int i = proxy->GetMinInCompleteLevelNum();
    int state = StateOf(i);
    // A locked or finished leaf is not marked, which covers the fallback to index 0 once all is
    // done. A negative index gives state 0 and so also leaves before the list is read.
    if (state == 0 || state == 3 || i >= static_cast<int>(leaves.size())) return;
    GameObject* leaf = leaves[static_cast<size_t>(i)].get();
    auto* r = leaf ? leaf->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) return;
    r->material = ShinyMat;
    // Remembered so that UpdateLevelState can tell this leaf from the others and leave its shine
    // on.
    shiningLeaf_ = leaf;
    MarkNextLeaf(leaf);
}

void LeavesCtrl::MarkNextLeaf(GameObject* leaf) {
    // The glow breathes and the arrow bobs, slowly enough to read as calm, not as a warning.
    if (Transform* glow = leaf->transform()->Find("nextGlow")) {
        glow->gameObject()->SetActive(true);
        // Stops an earlier pulse before the scale is reset, so that two endless tweens do not
        // fight over it.
        Kill(glow);
        glow->SetLocalScale({0.9f, 0.9f, 1});
        DOScale(glow, Vec3{1.12f, 1.12f, 1}, 0.9f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    if (Transform* marker = leaf->transform()->Find("nextMarker")) {
        marker->gameObject()->SetActive(true);
        Kill(marker);
        // The bob is relative to where the marker stands: from 1.0 it swings between 1.0 and 1.18,
        // up and down once in 0.9 s.
        float y = marker->localPosition().y;
        DOLocalMoveY(marker, y + 0.18f, 0.45f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// Gives a whole group for groups 1 to 3, otherwise the single chain of that level. A level without
// a chain, or a chain absent from the scene, gives an empty list, so callers can loop without a
// test. The list is a copy, but its Refs lead to the scene's own chains.
std::vector<Ref<GameObject>> LeavesCtrl::ChainsOf(int levelNum) {
    switch (MapRules::ChainGroup(levelNum)) {
        case 1:
            return chains1;
        case 2:
            return chains2;
        case 3:
            return chains3;
        default:
            break;
    }
    Ref<GameObject>* singles[] = {&chains4_1, &chains4_2, &chains4_3, &chains4_4, &chains4_5};
    int k = MapRules::SingleChain(levelNum);
    if (k == 0 || !*singles[k - 1]) return {};
    return {*singles[k - 1]};
}

// Chains opened on earlier visits are hidden at once, without the dissolve.
void LeavesCtrl::InitChinas() {
    for (int key : MapRules::ChainsHiddenAt(proxy->GetMaxCompletedLevelNum()))
        for (auto& c : ChainsOf(key))
            SetActive(c, false);
}

// Writes the two scroll bounds that CameraMove obeys. They live in ProjectConfig and outlast the
// map, so both are set anew on each visit.
void LeavesCtrl::InitEdge() {
    int top = proxy->GetMaxCompletedLevelNum();
    ProjectConfig::BottomYPos = MapRules::BottomBound(top);
    // The crown reads whole under the band from the first visit on, not only after the
    // ending: the top bound is the same either way.
    ProjectConfig::TopYpos = 0;
    // The top bound is never below 0: a marker at 6 gives 6, one at -2 gives 0.
    if (GameObject* end = GameObject::Find("cameraEndPos"))
        ProjectConfig::TopYpos = std::max(0.0f, end->transform()->position().y);
    else
        Log::Error("LeavesCtrl: the map has no \"cameraEndPos\"; the top bound stays at 0");
}

void LeavesCtrl::ShowChain(int levelNum) {
    for (auto& c : ChainsOf(levelNum)) {
        if (!c) break;
        c->SetActive(true);
    }
}

// Swaps in the dissolve material and adds a ValueChange, which fades each chain over about two
// seconds of game time and then deactivates it. Start must make DissolveMat before the chain lists
// are filled, since it is copied here for every chain.
void LeavesCtrl::DissolveChains(int levelNum) {
    for (auto& c : ChainsOf(levelNum)) {
        if (!c) break;
        auto* r = c->GetComponent<SpriteRenderer>();
        if (!r) continue;
        // A chain shown again after an earlier dissolve starts over.
        if (auto* old = c->GetComponent<ValueChange>()) Destroy(old);
        // Each chain dissolves through its own copy of the material.
        r->material = std::make_shared<Material>(*DissolveMat);
        // Added after the material is set, because its Start looks at the material's kind to
        // decide between copying it and fetching another.
        c->AddComponent<ValueChange>();
    }
}

void LeavesCtrl::LeavesCanClicked() {
    clickable_ = true;
    for (size_t i = 0; i < leaves.size(); ++i)
        ApplyTap(static_cast<int>(i));
}

// Leaves handlerOn_ alone, so LeavesCanClicked later brings back just the leaves that were
// tappable on their own account.
void LeavesCtrl::leavesCanNotClicked() {
    clickable_ = false;
    for (size_t i = 0; i < leaves.size(); ++i)
        ApplyTap(static_cast<int>(i));
}

// Puts a sleeping, tappable bird at the origin of its place; null when the prefab cannot be made.
GameObject* LeavesCtrl::MakeBird(int n, Transform* place) {
    GameObject* bird = Instantiate("prefabs/Birds/bird" + std::to_string(n), place);
    if (!bird) return nullptr;
    // BirdState is switched off on the map, where OnClickBird swaps the awake and sleep children
    // itself.
    if (auto* state = bird->GetComponent<BirdState>()) state->SetEnabled(false);
    bird->transform()->SetLocalPosition({0, 0, 0});
    ShowChild(bird, BirdState::kAwake, false);
    ShowChild(bird, BirdState::kSleep, true);
    WireBird(bird);
    return bird;
}

void LeavesCtrl::WireBird(GameObject* bird) {
    if (!bird) return;
    if (!bird->GetComponent<TapArea>()) bird->AddComponent<TapArea>();
    if (!bird->GetComponent<Selectable>()) bird->AddComponent<Selectable>();
    Ref<LeavesCtrl> self(this);
    Ref<GameObject> own(bird);
    SceneNodeUtil::AddTriggersListener(bird, EventKind::PointerClick,
                                       [self, own](PointerEventData&) {
                                           if (self && own) self->OnClickBird(own.get());
                                       });
}

void LeavesCtrl::InitAllBirds() {
    for (int n : MapRules::BirdsAt(proxy->GetMaxCompletedLevelNum()))
        ShowBird(n);
}

void LeavesCtrl::ShowBird(int n) {
    // Bird numbers count from 1, so 0 and numbers past the list are refused before the list is
    // indexed.
    if (n < 1 || n > static_cast<int>(startBirdPos.size()) || !startBirdPos[n - 1]) {
        Log::Error("LeavesCtrl: no start place for bird " + std::to_string(n));
        return;
    }
    MakeBird(n, startBirdPos[n - 1]->transform());
}

// Replaces InitAllBirds on a finished tree: hides the last single chain, moves the big bird to its
// ending place and wakes it, then sets the ten birds round it. It relies on FindSceneObjects
// having filled endBirdPos.
void LeavesCtrl::EndingShow() {
    SetActive(chains4_5, false);
    GameObject* fpx = GameObject::Find("fpx");
    GameObject* place = GameObject::Find("fpxEndingPos");
    if (fpx && place) {
        // The false asks for the local transform to be kept instead of the world one; the local
        // position is then zeroed to sit exactly on the place.
        fpx->transform()->SetParent(place->transform(), false);
        fpx->transform()->SetLocalPosition({0, 0, 0});
        ShowChild(fpx, "fpx_awake", true);
        ShowChild(fpx, "fpx_sleep", false);
        if (Transform* body = fpx->transform()->Find("fpx_body")) {
            GameObject* b = body->gameObject();
            if (!b->GetComponent<Selectable>()) b->AddComponent<Selectable>();
            if (!b->GetComponent<TapArea>()) b->AddComponent<TapArea>();
            Ref<LeavesCtrl> self(this);
            SceneNodeUtil::AddTriggersListener(b, EventKind::PointerClick,
                                               [self](PointerEventData&) {
                                                   if (self) self->OnFpxClick();
                                               });
        }
    } else {
        Log::Error("LeavesCtrl: the map has no \"fpx\" or \"fpxEndingPos\"");
    }
    birds.clear();
    for (int n = 1; n <= 10; ++n) {
        GameObject* bird = n <= static_cast<int>(endBirdPos.size()) && endBirdPos[n - 1]
                               ? MakeBird(n, endBirdPos[n - 1]->transform())
                               : nullptr;
        // The clip must be added before PlayYoyo runs, as playing an unknown name does nothing.
        if (bird)
            if (auto* anim = bird->GetComponent<Animation>()) anim->AddClip("birdYoyo", BirdYoyo);
        // A bird that could not be made still takes its slot, so the index k stays bird k + 1.
        birds.emplace_back(bird);
    }
    // The birds start bobbing one after another.
    for (int k = 0; k < 10; ++k)
        Invoke([this, k] { PlayYoyo(k); }, 0.05f * static_cast<float>(k));
}

// Runs once per slot, 0.05 s apart, from 0 for the first bird to 0.45 s for the tenth. Empty slots
// are passed over.
void LeavesCtrl::PlayYoyo(int index) {
    if (index >= static_cast<int>(birds.size()) || !birds[static_cast<size_t>(index)]) return;
    if (auto* anim = birds[static_cast<size_t>(index)]->GetComponent<Animation>())
        anim->Play("birdYoyo");
}

void LeavesCtrl::OnClickBird(GameObject* bird) {
    if (!bird) return;
    // A bird named "bird7(Clone)" gives 7 and so the sound "Roostmere_bird7". At 0 the bird still
    // wakes, but silently.
    int n = MapRules::NumberAfter("bird", "(Clone)", 10, bird->name().c_str());
    // Each tap flips the bird between asleep and awake; the sound belongs to waking alone.
    if (ChildShown(bird, BirdState::kSleep)) {
        ShowChild(bird, BirdState::kSleep, false);
        ShowChild(bird, BirdState::kAwake, true);
        if (n != 0) AudioManager::PlayAudioEffectB("Roostmere_bird" + std::to_string(n));
    } else {
        ShowChild(bird, BirdState::kSleep, true);
        ShowChild(bird, BirdState::kAwake, false);
    }
}

void LeavesCtrl::OnPointerClick(GameObject* leaf) {
    // The level number comes from the leaf's name, so renaming a leaf in the scene breaks its tap.
    // Zero means the name did not fit.
    int n =
        leaf ? MapRules::NumberAfter("leave", "", ProjectConfig::kLevelCount, leaf->name().c_str())
             : 0;
    if (n == 0) {
        Log::Warning("LeavesCtrl: a tap on \"" + (leaf ? leaf->name() : std::string()) +
                     "\", which is not a level leaf, is ignored");
        return;
    }
    // The same two conditions as in ApplyTap, tested again so that a click arriving while taps are
    // off starts nothing.
    if (!handlerOn_[static_cast<size_t>(n - 1)] || !clickable_) return;
    // Number and state are stored before any notification goes out, so its receivers find them
    // already set. The number counts from 1, the state's index from 0.
    ProjectConfig::CurrentLevelNum = n;
    ProjectConfig::CurrentLevelState = StateOf(n - 1);
    if (n == 1) {
        // The beginner level asks first.
        if (UIManager* ui = UIManager::GetInstance()) {
            ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
            ui->ShowUIForms(ProjectConsts::NormalMsgPanel);
        }
        Facade::Instance().SendNotification(ProjectConsts::Msg_NormalPanelTutorial);
    } else {
        Facade::Instance().SendNotification(ProjectConsts::Reg_LoadLevelCommand);
    }
    // Reached for the beginner level and the others alike; ignored taps return earlier and make no
    // sound.
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
}

// Hooked up in EndingShow, on the big bird's body.
void LeavesCtrl::OnFpxClick() {
    PlatformServices::Urls().Open(ProjectConfig::GooglePlayUrl);
}

}  // namespace rm
