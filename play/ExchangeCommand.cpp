#include "play/ExchangeCommand.h"

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "engine/core/Timers.h"
#include "play/LevelBoard.h"

namespace rm {

void ExchangeCommand::Execute(const INotification& n) {
    const std::string* body = n.BodyString();
    if (!body) return;
    auto progress = [] {
        return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    };
    if (*body == "start") {
        if (auto p = progress()) p->AddExchangeItem(-1);
        SendNotification(ProjectConsts::Msg_ShowStopExchangeButton);
        Timers::After(0.5, [] {
            if (LevelControl* b = FindLevelBoard()) b->StartBirdSelect();
        });
    } else if (*body == "learnStart") {
        SendNotification(ProjectConsts::Msg_ShowStopExchangeButton);
        Timers::After(0, [] {
            if (LevelControl* b = FindLevelBoard()) b->StartBirdSelect();
        });
    } else if (*body == "stop" || *body == "learnStop") {
        if (*body == "stop")
            if (auto p = progress()) p->AddExchangeItem(1);
        SendNotification(ProjectConsts::Msg_CloseStopExchangeButton);
        if (LevelControl* b = FindLevelBoard()) b->StopeExchange();
    }
}

}  // namespace rm
