/*
 * Funnels six argument-free calls into one private play(), which hands the kind to the haptics of
 * the scene's platform.
 */
#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/core/haptics.h"
#include "engine/scene/fields.h"

namespace venue {

// The haptics front: six kinds of feedback through the platform's haptics.
class Haptic : public NonPersistentSingleton<Haptic> {
public:
    void Warning() { play(engine::HapticKind::Warning); }
    void Failure() { play(engine::HapticKind::Failure); }
    void Success() { play(engine::HapticKind::Success); }
    void Light() { play(engine::HapticKind::Light); }
    void Medium() { play(engine::HapticKind::Medium); }
    void Heavy() { play(engine::HapticKind::Heavy); }

    static void declareFields(engine::Fields<Haptic>& f) {
        // The methods are published under these strings, so renaming a C++ method does not change
        // its published name.
        f.method("Warning", &Haptic::Warning)
            .method("Failure", &Haptic::Failure)
            .method("Success", &Haptic::Success)
            .method("Light", &Haptic::Light)
            .method("Medium", &Haptic::Medium)
            .method("Heavy", &Haptic::Heavy);
    }

private:
    // The haptics are looked up through the scene on each call; no handle is stored.
    void play(engine::HapticKind kind) { scene().platform().haptics.play(kind); }
};

}  // namespace venue
