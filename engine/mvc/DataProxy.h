#pragma once

#include <string>
#include <utility>

#include "engine/mvc/Proxy.h"

namespace rm {

// A proxy that owns a data object of the game's type.
template <class Data>
class DataProxy : public Proxy {
  public:
    explicit DataProxy(std::string name, Data data = {})
        : Proxy(std::move(name)), data_(std::move(data)) {}

    Data& GetData() { return data_; }
    const Data& GetData() const { return data_; }
    void SetData(Data data) { data_ = std::move(data); }

  private:
    Data data_;
};

}  // namespace rm
