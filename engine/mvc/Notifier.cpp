/*
 * Forwards a send to the shared facade and returns after the handlers have run.
 */
#include "engine/mvc/Notifier.h"

#include "engine/mvc/Facade.h"

namespace rm {

void Notifier::SendNotification(std::string_view name, NotificationBody body,
                                std::string_view type) const {
    Facade::Instance().SendNotification(name, std::move(body), type);
}

}  // namespace rm
