#pragma once

// The game's preference-store keys. Every value is an integer; an absent key reads as 0.
namespace venue::keys {

inline constexpr const char* kFirstWeddingFinished = "firstWeddingFinished";
inline constexpr const char* kIsTutorialCompleted = "isTutorialCompleted";
inline constexpr const char* kIsTutorialStackFinished = "isTutorialStackFinished";
inline constexpr const char* kMoneyCountInTutorialStack = "moneyCountInTutorialStack";
inline constexpr const char* kCapacityUpgradeLevel = "capacityUpgradeLevel";
inline constexpr const char* kHiredAssistantLevel = "hiredAssistantLevel";

}  // namespace venue::keys
