#pragma once
// A non-player character the server places: it idles with an occasional gesture, turns, walks one
// tile a second when told and shows its name above its head.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/Quaternion.h"
#include "gfx/Vector3.h"
#include "world/CGridHold.h"

class ByteReader;
struct NpcRecord;

class CNpc : public CBaseObject {
public:
    static constexpr size_t kAppearSize = 30;   // 0x514 with its type
    static constexpr size_t kNameBytes = 20;
    static constexpr int32_t kIdle = 1, kWalking = 2;   // NpcAction

    CNpc() = default;
    ~CNpc() override = default;
    CNpc(const CNpc&) = delete;
    CNpc& operator=(const CNpc&) = delete;

    // From a 0x514 body read from its kind on. Null, nothing taken on the walk grid, for a short
    // body or a kind without an npc.tbl record.
    static std::unique_ptr<CNpc> CreateFromPacket(ByteReader& in);
    bool Refresh(ByteReader& in);                // false, unchanged, for the same faults

    void SetMotion(int slot);                    // slot 1..4 of the record, from frame 1
    void SetAction(int32_t a);
    void SetTilePosition(float x, float y, float z);
    void SetDirection(uint8_t d);
    uint8_t DirectionTo(const Vector3& tile) const;
    void FaceTile(const Vector3& tile);
    void StartWalk(const Vector3& first, const Vector3& second);
    void Update();
    void Draw3D();
    void DrawLabel();

    Vector3 RenderPosition() const;

    uint16_t id = 0;
    uint8_t kind = 0;
    uint16_t motion = 0;
    float animFrame = 1.0f;
    uint8_t wholeFrame = 0;
    int32_t action = 0;
    uint8_t direction = 1;
    float walkElapsed = 0.0f;
    float walkDuration = 1.0f;
    Vector3 tilePos;
    Vector3 worldPos;
    Vector3 walkTarget;
    Vector3 secondTile;                          // sent with the walk; nothing reads it
    Vector3 scale{1.0f, 1.0f, 1.0f};
    CMatrix4 worldMatrix = kIdentityMatrix;
    Quaternion rotation;
    std::string name;                            // at most 20 bytes
    int32_t labelX = 0, labelY = 0;

private:
    struct Appear {
        uint8_t kind;
        uint16_t x, z;
        uint8_t direction;
        std::string name;
    };
    static bool ReadAppear(ByteReader& in, Appear& out);
    void Apply(const Appear& a);

    const NpcRecord* m_record = nullptr;
    CGridHold m_hold;
};
