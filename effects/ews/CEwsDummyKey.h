#pragma once
// The key of a dummy element: the common fields alone.
#include "effects/ews/CEwsKey.h"

class CEwsDummyKey : public CEwsKey {
public:
    CEwsDummyKey() : CEwsKey(6) {}
};
