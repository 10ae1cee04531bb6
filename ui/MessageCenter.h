#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/KeyValuesUpdate.h"

namespace rm {

// A small message hub of the form framework: handlers by message type, called in the order
// they were added. Handlers are removed by the id AddMsgListener returned.
class MessageCenter {
  public:
    using Handler = std::function<void(const KeyValuesUpdate&)>;

    static uint64_t AddMsgListener(const std::string& messageType, Handler handler);
    // The type stays known (possibly with no handler).
    static void RemoveMsgListener(const std::string& messageType, uint64_t handlerId);
    static void ClearALLMsgListener();
    static void SendMessage(const std::string& messageType, const KeyValuesUpdate& kv);
    static bool HasType(const std::string& messageType);

  private:
    struct Entry {
        uint64_t id;
        Handler fn;
    };
    static std::map<std::string, std::vector<Entry>>& _dicMessages();
};

}  // namespace rm
