// The effect node's per-frame tree update, its drawing of the referenced effect, and the particle
// systems and ribbons it keeps for the particle and trail elements of that effect.
#include <cmath>

#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CFxRibbon.h"
#include "effects/fx/CParticleSystem.h"
#include "gfx/ModelMath.h"

namespace {

constexpr uint16_t kLastNodeFrame = 300;
constexpr uint8_t kRibbonSegments = 10;
// Nodes draw effects that may hold nodes of their own; a script whose effects show each other
// stops here instead of drawing without end.
constexpr int kMaxNodeDepth = 8;
int g_nodeDepth = 0;
// Depth alone still lets a level of many nodes multiply through eight levels; one outermost node
// draws at most this many nodes inside it.
constexpr int kMaxNodeDraws = 2048;
int g_nodeDraws = 0;

}  // namespace

CEwsModelElement::~CEwsModelElement() { ReleasePrivateResources(); }

void CEwsModelElement::UpdateTree(uint16_t frame, const CMatrix4* parent) {
    if (frame > kLastNodeFrame) return;
    FindKeys(frame);
    if (!effect) return;
    if (!TakeExactKey()) {
        const CEwsModelKey* a = PreviousKeyRecord();
        const CEwsModelKey* b = NextKeyRecord();
        if (a && b) {
            for (int i = 0; i < 3; ++i) {
                m_current.position[i] = EwsLerp(a->position[i], b->position[i], T());
                m_current.rotation[i] = EwsLerp(a->rotation[i], b->rotation[i], T());
            }
            m_current.scale = EwsLerp(a->scale, b->scale, T());
        }
    }
    if (const CEwsModelKey* a = PreviousKeyRecord()) m_current.visible = a->visible;

    // Rz Ry Rx: X is applied last. The scale is carried, not applied.
    localMatrix = RotationMatrix(2, m_current.rotation[2]) * RotationMatrix(1, m_current.rotation[1]) *
                  RotationMatrix(0, m_current.rotation[0]);
    SetTranslation(localMatrix, m_current.position[0], m_current.position[1], m_current.position[2]);

    if (const CEwsModelKey* a = PreviousKeyRecord()) {
        subEffectFrame = PreviousKey() == NextKey() ? int32_t(a->subFrame)
                                                    : int32_t(a->subFrame) + (int32_t(frame) - PreviousKey());
    }
    worldMatrix = localMatrix * (parent ? *parent : kIdentityMatrix);

    const auto* skeleton = static_cast<const CEwsSkeletonElement*>(effect->FindByKind(kEwsSkeleton));
    CMatrix4 childMatrix = worldMatrix;
    for (CEwsElement* child : Children()) {
        if (skeleton)
            if (const EwsBone* bone = skeleton->FindBone(child->AttachmentName())) childMatrix = bone->world;
        if (child->Kind() == kEwsNode)
            static_cast<CEwsModelElement*>(child)->UpdateTree(uint16_t(subEffectFrame), &childMatrix);
    }
}

void CEwsModelElement::Evaluate(CFxBatch* batch, uint16_t, const CMatrix4*) {
    if (!m_current.visible || !effect || g_nodeDepth >= kMaxNodeDepth) return;
    if (g_nodeDepth == 0) g_nodeDraws = 0;
    if (++g_nodeDraws > kMaxNodeDraws) return;
    ++g_nodeDepth;
    ApplyPrivateResources();
    effect->UpdateRoots(batch, uint16_t(subEffectFrame), &worldMatrix);
    WithdrawPrivateResources();
    --g_nodeDepth;
}

void CEwsModelElement::CreatePrivateResources() {
    if (!effect) return;
    size_t particles = 0, trails = 0;
    for (const auto& e : effect->Elements()) {
        if (e->Kind() == kEwsParticle) ++particles;
        if (e->Kind() == kEwsTrail) ++trails;
    }
    // Made once for the node's life: a second call keeps what the node has.
    if (!particleAssignments.empty() || !ribbonAssignments.empty()) return;
    particleAssignments.reserve(particles);
    ribbonAssignments.reserve(trails);
    for (const auto& e : effect->Elements()) {
        if (e->Kind() == kEwsParticle) {
            particleAssignments.emplace_back(static_cast<CEwsParticleElement*>(e.get()), new CParticleSystem(0));
        } else if (e->Kind() == kEwsTrail) {
            auto* ribbon = new CFxRibbon();
            ribbon->SetSegments(kRibbonSegments);
            ribbonAssignments.emplace_back(static_cast<CEwsTrailElement*>(e.get()), ribbon);
        }
    }
}

void CEwsModelElement::ReleasePrivateResources() {
    for (auto& [element, ribbon] : ribbonAssignments) delete ribbon;
    for (auto& [element, system] : particleAssignments) delete system;
    ribbonAssignments.clear();
    particleAssignments.clear();
    m_withdrawn.clear();
}

// The elements belong to an effect of the script that every node and instance showing it shares, so
// each node's systems and ribbons are lent to them only while this node draws; what the elements
// held before comes back afterwards.
void CEwsModelElement::ApplyPrivateResources() {
    m_withdrawn.resize(particleAssignments.size() + ribbonAssignments.size());
    size_t k = 0;
    for (auto& [element, system] : particleAssignments) {
        Withdrawn& w = m_withdrawn[k++];
        if (!element || !system) continue;
        w.system = element->particleSystem;
        element->particleSystem = system;
    }
    for (auto& [element, ribbon] : ribbonAssignments) {
        Withdrawn& w = m_withdrawn[k++];
        if (!element || !ribbon) continue;
        w.ribbon = element->ribbon;
        w.lastPointFrame = element->lastPointFrame;
        element->ribbon = ribbon;
        element->lastPointFrame = ribbon->lastPointFrame;
    }
}

void CEwsModelElement::WithdrawPrivateResources() {
    size_t k = 0;
    for (auto& [element, system] : particleAssignments) {
        const Withdrawn& w = m_withdrawn[k++];
        if (element && system) element->particleSystem = w.system;
    }
    for (auto& [element, ribbon] : ribbonAssignments) {
        const Withdrawn& w = m_withdrawn[k++];
        if (!element || !ribbon) continue;
        ribbon->lastPointFrame = element->lastPointFrame;
        element->ribbon = w.ribbon;
        element->lastPointFrame = w.lastPointFrame;
    }
}
