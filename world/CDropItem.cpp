/*
 * Turns a received ground item into a model, a name label and an optional glow. CreateFromPacket
 * fixes the item's place once, including a random shift, and the later draws work from that stored
 * worldPos. The label is drawn while highlight is 1, a flag CDropItemList::HighlightAt sets, so
 * that call belongs before DrawLabel. The glow handle is the one outside resource the item holds,
 * and OnRemove gives it back. Names, models and textures are looked up from the item tables at
 * each draw.
 */
#include "world/CDropItem.h"

#include <cstdio>
#include <cstring>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxdMesh.h"
#include "gfx/ModelMath.h"
#include "platform/ByteReader.h"
#include "platform/System.h"
#include "world/CSceneLink.h"
#include "world/LabelColumn.h"
#include "world/TilePlacement.h"

namespace {

constexpr int kSpread = 300, kSpreadTop = 150;   // offsets 150 - rand() % 300
constexpr uint16_t kAlphaTested = 0x8000;
constexpr platform::text::Colour Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
constexpr platform::text::Colour kOneOption = Rgb(17, 152, 245), kMoreOptions = Rgb(248, 228, 88);
constexpr platform::text::Colour kMoney = Rgb(240, 200, 128), kPlain = Rgb(255, 255, 255);

}  // namespace

// The result has groundId 0, because the id is not read here. The caller has to set it before
// CDropItemList can find the item by id.
std::unique_ptr<CDropItem> CDropItem::CreateFromPacket(ByteReader& in) {
    const uint16_t x = in.U16(), z = in.U16();
    const ItemSlot slot = ItemSlot::Read(in);
    // One check covers the reads above and comes before anything is allocated or a glow is
    // started, so a short body leaves nothing behind.
    if (!in.Ok()) return nullptr;
    auto drop = std::make_unique<CDropItem>();
    drop->tilePos = Vector3{float(x), 0.0f, float(z)};
    // The remainder is 0..299, which gives 150 down to -149. A random value of 310 leaves 10 and
    // shifts the item by 140.
    drop->offset.x = float(kSpreadTop - platform::sys::Rand() % kSpread);
    drop->offset.z = float(kSpreadTop - platform::sys::Rand() % kSpread);
    drop->worldPos = Vector3{float(x) * kTileUnits + drop->offset.x, 0.0f, float(z) * kTileUnits + drop->offset.z};
    drop->item = slot;
    // The option test is not made without an item table. The glow gets the same tile and shift as
    // the model so that the two coincide; otherwise the handle stays 0.
    if (TableMgr.GetItemTable() && ItemHasOption3Level20(slot))
        drop->glow = SceneLink().StartGlow(slot.itemId, int32_t(x), int32_t(z), drop->offset.x, drop->offset.z);
    return drop;
}

// The destructor does not stop the glow, so this has to run before a single item is deleted.
// Zeroing the handle makes a second call harmless.
void CDropItem::OnRemove() {
    if (glow) SceneLink().StopGlow(glow);
    glow = 0;
}

void CDropItem::Draw3D() {
    const ItemRecord* record = TableMgr.FindItem(int(item.itemId) - 1);
    if (!record) return;
    const Vector3 at = RenderPositionOf(worldPos);
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    // Model numbers count from 1 and 0 means no model, hence the test before subtracting 1.
    CNxdMesh* mesh = record->groundModel ? ResourceCache.GetItemMesh(int(record->groundModel) - 1) : nullptr;
    if (!D3DDevice || !mesh) return;
    D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    // The top bit of textureNumber is a flag and the other 15 bits are the number: 0x8005 draws
    // texture 5 with alpha testing and blending.
    const bool alphaTested = record->textureNumber & kAlphaTested;
    if (alphaTested) {
        D3DDevice->SetRenderState(platform::raster::kRsAlphaTestEnable, 1);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpNotEqual);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        D3DDevice->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        D3DDevice->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    }
    // The mesh comes from the cache by model number and does not belong to this item, so the
    // texture is set again before each draw.
    if (!mesh->Materials().empty())
        mesh->Materials()[0].texture =
            SceneLink().ObjectTexture(ObjectTextures::kItem, uint16_t(record->textureNumber & ~kAlphaTested));
    mesh->Draw(D3DDevice);
    // These are fixed values, not the states found on entry: test off, blending off, source one,
    // destination zero. Without them the next mesh would be drawn with this item's blending.
    if (alphaTested) {
        D3DDevice->SetRenderState(platform::raster::kRsAlphaTestEnable, 0);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
        D3DDevice->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
        D3DDevice->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
    }
}

// Three cases are tried in order: an item with options, money, then a plain item. On false neither
// output has been written.
bool CDropItem::LabelText(std::string* label, platform::text::Colour* colour) const {
    const CItemTable* table = TableMgr.GetItemTable();
    const ItemRecord* record = TableMgr.FindItem(int(item.itemId) - 1);
    char composed[128] = {};
    // Only the length of the composed text matters here, counted in pairs of bytes: 2 bytes give 1
    // and the one-option colour, 4 or more give the other colour, and 0 or 1 byte falls through to
    // the cases below.
    const size_t half = table && table->ComposeName(&item, composed, sizeof composed) ? strnlen(composed, sizeof composed) / 2 : 0;
    if (half >= 1 && record) {
        *label = record->name;
        *colour = half == 1 ? kOneOption : kMoreOptions;
        return true;
    }
    // Tested before the missing-record exit, so money gets its amount as a label even without a
    // record.
    if (item.itemId == ItemSlot::kMoneyId) {
        char amount[16];
        std::snprintf(amount, sizeof amount, "%u", item.count);   // an amount is never negative
        *label = amount;
        *colour = kMoney;
        return true;
    }
    if (!record) return false;   // no record: no label
    *label = record->name;
    *colour = kPlain;
    return true;
}

void CDropItem::DrawLabel() {
    if (highlight != 1) return;
    std::string label;
    platform::text::Colour colour = 0;
    if (!LabelText(&label, &colour)) return;
    const Vector3 at = RenderPositionOf(worldPos);
    const ScreenPoint p = ProjectToScreen(at.x + 200.0f, at.y + 100.0f, at.z - 200.0f);
    DrawLabelColumn(int32_t(p.x), int32_t(p.y), label, colour, SceneLink().LabelFont());
}
