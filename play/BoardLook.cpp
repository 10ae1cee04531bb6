#include "play/BoardLook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapArea.h"
#include "engine/io/CalmMotion.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "play/BirdState.h"
#include "play/LevelControl.h"
#include "play/Loop.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "sound/Rng.h"

namespace rm {

namespace {

constexpr const char* kRingName = "swapRing";
constexpr const char* kCrownLit = "crownLit";
constexpr const char* kCrownRibbon = "crownRibbon";
constexpr const char* kClingEyes = "clingEyes";
// A hanging bird blinks for this long, about every kBlinkEvery seconds.
constexpr float kBlink = 0.14f;
constexpr float kBlinkEvery = 3.7f;
// Trees step back while the player picks two birds; the birds stay at full colour.
constexpr Color kDimmed{0.72f, 0.72f, 0.78f, 1};
// A breath: the body grows this much taller (and a little narrower) and back, about every
// 2.9 s, with the feet, kFeetY below the body's centre, kept on the perch.
constexpr float kBreath = 0.028f;
constexpr float kBreathRate = 2.2f;  // radians a second
constexpr float kFeetY = -0.66f;
// How far a bird of the hanging row turns its body from hanging head down: on its side,
// head a little above its tail.
constexpr float kClingDegrees = -105;
// Crowns rock up to this many degrees either way about a point this far under their centre.
constexpr float kSwayDegrees = 1.6f;
constexpr float kCrownBase = 0.75f;
// Runs a second of each loop chevron along its side of the ring.
constexpr float kChevronRate = 0.45f;

// Whether the perch's tree hangs from the top of the screen.
bool HangsFrom(Transform* perch) {
    Transform* tree = perch ? perch->parent() : nullptr;
    const TreeData* data = tree ? tree->GetComponent<TreeData>() : nullptr;
    return data && data->IsUp;
}

GameObject* BirdAt(Transform* perch) {
    Transform* b = perch ? perch->Find("bird") : nullptr;
    return b && !b->gameObject()->destroying() ? b->gameObject() : nullptr;
}

template <typename F>
void ForEachPerch(const BoardView& lc, F&& f) {
    for (auto& d : lc.TreePoints())
        for (int k = 1; k <= 4; ++k)
            if (Transform* p = d.BirdPoint(k)) f(p);
}

// The crown's objects: what the tree shows at its leaf point.
template <typename F>
void ForEachCrown(Transform* leafPoint, F&& f) {
    if (!leafPoint) return;
    for (int i = 0; i < leafPoint->childCount(); ++i)
        if (Transform* c = leafPoint->GetChild(i); c && c->gameObject()->name() != "treeBurst")
            f(c);
}

// Soot, the charcoal kind, would sink into the night sky: there it gets a pale rim behind its
// body (on the box layer, under every bird, so it only shows round its edge).
void MoonRim(Transform* body) {
    auto* r = body->gameObject()->GetComponent<SpriteRenderer>();
    if (!r || !r->sprite || r->sprite->name != "bird9_body" || body->Find("rim")) return;
    GameObject* g = GameObject::Create("rim", body);
    auto* rim = g->AddComponent<SpriteRenderer>();
    rim->sprite = Resources::LoadSprite("birds/bird9_rim");
    rim->sortingLayer = SortingLayers::ls_box;
    rim->sortingOrder = 50;
    rim->SetColor({1, 1, 1, 0.85f});
}

// Each kind's own colour, from its body art: a completed tree throws leaves of its kind.
// Soot's charcoal is lifted to slate so its leaves still show on the night sky.
Color KindColor(int kind) {
    static const Color kColors[] = {
        {0.42f, 0.75f, 0.36f, 1},  // none known: leaf green
        {0.73f, 0.11f, 0.15f, 1}, {0.10f, 0.27f, 0.62f, 1}, {0.97f, 0.80f, 0.24f, 1},
        {0.11f, 0.54f, 0.37f, 1}, {0.75f, 0.35f, 0.09f, 1}, {0.33f, 0.15f, 0.58f, 1},
        {0.89f, 0.49f, 0.50f, 1}, {0.91f, 0.88f, 0.83f, 1}, {0.36f, 0.38f, 0.46f, 1},
        {0.35f, 0.80f, 0.80f, 1},
    };
    return kColors[kind >= 1 && kind <= 10 ? kind : 0];
}

// The kind of the bird on `perch`, read off its body's art ("bird7_body"); 0 when none.
int KindOn(Transform* perch) {
    GameObject* bird = BirdAt(perch);
    Transform* body = bird ? bird->transform()->Find(BirdState::kBody) : nullptr;
    auto* r = body ? body->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!r || !r->sprite) return 0;
    const std::string& n = r->sprite->name;
    if (n.rfind("bird", 0) != 0) return 0;
    int kind = std::atoi(n.c_str() + 4);
    return kind >= 1 && kind <= 10 ? kind : 0;
}

// Leaves in the kind's colour fly out of the crown, and gold sparkles turn the other way.
void Burst(Transform* leafPoint, Color kind) {
    auto piece = [&](const char* sprite, Color tint, float from, float to, float turn) {
        GameObject* g = GameObject::Create("treeBurst", leafPoint);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Resources::LoadSprite(sprite);
        r->sortingLayer = SortingLayers::ls_effect;
        r->SetColor(tint);
        g->transform()->SetLocalScale({from, from, 1});
        DOScale(g->transform(), Vec3{to, to, 1}, BoardLook::kBurstTime).SetEase(Ease::OutQuad);
        DORotate(g->transform(), {0, 0, turn}, BoardLook::kBurstTime).SetEase(Ease::OutQuad);
        DOFade(r, 0, BoardLook::kBurstTime).SetEase(Ease::InQuad);
        Destroy(g, BoardLook::kBurstTime);
    };
    piece("board/tree_burst", kind, 0.5f, 1.5f, 25);
    piece("board/tree_sparks", Color::White(), 0.6f, 1.8f, -35);
}

}  // namespace

void BoardLook::LateUpdate() {
    auto* lc = GetComponent<LevelControl>();
    if (!lc) return;
    // Calm motion: the idle motion holds still at its rest pose (the clock stops for it).
    idle_ = CalmMotion::On() ? 0.0f : 1.0f;
    CheerCompletedTrees(*lc);
    MarkCompletedTrees(*lc);
    CheerTheWin(*lc);
    SettleLandings(*lc);
    ShowSwapMode(*lc);
    SkyLife(*lc);
    Breathe(*lc);
    SwayCrowns(*lc);
    TurnChevrons(*lc);
    WatchForEmptySky(*lc);
    FlyFlock();
}

void BoardLook::WatchForEmptySky(const BoardView& lc) {
    if (lc.CurrentWave() == waveSeen_) return;
    // The level opens on an empty sky until its trees slide in at 1.5 s; a new wave's trees
    // leave at 1 s and the next ones arrive at 3.5 s.
    LaunchFlock(lc, waveSeen_ < 0 ? 0.05f : 1.45f);
    waveSeen_ = lc.CurrentWave();
}

void BoardLook::LaunchFlock(const BoardView& lc, float delay) {
    if (idle_ == 0) return;  // no flock under calm motion
    // The kinds the wave deals, up to five of them, in the order the trees hold them.
    std::vector<int> kinds;
    for (auto& d : lc.TreePoints()) {
        const TreeData* data = d.TreeDataScript.get();
        if (!data || lc.CurrentWave() >= static_cast<int>(data->AllWaveBirdsDatas.size())) continue;
        for (int code : data->AllWaveBirdsDatas[lc.CurrentWave()].birdsData)
            if (code >= 1 && code <= 10 && kinds.size() < 5 &&
                std::find(kinds.begin(), kinds.end(), code) == kinds.end())
                kinds.push_back(code);
    }
    for (auto& f : flock_)
        if (f.bird) Destroy(f.bird->gameObject());
    flock_.clear();
    const float now = static_cast<float>(Time::time());
    // Every other flight goes the other way; the flock flies in a loose V, leader in front.
    const float dir = flights_++ % 2 == 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::string base = "birds/bird" + std::to_string(kinds[i]);
        GameObject* g = GameObject::Create("flyer", transform());
        auto add = [&](GameObject* on, const std::string& sprite, int order) {
            auto* r = on->AddComponent<SpriteRenderer>();
            r->sprite = Resources::LoadSprite(sprite);
            r->sortingOrder = order;
            r->flipX = dir < 0;
            return r;
        };
        const int order = -45 + static_cast<int>(i) * 3;
        add(g, base + "_body", order);
        add(GameObject::Create("awake", g->transform()), base + "_awake", order + 1);
        GameObject* wing = GameObject::Create("wing", g->transform());
        add(wing, base + "_wing", order + 2);
        // Soot keeps its moonlight edge in flight too.
        if (lc.Theme() == 3 && kinds[i] == 9)
            add(GameObject::Create("rim", g->transform()), "birds/bird9_rim", order - 1);
        const float s = 0.9f - 0.05f * static_cast<float>(i);
        g->transform()->SetLocalScale({s, s, 1});
        const float back = 1.2f * static_cast<float>((i + 1) / 2);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * 0.8f * static_cast<float>((i + 1) / 2);
        Flyer f;
        f.bird = g->transform();
        f.wing = wing;
        f.start = now + delay;
        f.duration = 1.9f;
        f.phase = 1.3f * static_cast<float>(i);
        f.from = {-dir * (6.8f + back), -1.4f + side, 0};
        f.to = {dir * (6.8f - back), -0.4f + side, 0};
        g->transform()->SetLocalPosition(f.from);
        flock_.push_back(f);
    }
}

void BoardLook::FlyFlock() {
    if (flock_.empty()) return;
    const float now = static_cast<float>(Time::time());
    bool flying = false;
    for (auto& f : flock_) {
        if (!f.bird) continue;
        float u = (now - f.start) / f.duration;
        if (u >= 1) {
            Destroy(f.bird->gameObject());
            continue;
        }
        flying = true;
        u = std::max(0.0f, u);
        Vec3 p{f.from.x + (f.to.x - f.from.x) * u, f.from.y + (f.to.y - f.from.y) * u, 0};
        // A flap lifts it a little, the glide lets it sink.
        p.y += 0.12f * std::sin(now * 11.0f + f.phase);
        f.bird->SetLocalPosition(p);
        if (f.wing) f.wing->SetActive(std::sin(now * 22.0f + f.phase) > 0);
    }
    if (!flying) flock_.clear();
}

void BoardLook::TurnChevrons(const BoardView& lc) {
    constexpr int kPerSide = 2;
    const float t = idle_ * static_cast<float>(Time::time());
    for (auto& d : lc.TreePoints()) {
        Transform* point = d.item_loopPoint.get();
        if (!point) continue;
        for (int i = 0; i < point->childCount(); ++i) {
            Transform* item = point->GetChild(i);
            if (!item->gameObject()->GetComponent<Loop>()) continue;
            if (!item->Find("loopChevron0"))
                for (int k = 0; k < 2 * kPerSide; ++k) {
                    std::string name = "loopChevron" + std::to_string(k);
                    GameObject* g = GameObject::Create(name, item);
                    auto* r = g->AddComponent<SpriteRenderer>();
                    r->sprite = Resources::LoadSprite("board/loop_chevron");
                    r->sortingLayer = SortingLayers::ls_leaf;
                    r->sortingOrder = 5;
                }
            for (int k = 0; k < 2 * kPerSide; ++k) {
                Transform* c = item->Find("loopChevron" + std::to_string(k));
                if (!c) continue;
                // Up the right side and down the left, as the birds go round; each chevron
                // fades in at the start of its run and out at its end.
                bool right = k < kPerSide;
                float u =
                    std::fmod(t * kChevronRate + static_cast<float>(k % kPerSide) / kPerSide, 1.0f);
                float tau = right ? 0.78f - 0.56f * u : 0.22f + 0.56f * u;
                // The ring in the item's art is a cubic from its top (120,117) round through
                // (250,117) and (250,642) to its bottom (120,642), 100 px a unit.
                float x = 3.9f * tau * (1 - tau);
                float y = 3.3f - 1.17f - 5.25f * (3 * tau * tau - 2 * tau * tau * tau);
                float dx = 3.9f * (1 - 2 * tau), dy = -31.5f * tau * (1 - tau);
                if (right) {
                    dx = -dx;
                    dy = -dy;
                } else {
                    x = -x;
                    dx = -dx;
                }
                float deg = std::atan2(dy, dx) * 180.0f / 3.14159265f - 90.0f;
                c->SetLocalPosition({x, y, 0});
                c->SetLocalEulerAngles({0, 0, deg});
                if (auto* r = c->gameObject()->GetComponent<SpriteRenderer>())
                    r->SetColor({1, 1, 1, std::sin(3.14159265f * u)});
            }
        }
    }
}

void BoardLook::Breathe(const BoardView& lc) {
    const float t = static_cast<float>(Time::time());
    const bool night = lc.Theme() == 3;
    int perches = 0;
    ForEachPerch(lc, [&](Transform* perch) {
        const int slot = perches++;
        GameObject* bird = BirdAt(perch);
        if (!bird || !bird->GetComponent<BirdState>()) return;  // booms hold their breath
        Transform* body = bird->transform()->Find(BirdState::kBody);
        if (!body) return;
        if (night) MoonRim(body);
        // A bird in flight, lifted off its perch or swapping keeps still.
        Vec3 at = bird->transform()->localPosition();
        bool resting = !IsTweening(bird->transform()) && at.x * at.x + at.y * at.y < 1e-4f;
        Vec3 scale{1, 1, 1}, lift{};
        if (resting) {
            // Each perch gives its bird its own pace and phase, so a row never breathes as
            // one (by the perch's place on the board, not by object numbers, which shift
            // whenever anything else is made first).
            float n = static_cast<float>(slot + 1);
            float pace = kBreathRate * (0.85f + 0.3f * std::fmod(n * 0.618f, 1.0f));
            float b = idle_ * std::sin(t * pace + n * 2.4f);
            scale = {1 - 0.4f * kBreath * b, 1 + kBreath * b, 1};
            lift.y = kFeetY * (scale.y - 1);  // the feet stay on the perch
        }
        // A bird of the hanging row turns on its side, beak up, so it reads as perched and
        // alive rather than dangling head down. It turns about its own middle, so what is
        // drawn stays over its perch and inside its tree's tap area.
        const bool clinging = resting && HangsFrom(perch);
        const float cling = clinging ? kClingDegrees : 0;
        OpenEyes(body, clinging, t + 1.3f * static_cast<float>(slot));
        body->SetLocalScale(scale);
        body->SetLocalPosition(lift);
        body->SetLocalEulerAngles({0, 0, cling});
    });
}

void BoardLook::OpenEyes(Transform* body, bool clinging, float clock) {
    // A sleeping bird's closed eyes read as a frown on its side: a clinging bird keeps its
    // eyes open and blinks now and then. Only what is drawn changes; the bird's sleep state
    // (its "sleep" and "awake" objects) stays the board's.
    Transform* sleep = body->Find("sleep");
    auto* closed = sleep ? sleep->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!closed) return;
    Transform* eyes = body->Find(kClingEyes);
    const bool open = clinging && sleep->gameObject()->activeSelf();
    if (!open) {
        closed->SetEnabled(true);
        if (eyes) eyes->gameObject()->SetActive(false);
        return;
    }
    if (!eyes) {
        Transform* awake = body->Find("awake");
        auto* art = awake ? awake->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (!art) return;
        GameObject* g = GameObject::Create(kClingEyes, body);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = art->sprite;
        r->sortingLayer = art->sortingLayer;
        r->sortingOrder = art->sortingOrder;
        eyes = g->transform();
    }
    // Under calm motion the eyes stay open.
    const bool blink = idle_ > 0 && std::fmod(clock, kBlinkEvery) < kBlink;
    closed->SetEnabled(blink);
    eyes->gameObject()->SetActive(!blink);
}

void BoardLook::MarkCompletedTrees(const BoardView& lc) {
    for (const TreeParts& d : lc.TreePoints()) {
        // Unmarked when its move is taken back; the wave's change takes the crowns, and
        // their marks, away.
        const bool full = d.TreeBirdsIsFull;
        ForEachCrown(d.leafPoint.get(), [&](Transform* crown) {
            if (crown->gameObject()->name() != "leaf") return;
            Transform* lit = crown->Find(kCrownLit);
            if (!full) {
                if (lit) Destroy(lit->gameObject());
                if (Transform* r = crown->Find(kCrownRibbon)) Destroy(r->gameObject());
                return;
            }
            if (lit) return;
            // A warm glow behind the whole tree, so it shows round the crown's edge...
            GameObject* g = GameObject::Create(kCrownLit, crown);
            auto* r = g->AddComponent<SpriteRenderer>();
            r->sprite = Resources::LoadSprite("board/crown_lit");
            r->sortingLayer = SortingLayers::ls_tree;
            r->sortingOrder = -20;
            // ...and a rosette pinned on the crown's side, clear of the top bird's head.
            GameObject* ribbon = GameObject::Create(kCrownRibbon, crown);
            ribbon->transform()->SetLocalPosition({0.72f, -0.42f, 0});
            ribbon->transform()->SetLocalScale({0.75f, 0.75f, 1});
            auto* rr = ribbon->AddComponent<SpriteRenderer>();
            rr->sprite = Resources::LoadSprite("board/crown_ribbon");
            rr->sortingLayer = SortingLayers::ls_leaf;
            rr->sortingOrder = 4;
        });
    }
}

void BoardLook::SwayCrowns(const BoardView& lc) {
    const float t = static_cast<float>(Time::time());
    for (size_t i = 0; i < lc.TreePoints().size(); ++i) {
        Transform* leafPoint = lc.TreePoints()[i].leafPoint.get();
        if (!leafPoint) continue;
        float a = idle_ * (kSwayDegrees * std::sin(t * 1.1f + 1.7f * static_cast<float>(i)) +
                           0.3f * kSwayDegrees * std::sin(t * 2.3f + static_cast<float>(i)));
        float r = a * 3.14159265f / 180.0f;
        // Rocking about the crown's base, where it sits on the trunk, kCrownBase below its
        // centre: the centre goes round that point.
        Vec3 at{-kCrownBase * std::sin(r), kCrownBase * (std::cos(r) - 1), 0};
        ForEachCrown(leafPoint, [&](Transform* c) {
            if (c->gameObject()->name() != "leaf") return;
            c->SetLocalEulerAngles({0, 0, a});
            c->SetLocalPosition(at);
        });
    }
}

void BoardLook::CheerCompletedTrees(const BoardView& lc) {
    const size_t n = lc.TreePoints().size();
    if (full_.size() != n) full_.assign(n, true);  // a new board cheers nothing it starts with
    for (size_t t = 0; t < n; ++t) {
        const auto& d = lc.TreePoints()[t];
        bool full = d.TreeBirdsIsFull;
        if (full && !full_[t] && d.leafPoint) {
            Burst(d.leafPoint.get(), KindColor(KindOn(d.BirdPoint(1))));
            ForEachCrown(d.leafPoint.get(), [](Transform* c) {
                if (!IsTweening(c)) DOPunchScale(c, {0.14f, 0.14f, 0}, 0.4f, 5, 0.5f);
            });
        }
        full_[t] = full;
    }
}

void BoardLook::CheerTheWin(const BoardView& lc) {
    if (cheered_ || lc.WaveTargets().empty()) return;
    const int wave = lc.CurrentWave();
    if (wave != static_cast<int>(lc.WaveTargets().size()) - 1) return;
    std::vector<Color> colors;
    for (auto& d : lc.TreePoints())
        if (d.TreeBirdsIsFull) colors.push_back(KindColor(KindOn(d.BirdPoint(1))));
    if (colors.empty() || static_cast<int>(colors.size()) < lc.WaveTargets()[wave]) return;
    cheered_ = true;
    Camera* cam = Camera::main();
    const Vec2 view = cam ? cam->viewSize() : Vec2{10.8f, 19.2f};
    const Vec3 c = cam ? cam->transform()->position() : Vec3{};
    Rng rng(0x5eed + static_cast<std::uint32_t>(lc.TreePoints().size()));
    // Confetti falls from above the top edge to below the middle, turning as it goes.
    for (int i = 0; i < 36; ++i) {
        GameObject* g = GameObject::Create("confetti", transform());
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Resources::LoadSprite("board/confetti");
        r->sortingLayer = SortingLayers::ls_effect;
        r->sortingOrder = 20;
        r->SetColor(colors[static_cast<size_t>(i) % colors.size()]);
        Transform* t = g->transform();
        const float x = c.x + rng.Range(-0.48f, 0.48f) * view.x;
        const float y0 = c.y + view.y * 0.5f + rng.Range(0.2f, 2.5f);
        t->SetPosition({x, y0, 0});
        t->SetLocalEulerAngles({0, 0, rng.Range(0, 360)});
        const float s = rng.Range(0.7f, 1.2f);
        t->SetLocalScale({s, s, 1});
        const float fall = view.y * rng.Range(0.45f, 0.8f);
        DOMove(t, {x + rng.Range(-1.2f, 1.2f), y0 - fall, 0}, kCheerTime).SetEase(Ease::Linear);
        DORotate(t, {0, 0, rng.Range(-540, 540)}, kCheerTime, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear);
        DOFade(r, 0, 0.5f).SetDelay(kCheerTime - 0.5f);
        Destroy(g, kCheerTime);
    }
    // The level's star rises from the middle of the board to just under the top bar.
    GameObject* star = GameObject::Create("winStar", transform());
    auto* sr = star->AddComponent<SpriteRenderer>();
    sr->sprite = Resources::LoadSprite("icons/ui_star");
    sr->sortingLayer = SortingLayers::ls_effect;
    sr->sortingOrder = 30;
    Transform* st = star->transform();
    st->SetPosition({c.x, c.y, 0});
    st->SetLocalScale({0.4f, 0.4f, 1});
    DOScale(st, Vec3{1.3f, 1.3f, 1}, 0.4f).SetEase(Ease::OutBack);
    DOMove(st, {c.x, c.y + view.y * 0.5f - 2.6f, 0}, 1.0f).SetDelay(0.45f).SetEase(Ease::InOutQuad);
    DOScale(st, Vec3{0.6f, 0.6f, 1}, 1.0f).SetDelay(0.45f);
    DOFade(sr, 0, 0.4f).SetDelay(kCheerTime - 0.4f);
    Destroy(star, kCheerTime);
}

void BoardLook::SettleLandings(const BoardView& lc) {
    std::vector<BirdSeen> seen;
    ForEachPerch(lc, [&](Transform* perch) {
        GameObject* bird = BirdAt(perch);
        if (!bird) return;
        auto was = std::find_if(birds_.begin(), birds_.end(),
                                [&](const BirdSeen& s) { return s.bird.get() == bird; });
        BirdSeen now{Ref<GameObject>(bird), Ref<Transform>(perch), IsTweening(bird->transform())};
        if (was != birds_.end()) {
            if (now.flying)
                now.perch = was->perch;  // at rest where it started until it lands
            else if (was->perch.get() != perch && lc.Exchange() == BoardView::ExchangeState::Closed)
                DOPunchScale(bird->transform(), {0.12f, -0.14f, 0}, 0.3f, 4, 0.5f);
        }
        seen.push_back(now);
    });
    // A bird that is between perches (not found on one) keeps the perch it left.
    for (auto& s : birds_)
        if (s.bird && std::none_of(seen.begin(), seen.end(),
                                   [&](const BirdSeen& x) { return x.bird.get() == s.bird.get(); }))
            seen.push_back(s);
    birds_ = std::move(seen);
}

void BoardLook::ShowSwapMode(const BoardView& lc) {
    bool choosing = lc.Exchange() == BoardView::ExchangeState::Choosing;
    if (choosing != choosing_) {
        Dim(lc, choosing);
        if (!choosing) ClearRings();
        choosing_ = choosing;
    }
    if (!choosing) return;
    const float t = static_cast<float>(Time::time());
    ForEachPerch(lc, [&](Transform* perch) {
        GameObject* bird = BirdAt(perch);
        if (!bird) return;
        auto* tap = bird->GetComponent<TapArea>();
        Transform* ring = bird->transform()->Find(kRingName);
        bool choosable = tap && tap->enabled();
        if (!choosable) {
            if (ring) Destroy(ring->gameObject());
            return;
        }
        if (!ring) {
            GameObject* g = GameObject::Create(kRingName, bird->transform());
            auto* r = g->AddComponent<SpriteRenderer>();
            r->sprite = Resources::LoadSprite("board/swap_ring");
            r->sortingLayer = SortingLayers::ls_bird;
            r->sortingOrder = -5;
            rings_.emplace_back(g);
            ring = g->transform();
        }
        // Each ring pulses a little out of step with its neighbours.
        float phase = t * 6.0f + perch->position().x * 1.7f + perch->position().y;
        // A gentle pulse: at its widest a ring still keeps clear of the next perch's.
        float s = 1.0f + 0.03f * std::sin(phase);
        ring->SetLocalScale({s, s, 1});
    });
}

void BoardLook::Dim(const BoardView& lc, bool on) {
    if (!on) {
        for (auto& r : dimmed_)
            if (r) r->SetColor(Color::White());
        dimmed_.clear();
        return;
    }
    auto dim = [&](Transform* t) {
        if (!t) return;
        if (auto* r = t->gameObject()->GetComponent<SpriteRenderer>()) {
            r->SetColor(kDimmed);
            dimmed_.emplace_back(r);
        }
    };
    for (size_t i = 0; i < lc.TreeObjects().size(); ++i) {
        if (!lc.TreeObjects()[i]) continue;
        Transform* tree = lc.TreeObjects()[i]->transform();
        dim(tree);
        dim(tree->Find("root"));
        if (i < lc.TreePoints().size()) ForEachCrown(lc.TreePoints()[i].leafPoint.get(), dim);
    }
}

void BoardLook::SkyLife(const BoardView& lc) {
    const float t = idle_ * static_cast<float>(Time::time());
    Transform* bg = transform()->Find("bg");
    if (!skyBuilt_) {
        skyBuilt_ = true;
        if (lc.Cloud()) cloudHome_ = lc.Cloud()->transform()->localPosition();
        if (!bg) return;
        const bool night = lc.Theme() == 3;
        // Two soft clouds far behind the board, at different heights and speeds.
        for (int i = 0; i < 2; ++i) {
            GameObject* g = GameObject::Create("driftCloud", bg);
            auto* r = g->AddComponent<SpriteRenderer>();
            r->sprite = Resources::LoadSprite("icons/ui_cloud");
            r->sortingOrder = -90;
            r->SetColor(night ? Color{0.3f, 0.36f, 0.48f, 0.5f} : Color{1, 1, 1, 0.75f});
            float s = i == 0 ? 0.8f : 0.55f;
            g->transform()->SetLocalScale({s, s, 1});
            drifting_.emplace_back(g->transform());
        }
        if (night) {
            // Fixed spots over the middle of the sky, where the two rows leave it open.
            static const float kSpots[][2] = {{-4.1f, 3.2f},  {-2.6f, 1.1f},  {-1.2f, 2.6f},
                                              {0.4f, 0.5f},   {1.7f, 2.9f},   {3.2f, 1.4f},
                                              {4.3f, 3.6f},   {-3.5f, -0.8f}, {2.5f, -1.2f},
                                              {-0.6f, -1.9f}, {4.0f, -2.4f},  {-4.4f, -2.9f}};
            for (const auto& p : kSpots) {
                GameObject* g = GameObject::Create("twinkle", bg);
                g->transform()->SetLocalPosition({p[0], p[1], 0});
                auto* r = g->AddComponent<SpriteRenderer>();
                r->sprite = Resources::LoadSprite("board/twinkle_star");
                r->sortingOrder = -95;
                stars_.emplace_back(r);
            }
        }
    }
    if (lc.Cloud()) {
        Vec3 p = cloudHome_;
        p.x += 0.45f * std::sin(t * 0.26f);
        lc.Cloud()->transform()->SetLocalPosition(p);
    }
    // Clouds cross the sky in 60 and 90 s, wrapping past either edge.
    for (size_t i = 0; i < drifting_.size(); ++i) {
        if (!drifting_[i]) continue;
        const float span = 14.0f, speed = i == 0 ? span / 60.0f : span / 90.0f;
        float x = std::fmod(t * speed + (i == 0 ? 2.0f : 9.0f), span) - span / 2;
        drifting_[i]->SetLocalPosition({x, i == 0 ? 4.6f : -0.4f, 0});
    }
    for (size_t i = 0; i < stars_.size(); ++i) {
        if (!stars_[i]) continue;
        float w = 1.3f + 0.37f * static_cast<float>(i % 5);
        float a = 0.35f + 0.65f * (0.5f + 0.5f * std::sin(t * w + 1.9f * static_cast<float>(i)));
        stars_[i]->SetColor({1, 1, 1, a});
        float s = 0.8f + 0.3f * a;
        stars_[i]->transform()->SetLocalScale({s, s, 1});
    }
}

void BoardLook::ClearRings() {
    for (auto& r : rings_)
        if (r) Destroy(r.get());
    rings_.clear();
}

}  // namespace rm
