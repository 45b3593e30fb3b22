#pragma once
// The device class start-up creates.
#include <memory>

#include "gfx/CGraphicsDevice.h"

class CGameGraphicsDevice : public CGraphicsDevice {
public:
    ~CGameGraphicsDevice() override = default;
};

extern std::unique_ptr<CGameGraphicsDevice> GraphicsDevice;
