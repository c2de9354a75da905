#pragma once

#include <memory>

#include "engine/audio/sound_clip.h"
#include "engine/scene/asset.h"

namespace engine {

// A sound of the content, loaded from content/sounds/<id>.wav or .ogg by the content library
// and referred to by effects as {"asset": "<id>"}. The clip is shared with what plays it.
class Sound : public Asset {
public:
    std::shared_ptr<const SoundClip> clip;
};

}  // namespace engine
