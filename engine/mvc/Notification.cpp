/*
 * Builds the text form; only with neither body nor type is it the bare name.
 */
#include "engine/mvc/Notification.h"

namespace rm {

std::string Notification::ToString() const {
    if (!HasBody() && type_.empty()) return name_;
    std::string s = name_ + "(" + BodyToString(body_);
    if (!type_.empty()) s += ", " + type_;
    return s + ")";
}

}  // namespace rm
