/*
 * Listens for the loading message and passes its integer body to the panel's StartLoading, which
 * decides whether a new load may begin.
 */
#include "screens/LoadingPanelMediator.h"

#include "core/ProjectConsts.h"
#include "engine/io/Log.h"
#include "screens/LoadingPanel.h"

namespace rm {

LoadingPanelMediator::LoadingPanelMediator(Ref<LoadingPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

std::vector<std::string> LoadingPanelMediator::ListNotificationInterests() const {
    return {ProjectConsts::Msg_LoadingScene};
}

void LoadingPanelMediator::HandleNotification(const INotification& n) {
    LoadingPanel* panel = GetViewComponent().get();
    if (!panel || n.GetName() != ProjectConsts::Msg_LoadingScene) return;
    // Tests whether a body is present, not its value, so a code of 0 is passed on as well. A
    // message without an integer is logged and starts nothing.
    if (auto code = n.BodyInt()) {
        panel->StartLoading(*code);
    } else {
        Log::Warning(
            "LoadingPanelMediator: \"Msg_LoadingScene\" without a loading code; nothing loads");
    }
}

}  // namespace rm
