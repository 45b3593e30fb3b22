// The sample folder's 37 effect scripts load into one pool as the engine reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/CEwsTrailElement.h"
#include "support/EffectScriptNames.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"

namespace {

// Every name an element or a key of a script holds found what it names.
void ExpectResolved(const CEwsScript& script, int number) {
    for (const auto& effect : script.Effects()) {
        for (const auto& e : effect->Elements()) {
            // Checks that fail here do not stop the loop, so script number, effect and element go
            // into each message to tell the misses of one run apart.
            const std::string where = std::to_string(number) + " " + effect->Name() + "/" + e->Name();
            // The casts below are unchecked. Kind() alone decides which class is right, so a case
            // paired with the wrong class would read the element's memory as another type.
            switch (e->Kind()) {
            case kEwsNode: EXPECT_NE(static_cast<CEwsModelElement*>(e.get())->effect, nullptr) << where; break;
            case kEwsMesh: EXPECT_NE(static_cast<CEwsMeshElement*>(e.get())->model, nullptr) << where; break;
            case kEwsParticle: EXPECT_NE(static_cast<CEwsParticleElement*>(e.get())->texture, nullptr) << where; break;
            case kEwsTrail: EXPECT_NE(static_cast<CEwsTrailElement*>(e.get())->texture, nullptr) << where; break;
            case kEwsBillboard: {
                auto* b = static_cast<CEwsBillboardElement*>(e.get());
                for (uint32_t f = 0; f < b->FrameCount(); ++f)
                    if (b->KeyAt(f)->state == kEwsKeyFrame) {
                        // Keys in other states are passed over, so a missing texture there is no
                        // failure.
                        EXPECT_NE(b->KeyAt(f)->texture, nullptr) << where << f;
                    }
                break;
            }
            case kEwsSkeleton: {
                auto* s = static_cast<CEwsSkeletonElement*>(e.get());
                for (uint32_t f = 0; f < s->FrameCount(); ++f) EXPECT_NE(s->KeyAt(f)->motion, nullptr) << where << f;
                break;
            }
            // A kind without a case passes unchecked.
            default: break;
            }
        }
    }
}

TEST(SampleScripts, TheThirtySevenScriptsLoadIntoOnePool) {
    ScratchDir dir;
    // ASSERT rather than EXPECT: without the data every count below would fail for the same
    // reason.
    ASSERT_TRUE(PutSampleData(dir.Path()));
    // Has to exist before the loads, so that a box one of them raises is in the list checked
    // afterwards.
    MessageBoxes boxes;
    CEwsResourcePool pool;
    // Declared after the pool and so destroyed before it, while the resources its elements point
    // to still exist.
    std::vector<std::unique_ptr<CEwsScript>> scripts;
    for (const std::string& path : EffectScriptNames()) {
        scripts.push_back(std::make_unique<CEwsScript>());
        scripts.back()->Load(path, pool);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << ::testing::PrintToString(boxes.Shown());
    // Stops here on a wrong count, because scripts are picked by fixed index further down.
    ASSERT_EQ(scripts.size(), 37u);
    for (size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_NE(scripts[i]->FindEffect("Scene1"), nullptr) << i + 1;
        ExpectResolved(*scripts[i], int(i + 1));
    }
    // glow, spark, env, trail, the burst and its three frames, ember, shine, three potions
    EXPECT_EQ(pool.Textures().size(), 13u);
    // Many scripts share one pool, so the counts are of distinct resources. One that was added
    // again for each script naming it would push them up.
    EXPECT_EQ(pool.Models().size(), 1u);
    EXPECT_EQ(pool.Motions().size(), 1u);

    // Every play mode is there, and the frame sequence finds its frames.
    for (auto& t : pool.Textures()) t->ResolveFrames(pool);
    // Indexed by play mode, which must lie in 0..3. The expected counts add up to the 13 textures:
    // ten in mode 0 and one in each other mode.
    std::vector<int> modes(4, 0);
    for (auto& t : pool.Textures()) ++modes[t->playMode];
    EXPECT_EQ(modes, (std::vector<int>{10, 1, 1, 1}));
    const CEwsTextureRes* burst = pool.TextureByName("burst.bmp");
    ASSERT_EQ(burst->frames.size(), 3u);
    // The frames are the pool's own entries, so the pointers themselves must match.
    EXPECT_EQ(burst->frames[2], pool.TextureByName("burst3.bmp"));

    // Every element kind is there; the flying scripts fly along +z.
    std::vector<int> kinds(7, 0);
    for (auto& s : scripts)
        for (auto& e : s->Effects())
            for (auto& el : e->Elements()) ++kinds[el->Kind()];
    for (int k = 0; k < 7; ++k) EXPECT_GT(kinds[size_t(k)], 0) << k;
    // Scripts are numbered from 1 but stored from 0, so 16..24 sit at indexes 15..23.
    for (int n = 16; n <= 24; ++n) {
        auto* flight = static_cast<CEwsModelElement*>(scripts[size_t(n - 1)]->FindEffect("Scene1")->FindElement("Flight"));
        ASSERT_TRUE(flight) << n;
        EXPECT_EQ(flight->flightFlag, 1);
        // Index 2 is z. Key 20 has to lie further along than key 0.
        EXPECT_GT(flight->KeyAt(20)->position[2], flight->KeyAt(0)->position[2]);
    }
    // The caster's tip node hangs from the skeleton's tip bone.
    CEwsEffect* scene = scripts[0]->FindEffect("Scene1");
    CEwsElement* tip = scene->FindElement("TipGlow");
    // The link is by name: the node's attachment and the bone in the separate Cast effect must
    // both say Tip.
    EXPECT_EQ(tip->AttachmentName(), "Tip");
    auto* skeleton = static_cast<CEwsSkeletonElement*>(scripts[0]->FindEffect("Cast")->FindByKind(kEwsSkeleton));
    EXPECT_EQ(skeleton->bones[1]->name, "Tip");
}

}  // namespace
