#include "engine/core/status.h"

namespace engine {

Status Status::failure(std::string message, Kind kind) {
    if (message.empty()) message = "failed";
    return Status(true, std::move(message), kind);
}

Status Status::fault(const FaultPlace& place, const std::string& what) {
    std::string where;
    auto add = [&](const std::string& part) {
        if (!where.empty()) where += ", ";
        where += part;
    };
    if (!place.entity.empty()) add("entity \"" + place.entity + "\"");
    if (!place.field.empty()) add("field \"" + place.field + "\"");
    std::string message = place.file;
    if (!where.empty()) message += (message.empty() ? "" : ": ") + where;
    if (!message.empty()) message += ": ";
    return failure(message + (what.empty() ? "refused" : what));
}

Status Status::inFile(const std::string& file) const {
    if (ok() || file.empty() || message_.rfind(file + ":", 0) == 0) return *this;
    return Status(true, file + ": " + message_, kind_);
}

}  // namespace engine
