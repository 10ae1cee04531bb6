#include "ads/WatchAdCommmand.h"

#include <optional>
#include <string>
#include <variant>

#include "ads/GoogleMobileAdsScript.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "engine/services/RewardedAd.h"
#include "sound/MusicSilence.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
using Action = WatchAdCommmand::Action;

std::optional<Action> ActionFor(const std::string& body) {
    if (body == C::WatchAd_GetUndoItem) return Action::GetUndoItem;
    if (body == C::WatchAd_GetExchangeItem) return Action::GetExchangeItem;
    if (body == C::WatchAd_SkipLevel) return Action::SkipLevel;
    return std::nullopt;
}

// What one watch needs after the command is gone.
struct Watch {
    explicit Watch(Action a) : action(a) {}
    Action action;
    // The music player is silent from the opening to the close; the player's own stored
    // volume comes back after, whatever it was (nothing is stored meanwhile).
    std::optional<MusicSilence> silence;
    std::shared_ptr<GlobalDataProxy> proxy;
};

void MusicOff(Watch& w) {
    w.silence.emplace();
}

void MusicOn(Watch& w) {
    w.silence.reset();
}

void CloseStep(const Watch& w) {
    GoogleMobileAdsScript::Instance().RequestRewardedAD();
    UIManager::GetInstance()->CloseUIForms(w.action == Action::GetUndoItem ? C::GetItemPanel
                                                                           : C::SkipLevelPanel);
}

void RewardStep(Watch& w) {
    switch (w.action) {
        case Action::GetUndoItem:
            Facade::Instance().SendNotification(C::Msg_AddItem);
            break;
        case Action::GetExchangeItem:
            if (!w.proxy)
                w.proxy =
                    Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
            if (w.proxy) w.proxy->AddExchangeItem(1);
            break;
        case Action::SkipLevel:
            Facade::Instance().SendNotification(C::Reg_SkipLevelCommand);
            break;
    }
}
}  // namespace

void WatchAdCommmand::Execute(const INotification& notification) {
    const auto* body = std::get_if<std::string>(&notification.GetBody());
    if (!body) return;
    GoogleMobileAdsScript& ads = GoogleMobileAdsScript::Instance();
    std::shared_ptr<RewardedAd> ad = ads.RewardedAdObj();  // this watch keeps this ad
    std::optional<Action> action = ActionFor(*body);
    if (!action) return;
    if (!ad || !ads.IsRewardedAdLoaded()) return;

    auto watch = std::make_shared<Watch>(*action);
    watch->proxy = proxy;
    // The order matters: on the close the music comes back before the panel goes.
    ad->OnAdOpening.Add([watch] { MusicOff(*watch); });
    ad->OnAdClosed.Add([watch] { MusicOn(*watch); });
    ad->OnAdClosed.Add([watch] { CloseStep(*watch); });
    ad->OnUserEarnedReward.Add([watch](const AdReward&) { RewardStep(*watch); });
    ad->OnAdFailedToLoad.Add([](const AdError&) {});
    ads.ShowRewardedAd(ad);
}

}  // namespace rm
