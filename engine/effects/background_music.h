#pragma once

#include "engine/audio/sound.h"
#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace engine {

// The scene's looping tune, quiet under the sounds: it plays while this component is active and
// enabled. `muteKey` switches the music (only) off and on; the sounds' own mute silences it too.
class BackgroundMusic : public Component {
public:
    Ref<Sound> tune;
    float volume = 0.15f;
    std::string muteKey = "B";

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    static void declareFields(Fields<BackgroundMusic>& f);
};

}  // namespace engine
