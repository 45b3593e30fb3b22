#pragma once
// The game scene's 3D set-up on the graphics device (projection, the one light, the material) and its
// camera placed over the spawn tile of a sample region, for the render tests and the benchmarks.
#include "gfx/Vector3.h"

class CWorldMap;

// The projection, light 0 and material of the world, on the process-wide device.
void SetUpWorldDevice();

// Follows a player standing on the spawn tile of map 1..4: sets the map's camera origin and the
// device's view as the game places them (the eye above and behind the player, looking at it).
// Returns the player's render position.
Vector3 LookAtSampleSpawn(CWorldMap& map, int mapNumber);
