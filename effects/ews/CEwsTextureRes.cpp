/*
 * Reads a texture resource from a script, decodes its image for a device and animates it on stage
 * 0. Read leaves the frames as names, ResolveFrames turns them into pointers once the pool can
 * supply them, and CreateTexture makes the surface. Bind then serves each draw: Update picks the
 * stage transform or moves the frame on by the real time since its last call, and GetTexture
 * chooses the surface to show.
 */
#include "effects/ews/CEwsTextureRes.h"

#include <cmath>

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/EwsNames.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"

namespace {

// Frame steps taken one by one; beyond this many (an effect not drawn for hours) they are counted at once.
constexpr float kStepsByLoop = 1000;

std::string TypeHint(const std::string& name) {
    // Only the part after the last dot counts, so "a.b.tga" gives "tga".
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void SetStage0(Raster* device, const CMatrix4& m, uint32_t flags, uint32_t coordinates) {
    if (!device) return;
    device->SetTransform(platform::raster::kTransformTexture0, ToRasterMatrix(m));
    device->SetTextureStageState(0, platform::raster::kTssTextureTransformFlags, flags);
    device->SetTextureStageState(0, platform::raster::kTssTexCoordIndex, coordinates);
}

}  // namespace

CEwsTextureRes::CEwsTextureRes() = default;
CEwsTextureRes::~CEwsTextureRes() { ReleaseTexture(); }

bool CEwsTextureRes::Read(CEwsChunk& chunk) {
    ByteReader& in = chunk.In();
    name = ReadEwsName(in);
    imageType = in.U8();
    const uint32_t size = in.U32();
    // The size comes from the data, so it is checked against the bytes left before the view and
    // the copy.
    if (!in.Ok() || size > in.Remaining()) return false;
    std::span<const uint8_t> bytes = in.View(size);
    image.assign(bytes.begin(), bytes.end());
    for (uint32_t& s : spare) s = in.U32();
    const uint8_t mode = in.U8();
    scrollU = in.F32();
    scrollV = in.F32();
    frameTime = in.F32();
    const uint32_t count = in.U32();
    // Dividing avoids the overflow that multiplying count by 64 could bring; 130 bytes left allow
    // at most 2 names.
    if (!in.Ok() || count > in.Remaining() / kEwsNameField) return false;
    frames.assign(count, nullptr);
    frameNames.clear();
    frameNames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) frameNames.push_back(ReadEwsName(in));
    SetPlayMode(mode);
    return in.Ok();
}

// The image never touches the game folder: a resource named like a game file must not replace it.
bool CEwsTextureRes::CreateTexture(Raster* target) {
    if (!target) return false;
    ReleaseTexture();
    device = target;
    texture = LoadTextureFromMemory(image, TypeHint(name));
    return true;
}

void CEwsTextureRes::ReleaseTexture() {
    texture.reset();
    device = nullptr;
}

void CEwsTextureRes::SetPlayMode(uint8_t mode) {
    playMode = mode > kEwsPlayFrames ? uint8_t(kEwsPlayNone) : mode;
    if (playMode == kEwsPlayScroll || playMode == kEwsPlayFrames) {
        accumulated = 0;
        // Starting both ticks at the present keeps the time before this call out of the first
        // step.
        previousTick = currentTick = platform::sys::GetTickCount();
    }
    if (playMode == kEwsPlayFrames) currentFrame = 0;
}

void CEwsTextureRes::ResolveFrames(const CEwsResourcePool& pool) {
    for (size_t i = 0; i < frames.size() && i < frameNames.size(); ++i) frames[i] = pool.TextureByName(frameNames[i]);
    frameNames.clear();
    frameNames.shrink_to_fit();
}

void CEwsTextureRes::AdvanceClock() {
    currentTick = platform::sys::GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms,
    // a step of 0.032.
    step = float(uint32_t(currentTick - previousTick)) * 0.001f;
    accumulated += step;
    previousTick = currentTick;
}

void CEwsTextureRes::Update(Raster* target) {
    switch (playMode) {
    case kEwsPlayEnvironment:
        textureMatrix = kIdentityMatrix;
        // A reflection x of -1 to 1 becomes 0.1 to 0.9, and a y of -1 to 1 becomes -0.1 to -0.9.
        textureMatrix._11 = 0.4f;
        textureMatrix._22 = -0.4f;
        textureMatrix._33 = 0;
        textureMatrix._41 = 0.5f;
        textureMatrix._42 = -0.5f;
        SetStage0(target, textureMatrix, platform::raster::kTtffCount2, platform::raster::kTciCameraSpaceReflectionVector);
        break;
    case kEwsPlayScroll:
        AdvanceClock();
        textureMatrix = kIdentityMatrix;
        // A two-component coordinate meets the matrix as (u, v, 1), so the shift belongs in the
        // third row.
        textureMatrix._31 = scrollU * accumulated;
        textureMatrix._32 = scrollV * accumulated;
        SetStage0(target, textureMatrix, platform::raster::kTtffCount2, platform::raster::kTciPassThru);
        break;
    case kEwsPlayFrames: {
        AdvanceClock();
        if (frameTime < kMinFrameTime) frameTime = kMinFrameTime;
        const int32_t last = int32_t(frames.size()) - 1;
        if (accumulated > frameTime * kStepsByLoop) {
            // One step is held back for the loop below. With 0.05 s frames and 100.02 s gathered,
            // 1999 steps are taken here, about 0.07 s stays, and the loop takes the last one.
            const float steps = std::floor(accumulated / frameTime) - 1;
            accumulated -= steps * frameTime;
            if (last >= 0) currentFrame = int32_t((int64_t(currentFrame) + int64_t(steps)) % (last + 1));
        }
        while (accumulated > frameTime) {
            accumulated -= frameTime;
            if (++currentFrame > last) currentFrame = 0;
        }
        break;
    }
    default:
        SetStage0(target, kIdentityMatrix, platform::raster::kTtffDisable, platform::raster::kTciPassThru);
        break;
    }
}

void CEwsTextureRes::Bind(Raster* device) {
    Update(device);
    device->SetTexture(0, GetTexture(0));
}

Surface* CEwsTextureRes::GetTexture(uint8_t own) const {
    if (!own && playMode == kEwsPlayFrames && !frames.empty() && currentFrame >= 0 &&
        size_t(currentFrame) < frames.size()) {
        // The frame's surface is taken directly, not through its own animation, so frames that
        // refer to each other cannot recurse. A null frame falls through to this resource's image.
        const CEwsTextureRes* frame = frames[size_t(currentFrame)];
        if (frame) return frame->texture.get();
    }
    return texture.get();
}
