/*
 * Keeps four name-keyed maps and routes a send in a fixed order: send listeners, the bound
 * command, then the interested mediators. A mediator is stored twice, as the owning entry in
 * mediators_ and as an observer under each name it listed, and a token from nextToken_ ties the
 * two together. Registration and removal update the maps before OnRegister or OnRemove runs, so a
 * hook may itself register, remove or send. Loops that call outside code walk copies, since that
 * code can change the containers under them.
 */
#include "engine/mvc/Facade.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/io/Log.h"
#include "engine/mvc/Notification.h"

namespace rm {
namespace {

// Runs `fn`; an exception is logged with `what` and stops there.
template <class Fn>
void Guarded(std::string_view what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Facade: " + std::string(what) + " threw: " + e.what());
    } catch (...) {
        Log::Error("Facade: " + std::string(what) + " threw an unknown exception");
    }
}

}  // namespace

Facade& Facade::Instance() {
    // Built on the first call. Its destruction at program exit runs no OnRemove hooks; only Reset
    // and the Remove methods do.
    static Facade facade;
    return facade;
}

void Facade::RegisterCommand(std::string name, CommandFactory factory) {
    // An empty std::function would throw when a send calls it. Refusing it here leaves an earlier
    // binding of the name in place.
    if (!factory) {
        Log::Error("Facade: RegisterCommand(\"" + name + "\") without a factory; ignored");
        return;
    }
    commands_.insert_or_assign(std::move(name), std::move(factory));
}

bool Facade::HasCommand(std::string_view name) const {
    return commands_.contains(name);
}

void Facade::RemoveCommand(std::string_view name) {
    if (auto it = commands_.find(name); it != commands_.end()) commands_.erase(it);
}

void Facade::RegisterMediator(std::shared_ptr<Mediator> mediator) {
    if (!mediator) {
        Log::Error("Facade: RegisterMediator with no mediator; ignored");
        return;
    }
    const std::string name = mediator->GetMediatorName();
    // The old entry and its observers go before the new interests are read. Registering the same
    // object again therefore runs its OnRemove and then its OnRegister.
    if (mediators_.contains(name)) RemoveMediator(name);

    // Stays empty when the listing throws: the mediator is still registered, but no notification
    // reaches it.
    std::vector<std::string> interests;
    Guarded("ListNotificationInterests of \"" + name + "\"",
            [&] { interests = mediator->ListNotificationInterests(); });
    // A name listed twice still means one call per notification.
    std::vector<std::string> unique;
    for (auto& n : interests)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);

    const std::uint64_t token = nextToken_++;
    for (const auto& n : unique) {
        auto it = observers_.find(n);
        if (it == observers_.end()) it = observers_.emplace(n, std::vector<Observer>{}).first;
        it->second.push_back(Observer{name, token});
    }
    // Stored before OnRegister so the hook can retrieve its own mediator and receive what it
    // sends. The interests are moved only now, after the loop above has read them.
    mediators_.insert_or_assign(name, MediatorEntry{mediator, token, std::move(unique)});
    Guarded("OnRegister of \"" + name + "\"", [&] { mediator->OnRegister(); });
}

std::shared_ptr<Mediator> Facade::RetrieveMediator(std::string_view name) const {
    auto it = mediators_.find(name);
    return it == mediators_.end() ? nullptr : it->second.mediator;
}

bool Facade::HasMediator(std::string_view name) const {
    return mediators_.contains(name);
}

std::shared_ptr<Mediator> Facade::RemoveMediator(std::string_view name) {
    auto it = mediators_.find(name);
    if (it == mediators_.end()) return nullptr;
    // Moved out so that the mediator outlives the erase. By the time OnRemove runs, the name is
    // free and no observer with this token is left.
    MediatorEntry entry = std::move(it->second);
    mediators_.erase(it);
    for (const auto& n : entry.interests) {
        auto obs = observers_.find(n);
        if (obs == observers_.end()) continue;
        std::erase_if(obs->second, [&](const Observer& o) { return o.token == entry.token; });
        if (obs->second.empty()) observers_.erase(obs);
    }
    Guarded("OnRemove of \"" + entry.mediator->GetMediatorName() + "\"",
            [&] { entry.mediator->OnRemove(); });
    return entry.mediator;
}

void Facade::RegisterProxy(std::shared_ptr<Proxy> proxy) {
    if (!proxy) {
        Log::Error("Facade: RegisterProxy with no proxy; ignored");
        return;
    }
    const std::string name = proxy->GetProxyName();
    // A proxy registered again under its name takes over from the old one, which is not
    // removed: its OnRemove does not run (it would write out what the new one re-reads).
    std::shared_ptr<Proxy> previous;
    if (auto it = proxies_.find(name); it != proxies_.end()) previous = std::move(it->second.proxy);
    // A replacement takes a new token, so Reset places it by its latest registration, not by the
    // one it took over from.
    proxies_.insert_or_assign(name, ProxyEntry{proxy, nextToken_++});
    // The same object registered again skips OnReplace, as it would be handed itself, and gets
    // only OnRegister.
    if (previous && previous != proxy)
        Guarded("OnReplace of \"" + name + "\"", [&] { proxy->OnReplace(*previous); });
    Guarded("OnRegister of \"" + name + "\"", [&] { proxy->OnRegister(); });
}

std::shared_ptr<Proxy> Facade::RetrieveProxy(std::string_view name) const {
    auto it = proxies_.find(name);
    return it == proxies_.end() ? nullptr : it->second.proxy;
}

bool Facade::HasProxy(std::string_view name) const {
    return proxies_.contains(name);
}

std::shared_ptr<Proxy> Facade::RemoveProxy(std::string_view name) {
    auto it = proxies_.find(name);
    if (it == proxies_.end()) return nullptr;
    std::shared_ptr<Proxy> proxy = std::move(it->second.proxy);
    proxies_.erase(it);
    Guarded("OnRemove of \"" + proxy->GetProxyName() + "\"", [&] { proxy->OnRemove(); });
    return proxy;
}

void Facade::SendNotification(std::string_view name, NotificationBody body, std::string_view type) {
    const Notification note{std::string(name), std::move(body), std::string(type)};

    if (!listeners_.empty()) {
        // Copied because a listener may add or remove listeners. One removed during this pass is
        // still called this once; one added waits for the next send.
        auto listeners = listeners_;
        for (auto& entry : listeners)
            Guarded("a send listener", [&] { entry.second(note); });
    }

    if (auto it = commands_.find(name); it != commands_.end()) {
        // Copied: the command may rebind its own name while it runs.
        CommandFactory factory = it->second;
        Guarded("the command for \"" + note.GetName() + "\"", [&] {
            std::unique_ptr<ICommand> command = factory();
            if (!command) {
                Log::Error("Facade: the factory for \"" + note.GetName() + "\" made no command");
                return;
            }
            command->Execute(note);
        });
    }

    // Looked up after the command has run, so this delivery includes mediators the command
    // registered and leaves out those it removed.
    auto obs = observers_.find(name);
    if (obs == observers_.end()) return;
    const std::vector<Observer> snapshot = obs->second;
    for (const Observer& o : snapshot) {
        auto m = mediators_.find(o.mediatorName);
        // The name alone is not enough. If "Hud" with token 3 is replaced by a new "Hud" with
        // token 4 during delivery, the snapshot still says 3 and the newcomer is skipped.
        if (m == mediators_.end() || m->second.token != o.token) continue;  // removed meanwhile
        std::shared_ptr<Mediator> keep = m->second.mediator;
        Guarded("\"" + o.mediatorName + "\" handling \"" + note.GetName() + "\"",
                [&] { keep->HandleNotification(note); });
    }
}

int Facade::AddSendListener(SendListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Facade::RemoveSendListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Facade::Reset() {
    std::vector<MediatorEntry> mediators;
    for (auto& [name, entry] : mediators_)
        mediators.push_back(std::move(entry));
    std::vector<ProxyEntry> proxies;
    for (auto& [name, entry] : proxies_)
        proxies.push_back(std::move(entry));
    // Emptied before any hook runs, so a mediator's OnRemove can no longer retrieve a proxy by
    // name, though the local vectors keep the objects alive. Whatever a hook registers stays after
    // Reset.
    mediators_.clear();
    proxies_.clear();
    observers_.clear();
    commands_.clear();

    // The maps iterate by name, so tokens restore registration order: "A" with token 5 is removed
    // after "B" with token 2.
    auto byToken = [](const auto& a, const auto& b) { return a.token < b.token; };
    std::sort(mediators.begin(), mediators.end(), byToken);
    std::sort(proxies.begin(), proxies.end(), byToken);
    for (auto& m : mediators)
        Guarded("OnRemove of \"" + m.mediator->GetMediatorName() + "\"",
                [&] { m.mediator->OnRemove(); });
    for (auto& p : proxies)
        Guarded("OnRemove of \"" + p.proxy->GetProxyName() + "\"", [&] { p.proxy->OnRemove(); });
}

}  // namespace rm
