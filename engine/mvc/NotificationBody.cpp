/*
 * Turns a body into text by visiting the variant with one overload per type it can hold; an empty
 * string prints like no body.
 */
#include "engine/mvc/NotificationBody.h"

namespace rm {

std::string BodyToString(const NotificationBody& body) {
    struct Printer {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Printer{}, body);
}

}  // namespace rm
