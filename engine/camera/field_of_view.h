#pragma once

// The "fieldOfView" field that the camera and the focus camera both declare: vertical, in
// degrees, strictly between 0 and 180 (a view of 180 or more has no perspective). A value
// outside is refused with the same words for both, and the schema carries the same range.

#include "engine/core/status.h"
#include "engine/scene/fields.h"

namespace engine {

template <class T>
void addFieldOfView(Fields<T>& f) {
    f.template add<float>("fieldOfView",
                          [](T& c, const float& v) {
                              if (!(v > 0 && v < 180))
                                  return Status::failure("must lie between 0 and 180 degrees");
                              c.fieldOfView = v;
                              return Status::success();
                          })
        .above(0)
        .below(180);
    f.readFrom(&T::fieldOfView);
}

}  // namespace engine
