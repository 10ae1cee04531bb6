#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rm {

// An event of an ad object that handlers subscribe to, as the SDK's events
// work: every handler runs, in subscription order, each time it is raised.
// Handlers added or removed while it is being raised take effect from the
// next raise. Subscriptions belong to the ad: they go when it goes.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    // Raised by the SDK, on the main loop.
    void Raise(Args... args) const {
        auto handlers = handlers_;
        for (auto& [id, handler] : handlers)
            if (handler) handler(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace rm
