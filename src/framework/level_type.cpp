#include "framework/level_type.h"

#include "engine/scene/enum_field.h"

namespace venue {
namespace {

constexpr engine::EnumName<LevelType> kNames[] = {{"LevelType_1", LevelType::LevelType_1},
                                                  {"LevelType_2", LevelType::LevelType_2},
                                                  {"LevelType_3", LevelType::LevelType_3}};

}  // namespace

const char* levelTypeName(LevelType type) {
    return engine::enumName(type, kNames);
}

bool readValue(const engine::DataValue& v, LevelType& out, const engine::LoadContext&,
               std::string& error) {
    if (!v.isString()) {
        error = "expected a level type (LevelType_1, LevelType_2 or LevelType_3)";
        return false;
    }
    return engine::parseEnum(v.asString(), kNames, "level type", out, error);
}

engine::ValueShape shapeOf(engine::ShapeTag<LevelType>) {
    engine::ValueShape s = engine::valueShape<std::string>();
    s.choices = engine::enumNames(kNames);
    return s;
}

}  // namespace venue
