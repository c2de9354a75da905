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

engine::Status UnlockableContentData::checkRange(const engine::NrbfRecord& record) {
    const UnlockableContentData d = fromRecord(record);
    // A full price of 0 is a free spot's (a scene may leave the price out), saved when it is
    // revealed; then nothing is left to pay either.
    if (d.priceTemp < 0)
        return engine::Status::fault({.field = "priceTemp"},
                                     std::to_string(d.priceTemp) + " is below 0");
    if (d.price < 0)
        return engine::Status::fault({.field = "price"}, std::to_string(d.price) + " is below 0");
    if (d.price > d.priceTemp)
        return engine::Status::fault(
            {.field = "price"},
            std::to_string(d.price) + " is above the full price " + std::to_string(d.priceTemp));
    return engine::Status::success();
}

}  // namespace venue
