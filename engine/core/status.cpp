/*
 * Builds failure messages from the inside out: outer callers put the file, entity, component or
 * field they know ahead of the inner text, and the failure's kind is carried along.
 */
#include "engine/core/status.h"

namespace engine {
namespace {

// `entity "E", component C, field "F"`: the parts of a place below its file that are known.
std::string placeWithinFile(const FaultPlace& place) {
    std::string where;
    auto add = [&](const std::string& part) {
        if (!where.empty()) where += ", ";
        where += part;
    };
    if (!place.entity.empty()) add("entity \"" + place.entity + "\"");
    if (!place.component.empty()) add("component " + place.component);
    if (!place.field.empty()) add("field \"" + place.field + "\"");
    return where;
}

std::string withFile(const std::string& file, const std::string& rest) {
    return file.empty() ? rest : file + ": " + rest;
}

}  // namespace

Status Status::failure(std::string message, Kind kind) {
    if (message.empty()) message = "failed";
    return Status(true, std::move(message), kind);
}

Status Status::fault(const FaultPlace& place, const std::string& what) {
    const std::string where = placeWithinFile(place);
    std::string message = what.empty() ? "refused" : what;
    if (!where.empty()) message = where + ": " + message;
    // Counts as placed only while the text begins with an entity, component or field; a file in
    // front ends that.
    return Status(true, withFile(place.file, message), Kind::Failed,
                  place.file.empty() && !where.empty());
}

Status Status::inFile(const std::string& file) const {
    // rfind with position 0 tests the beginning only, so a file mentioned later in the message
    // does not count.
    if (ok() || file.empty() || message_.rfind(file + ":", 0) == 0) return *this;
    return Status(true, file + ": " + message_, kind_);
}

Status Status::within(const FaultPlace& outer) const {
    if (ok()) return *this;
    const std::string where = placeWithinFile(outer);
    std::string message = message_;
    // Within component Door, the placed `field "F": bad` becomes `component Door, field "F": bad`,
    // while a plain `bad` becomes `component Door: bad`.
    if (!where.empty()) message = where + (placed_ ? ", " : ": ") + message;
    return Status(true, withFile(outer.file, message), kind_,
                  outer.file.empty() && (placed_ || !where.empty()));
}

}  // namespace engine
