/*
 * Copies a script's nodes once, then poses and times them. InitFromTemplate has to run first,
 * since it sets frame to 0 and finds lastFrame and the flying node; SetTarget supplies the heading
 * and the distance that node may cover. Update places the root and poses the nodes at frame, while
 * NextFrame moves frame on. Either can raise finished, after which Update does nothing.
 */
#include "effects/CHSEffectInstance.h"

#include <algorithm>
#include <cmath>

#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsScript.h"
#include "gfx/ModelMath.h"

namespace {

constexpr const char* kTemplateScene = "Scene1";
constexpr uint32_t kFrameStepMs = 20;

// Works at a fixed 400 units a tile, so tile 3 gives 1400; tileSize is not consulted.
float TileCentre(int32_t tile) { return float(tile) * 400.0f + 200.0f; }

}  // namespace

// The target begins as the start tile, so heading and flightDistance stay 0 until SetTarget is
// called.
CHSEffectInstance::CHSEffectInstance(int32_t script, uint16_t owner, int32_t tileX, int32_t tileZ)
    : CEwsEffect("00", kEwsInstanceKind), startTileX(tileX), startTileZ(tileZ), targetTileX(tileX),
      targetTileZ(tileZ), ownerId(owner), scriptIndex(script) {}

CHSEffectInstance::~CHSEffectInstance() { ReleaseResources(); }

// Only effect nodes make an instance; a scene can hold other kinds, and a node may have fewer
// frames than the instance's 300, whose remaining keys then stay empty.
void CHSEffectInstance::InitFromTemplate(CEwsScript* script, int32_t) {
    frame = 0;
    if (!script) return;
    const CEwsEffect* scene = script->FindEffect(kTemplateScene);
    if (scene) {
        for (const auto& e : scene->Elements()) {
            if (e->Kind() != kEwsNode) continue;
            const auto& from = static_cast<const CEwsModelElement&>(*e);
            auto* to = static_cast<CEwsModelElement*>(AddElement(kEwsNode, from.Name(), nullptr, kFrames));
            to->effect = from.effect;
            to->flightFlag = from.flightFlag;
            to->flightStartFrame = from.flightStartFrame;
            to->secondFrame = from.secondFrame;
            // Template keys past the instance's 300 frames are dropped; the smaller count keeps
            // KeyAt in range on both nodes.
            const uint32_t keys = std::min(from.FrameCount(), kFrames);
            for (uint32_t k = 0; k < keys; ++k) *to->KeyAt(k) = *from.KeyAt(k);
        }
        // Links go by name in a second pass, because a child may stand before its parent in the
        // list and both copies must exist first.
        for (const auto& e : scene->Elements())
            if (e->Kind() == kEwsNode && e->Parent()) LinkChild(e->Parent()->Name(), e->Name(), e->AttachmentName());
        // The highest keyed frame ends the effect: last keys at 40 and 75 give lastFrame 75.
        // Without any key it stays -1, and the first NextFrame finishes the instance.
        for (const auto& e : Elements()) {
            for (int32_t k = int32_t(e->FrameCount()) - 1; k >= 0; --k) {
                if (e->GetKeyState(uint16_t(k)) != kEwsKeyNone) {
                    lastFrame = std::max(lastFrame, k);
                    break;
                }
            }
        }
        flightElement = FindFlightElement();
    }
    CreateResources();
}

// The frame passed in is dropped: nodes are posed at the instance's own frame.
void CHSEffectInstance::UpdateRoots(CFxBatch* batch, uint16_t value, const CMatrix4* parent) {
    Update(batch, value, parent);
}

void CHSEffectInstance::Update(CFxBatch*, int32_t, const CMatrix4*) {
    if (finished) return;
    rootMatrix.SetRotation(1, heading, 0, 0);
    float x, z;
    if (tileAnchored) {
        x = float(startTileX * tileSize + tileSize / 2);
        z = float(startTileZ * tileSize + tileSize / 2);
    } else {
        x = ownerX;
        z = ownerZ;
    }
    SetTranslation(rootMatrix, x + offsetX, kGroundY, z + offsetZ);
    for (const auto& e : Elements())
        if (!e->Parent() && e->Kind() == kEwsNode)
            static_cast<CEwsModelElement*>(e.get())->UpdateTree(uint16_t(frame), &rootMatrix);
    // Has to follow the node updates, because it reads the flying node's world matrix for this
    // frame.
    CheckTargetReached();
}

void CHSEffectInstance::NextFrame() {
    ++frame;
    if (frame > lastFrame) {
        frame = 0;
        finished = 1;
    }
}

// From tile (2,2) to (5,6), dx is 1200 and dz 1600, giving flightDistance 2000 and a heading of
// about 0.64 radians.
void CHSEffectInstance::SetTarget(int32_t tileX, int32_t tileZ) {
    targetTileX = tileX;
    targetTileZ = tileZ;
    const float dx = float(tileX - startTileX) * 400.0f;
    const float dz = float(tileZ - startTileZ) * 400.0f;
    UpdateHeading();
    flightDistance = std::sqrt(dx * dx + dz * dz);
}

// The angle from +z toward +x, so that an effect authored along its +z points at the target.
void CHSEffectInstance::UpdateHeading() {
    if (targetTileX == startTileX && targetTileZ == startTileZ) {
        heading = 0;
        return;
    }
    const float dx = TileCentre(targetTileX) - TileCentre(startTileX);
    const float dz = TileCentre(targetTileZ) - TileCentre(startTileZ);
    heading = float(std::atan2(double(dx), double(dz)));
}

int32_t CHSEffectInstance::FindFlightElement() const {
    const auto& list = Elements();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Kind() == kEwsNode && static_cast<const CEwsModelElement&>(*list[i]).flightFlag) return int32_t(i);
    return -1;
}

// Measures from the start tile's centre at ground height, and only once the node's
// flightStartFrame is reached; landing exactly on flightDistance does not finish yet.
void CHSEffectInstance::CheckTargetReached() {
    if (flightElement < 0 || size_t(flightElement) >= Elements().size()) return;
    const auto& node = static_cast<const CEwsModelElement&>(*Elements()[size_t(flightElement)]);
    if (frame < int32_t(node.flightStartFrame)) return;
    const double dx = double(node.worldMatrix._41) - TileCentre(startTileX);
    const double dy = double(node.worldMatrix._42) - kGroundY;
    const double dz = double(node.worldMatrix._43) - TileCentre(startTileZ);
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > double(flightDistance)) finished = 1;
}

// Steps at most one frame a call, however long the gap; the unsigned difference stays right when
// the tick counter wraps.
void CHSEffectInstance::AdvanceByTime(uint32_t tick) {
    if (uint32_t(tick - m_lastTick) > kFrameStepMs) NextFrame();
    m_lastTick = tick;
}

void CHSEffectInstance::SetFrame(int32_t value) {
    frame = value;
    if (frame > lastFrame) {
        frame = 0;
        finished = 1;
    }
}
