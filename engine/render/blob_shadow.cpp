#include "engine/render/blob_shadow.h"

#include <algorithm>

namespace engine {

void BlobShadow::declareFields(Fields<BlobShadow>& f) {
    f.add<float>("radius", [](BlobShadow& s, const float& v, std::string& err) {
         if (!(v > 0)) {
             err = "must be positive";
             return false;
         }
         s.radius = v;
         return true;
     }).above(0);
    f.add<float>("opacity", [](BlobShadow& s, const float& v, std::string& err) {
        if (v != v) {
            err = "expected a number";
            return false;
        }
        s.opacity = std::clamp(v, 0.0f, 1.0f);
        return true;
    });
    f.add("groundHeight", &BlobShadow::groundHeight);
}

}  // namespace engine
