#pragma once
// The pose rule the effect scripts share for element, bone and model-bone rest poses: the rotation
// Rx Rz Ry by the three angles, then the offset as the translation row.
#include "gfx/ModelMath.h"

inline CMatrix4 EwsPoseMatrix(const float (&rotation)[3], const float (&offset)[3]) {
    CMatrix4 m = RotationMatrix(0, rotation[0]) * RotationMatrix(2, rotation[2]) * RotationMatrix(1, rotation[1]);
    SetTranslation(m, offset[0], offset[1], offset[2]);
    return m;
}
