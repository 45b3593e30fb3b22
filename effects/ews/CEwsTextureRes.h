#pragma once
// A texture carried inside an effect script: the image file's bytes, decoded into a texture of the
// device in memory, and an optional animation on texture stage 0 (environment map, scrolling, or a
// sequence of other texture resources as frames).
#include <cstdint>
#include <string>
#include <vector>

#include "effects/fx/CFxTexture.h"
#include "gfx/CMatrix4.h"
#include "gfx/Textures.h"

class CEwsChunk;
class CEwsResourcePool;
class Raster;

enum EwsPlayMode : uint8_t { kEwsPlayNone = 0, kEwsPlayEnvironment = 1, kEwsPlayScroll = 2, kEwsPlayFrames = 3 };

class CEwsTextureRes : public CFxTexture {
public:
    static constexpr float kMinFrameTime = 0.05f;

    CEwsTextureRes();
    ~CEwsTextureRes() override;
    CEwsTextureRes(const CEwsTextureRes&) = delete;
    CEwsTextureRes& operator=(const CEwsTextureRes&) = delete;

    bool Read(CEwsChunk& chunk);   // false for a short body
    // Decodes the carried image (typed by its bytes, Targa by a ".tga" name); false for a null
    // device. An image that does not decode leaves the texture null.
    bool CreateTexture(Raster* device);
    void ReleaseTexture();
    void SetPlayMode(uint8_t mode);   // a mode above 3 becomes 0; 2 and 3 restart the clock
    // kept as part of the texture resource's interface; nothing calls it today
    void AddFrame(CEwsTextureRes* frame) { frames.push_back(frame); }
    // Frame i becomes the pool's texture named by frame name i; the names are then dropped.
    void ResolveFrames(const CEwsResourcePool& pool);
    void Update(Raster* device);      // advances the animation and sets stage 0's transform
    void Bind(Raster* device) override;   // Update, then this texture on stage 0
    Surface* GetTexture(uint8_t own) const;

    std::string name;
    uint8_t imageType = 0;
    Texture texture;
    Raster* device = nullptr;
    std::vector<uint8_t> image;
    uint32_t spare[3] = {0, 0, 0};
    uint8_t playMode = kEwsPlayNone;
    CMatrix4 textureMatrix = kIdentityMatrix;
    float accumulated = 0;
    // The clock keeps the integer tick count, so a difference stays exact after days of uptime.
    uint32_t previousTick = 0, currentTick = 0;
    float step = 0;
    float scrollU = 0, scrollV = 0;
    float frameTime = kMinFrameTime;
    std::vector<CEwsTextureRes*> frames;   // not owned
    int32_t currentFrame = -1;
    std::vector<std::string> frameNames;

private:
    void AdvanceClock();
};
