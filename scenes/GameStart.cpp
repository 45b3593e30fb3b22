/*
 * Holds the storage of the one start record both scenes share.
 */
#include "scenes/GameStart.h"

GameStart StartedCharacter;
