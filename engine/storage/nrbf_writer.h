#pragma once

#include <cstdint>
#include <vector>

#include "engine/storage/nrbf_record.h"

namespace engine {

// Serializes one record as the standard binary object serializer does for a class whose members
// are declared as the record lists them: header, library, the class with member types, the
// members' values (strings inline, arrays by reference), the arrays, end of message.
std::vector<uint8_t> writeNrbf(const NrbfRecord& record);

// The same into a caller-owned buffer (cleared first), so that frequent saves reuse its memory.
void writeNrbf(const NrbfRecord& record, std::vector<uint8_t>& out);

}  // namespace engine
