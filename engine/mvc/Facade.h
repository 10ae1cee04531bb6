#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mvc/ICommand.h"
#include "engine/mvc/INotification.h"
#include "engine/mvc/Mediator.h"
#include "engine/mvc/NotificationBody.h"
#include "engine/mvc/Proxy.h"

namespace rm {

// The one process-wide notification hub: commands by notification name,
// mediators and proxies by their names.
//
// SendNotification is synchronous. It first runs the command bound to the
// name (a fresh object, run once, then destroyed), then calls every mediator
// that listed the name, in the order they were registered. A name nobody
// handles is dropped. Delivery goes to the mediators interested when the send
// began: one registered during the delivery is not called for it, one
// removed during the delivery is not called after its removal, and a
// mediator is kept alive until its own HandleNotification returns even if
// it is removed inside it. Sends may nest.
//
// Registering a command or mediator under a name already in use replaces the
// old one (the old one's OnRemove runs first). A proxy registered under a name
// in use takes over from the old one instead: the new one's OnReplace(old)
// runs, then its OnRegister; the old one's OnRemove does not run.
//
// An exception thrown by a command, handler or hook is caught here, logged
// and goes no further; the remaining handlers still run.
//
// Main thread only.
class Facade {
  public:
    using CommandFactory = std::function<std::unique_ptr<ICommand>()>;
    using SendListener = std::function<void(const INotification&)>;

    static Facade& Instance();

    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Commands
    void RegisterCommand(std::string name, CommandFactory factory);
    template <class Command>
    void RegisterCommand(std::string name) {
        RegisterCommand(std::move(name), [] { return std::make_unique<Command>(); });
    }
    bool HasCommand(std::string_view name) const;
    void RemoveCommand(std::string_view name);

    // Mediators. The interest list is read here, once.
    void RegisterMediator(std::shared_ptr<Mediator> mediator);
    std::shared_ptr<Mediator> RetrieveMediator(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> RetrieveMediatorAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(RetrieveMediator(name));
    }
    bool HasMediator(std::string_view name) const;
    // Returns the removed mediator (empty if none had the name).
    std::shared_ptr<Mediator> RemoveMediator(std::string_view name);

    // Proxies
    void RegisterProxy(std::shared_ptr<Proxy> proxy);
    std::shared_ptr<Proxy> RetrieveProxy(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> RetrieveProxyAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(RetrieveProxy(name));
    }
    bool HasProxy(std::string_view name) const;
    std::shared_ptr<Proxy> RemoveProxy(std::string_view name);

    void SendNotification(std::string_view name, NotificationBody body = {},
                          std::string_view type = {});

    // Called with every notification as it is sent, before delivery; for the
    // test harness and debugging. Returns an id for RemoveSendListener.
    int AddSendListener(SendListener listener);
    void RemoveSendListener(int id);

    // Removes every mediator and then every proxy (their OnRemove hooks run,
    // each kind in registration order) and forgets every command. Send
    // listeners stay.
    // For tests, and for the app before it shuts down.
    void Reset();

  private:
    Facade() = default;

    struct MediatorEntry {
        std::shared_ptr<Mediator> mediator;
        std::uint64_t token;
        std::vector<std::string> interests;
    };
    struct ProxyEntry {
        std::shared_ptr<Proxy> proxy;
        std::uint64_t token;
    };
    struct Observer {
        std::string mediatorName;
        std::uint64_t token;
    };

    std::map<std::string, CommandFactory, std::less<>> commands_;
    std::map<std::string, MediatorEntry, std::less<>> mediators_;
    std::map<std::string, ProxyEntry, std::less<>> proxies_;
    // Notification name -> interested mediators in registration order.
    std::map<std::string, std::vector<Observer>, std::less<>> observers_;
    std::vector<std::pair<int, SendListener>> listeners_;
    std::uint64_t nextToken_ = 1;
    int nextListenerId_ = 1;
};

}  // namespace rm
