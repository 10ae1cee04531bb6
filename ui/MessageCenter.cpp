/*
 * Keeps handlers in one process-wide map from message type to a list in order of adding. Sending
 * runs the handlers directly, before SendMessage returns.
 */
#include "ui/MessageCenter.h"

namespace rm {

std::map<std::string, std::vector<MessageCenter::Entry>>& MessageCenter::_dicMessages() {
    // Built on first use, so it is ready even for static initialisers elsewhere.
    static std::map<std::string, std::vector<Entry>> m;
    return m;
}

uint64_t MessageCenter::AddMsgListener(const std::string& type, Handler handler) {
    // One counter serves all types and starts at 1, so 0 is never a handler's id.
    static uint64_t nextId = 1;
    uint64_t id = nextId++;
    _dicMessages()[type].push_back({id, std::move(handler)});
    return id;
}

void MessageCenter::RemoveMsgListener(const std::string& type, uint64_t handlerId) {
    auto it = _dicMessages().find(type);
    if (it == _dicMessages().end()) return;
    std::erase_if(it->second, [handlerId](const Entry& e) { return e.id == handlerId; });
}

void MessageCenter::ClearALLMsgListener() {
    _dicMessages().clear();
}

void MessageCenter::SendMessage(const std::string& type, const KeyValuesUpdate& kv) {
    auto it = _dicMessages().find(type);
    if (it == _dicMessages().end()) return;
    // A handler removed during a send is still called in that round; one added waits for the next.
    std::vector<Entry> snapshot = it->second;  // handlers may add or remove handlers
    for (auto& e : snapshot)
        e.fn(kv);
}

bool MessageCenter::HasType(const std::string& type) {
    return _dicMessages().count(type) > 0;
}

}  // namespace rm
