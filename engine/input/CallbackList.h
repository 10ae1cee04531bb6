#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rm {

// An ordered list of handlers called in the order they were added. Add returns an id for
// Remove, since std::function has no identity of its own. Calling is safe while a handler
// adds or removes others: it runs the handlers present when the call began that are still
// present when their turn comes.
template <class... Args>
class CallbackList {
  public:
    using Fn = std::function<void(Args...)>;

    uint64_t Add(Fn fn) {
        uint64_t id = nextId_++;
        items_.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(uint64_t id) {
        return std::erase_if(items_, [id](const Item& it) { return it.id == id; }) > 0;
    }
    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    void Invoke(Args... args) const {
        std::vector<Item> snapshot = items_;
        for (const Item& it : snapshot) {
            bool present = false;
            for (const Item& cur : items_)
                if (cur.id == it.id) present = true;
            if (present && it.fn) it.fn(args...);
        }
    }

  private:
    struct Item {
        uint64_t id;
        Fn fn;
    };
    std::vector<Item> items_;
    uint64_t nextId_ = 1;
};

}  // namespace rm
