// The particle systems and ribbons a container's elements draw with: made after an instance has
// copied its scene, destroyed when it dies.
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CFxRibbon.h"
#include "effects/fx/CParticleSystem.h"

namespace {
constexpr int kRibbonSegments = 10;
}

// Fills only empty pointers, so a second call keeps the systems and ribbons already there. The
// casts here and in the release rely on Kind() naming the element's real class.
void CEwsEffect::CreateResources() {
    for (const auto& e : m_elements) {
        switch (e->Kind()) {
        case kEwsParticle: {
            auto* p = static_cast<CEwsParticleElement*>(e.get());
            if (!p->particleSystem) p->particleSystem = new CParticleSystem(0);
            break;
        }
        case kEwsTrail: {
            auto* t = static_cast<CEwsTrailElement*>(e.get());
            if (!t->ribbon) {
                t->ribbon = new CFxRibbon();
                t->ribbon->SetSegments(kRibbonSegments);
            }
            break;
        }
        // A node delegates to its own element class, since its private resources are not held in
        // this container's list.
        case kEwsNode: static_cast<CEwsModelElement*>(e.get())->CreatePrivateResources(); break;
        default: break;
        }
    }
}

void CEwsEffect::ReleaseResources() {
    for (const auto& e : m_elements) ReleaseElementResources(e.get());
}

// Shared by the release of a whole container and by RemoveSubtree, which calls it just before the
// element is erased.
void CEwsEffect::ReleaseElementResources(CEwsElement* element) {
    switch (element->Kind()) {
    case kEwsParticle: {
        auto* p = static_cast<CEwsParticleElement*>(element);
        delete p->particleSystem;
        // Deleting null does nothing, so clearing the pointer makes a repeated release harmless
        // and lets CreateResources make a new system later.
        p->particleSystem = nullptr;
        break;
    }
    case kEwsTrail: {
        auto* t = static_cast<CEwsTrailElement*>(element);
        delete t->ribbon;
        t->ribbon = nullptr;
        break;
    }
    case kEwsNode: static_cast<CEwsModelElement*>(element)->ReleasePrivateResources(); break;
    default: break;
    }
}
