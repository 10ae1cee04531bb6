/*
 * Switches the form over the level map between two states: letterbox bars in with the controls
 * hidden, or bars away with the controls shown. Awake finds the child objects and registers a
 * mediator that turns notifications into calls here, while button taps travel the other way
 * through callback lists. UiHide and UiShow set barsIn_, and UpdateEntries reads it together with
 * the saved level states to decide which extra entries appear. Each slide is worked out from the
 * bars' resting heights, which FindChildren reads, so that has to run while the bars stand at
 * rest.
 */
#include "map/LevelSelectPanel.h"

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/mvc/Facade.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/LevelSelectPanelMediator.h"
#include "play/EndlessPlay.h"
#include "ui/SafeAreaInset.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {

// Null for a missing object and also for one whose transform is not a RectTransform, so callers
// test one result for both cases.
RectTransform* RectOf(GameObject* g) {
    return g ? dynamic_cast<RectTransform*>(g->transform()) : nullptr;
}

GameObject* Child(Transform* t, const char* name) {
    Transform* c = t->Find(name);
    return c ? c->gameObject() : nullptr;
}

void SetAnchoredY(GameObject* g, float y) {
    if (RectTransform* rt = RectOf(g)) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

// Fades a graphic in from its colour at alpha 0 to the same colour at alpha 1.
void FadeIn(Graphic* g, Color c) {
    if (!g) return;
    // A fade still running on this graphic would fight the new one over the colour. The end colour
    // comes from the caller, not from the graphic, so an interrupted fade still ends fully opaque.
    Kill(g);
    g->color = Color(c.r, c.g, c.b, 0);
    DOColor(g, Color(c.r, c.g, c.b, 1), 1);
}

}  // namespace

void LevelSelectPanel::Awake() {
    CurrentUIType().UIForms_Type = UIFormType::Normal;
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    FindChildren();
    Facade::Instance().RegisterMediator(
        std::make_shared<LevelSelectPanelMediator>(Ref<LevelSelectPanel>(this)));
}

void LevelSelectPanel::FindChildren() {
    Transform* t = transform();
    if (GameObject* g = Child(t, "text_starNum")) text_starNum = g->GetComponent<Text>();
    if (GameObject* g = Child(t, "button_toStartPanel"))
        button_toStartPanel = g->GetComponent<Button>();
    starIcon = Child(t, "img_starIcon");
    starBg_ = Child(t, "img_starBg");
    topBand_ = Child(t, "img_topBand");
    if (GameObject* g = Child(t, "button_daily")) {
        button_daily = g->GetComponent<Button>();
        if (GameObject* l = Child(g->transform(), "text_line"))
            text_dailyLine = l->GetComponent<Text>();
    }
    if (GameObject* g = Child(t, "button_moreLevels")) {
        button_moreLevels = g->GetComponent<Button>();
        if (GameObject* l = Child(g->transform(), "text_line"))
            text_moreLevelsLine = l->GetComponent<Text>();
    }
    // These names are looked up as spelled, so they have to match the template's children letter
    // for letter.
    blackLineUp = Child(t, "img_balckLineUp");
    blackLineDown = Child(t, "img_balckLineDown");
    // The template places the bars where they stand while shown.
    if (RectTransform* up = RectOf(blackLineUp.get())) upRest_ = up->anchoredPosition().y;
    if (RectTransform* down = RectOf(blackLineDown.get())) downRest_ = down->anchoredPosition().y;
}

void LevelSelectPanel::InitPanel() {
    FindChildren();
    LayOutTopArea();
}

void LevelSelectPanel::LayOutTopArea() {
    // Once, in canvas units: the back button, the star pill, icon and count move down by the
    // unsafe strip at the top (0 without a notch), and the band behind them grows by it.
    if (topLaidOut_) return;
    topLaidOut_ = true;
    GameObject* canvasObj = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    const Canvas* canvas = canvasObj ? canvasObj->GetComponent<Canvas>() : nullptr;
    // The double cast drops the fraction, so an inset of 44.7 moves the row by 44 whole units.
    float notch = static_cast<float>(static_cast<int>(TopInsetInCanvasUnits(canvas)));
    GameObject* top[] = {button_toStartPanel ? button_toStartPanel->gameObject() : nullptr,
                         starBg_.get(), starIcon.get(),
                         text_starNum ? text_starNum->gameObject() : nullptr};
    for (GameObject* g : top)
        if (RectTransform* rt = RectOf(g))
            rt->SetAnchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y - notch});
    if (RectTransform* band = RectOf(topBand_.get()))
        band->SetSizeDelta({band->sizeDelta().x, band->sizeDelta().y + notch});
}

void LevelSelectPanel::RegisterComponent() {
    // The handlers hold a Ref and test it at the tap, so a click arriving after the panel is gone
    // does nothing.
    Ref<LevelSelectPanel> self(this);
    if (Button* b = button_toStartPanel.get()) {
        b->onClick.Add([self] {
            if (self) self->ToStartPanelOnClick();
        });
    }
    if (Button* b = button_daily.get()) {
        b->onClick.Add([self] {
            if (self) self->DailyOnClick();
        });
    }
    if (Button* b = button_moreLevels.get()) {
        b->onClick.Add([self] {
            if (self) self->MoreLevelsOnClick();
        });
    }
}

GameObject* LevelSelectPanel::BackButton() const {
    return button_toStartPanel ? button_toStartPanel->gameObject() : nullptr;
}

void LevelSelectPanel::OnEnable() {
    UpdataStartNum();
    UpdateEntries();
}

// A finished day wins over the streak: (true, 3) gives "Done! Streak 3", (false, 3) gives "Streak
// 3" and (false, 0) gives the invitation.
std::string LevelSelectPanel::DailyLine(bool doneToday, int streak) {
    if (doneToday) return "Done! Streak " + std::to_string(streak);
    return streak > 0 ? "Streak " + std::to_string(streak) : "A new puzzle every day";
}

void LevelSelectPanel::UpdateEntries() {
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    // Stands in for the record when there is no proxy; being empty, it makes every completeness
    // test fail and both entries stay hidden.
    const std::vector<int> none;
    const std::vector<int>& states = proxy ? proxy->GetGlobalData().LevelState : none;
    // Levels count from 1 and the record from 0, so level 10 reads states[9]. A level beyond the
    // end of a short record counts as not complete, and only state 3 counts as complete.
    auto complete = [&](int level) {
        return level >= 1 && level <= static_cast<int>(states.size()) &&
               states[static_cast<size_t>(level - 1)] == 3;
    };
    bool allForty = !states.empty();
    for (int k = 1; k <= ProjectConfig::kLevelCount; ++k)
        allForty = allForty && complete(k);
    // barsIn_ overrides progress, so a refresh during a show cannot bring an entry back over the
    // bars.
    const bool daily = !barsIn_ && complete(EndlessPlay::kDailyAfterLevel);
    const bool more = !barsIn_ && allForty;
    EndlessPlay& endless = EndlessPlay::Get();
    if (Button* b = button_daily.get()) {
        b->gameObject()->SetActive(daily);
        if (daily) {
            const bool done = endless.DailyDoneToday();
            // One puzzle a day: once it is won, the entry says so until tomorrow.
            b->SetInteractable(!done);
            if (Text* t = text_dailyLine.get()) t->text = DailyLine(done, endless.StreakToday());
        }
    }
    if (Button* b = button_moreLevels.get()) {
        b->gameObject()->SetActive(more);
        if (more) {
            if (Text* t = text_moreLevelsLine.get()) t->text = MoreLevelsLine(endless.NextLevel());
            // Dealt while the player looks at the map, so the level is there when it is tapped.
            endless.Prepare(endless.NextLevel());
        }
    }
}

void LevelSelectPanel::OnDestroy() {
    // Only this form's mediator: a newer copy may have registered its own.
    auto m = Facade::Instance().RetrieveMediatorAs<LevelSelectPanelMediator>(
        LevelSelectPanelMediator::NAME);
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(LevelSelectPanelMediator::NAME);
}

void LevelSelectPanel::UpdataStartNum() {
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    if (Text* t = text_starNum.get())
        t->text = std::to_string(proxy ? proxy->GetAllCompleteLevelNum() : 0);
}

// Only starts the move: both callers Kill the bar's running tween first, since two tweens on one
// bar would both write its height. With last set, the end of this move also ends the closing.
void LevelSelectPanel::MoveBar(GameObject* bar, float y, bool last, Ref<LevelSelectPanel> self) {
    RectTransform* rt = RectOf(bar);
    if (!rt) return;
    Ref<RectTransform> ref(rt);
    // Getter and setter go through the Ref because the tween runs for a second and the bar may be
    // destroyed meanwhile. Only y is animated; x is read afresh at each step.
    Tween t = DOTo(
        rt, [ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
        [ref](float v) {
            if (ref) ref->SetAnchoredPosition({ref->anchoredPosition().x, v});
        },
        y, 1);
    if (last)
        t.OnComplete([self] {
            if (self) self->BarsHidden();
        });
}

void LevelSelectPanel::ShowBlackLine() {
    UiHide();
    Ref<LevelSelectPanel> self(this);
    // Fixed heights, and the bars' running moves stopped first: a show started while the
    // bars are still leaving (or the reverse) cannot leave them displaced.
    for (auto [bar, rest, from] :
         {std::tuple{blackLineUp.get(), upRest_, upRest_ + kBarTravel},
          std::tuple{blackLineDown.get(), downRest_, downRest_ - kBarTravel}}) {
        if (!bar) continue;
        // The old move has to stop before the height is set, or its next step would overwrite the
        // starting point. The upper bar starts 150 above its rest and the lower one 150 below, so
        // a rest of -50 for the upper bar means a start at 100.
        Kill(bar->transform());
        bar->SetActive(true);
        SetAnchoredY(bar, from);
        MoveBar(bar, rest, false, self);
    }
}

// Unlike the way in, the bars leave from wherever they are now, so closing halfway through a show
// makes no jump. Both moves last 1 s, so the lower bar alone reports the end.
void LevelSelectPanel::CloseBlackLine() {
    Ref<LevelSelectPanel> self(this);
    if (GameObject* up = blackLineUp.get()) {
        Kill(up->transform());
        MoveBar(up, upRest_ + kBarTravel, false, self);
    }
    if (GameObject* down = blackLineDown.get()) {
        Kill(down->transform());
        MoveBar(down, downRest_ - kBarTravel, true, self);
    } else {
        // Without a lower bar nothing would report the end, so the closing finishes at once;
        // BarsHidden then also stops the upper bar's move begun above.
        BarsHidden();
    }
}

// Leaves the bars inactive but back at their resting heights, so a later FindChildren reads the
// same rest values again.
void LevelSelectPanel::BarsHidden() {
    UiShow();
    for (auto [bar, rest] :
         {std::pair{blackLineUp.get(), upRest_}, std::pair{blackLineDown.get(), downRest_}}) {
        if (!bar) continue;
        // The upper bar's move may still be under way here, and a further step would pull it off
        // the rest height set below.
        Kill(bar->transform());
        bar->SetActive(false);
        SetAnchoredY(bar, rest);
    }
}

void LevelSelectPanel::UiHide() {
    // Set before UpdateEntries, which reads it to hide the daily and more-levels buttons.
    barsIn_ = true;
    UpdateEntries();
    if (GameObject* band = topBand_.get()) band->SetActive(false);
    if (GameObject* bg = starBg_.get()) bg->SetActive(false);
    if (Button* b = button_toStartPanel.get()) b->gameObject()->SetActive(false);
    if (Text* t = text_starNum.get()) t->gameObject()->SetActive(false);
    if (GameObject* s = starIcon.get()) s->SetActive(false);
}

void LevelSelectPanel::UiShow() {
    // Cleared first so that UpdateEntries can show the entries the progress allows; they appear at
    // once, while the controls below fade in over 1 s.
    barsIn_ = false;
    UpdateEntries();
    if (GameObject* band = topBand_.get()) {
        band->SetActive(true);
        FadeIn(band->GetComponent<Image>(), Color::White());
    }
    if (GameObject* bg = starBg_.get()) {
        bg->SetActive(true);
        FadeIn(bg->GetComponent<Image>(), Color::White());
    }
    if (Button* b = button_toStartPanel.get()) {
        b->gameObject()->SetActive(true);
        FadeIn(b->GetComponent<Image>(), Color::White());
        // The arrow on it fades with it.
        if (Transform* icon = b->transform()->Find("icon"))
            FadeIn(icon->gameObject()->GetComponent<Image>(), Color::White());
    }
    if (Text* t = text_starNum.get()) {
        t->gameObject()->SetActive(true);
        // The count fades to its own grey; white, as used for the images, would replace the text
        // colour.
        FadeIn(t, kStarTextGrey);
    }
    if (GameObject* s = starIcon.get()) {
        s->SetActive(true);
        FadeIn(s->GetComponent<Image>(), Color::White());
    }
}

}  // namespace rm
