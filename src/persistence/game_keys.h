#pragma once

// The game's preference-store keys. Every value is an integer; an absent key reads as 0.
namespace venue::keys {

inline constexpr const char* kFirstWeddingFinished = "firstWeddingFinished";
inline constexpr const char* kIsTutorialCompleted = "isTutorialCompleted";
inline constexpr const char* kIsTutorialStackFinished = "isTutorialStackFinished";
inline constexpr const char* kMoneyCountInTutorialStack = "moneyCountInTutorialStack";
inline constexpr const char* kCapacityUpgradeLevel = "capacityUpgradeLevel";
inline constexpr const char* kHiredAssistantLevel = "hiredAssistantLevel";
// The unlockableId of the floor-texture spot paid last: its floor is the one a later run lays.
inline constexpr const char* kFloorSpotPaidLast = "floorSpotPaidLast";

}  // namespace venue::keys
