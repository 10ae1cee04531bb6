#pragma once

#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace rm {

// Test double: records the addresses it is asked to open and opens nothing.
// Addresses the real opener refuses are refused here too.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(std::string_view url) override;

    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }
    // What Open reports for allowed addresses (true by default).
    void SetResult(bool result) { result_ = result; }

  private:
    std::vector<std::string> opened_;
    bool result_ = true;
};

}  // namespace rm
