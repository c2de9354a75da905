// Compiled with the level framework's include root only: what it may see builds.
#include "core/game_config_behaviour.h"
#include "core/non_persistent_singleton.h"
#include "framework/game_flow_actions.h"

int main() {}
