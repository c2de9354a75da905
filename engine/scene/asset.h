#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

// A designer-authored data record stored with the game (configuration assets, materials).
// Owned by the content library; components hold Ref<T> to it.
class Asset : public Object {
public:
    const std::string& assetId() const { return assetId_; }
    void setAssetId(std::string id) { assetId_ = std::move(id); }

private:
    std::string assetId_;
};

}  // namespace engine
