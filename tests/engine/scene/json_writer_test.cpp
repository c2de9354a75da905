/*
 * Checks the compact text toJson writes for nested values, member order and escapes.
 */
#include "engine/scene/json_writer.h"

#include <gtest/gtest.h>

using engine::DataValue;

TEST(JsonWriter, WritesNestedValuesInOrder) {
    DataValue v = DataValue::object(
        {{"frames", DataValue::number(120)},
         {"pos", DataValue::array({DataValue::number(1.5), DataValue::number(-0.1f)})},
         {"name", DataValue::string("a\"b\n")},
         {"ok", DataValue::boolean(true)},
         {"none", DataValue()}});
    // The float nearest -0.1 is about -0.10000000149, which nine significant digits write as
    // -0.100000001.
    EXPECT_EQ(engine::toJson(v),
              R"({"frames":120,"pos":[1.5,-0.100000001],"name":"a\"b\n","ok":true,"none":null})");
}
