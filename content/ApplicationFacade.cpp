/*
 * Constructing the object does all the work: it has no fields, and both steps write into the
 * single Facade, so what they register does not depend on this object being kept. The model step
 * runs first, so the progress proxy is already registered when the commands are bound.
 */
#include "content/ApplicationFacade.h"

#include <memory>

#include "ads/WatchAdCommmand.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "map/LoadLevelCommand.h"
#include "map/LoadLevelSelectCommand.h"
#include "map/ShowAnimationCommand.h"
#include "play/ExchangeCommand.h"
#include "play/RestartCommand.h"
#include "play/SkipLevelCommand.h"
#include "play/UndoCommand.h"

namespace rm {

ApplicationFacade::ApplicationFacade() {
    InitializeModel();
    InitializeController();
    // The view needs nothing beyond the framework: forms register their own mediators.
}

void ApplicationFacade::InitializeModel() {
    // The proxy starts from a default GlobalData and is registered under its own NAME.
    Facade::Instance().RegisterProxy(
        std::make_shared<GlobalDataProxy>(GlobalDataProxy::NAME, GlobalData{}));
}

void ApplicationFacade::InitializeController() {
    Facade& f = Facade::Instance();
    // Only the command's type is given here, paired with a ProjectConsts key; a new command needs
    // its own line and key.
    f.RegisterCommand<LoadLevelCommand>(ProjectConsts::Reg_LoadLevelCommand);
    f.RegisterCommand<LoadLevelSelectCommand>(ProjectConsts::Reg_LoadLevelSelectCommand);
    f.RegisterCommand<RestartCommand>(ProjectConsts::Reg_RestartCommand);
    f.RegisterCommand<SkipLevelCommand>(ProjectConsts::Reg_SkipLevelCommand);
    f.RegisterCommand<UndoCommand>(ProjectConsts::Reg_UndoCommand);
    f.RegisterCommand<WatchAdCommmand>(ProjectConsts::Reg_WatchAdsCommand);
    f.RegisterCommand<ShowAnimationCommand>(ProjectConsts::Reg_ShowAnimationCommand);
    f.RegisterCommand<ExchangeCommand>(ProjectConsts::Reg_ExchangeCommand);
}

}  // namespace rm
