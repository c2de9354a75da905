/*
 * Gives each timing phase a fixed text label.
 */
#include "engine/core/frame_timings.h"

namespace engine {

const char* FrameTimings::name(Phase phase) {
    switch (phase) {
        case Physics:
            return "physics";
        case Contacts:
            return "contacts";
        case Updates:
            return "updates";
        case Systems:
            return "systems";
        case Tweens:
            return "tweens";
        case Routines:
            return "routines";
        case Destruction:
            return "destruction";
        case Bot:
            return "bot";
        case Observers:
            return "observers";
        case Drawing:
            return "drawing";
        // The number of phases, not a phase; with it listed and no default, compilers can warn
        // about a new phase left without a label.
        case kPhaseCount:
            break;
    }
    // A value that is no phase gets an empty string, never null.
    return "";
}

}  // namespace engine
