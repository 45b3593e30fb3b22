#pragma once
// One item lying on the ground: its model near its tile (shifted at random within the tile), its
// name while the mouse points at the tile, and for a strong option the looping glow.
#include <cstdint>
#include <memory>
#include <string>

#include "data/ItemSlot.h"
#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/Vector3.h"
#include "platform/Text.h"
#include "world/CSceneLink.h"

class ByteReader;

class CDropItem : public CBaseObject {
public:
    static constexpr size_t kAppearSize = 32;   // 0x6A4 with its type
    static constexpr uint8_t kGlowEffect = 34;

    CDropItem() = default;
    ~CDropItem() override = default;
    CDropItem(const CDropItem&) = delete;
    CDropItem& operator=(const CDropItem&) = delete;

    // From a 0x6A4 body read from its tile on; null for a short body.
    static std::unique_ptr<CDropItem> CreateFromPacket(ByteReader& in);
    void OnRemove();                 // stops this item's own glow
    void Draw3D();
    void DrawLabel();
    // The label's text and colour; false when nothing is shown (no record, not money).
    bool LabelText(std::string* label, platform::text::Colour* colour) const;

    ItemSlot item;
    uint16_t groundId = 0;
    Vector3 tilePos;
    Vector3 worldPos;
    Vector3 offset;                  // -149..150 on x and z, y 0
    Vector3 scale{1.0f, 1.0f, 1.0f};
    CMatrix4 worldMatrix = kIdentityMatrix;
    uint8_t highlight = 0;
    EffectHandle glow = 0;           // the glow instance started for this item, 0 none
};
