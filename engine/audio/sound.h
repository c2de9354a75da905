#pragma once

#include <memory>

#include "engine/audio/sound_source.h"
#include "engine/scene/asset.h"

namespace engine {

// A sound of the content, loaded from content/sounds/<id>.wav or .ogg by the content library
// and referred to by effects as {"asset": "<id>"}. The source is shared with what plays it; its
// samples are decoded when something is to hear them (SoundSource).
class Sound : public Asset {
public:
    std::shared_ptr<const SoundSource> source;
};

}  // namespace engine
