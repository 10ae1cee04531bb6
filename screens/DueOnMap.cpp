/*
 * Passes the saved level states to OnceOnly and acts on its answer, with a notification for a show
 * or by opening the review form.
 */
#include "screens/DueOnMap.h"

#include "core/GlobalDataProxy.h"
#include "core/OnceOnly.h"
#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "ui/UIManager.h"

namespace rm {

void DueOnMap::Open() {
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    if (!proxy) return;
    const std::vector<int>& states = proxy->GetGlobalData().LevelState;
    // ReviewDue is asked only when no show is due.
    if (std::optional<int> show = OnceOnly::DueShow(states)) {
        Facade::Instance().SendNotification(ProjectConsts::Reg_ShowAnimationCommand, *show);
    } else if (OnceOnly::ReviewDue(states)) {
        UIManager::GetInstance()->ShowUIForms(ProjectConsts::ReviewPanel);
    }
}

}  // namespace rm
