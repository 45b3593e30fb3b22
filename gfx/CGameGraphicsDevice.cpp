/*
 * Holds the owning pointer to the graphics device, empty until one is assigned.
 */
#include "gfx/CGameGraphicsDevice.h"

std::unique_ptr<CGameGraphicsDevice> GraphicsDevice;
