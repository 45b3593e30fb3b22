/*
 * Runs scripted effects from loading to drawing. Scripts are loaded into a shared resource pool,
 * and each running effect is an instance made from a script and owned by one of a fixed number of
 * slots. A flat list of raw element pointers mirrors the slots and is rebuilt when one is filled
 * or emptied. Draw sets the effect camera, updates the instances, sorts that list far to near and
 * evaluates it. Owner nodes make auras follow characters, and must not outlive their instances.
 */
#include "effects/CHSEffectEngine.h"

#include "effects/CEffectWorld.h"
#include "effects/CHSEffectInstance.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxCamera.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"

namespace {

constexpr int32_t kItemGlowScript = 33;   // effect number 34 restarts itself on the ground

}  // namespace

CHSEffectEngine::CHSEffectEngine() : m_pool(std::make_unique<CEwsResourcePool>()) {
    m_elements.reserve(kReservedElements);
}

CHSEffectEngine::~CHSEffectEngine() {
    m_ownerList.RemoveAll();
    FreeAll();
}

bool CHSEffectEngine::IsItemGlow(const CHSEffectInstance& instance) { return instance.scriptIndex == kItemGlowScript; }

// The device is remembered here because ResolveTextureFrames hands it to the pool a second time;
// the owner list is created in the same step.
void CHSEffectEngine::SetDevice(Raster* device) {
    m_ownerList.Create();
    m_device = device;
    if (m_pool) m_pool->SetDevice(device);
}

void CHSEffectEngine::LoadScript(const std::string& path) {
    auto script = std::make_unique<CEwsScript>();
    if (m_pool) script->Load(path, *m_pool);
    // The script is appended whatever Load reports, so an index equals the position in the loading
    // order and one bad file does not shift the scripts after it.
    m_scripts.push_back(std::move(script));
}

void CHSEffectEngine::ResolveTextureFrames() {
    if (!m_pool) return;
    // This covers the textures in the pool at this moment, so it belongs after the scripts are
    // loaded.
    for (const auto& t : m_pool->Textures()) t->ResolveFrames(*m_pool);
    m_pool->SetDevice(m_device);
}

// Takes the lowest free slot and returns null for a bad script index or when no slot is free. The
// slot owns the result, so the pointer is good until that slot is removed; a caller that needs to
// hold on longer can keep the serial and ask FindBySerial.
CHSEffectInstance* CHSEffectEngine::CreateInstance(int scriptIndex, uint16_t owner, int reserved, int tileX, int tileZ) {
    if (m_scripts.empty() || scriptIndex < 0 || size_t(scriptIndex) >= m_scripts.size()) return nullptr;
    int free = -1;
    for (int s = 0; s < kSlotCount && free < 0; ++s)
        if (!m_slots[size_t(s)]) free = s;
    if (free < 0) return nullptr;   // the instance would be made and dropped again: nothing changes
    auto instance = std::make_unique<CHSEffectInstance>(scriptIndex, owner, tileX, tileZ);
    instance->InitFromTemplate(m_scripts[size_t(scriptIndex)].get(), reserved);
    // The plain pointer is taken before the move below, which empties the unique_ptr.
    CHSEffectInstance* made = instance.get();
    if (++m_lastSerial == 0) ++m_lastSerial;   // 0 stays "none" when the count wraps
    made->serial = m_lastSerial;
    m_slots[size_t(free)] = std::move(instance);
    RebuildElementList();
    return made;
}

bool CHSEffectEngine::RemoveInstance(int slot) {
    if (slot < 0 || slot >= kSlotCount || !m_slots[size_t(slot)]) return false;
    // The aura's node goes with it, so no node ever points at a freed instance.
    while (CHSEffectOwnerNode* node = m_ownerList.FindByInstance(m_slots[size_t(slot)].get())) m_ownerList.Remove(node);
    m_slots[size_t(slot)].reset();
    // The element list still points into the freed instance until this rebuild, so nothing may
    // draw in between.
    RebuildElementList();
    return true;
}

CHSEffectInstance* CHSEffectEngine::GetInstance(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slots[size_t(slot)].get() : nullptr;
}

int CHSEffectEngine::FindSlotByOwner(uint16_t owner) const {
    for (int s = 0; s < kSlotCount; ++s)
        if (m_slots[size_t(s)] && m_slots[size_t(s)]->ownerId == owner) return s;
    return -1;
}

// A failed search gives -1, which GetInstance turns into null.
CHSEffectInstance* CHSEffectEngine::FindInstanceByOwner(uint16_t owner) const { return GetInstance(FindSlotByOwner(owner)); }

// Unlike FindSlotByOwner this passes over item glows, so a glow whose owner number equals an
// actor's id is not mistaken for that actor's effect.
int CHSEffectEngine::FindActorSlot(uint16_t owner) const {
    for (int s = 0; s < kSlotCount; ++s) {
        const CHSEffectInstance* i = m_slots[size_t(s)].get();
        if (i && i->ownerId == owner && !IsItemGlow(*i)) return s;
    }
    return -1;
}

// A removed instance is simply not found, which makes a serial a safer handle than a pointer.
// Restart begins the count again, so serials from before it must be dropped.
CHSEffectInstance* CHSEffectEngine::FindBySerial(uint32_t serial) const {
    if (serial == 0) return nullptr;
    for (const auto& slot : m_slots)
        if (slot && slot->serial == serial) return slot.get();
    return nullptr;
}

int CHSEffectEngine::FindSlot(const CHSEffectInstance* instance) const {
    // Without this check a null pointer would match the first empty slot.
    if (!instance) return -1;
    for (int s = 0; s < kSlotCount; ++s)
        if (m_slots[size_t(s)].get() == instance) return s;
    return -1;
}

void CHSEffectEngine::AdvanceFrames() {
    for (auto& i : m_slots)
        if (i) i->NextFrame();
}

void CHSEffectEngine::SetCameraTarget(float x, float y, float z) {
    // The effect camera takes z with the opposite sign from the caller; SetCameraOrbit negates the
    // yaw for the same reason, since flipping one axis reverses the turn.
    if (CFxCamera* camera = m_pool ? m_pool->GetCamera() : nullptr) camera->SetTarget(x, y, -z);
}

void CHSEffectEngine::SetCameraOrbit(float yaw, float pitch, float distance) {
    if (CFxCamera* camera = m_pool ? m_pool->GetCamera() : nullptr) camera->SetOrbit(-yaw, pitch, distance);
}

// Nodes go before the instances they point to. Scripts and pool stay, so new instances can be made
// straight away.
void CHSEffectEngine::FreeInstances() {
    m_ownerList.RemoveAll();
    for (auto& i : m_slots) i.reset();
    m_elements.clear();
}

void CHSEffectEngine::Restart() {
    FreeInstances();
    // The next instance gets serial 1 again.
    m_lastSerial = 0;
}

// Instances were set up from scripts, and scripts were loaded against the pool, so each goes
// before what it depends on. Afterwards the pool is null, which is why the other methods test for
// it.
void CHSEffectEngine::FreeAll() {
    FreeInstances();
    m_scripts.clear();
    m_pool.reset();
}

// Elements of kind kEwsNode alone are listed. SortByDepth casts every entry to CEwsModelElement
// without a check, so a wider filter here would break it.
void CHSEffectEngine::RebuildElementList() {
    m_elements.clear();
    for (auto& i : m_slots) {
        if (!i) continue;
        for (const auto& e : i->Elements())
            if (e->Kind() == kEwsNode) m_elements.push_back(e.get());
    }
}

// ---------------------------------------------------------------------------------------------
// The render pass: effect states, the mirrored camera, every instance placed, far elements first.
// ---------------------------------------------------------------------------------------------
void CHSEffectEngine::Draw(int unused) {
    if (!m_device || !m_pool) return;
    Raster& d = *m_device;
    d.SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullCW);   // the projection mirrors x
    d.SetRenderState(platform::raster::kRsDitherEnable, 1);
    d.SetRenderState(platform::raster::kRsZEnable, 1);
    d.SetRenderState(platform::raster::kRsLighting, 0);
    d.SetRenderState(platform::raster::kRsZWriteEnable, 0);
    d.SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    d.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    d.SetTextureStageState(0, platform::raster::kTssColorOp, platform::raster::kTopModulate);
    d.SetTextureStageState(0, platform::raster::kTssColorArg1, platform::raster::kTaTexture);
    d.SetTextureStageState(0, platform::raster::kTssColorArg2, platform::raster::kTaDiffuse);
    d.SetTextureStageState(0, platform::raster::kTssAlphaOp, platform::raster::kTopModulate);
    d.SetTextureStageState(0, platform::raster::kTssAlphaArg1, platform::raster::kTaTexture);
    d.SetTextureStageState(0, platform::raster::kTssAlphaArg2, platform::raster::kTaDiffuse);
    d.SetTextureStageState(0, platform::raster::kTssMinFilter, platform::raster::kFilterLinear);
    d.SetTextureStageState(0, platform::raster::kTssMagFilter, platform::raster::kFilterLinear);
    d.SetTextureStageState(0, platform::raster::kTssMipFilter, platform::raster::kMipNone);
    d.SetTextureStageState(0, platform::raster::kTssTexCoordIndex, 0);
    d.SetTextureStageState(0, platform::raster::kTssTextureTransformFlags, 0);
    d.SetTextureStageState(0, platform::raster::kTssAddressU, platform::raster::kAddressMirror);
    d.SetTextureStageState(0, platform::raster::kTssAddressV, platform::raster::kAddressMirror);
    d.SetTextureStageState(1, platform::raster::kTssColorOp, platform::raster::kTopDisable);
    d.SetTextureStageState(1, platform::raster::kTssAlphaOp, platform::raster::kTopDisable);

    // This fills m_view, which SortByDepth reads further down, and saves the transforms that
    // RestoreTransforms puts back.
    SetupCamera();
    CFxBatch* batch = &m_pool->Batch();
    batch->BeginFrame();
    const CMatrix4 identity = kIdentityMatrix;
    // Owner positions do not change during the pass, so one walk before the first following
    // instance places them all.
    bool ownersPlaced = false;
    for (auto& i : m_slots) {
        if (!i) continue;
        if (!i->tileAnchored && !ownersPlaced) {
            UpdateOwnerPositions();
            ownersPlaced = true;
        }
        i->Update(batch, unused, &identity);
    }
    // The sort reads each element's world matrix, so it has to follow the updates. Z writing is
    // off and the elements are blended, so the drawing order alone decides which one covers
    // another.
    SortByDepth();
    DrawElements();
    RestoreTransforms();
    // Culling and z writing go back to fixed values, not to what was set before the pass.
    d.SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullCCW);
    d.SetRenderState(platform::raster::kRsZWriteEnable, 1);
}

void CHSEffectEngine::SetupCamera() {
    // The three transforms are read before the first one is changed.
    platform::raster::Matrix m;
    m_device->GetTransform(platform::raster::kTransformWorld, &m);
    m_savedWorld = FromDeviceMatrix(m);
    m_device->GetTransform(platform::raster::kTransformView, &m);
    m_savedView = FromDeviceMatrix(m);
    m_device->GetTransform(platform::raster::kTransformProjection, &m);
    m_savedProjection = FromDeviceMatrix(m);
    m_world4 = kIdentityMatrix;
    m_device->SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(m_world4));

    const CFxCamera* camera = m_pool->GetCamera();
    // With no camera the view and projection on the device stay as they were; the saved copies are
    // already complete, so the later restore still works.
    if (!camera) return;
    BuildViewMatrixRH(&m_lookAt, &camera->eye, &camera->lookAt, &camera->up);
    m_world4 = kIdentityMatrix;
    // m_world4 serves as a temporary here: the scene is moved by the target before the look-at
    // applies. The device's world transform was already set to identity above and is not affected.
    SetTranslation(m_world4, camera->target.x, camera->target.y, camera->target.z);
    MatrixMultiply(&m_view, &m_world4, &m_lookAt);
    m_device->SetTransform(platform::raster::kTransformView, ToDeviceMatrix(m_view));
    BuildProjectionMatrixRH(&m_projection, kFieldOfView, kAspect, kNearPlane, kFarPlane);
    // With row vectors the first column produces the projected x, so negating it mirrors the
    // picture left to right. That reverses the winding of triangles, which Draw answers with the
    // opposite cull mode.
    m_projection._11 *= -1.0f;
    m_projection._21 *= -1.0f;
    m_projection._31 *= -1.0f;
    m_projection._41 *= -1.0f;
    m_device->SetTransform(platform::raster::kTransformProjection, ToDeviceMatrix(m_projection));
}

void CHSEffectEngine::RestoreTransforms() {
    m_device->SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(m_savedWorld));
    m_device->SetTransform(platform::raster::kTransformView, ToDeviceMatrix(m_savedView));
    m_device->SetTransform(platform::raster::kTransformProjection, ToDeviceMatrix(m_savedProjection));
}

// Copies each owner's x and z to its aura; height is not touched. An owner that is not found
// leaves the aura at its last position. Nodes without an owner or instance are passed over and
// kept.
void CHSEffectEngine::UpdateOwnerPositions() {
    auto& nodes = m_ownerList.Nodes();
    for (auto it = nodes.begin(); it != nodes.end();) {
        CHSEffectInstance* aura = it->ownerId ? it->instance : nullptr;
        if (!aura) {
            ++it;
            continue;
        }
        EffectActor owner;
        if (m_world && m_world->FindCharacter(it->ownerId, owner)) {
            aura->ownerX = owner.worldX;
            aura->ownerZ = owner.worldZ;
        }
        // A finished aura loses its node but keeps its slot; erase returns the next node, so the
        // walk goes on correctly.
        it = aura->IsFinished() ? nodes.erase(it) : std::next(it);
    }
}

// The key is how far in front of the effect camera the element stands; the batch mirrors x, so
// the element's position is taken with x negated. Larger keys are farther and drawn first.
void CHSEffectEngine::SortByDepth() {
    const size_t n = m_elements.size();
    for (CEwsElement* e : m_elements) {
        auto* node = static_cast<CEwsModelElement*>(e);
        const Vector3 p{-node->worldMatrix._41, node->worldMatrix._42, node->worldMatrix._43};
        // A right-handed view looks along negative z, so the sign is turned to make distance
        // positive: an element at view z -12 gets depth 12 and is drawn before one at -5, with
        // depth 5.
        node->depth = -(p.x * m_view._13 + p.y * m_view._23 + p.z * m_view._33 + m_view._43);
    }
    auto key = [](const CEwsElement* e) { return static_cast<const CEwsModelElement*>(e)->depth; };
    // A Shell sort in descending order: ten elements are passed over with gaps 5, 2 and 1. For
    // zero or one element the gap starts at 0 and the loop does not run. The list keeps its order
    // between frames unless it is rebuilt, so it often starts nearly sorted.
    for (size_t gap = n / 2; gap >= 1; gap /= 2) {
        for (size_t i = gap; i < n; ++i) {
            CEwsElement* taken = m_elements[i];
            const float k = key(taken);
            size_t j = i;
            // The strict comparison leaves equal depths where they are within a pass.
            while (j >= gap && key(m_elements[j - gap]) < k) {
                m_elements[j] = m_elements[j - gap];
                j -= gap;
            }
            m_elements[j] = taken;
        }
    }
}

void CHSEffectEngine::DrawElements() {
    CMatrix4 scratch = kIdentityMatrix;
    CFxBatch* batch = &m_pool->Batch();
    // List order is drawing order, so this must run after SortByDepth and before the transforms
    // are restored.
    for (CEwsElement* e : m_elements) e->Evaluate(batch, 0, &scratch);
}
