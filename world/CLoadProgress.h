#pragma once
// Where a blocking load reports how far it got; the loading screen of the scenes fills it in.
#include "gfx/CBaseObject.h"

class CLoadProgress : public CBaseObject {
public:
    ~CLoadProgress() override = default;
    virtual void SetProgress(float fraction) = 0;   // 0.0 to 1.0; shown at once
};
