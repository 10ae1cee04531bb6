#include "play/ExchangeCommand.h"

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "play/LevelBoard.h"

namespace rm {

void ExchangeCommand::Execute(const INotification& n) {
    const std::string* body = n.BodyString();
    if (!body) return;
    auto progress = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    LevelControl* board = FindLevelBoard();
    if (*body == "start" || *body == "learnStart") {
        bool spends = *body == "start";
        // No item, no board or an exchange already open: nothing is spent or shown.
        if (spends && (!progress || progress->ExchangeNum() <= 0)) {
            Log::Info("ExchangeCommand: start without an exchange item");
            return;
        }
        if (!board || !board->OpenExchange(spends, spends ? 0.5f : 0.0f)) return;
        if (spends) progress->AddExchangeItem(-1);
        SendNotification(ProjectConsts::Msg_ShowStopExchangeButton);
    } else if (*body == "stop" || *body == "learnStop") {
        // Only an open exchange that has not begun its swap can stop; the item comes back
        // only if this exchange took one.
        bool itemBack = false;
        if (!board || !board->CloseExchange(&itemBack)) return;
        if (*body == "stop" && itemBack && progress) progress->AddExchangeItem(1);
        SendNotification(ProjectConsts::Msg_CloseStopExchangeButton);
    }
}

}  // namespace rm
