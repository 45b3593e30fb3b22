#pragma once
// A named joint animation carried inside an effect script: joints that name their channel tracks,
// and tracks of one three-component vector per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Vector3.h"

class CEwsChunk;

struct EwsJoint {
    static constexpr size_t kRecordSize = 92;
    uint8_t carried1[5] = {};
    std::string name;
    uint8_t carried2[15] = {};
    int32_t positionTrack = -1;   // -1 when none
    int32_t rotationTrack = -1;
};

struct EwsTrack {
    uint8_t order = 0;    // rotation order code of a rotation track
    uint8_t second = 0;   // carried
    std::vector<Vector3> vectors;   // one per frame
};

class CEwsMotionRes {
public:
    CEwsMotionRes() = default;
    ~CEwsMotionRes() { Clear(); }
    CEwsMotionRes(const CEwsMotionRes&) = delete;
    CEwsMotionRes& operator=(const CEwsMotionRes&) = delete;

    void Clear();
    // False for a short body and for track indices outside the tracks.
    bool Read(CEwsChunk& chunk);
    // The joint of a name, or null.
    const EwsJoint* FindJoint(const std::string& jointName) const;
    // The vector of a track at a frame; a frame past the last gives the last one. Null for no such
    // track, a negative frame or a motion without frames.
    const Vector3* TrackVector(int32_t track, int32_t frame) const;

    std::string name;
    uint16_t formatWord = 2;
    uint8_t formatByte1 = 4, formatByte2 = 4;
    uint32_t frameCount = 0;
    uint32_t spareWord = 0;
    float angleFactor = 3.14159265f / 180.0f;
    float scale = 1;
    std::vector<std::unique_ptr<EwsJoint>> joints;
    std::vector<std::unique_ptr<EwsTrack>> tracks;
};
