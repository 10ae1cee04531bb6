#include "support/BoardCheck.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/BirdState.h"
#include "play/Boom.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"

namespace rm::test {

namespace {

// Degrees folded into (-180, 180].
float Fold(float deg) {
    // fmod keeps the sign of its input, so the result can lie on either side of zero: 350 becomes
    // -10, -350 becomes 10, and -180 becomes 180.
    float d = std::fmod(deg, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

GameObject* LiveBird(Transform* perch) {
    if (!perch) return nullptr;
    for (int i = 0; i < perch->childCount(); ++i) {
        GameObject* g = perch->GetChild(i)->gameObject();
        // Objects already being destroyed are passed over, so a piece on its way out does not hide
        // its replacement.
        if (g->name() == "bird" && !g->destroying()) return g;
    }
    return nullptr;
}

std::string Kind(GameObject* bird) {
    if (bird->GetComponent<Boom>()) return "boom";
    auto* r = BirdState::BodyOf(bird);
    if (!r || !r->sprite) return "?";
    const std::string& n = r->sprite->name;  // "birdK_body"
    return n.size() > 5 ? n.substr(4, n.find('_') - 4) : n;
}

// Gives the same words as Kind and the "nothing" of an empty perch, so the two sides compare as
// plain strings. Any negative code means an empty perch.
std::string Expected(int code) {
    if (code == 0) return "boom";
    if (code >= 1) return std::to_string(code);
    return "nothing";
}

}  // namespace

std::string SettleBlocker(const LevelControl& b) {
    if (b.Flying() || b.QueuedFlights() > 0) return "flights";
    if (b.IsInvoking()) return "timed steps";
    if (b.Exchange() != BoardView::ExchangeState::Closed) return "exchange open";
    for (size_t t = 0; t < b.TreePoints().size(); ++t) {
        const TreeData* d = b.Tree(static_cast<int>(t));
        if (!d) continue;
        if (!d->LoopCanBeClicked) return "tree" + std::to_string(t) + " loop-locked";
        if (!d->BoomCanBeClicked) return "tree" + std::to_string(t) + " boom-locked";
    }
    if (const auto* booms = b.BoomObjects())
        for (auto& ref : *booms)
            if (GameObject* g = ref.get())
                if (auto* boom = g->GetComponent<Boom>(); boom && boom->settling)
                    return "boom settling";
    // Nothing animating: trees, the pieces on their perches, loop items.
    for (size_t t = 0; t < b.TreePoints().size(); ++t) {
        if (t < b.TreeObjects().size() && b.TreeObjects()[t] &&
            IsTweening(b.TreeObjects()[t]->transform()))
            return "tree" + std::to_string(t) + " moving";
        const auto& d = b.TreePoints()[t];
        for (Transform* p : {d.bird1Point.get(), d.bird2Point.get(), d.bird3Point.get(),
                             d.bird4Point.get(), d.item_loopPoint.get()})
            if (p)
                for (int i = 0; i < p->childCount(); ++i) {
                    GameObject* g = p->GetChild(i)->gameObject();
                    if (IsTweening(g)) return g->name() + " tweening";
                    for (auto* c : g->GetComponents<Component>())
                        if (IsTweening(c)) return g->name() + " component tweening";
                }
    }
    return {};
}

bool BoardSettled(const LevelControl& b) {
    return SettleBlocker(b).empty();
}

std::vector<std::string> BoardMismatches(const BoardView& b) {
    std::vector<std::string> out;
    for (size_t t = 0; t < b.TreePoints().size(); ++t) {
        const TreeData* d = b.Tree(static_cast<int>(t));
        if (!d || !b.TreeObjects()[t] || !b.TreeObjects()[t]->activeSelf()) continue;
        const auto& codes = b.Wave(static_cast<int>(t)).birdsData;
        for (int k = 1; k <= 4; ++k) {
            std::string where = "tree" + std::to_string(t) + " perch " + std::to_string(k);
            Transform* perch = b.TreePoints()[t].BirdPoint(k);
            GameObject* bird = LiveBird(perch);
            int code = codes[k - 1];
            std::string want = Expected(code), have = bird ? Kind(bird) : "nothing";
            if (want != have) {
                out.push_back(where + ": code " + std::to_string(code) + " shows " + have);
                continue;
            }
            if (!bird) continue;
            bool lifted = d->hasSelected && k == [&] {
                int top = 0;
                for (int j = 1; j <= 4; ++j)
                    if (codes[j - 1] >= 0) top = j;
                return top;
            }();
            Vec3 p = bird->transform()->localPosition();
            if (!lifted && (std::fabs(p.x) > 1e-3f || std::fabs(p.y) > 1e-3f))
                out.push_back(where + ": bird off its perch (" + std::to_string(p.x) + ", " +
                              std::to_string(p.y) + ")" + (d->hasSelected ? " sel" : "") +
                              (IsTweening(bird->transform()) ? " tw" : "") + " codes " +
                              std::to_string(codes[0]) + std::to_string(codes[1]) +
                              std::to_string(codes[2]) + std::to_string(codes[3]) + " scale " +
                              std::to_string(bird->transform()->localScale().x));
            // Upright in its tree's frame: the turn a move gives (1 degree about x) aside.
            Vec3 e = bird->transform()->localEulerAngles();
            if (std::fabs(Fold(e.z)) > 0.5f || std::fabs(Fold(e.x)) > 1.5f ||
                std::fabs(Fold(e.y)) > 0.5f)
                out.push_back(where + ": bird turned (" + std::to_string(e.x) + ", " +
                              std::to_string(e.y) + ", " + std::to_string(e.z) + ")");
        }
    }
    return out;
}

namespace {
std::array<int, 11> Count(const std::vector<std::array<int, 4>>& trees) {
    std::array<int, 11> n{};
    for (auto& c : trees)
        for (int v : c)
            if (v >= 0 && v <= 10) ++n[v];
    return n;
}
}  // namespace

std::array<int, 11> KindCounts(const BoardView& b) {
    std::vector<std::array<int, 4>> codes;
    for (size_t t = 0; t < b.TreePoints().size(); ++t)
        if (b.Tree(static_cast<int>(t))) codes.push_back(b.Wave(static_cast<int>(t)).birdsData);
    return Count(codes);
}

std::array<int, 11> StartKindCounts(const BoardView& b) {
    std::vector<std::array<int, 4>> codes(b.WaveStart().birdData.begin(),
                                          b.WaveStart().birdData.end());
    return Count(codes);
}

}  // namespace rm::test
