#pragma once

namespace venue {

// The level framework's preference keys.
struct PreferenceKeyConstants {
    static constexpr const char* CURRENT_LEVEL_KEY = "CURRENT_LEVEL";
    static constexpr const char* GAME_TYPE_KEY = "GAME_TYPE_";  // + the level type's value
    // Declared for games built on the framework; nothing here reads or writes it.
    static constexpr const char* GAME_ACTIVE_STATUS_KEY = "GAME_ACTIVE_STATUS_";
    static constexpr const char* DISPLAY_START_CANVAS_KEY = "displayStartCanvas";
};

}  // namespace venue
