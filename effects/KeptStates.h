#pragma once
// Render states a scene effect changes and puts back: each is read and kept, written only where it
// differs from the value wanted, and written back afterwards only where it was written.
#include <cstdint>
#include <vector>

class Raster;

class KeptStates {
public:
    // Reads the state, keeps it and sets the wanted value when it differs.
    void Set(Raster& device, uint32_t state, uint32_t wanted);
    // Every kept state that differs from the value set goes back, in the order kept; then forgets.
    void Restore(Raster& device);
    void Forget() { m_kept.clear(); }

private:
    struct Kept {
        uint32_t state, value, wanted;
    };
    std::vector<Kept> m_kept;
};
