#include "persistence/unlockable_content_data.h"

#include "unlockables/unlockable_content_script.h"

namespace venue {

UnlockableContentData::UnlockableContentData(const UnlockableContentScript& spot)
    : price(spot.price),
      priceTemp(spot.priceTemp),
      isDecorativeUnlockable(spot.isDecorativeUnlockable) {}

// A record is known by its class and members; the library name is whoever wrote it.
const engine::NrbfSchema& UnlockableContentData::schema() {
    static const engine::NrbfSchema schema{"UnlockableContentData",
                                           {{"price", engine::NrbfType::Int32},
                                            {"priceTemp", engine::NrbfType::Int32},
                                            {"isDecorativeUnlockable", engine::NrbfType::Boolean}},
                                           std::nullopt};
    return schema;
}

engine::NrbfRecord UnlockableContentData::toRecord() const {
    engine::NrbfRecord r;
    r.className = "UnlockableContentData";
    r.members = {{"price", price},
                 {"priceTemp", priceTemp},
                 {"isDecorativeUnlockable", isDecorativeUnlockable}};
    return r;
}

UnlockableContentData UnlockableContentData::fromRecord(const engine::NrbfRecord& record) {
    UnlockableContentData d;
    d.price = std::get<int32_t>(record.members[0].value);
    d.priceTemp = std::get<int32_t>(record.members[1].value);
    d.isDecorativeUnlockable = std::get<bool>(record.members[2].value);
    return d;
}

bool UnlockableContentData::inRange(const engine::NrbfRecord& record) {
    const UnlockableContentData d = fromRecord(record);
    // A full price of 0 is a free spot's (a scene may leave the price out), saved when it is
    // revealed; then nothing is left to pay either.
    return d.priceTemp >= 0 && d.price >= 0 && d.price <= d.priceTemp;
}

}  // namespace venue
