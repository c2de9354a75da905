/*
 * Declares a blob shadow's scene-file fields: a bad radius is refused, while an opacity out of
 * range is pulled into it.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>

namespace engine {

void BlobShadow::declareFields(Fields<BlobShadow>& f) {
    f.add<float>("radius", [](BlobShadow& s, const float& v) {
         if (!(v > 0)) {
             return Status::failure("must be positive");
         }
         s.radius = v;
         return Status::success();
     }).above(0);
    f.readFrom(&BlobShadow::radius);
    f.add<float>("opacity", [](BlobShadow& s, const float& v) {
        // NaN alone differs from itself, and clamp would pass it on; 1.7 simply becomes 1.
        if (v != v) {
            return Status::failure("expected a number");
        }
        s.opacity = std::clamp(v, 0.0f, 1.0f);
        return Status::success();
    });
    f.readFrom(&BlobShadow::opacity);
    f.add("groundHeight", &BlobShadow::groundHeight);
}

}  // namespace engine
