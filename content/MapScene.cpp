#include "content/MapScene.h"

#include <string>

#include "content/BigBird.h"
#include "content/GameStart.h"
#include "content/MapLayout.h"
#include "content/SceneCameras.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapArea.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "map/CameraAutoFix.h"
#include "map/CameraMove.h"
#include "play/SortingLayers.h"

namespace rm {

namespace {

// Draw order on the map: the tree behind, then leaves and their marks; birds are on the bird
// layer above them and chains on the effect layer in front of everything they close.
enum Order {
    kCloud = -30,
    kTrunk = -20,
    kCrown = -19,
    kBranch = -15,
    kNest = -14,
    kLeafGlow = -1,
    kLeaf = 0,
    kLeafNumber = 1,
    kLeafMark = 2,
    kNextMarker = 3,
};

// The next leaf's arrow rests this high over the leaf's centre, clear of its top edge.
constexpr float kNextMarkerY = 1.3f;

// A null parent makes a root object, and the position is local to the parent, so it equals the
// world position under parents left at the origin.
GameObject* Node(const std::string& name, Transform* parent, Vec3 at = {}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(at);
    return g;
}

SpriteRenderer* Sprite(GameObject* g, const char* sprite, int order,
                       int layer = SortingLayers::Default) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(sprite);
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

SpriteRenderer* Piece(const std::string& name, Transform* parent, Vec3 at, const char* sprite,
                      int order, bool flip = false) {
    SpriteRenderer* r = Sprite(Node(name, parent, at), sprite, order);
    r->flipX = flip;
    return r;
}

void BuildTree(Transform* art) {
    for (int k = 0; k < MapLayout::kSegments; ++k) {
        SpriteRenderer* seg = Piece(
            "trunk", art, {0, MapLayout::kTrunkTop - MapLayout::kSegmentHeight * (k + 0.5f), 0},
            "map/trunk_segment", kTrunk);
        // A hair of overlap: with the final show's wider view the joins fall between pixels
        // and would show the sky through as thin lines.
        seg->transform()->SetLocalScale({1, 1.015f, 1});
    }
    Piece("treetop", art, {0, MapLayout::kTreetopY, 0}, "map/treetop", kCrown);
    float trunkBottom = MapLayout::kTrunkTop - MapLayout::kSegmentHeight * MapLayout::kSegments;
    Piece("roots", art, {0, trunkBottom - 3.8f + 0.1f, 0}, "map/roots", kCrown);
    // Clouds drift behind the tree all the way down; a fixed pattern, not random.
    for (int k = 0; k < 14; ++k) {
        float x = (k % 2 == 0 ? -3.6f : 3.4f) + static_cast<float>(k % 3) * 0.5f;
        auto* r = Piece("cloud", art, {x, 9.0f - 8.3f * static_cast<float>(k), 0}, "icons/ui_cloud",
                        kCloud);
        r->color = Color(1, 1, 1, 0.85f);
    }
    // The big bird's nest on the trunk, 6 units above leaf 40.
    Vec3 bird = MapLayout::BigBirdStart();
    Piece("nest_big", art, {bird.x, bird.y - 1.25f, 0}, "map/nest_big", kNest);
}

void BuildLeaf(Transform* levels, Transform* art, int n) {
    Vec3 at = MapLayout::Leaf(n);
    bool right = at.x > 0;
    // The branch's trunk end tucks 0.2 under the trunk; the leaf stands on its tip.
    float branchX = (MapLayout::kTrunkHalfWidth - 0.2f + 1.75f) * (right ? 1.0f : -1.0f);
    Piece("branch", art, {branchX, at.y - 0.75f, 0}, right ? "map/branch_right" : "map/branch_left",
          kBranch);

    GameObject* leaf = Node("leave" + std::to_string(n), levels, at);
    Sprite(leaf, "map/leaf_closed", kLeaf);
    leaf->AddComponent<TapArea>();
    // The number sits on the leaf's middle, two digits 0.36 apart.
    GameObject* num = Node("num", leaf->transform(), {0, 0.04f, 0});
    std::string digits = std::to_string(n);
    for (size_t i = 0; i < digits.size(); ++i) {
        float x = (static_cast<float>(i) - (static_cast<float>(digits.size()) - 1) * 0.5f) * 0.36f;
        std::string sprite = std::string("map/num/") + digits[i];
        Sprite(Node("digit", num->transform(), {x, 0, 0}), sprite.c_str(), kLeafNumber);
    }
    // The next leaf to play wears a glow behind it and an arrow over it (LeavesCtrl shows them).
    GameObject* glow = Node("nextGlow", leaf->transform(), {0, 0.05f, 0});
    Sprite(glow, "map/leaf_glow", kLeafGlow);
    glow->SetActive(false);
    GameObject* marker = Node("nextMarker", leaf->transform(), {0, kNextMarkerY, 0});
    Sprite(marker, "map/leaf_marker", kNextMarker);
    marker->SetActive(false);
    GameObject* star = Node("ui_star", leaf->transform(), {0.55f, -0.45f, 0});
    Sprite(star, "icons/ui_star", kLeafMark);
    star->transform()->SetLocalScale({0.6f, 0.6f, 1});
    star->SetActive(false);
    GameObject* ads = Node("ui_watchAds", leaf->transform(), {0.55f, -0.45f, 0});
    Sprite(ads, "icons/ui_watchAds", kLeafMark);
    ads->transform()->SetLocalScale({0.6f, 0.6f, 1});
    ads->SetActive(false);
}

void BuildChains() {
    Transform* chains = Node("chains", nullptr)->transform();
    // Each group is a few barriers crossing the trunk at small angles.
    const int pieces[3] = {3, 3, 4};
    for (int g = 1; g <= 3; ++g) {
        std::string group = "chains" + std::to_string(g);
        Transform* gt = Node(group, chains, {0, MapLayout::ChainGroupY(g), 0})->transform();
        static constexpr float kTilt[4] = {4.0f, -4.0f, 1.5f, -1.5f};
        for (int k = 1; k <= pieces[g - 1]; ++k) {
            // Spreads the pieces evenly about the group's centre: three give -1, 0 and 1, so
            // heights of -0.4, 0 and 0.4, while four give -0.6, -0.2, 0.2 and 0.6.
            float spread =
                static_cast<float>(k - 1) - (static_cast<float>(pieces[g - 1]) - 1) * 0.5f;
            GameObject* c = Node("Chains" + std::to_string(g) + "_" + std::to_string(k), gt,
                                 {0, spread * 0.4f, 0});
            c->transform()->SetLocalEulerAngles({0, 0, kTilt[k - 1]});
            // The piece's number is its draw order, so each later barrier crosses over the one
            // before it.
            Sprite(c, "map/chain_group", k, SortingLayers::ls_effect);
        }
    }
    // This parent stays at the origin because SingleChain gives world positions. Order 10 puts
    // these chains above the group pieces, which go up to 4.
    Transform* singles = Node("chains4", chains)->transform();
    for (int k = 1; k <= 5; ++k) {
        GameObject* c = Node("Chains4_" + std::to_string(k), singles, MapLayout::SingleChain(k));
        Sprite(c, "map/chain_single", 10, SortingLayers::ls_effect);
        // The fifth chain lies on the big bird and is enlarged to suit it.
        if (k == 5) c->transform()->SetLocalScale({1.5f, 1.5f, 1});
    }
}

// The start and ending places are empty nodes that carry only a position. A bird has the same name
// under both parents, so a search by name has to begin at the right parent.
void BuildBirdPlaces(Transform* art) {
    Transform* start = Node("birdStartPos", nullptr)->transform();
    Transform* ending = Node("birdEndingPos", nullptr)->transform();
    for (int n = 1; n <= MapLayout::kBirdCount; ++n) {
        Vec3 at = MapLayout::BirdStart(n);
        Node("bird" + std::to_string(n), start, at);
        // The perch stub grows from the trunk towards the bird; feet line 0.11 above its middle.
        bool right = at.x > 0;
        // The perch lies 0.77 below the bird's centre: 0.66 down to the feet, then 0.11 to the
        // perch's middle.
        Piece("perch", art, {right ? 2.64f : -2.64f, at.y - 0.77f, 0},
              right ? "map/perch_right" : "map/perch_left", kBranch);
        Node("bird" + std::to_string(n), ending, MapLayout::BirdEnding(n));
    }
}

}  // namespace

void BuildMapScene() {
    GameObject* cam = CreateMainCamera();
    cam->AddComponent<CameraAutoFix>();
    auto* drag = cam->AddComponent<CameraMove>();
    drag->m_camera = cam->GetComponent<Camera>();
    drag->m_moveMode = MoveMode::cam;

    Transform* art = Node("mapArt", nullptr)->transform();
    BuildTree(art);
    Transform* levels = Node("levels", nullptr)->transform();
    for (int n = 1; n <= MapLayout::kLeafCount; ++n)
        BuildLeaf(levels, art, n);
    BuildChains();
    BuildBirdPlaces(art);

    Node("fpxStartPos", nullptr, MapLayout::BigBirdStart());
    Node("fpxEndingPos", nullptr, MapLayout::BigBirdEnding());
    // The top bound follows the screen's shape: a taller screen shows the crown from lower.
    Camera* view = cam->GetComponent<Camera>();
    Node("cameraEndPos", nullptr,
         MapLayout::CameraEnd(view ? view->viewHalfHeight() : Camera::kDesignOrthographicSize));
    GameObject* fpx = BuildBigBird(nullptr);
    fpx->transform()->SetPosition(MapLayout::BigBirdStart());

    GameObject* ctrl = GameObject::Create("LeavesCtrl");
    ctrl->SetTag("_TagLeavesCtrl");
    GameObject* start = GameObject::Create("StartGame");
    start->SetTag("_TagStartGame");
    start->AddComponent<GameStart>();
}

}  // namespace rm
