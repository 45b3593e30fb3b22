#pragma once
// A 3D point or direction in render coordinates (left-handed, y up).
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
