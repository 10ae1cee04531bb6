// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverWatch.h"

#include "app/AutoplayScreen.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "map/LeavesCtrl.h"
#include "map/LoadLevelSelectCommand.h"
#include "map/MapShow.h"

namespace rm {

namespace {

using C = ProjectConsts;

const void* MapNow() {
    GameObject* g = GameObject::FindWithTag("_TagLeavesCtrl");
    return g && !g->destroying() ? g->GetComponent<LeavesCtrl>() : nullptr;
}

bool FlagSet(const std::string& key) {
    return PrefStore::Global().GetInt(key) != 0;
}

}  // namespace

ScriptDriverWatch::ScriptDriverWatch() : popUpShown_(AutoplayScreen::PopUps().size(), false) {
    listener_ = Facade::Instance().AddSendListener([this](const INotification& n) { OnSend(n); });
}

ScriptDriverWatch::~ScriptDriverWatch() {
    Facade::Instance().RemoveSendListener(listener_);
}

void ScriptDriverWatch::OnSend(const INotification& n) {
    const std::string& name = n.GetName();
    if (name == C::Msg_ShowText) {
        const std::string* text = n.BodyString();
        if (text && *text == "CLEAR") ++won_;
        if (text && *text == "Failed") ++lost_;
    } else if (name == C::Reg_ShowAnimationCommand) {
        std::optional<int> i = n.BodyInt();
        if (!i || *i < 0 || *i >= kLevels) return;
        // One show at a time: a map entry asking while the last show's closing steps still run
        // (the leaves already given back) is refused by the command and begins nothing.
        if (MapShow::Current()) return;
        ++started_;
        shows_[static_cast<size_t>(*i)] = Show::Playing;
        playing_ = *i;
        showMap_ = MapNow();
    } else if (name == C::Msg_LeavesCanClicked) {
        // The leaves come back at a show's end (and only then).
        if (n.BodyBool().value_or(false) && playing_ >= 0) {
            shows_[static_cast<size_t>(playing_)] = Show::SeenThrough;
            ++seen_;
            playing_ = -1;
        }
    }
}

std::string ScriptDriverWatch::Check() {
    // A show cut off by leaving its map counts as seen: the player chose to go.
    if (playing_ >= 0 && MapNow() != showMap_) {
        shows_[static_cast<size_t>(playing_)] = Show::SeenThrough;
        ++seen_;
        playing_ = -1;
    }
    const auto popUps = AutoplayScreen::PopUps();
    for (size_t k = 0; k < popUps.size(); ++k) {
        bool shown = AutoplayScreen::ShownForm(popUps[k]) != nullptr;
        if (shown && !popUpShown_[k]) {
            ++popUps_;
            if (std::string_view(popUps[k]) == C::ReviewPanel) reviewShown_ = true;
        }
        popUpShown_[k] = shown;
    }
    bool first = !read_;
    read_ = true;
    std::string broken;
    for (int i = 0; i < kLevels; ++i) {
        bool set = FlagSet(LoadLevelSelectCommand::AnimationStateKey(i));
        bool& was = animationFlags_[static_cast<size_t>(i)];
        if (set && !was && !first && broken.empty()) broken = CheckFlag(i);
        was = set;
    }
    bool review = FlagSet(LoadLevelSelectCommand::HasReviewKey);
    if (review && !reviewFlag_ && !first && broken.empty()) {
        if (!reviewShown_)
            broken = "the once-only flag hasReview was stored, but the review pop-up has not shown";
        reviewShown_ = false;
    }
    reviewFlag_ = review;
    return broken;
}

std::string ScriptDriverWatch::CheckFlag(int index) {
    Show& s = shows_[static_cast<size_t>(index)];
    Show was = s;
    s = Show::None;  // spent: the next flag of this level needs a show of its own
    if (was == Show::SeenThrough) return "";
    return "the once-only flag " + LoadLevelSelectCommand::AnimationStateKey(index) +
           " was stored, but the show of level " + std::to_string(index + 1) +
           (was == Show::Playing ? " is still playing" : " has not begun");
}

}  // namespace rm
