/*
 * Hooks a listener into the facade on construction and unhooks it on destruction; each call
 * appends an owned copy to the list that the other methods read.
 */
#include "engine/mvc/NotificationRecorder.h"

#include "engine/mvc/Facade.h"

namespace rm {

NotificationRecorder::NotificationRecorder() {
    // The listener holds `this`, so it must not outlive the recorder.
    id_ = Facade::Instance().AddSendListener([this](const INotification& n) {
        sent_.emplace_back(n.GetName(), n.GetBody(), n.GetType());
    });
}

NotificationRecorder::~NotificationRecorder() {
    Facade::Instance().RemoveSendListener(id_);
}

std::vector<std::string> NotificationRecorder::Lines() const {
    std::vector<std::string> out;
    out.reserve(sent_.size());
    for (const auto& n : sent_)
        out.push_back(n.ToString());
    return out;
}

int NotificationRecorder::Count(std::string_view name) const {
    int c = 0;
    for (const auto& n : sent_)
        if (n.GetName() == name) ++c;
    return c;
}

}  // namespace rm
