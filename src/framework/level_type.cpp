/*
 * Converts level types between enum values and the names used in scene files.
 */
#include "framework/level_type.h"

#include "engine/scene/enum_field.h"

namespace venue {
namespace {

// Naming, parsing and the listed choices share this table, so a new enumerator needs an entry
// here; the failure text in readValue spells the names out separately.
constexpr engine::EnumName<LevelType> kNames[] = {{"LevelType_1", LevelType::LevelType_1},
                                                  {"LevelType_2", LevelType::LevelType_2},
                                                  {"LevelType_3", LevelType::LevelType_3}};

}  // namespace

const char* levelTypeName(LevelType type) {
    return engine::enumName(type, kNames);
}

engine::Status readValue(const engine::DataValue& v, LevelType& out, const engine::LoadContext&) {
    if (!v.isString()) {
        return engine::Status::failure(
            "expected a level type (LevelType_1, LevelType_2 or LevelType_3)");
    }
    return engine::parseEnum(v.asString(), kNames, "level type", out);
}

// The shape is that of a string because readValue accepts only strings.
engine::ValueShape shapeOf(engine::ShapeTag<LevelType>) {
    engine::ValueShape s = engine::valueShape<std::string>();
    s.choices = engine::enumNames(kNames);
    return s;
}

}  // namespace venue
