#pragma once

#include <cstdint>

#include "engine/core/status.h"
#include "engine/storage/nrbf_record.h"

namespace venue {

class UnlockableContentScript;

// The record of one pay spot: price still to pay, full price and the decorative flag.
struct UnlockableContentData {
    int32_t price = 0;
    int32_t priceTemp = 0;
    bool isDecorativeUnlockable = false;

    UnlockableContentData() = default;
    explicit UnlockableContentData(const UnlockableContentScript& spot);

    static const engine::NrbfSchema& schema();
    engine::NrbfRecord toRecord() const;
    static UnlockableContentData fromRecord(const engine::NrbfRecord& record);
    // Whether a record of this schema can be used: a full price not below 0 and a price left
    // of 0 up to the full price. A failure names the member that is out of range.
    static engine::Status checkRange(const engine::NrbfRecord& record);
};

}  // namespace venue
