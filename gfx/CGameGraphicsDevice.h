#pragma once
// The device class start-up creates.
#include "gfx/CGraphicsDevice.h"

class CGameGraphicsDevice : public CGraphicsDevice {
public:
    ~CGameGraphicsDevice() override = default;
};
