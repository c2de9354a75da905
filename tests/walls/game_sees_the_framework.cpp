// Compiled with the game's include root: the level framework is out of its reach.
#include "framework/game_flow_actions.h"
