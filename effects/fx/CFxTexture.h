#pragma once
// The texture a batch draws with, as the batch sees it: bound once per flush, and free to move on
// each bind (an animated texture advances its clock and its stage-0 transform when it is drawn).
class Raster;

class CFxTexture {
public:
    virtual ~CFxTexture() = default;
    virtual void Bind(Raster* device) = 0;   // advances the texture and sets it on stage 0
};
