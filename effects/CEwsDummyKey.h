#pragma once
// The key of a dummy element: the common fields alone.
#include "effects/CEwsKey.h"

class CEwsDummyKey : public CEwsKey {
public:
    CEwsDummyKey() : CEwsKey(6) {}
};
