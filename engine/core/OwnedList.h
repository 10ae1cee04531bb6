#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace rm {

// Takes `item` out of a list of owned things (children, roots, components) and hands it
// over; null when the list does not hold it.
template <class T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](auto& p) { return p.get() == item; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace rm
