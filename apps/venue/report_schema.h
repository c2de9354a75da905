#pragma once

#include "engine/scene/data_value.h"

namespace venue {

// The JSON Schema (draft-07) of the report buildReport writes, for the tools that read reports.
// Its "schemaVersion" is kReportSchemaVersion (report.h): a change to the report's keys or
// their meaning changes both, and the shipped schema (schemas/report.schema.json) with them.
// Parts a scene may lack (the extras, follower guests, timings) are optional; every other part
// is required, and null where the scene has nothing to report (no player, no preparing room).
engine::DataValue reportSchema();

}  // namespace venue
