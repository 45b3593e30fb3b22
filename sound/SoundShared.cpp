/*
 * Defines the one SoundRefs object, which starts with null pointers.
 */
#include "sound/SoundShared.h"

SoundShared SoundRefs;
