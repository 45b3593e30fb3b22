/*
 * Stands between the game and the effect engine: it starts, aims and stops effects by owner, and
 * drives the engine each frame. Init makes an engine and AdoptEngine takes over a ready one;
 * without one, calls do nothing or return null. Update hands over the camera, retires finished
 * effects and steers flying ones, while Draw advances the animation from a time counter shared by
 * the whole process. Facts about players and monsters come through m_world.
 */
#include "effects/HSEffectMgr.h"

#include <cstring>
#include <new>
#include <utility>

#include "effects/CEffectWorld.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"

float EffectFrameAccumulator = 0.0f;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Stands in whenever no world is set, so m_world is not null after construction and its users need
// no test.
CEffectWorld NoWorld;

}  // namespace

// The order is the numbering, as StartEffect uses number - 1 as the index. Number 34, kItemGlow,
// is itemeffect.ews at index 33, and 35 to 37 are the three potion files, so an entry added or
// moved in the middle shifts the effects after it.
const char* const HSEffectMgr::kScriptPaths[kEffectCount] = {
    "save2/HighSkill/SecondEffect/ef_0jn_at_bx_sg04.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_bx_sg04_heal.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_bx_sg04.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_bx_sg04_heal.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_rd_sg04.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_rd_sg04_heal.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_sw_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_bx_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_rd_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_sw_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_bx_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_rd_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_sw_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_bx_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_rd_sg01.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_sw_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_bx_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0jn_at_rd_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_sw_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_bx_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0sa_at_rd_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_sw_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_bx_sg02.ews",
    "save2/HighSkill/SecondEffect/ef_0ma_at_rd_sg02.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex1.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex2.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex3.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex4.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex5.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex6.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex7.ews",
    "save2/HighSkill/SecondEffect/HitEff/ef_ex8.ews",
    "save2/HighSkill/SecondEffect/FirecrackerEff/ef_000_nr_bx_fe27.ews",
    "save2/HighSkill/SecondEffect/ItemEff/itemeffect.ews",
    "save2/HighSkill/SecondEffect/PotionEff/ef_potion_life.ews",
    "save2/HighSkill/SecondEffect/PotionEff/ef_potion_mp.ews",
    "save2/HighSkill/SecondEffect/PotionEff/ef_potion_st.ews",
};

HSEffectMgr::HSEffectMgr() : m_world(&NoWorld) {}

HSEffectMgr::~HSEffectMgr() { Release(); }

int HSEffectMgr::Init() {
    m_engine.reset(new (std::nothrow) CHSEffectEngine);
    if (!m_engine) return 0;
    m_engine->SetWorld(m_world);
    // The device goes in before the scripts are read, because the engine's textures are made for
    // it.
    m_engine->SetDevice(D3DDevice);
    LoadEffectScripts();
    return 1;
}

// Any engine held before is destroyed. A null engine is accepted and leaves the front end without
// one.
void HSEffectMgr::AdoptEngine(std::unique_ptr<CHSEffectEngine> engine) {
    m_engine = std::move(engine);
    if (m_engine) m_engine->SetWorld(m_world);
}

std::unique_ptr<CHSEffectEngine> HSEffectMgr::TakeEngine() { return std::move(m_engine); }

int HSEffectMgr::LoadEffectScripts() {
    if (!m_engine) return 0;
    for (const char* path : kScriptPaths) {
        char buffer[512] = {};
        // The buffer starts zeroed and its last byte is kept out of the copy, so the path stays
        // terminated even when it is cut off.
        std::strncpy(buffer, path, sizeof buffer - 1);
        if (buffer[0]) m_engine->LoadScript(buffer);
    }
    m_engine->ResolveTextureFrames();
    return 1;
}

void HSEffectMgr::Release() { m_engine.reset(); }

void HSEffectMgr::SetWorld(CEffectWorld* world) {
    m_world = world ? world : &NoWorld;
    if (m_engine) m_engine->SetWorld(m_world);
}

CHSEffectInstance* HSEffectMgr::StartEffect(HSEffectNumber number, uint16_t owner, int reserved, int tileX, int tileZ) {
    // Only the lower bound of the number is tested here; one past the last script is left to
    // CreateInstance.
    if (!m_engine || number <= 0 || owner == 0 || tileX <= 0 || tileZ <= 0) return nullptr;
    return m_engine->CreateInstance(number - 1, owner, reserved, tileX, tileZ);
}

// Item glows carry item numbers as owners, which share one space with object ids: a character's
// calls pass over them, and an item stops its own glow by instance.
CHSEffectInstance* HSEffectMgr::FirstActorInstance(uint16_t owner) const {
    return m_engine ? m_engine->GetInstance(m_engine->FindActorSlot(owner)) : nullptr;
}

void HSEffectMgr::StopEffect(uint16_t owner) {
    if (!m_engine) return;
    const int slot = m_engine->FindActorSlot(owner);
    if (slot >= 0) m_engine->RemoveInstance(slot);
}

// Goes through every slot, since one owner can have several effects running at once.
void HSEffectMgr::StopOwnerEffects(uint16_t owner) {
    if (!m_engine) return;
    for (int s = 0; s < CHSEffectEngine::kSlotCount; ++s) {
        const CHSEffectInstance* i = m_engine->GetInstance(s);
        if (i && i->ownerId == owner && !CHSEffectEngine::IsItemGlow(*i)) m_engine->RemoveInstance(s);
    }
}

void HSEffectMgr::StopInstance(const CHSEffectInstance* instance) {
    if (m_engine) m_engine->RemoveInstance(m_engine->FindSlot(instance));
}

CHSEffectInstance* HSEffectMgr::FindInstance(uint32_t serial) const {
    return m_engine ? m_engine->FindBySerial(serial) : nullptr;
}

CHSEffectInstance* HSEffectMgr::SetEffectTarget(uint16_t owner, int tileX, int tileZ) {
    CHSEffectInstance* i = FirstActorInstance(owner);
    if (i) i->SetTarget(tileX, tileZ);
    return i;
}

// A kind other than monster or character leaves the target as it was, yet the instance is still
// returned.
CHSEffectInstance* HSEffectMgr::SetEffectTargetId(uint16_t owner, uint32_t targetId, uint8_t targetKind) {
    CHSEffectInstance* i = FirstActorInstance(owner);
    if (!i) return nullptr;
    if (targetKind == kTargetMonster) i->SetTargetMonster(targetId);
    else if (targetKind == kTargetCharacter) i->SetTargetCharacter(targetId);
    return i;
}

// The aura that ends is the one the owner's node was added for, not whatever effect of the owner
// sits in the lowest slot.
CHSEffectInstance* HSEffectMgr::StartPotionAura(uint16_t owner, uint8_t kind, int tileX, int tileZ) {
    if (!m_engine || kind > 2) return nullptr;   // a kind without an aura leaves the running one alone
    CHSEffectOwnerList& owners = m_engine->OwnerList();
    if (CHSEffectOwnerNode* node = owners.Find(owner)) {
        // The pointer is copied out first because the node is gone after Remove.
        const CHSEffectInstance* aura = node->instance;
        owners.Remove(node);
        StopInstance(aura);
    }
    // Kind 2 gives 35 + 2 = 37, the last script. The earlier aura has already ended by now, so a
    // failed start leaves the owner with none.
    CHSEffectInstance* aura = StartEffect(kFirstPotionAura + kind, owner, 0, tileX, tileZ);
    if (!aura) return nullptr;
    // Frees the aura from its starting tile so that it follows the character.
    aura->tileAnchored = 0;
    owners.Add(owner, aura);
    return aura;
}

// ---------------------------------------------------------------------------------------------
// Per frame: the camera handed over, finished instances reported and removed (the item glow
// restarts in its slot), flying instances turned toward their moving targets.
// ---------------------------------------------------------------------------------------------
void HSEffectMgr::Update() {
    if (!m_engine) return;
    Vector3 player;
    // With no local player the camera target falls back to the origin.
    if (!m_world->LocalPlayerPosition(player)) player = {};
    m_engine->SetCameraTarget(player.x, player.y, player.z);
    m_engine->SetCameraOrbit(Camera.yaw * kDegreesToRadians, Camera.pitch * kDegreesToRadians, Camera.distance);

    for (int s = 0; s < CHSEffectEngine::kSlotCount; ++s) {
        CHSEffectInstance* i = m_engine->GetInstance(s);
        if (!i) continue;
        if (i->IsFinished()) {
            // The report reads the instance's target, so it has to come before the removal.
            ReportHit(*i);
            if (CHSEffectEngine::IsItemGlow(*i)) {
                // Clearing the flag and rewinding to frame 0 makes the glow loop until it is
                // stopped by instance.
                i->finished = 0;
                i->frame = 0;
            } else {
                m_engine->RemoveInstance(s);
            }
        } else if (i->flightElement >= 0) {
            Home(*i);
        }
    }
}

// Sends one hit for a finished flying effect of the local player. A monster target takes
// precedence, and if that monster is missing or down nothing is sent, even when a character id is
// set too.
void HSEffectMgr::ReportHit(const CHSEffectInstance& instance) {
    if (instance.flightElement < 0 || instance.ownerId != m_world->LocalPlayerId()) return;
    EffectActor target;
    uint8_t kind = 0;
    uint16_t id = 0;
    if (instance.targetMonsterId >= 0) {
        id = uint16_t(instance.targetMonsterId);
        if (!m_world->FindMonster(id, target) || target.down) return;
        kind = kTargetMonster;
    } else if (instance.targetCharacterId >= 0) {
        id = uint16_t(instance.targetCharacterId);
        // A character counts only when it is someone else, still up and hostile.
        if (id == m_world->LocalPlayerId() || !m_world->FindCharacter(id, target) || target.down || !target.hostile)
            return;
        kind = kTargetCharacter;
    } else {
        return;
    }
    ByteWriter report;
    // The order on the wire is the packet type, the target kind, then the 16-bit id.
    report.U16(packet::kHSEffectHitReport);
    report.U8(kind);
    report.U16(id);
    NetClient.Send(report);
}

// Aims the effect again at the tile where its target now stands. When the target is missing or
// down the last tile is kept, so the effect flies on to it. Unlike in ReportHit, a character need
// not be hostile to be followed.
void HSEffectMgr::Home(CHSEffectInstance& instance) {
    EffectActor target;
    if (instance.targetMonsterId >= 0) {
        if (m_world->FindMonster(uint16_t(instance.targetMonsterId), target) && !target.down)
            instance.SetTarget(target.tileX, target.tileZ);
    } else if (instance.targetCharacterId >= 0) {
        const uint16_t id = uint16_t(instance.targetCharacterId);
        if (id != m_world->LocalPlayerId() && m_world->FindCharacter(id, target) && !target.down)
            instance.SetTarget(target.tileX, target.tileZ);
    }
}

// Effects step once when more than a step's time has gathered; the surplus is dropped, so they
// never step twice in one rendered frame.
void HSEffectMgr::Draw() {
    if (!m_engine) return;
    EffectFrameAccumulator += FrameSeconds;
    // With frames of 0.02 seconds the sum reaches 0.06 on the third frame, which steps once and
    // drops the extra 0.01. A single frame of 0.2 seconds also steps just once.
    if (EffectFrameAccumulator > kFrameStep) {
        m_engine->AdvanceFrames();
        EffectFrameAccumulator = 0;
    }
    m_engine->Draw(int(FrameSeconds));
}
