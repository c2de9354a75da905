// Compiled with the level framework's include root: the game's folders are out of its reach.
#include "player/player_script.h"
