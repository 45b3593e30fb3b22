/*
 * Whole scripts are written to bytes, loaded into a resource pool and compared with what went in.
 * The good paths check that names in the file become pointers to textures, models, motions and
 * effects, that a loaded effect saves to the same bytes, and that scripts sharing a pool share its
 * entries. Two tables follow: odd files that still load, and damaged files that are refused with
 * one message box and without a trace in the pool. Their entries edit the description before it is
 * written, the bytes afterwards, or both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsBillboardKey.h"
#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsSubMesh.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CMemFile.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/EwsWriter.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

// The same text is expected for every refusal in the table below, whether the version is wrong or
// an index is out of range, so it does not tell the cause.
const char kRefused[] = "EWS Load Error!!!: Invalid File Version.";

// The bytes are taken by value, so they can be moved into the image while the caller keeps its
// own. False can come from the image or from the script; the refusal test also checks the message
// box, which tells the two apart.
bool LoadBytes(CEwsScript& script, CEwsResourcePool& pool, std::vector<uint8_t> bytes) {
    CMemFile image;
    if (!image.LoadFromMemory("test.ews", std::move(bytes))) return false;
    return script.LoadImage(image, pool);
}

// Writes the value in little-endian order whatever the host: 1000000 is 0x000F4240 and becomes 40
// 42 0F 00. It overwrites bytes in place, so the file keeps its length, and at() throws when the
// position is past the end.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}

// Returns the position of the first match. Callers that look for a name pass the length explicitly
// so that the closing NUL is part of the needle, since a plain literal would stop before it and
// could match a longer name.
size_t FindBytes(const std::vector<uint8_t>& hay, const std::string& needle) {
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), hay.begin() + long(i))) return i;
    return std::string::npos;
}

// An effect of one dummy without keys or links: its key count and link count end the file.
EwsContainerFile LoneDummy() {
    EwsContainerFile c;
    c.name = "Lone";
    EwsElementFile d;
    d.name = "Dummy";
    c.elements.push_back(d);
    return c;
}

TEST(EwsScript, CasterLoadsItsResourcesEffectsSceneAndLinks) {
    MessageBoxes boxes;
    CEwsResourcePool pool;
    CEwsScript script;
    // One load has to resolve every kind of reference, so the checks below compare pointers with
    // the pool's own entries and not just names.
    ASSERT_TRUE(LoadBytes(script, pool, WriteEws(MakeCasterEws())));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(pool.Textures().size(), 4u);
    EXPECT_EQ(pool.Textures()[1]->name, "spark.tga");
    EXPECT_EQ(pool.Textures()[3]->playMode, kEwsPlayScroll);
    ASSERT_EQ(pool.Models().size(), 1u);
    ASSERT_EQ(pool.Motions().size(), 1u);
    EXPECT_EQ(pool.Motions()[0]->tracks.size(), 2u);
    EXPECT_EQ(pool.Models()[0]->subMeshes[0]->texture, pool.TextureByName("env.bmp"));

    ASSERT_EQ(script.Effects().size(), 3u);
    CEwsEffect* cast = script.FindEffect("Cast");
    CEwsEffect* scene = script.FindEffect("Scene1");
    ASSERT_TRUE(cast && scene);
    EXPECT_EQ(scene->Kind(), uint32_t(kEwsSceneKind));
    // FindElement returns the base type and the cast is not checked at run time, so each name
    // looked up here has to belong to an element of the kind it is cast to.
    auto* skeleton = static_cast<CEwsSkeletonElement*>(cast->FindElement("Skeleton"));
    ASSERT_TRUE(skeleton);
    ASSERT_EQ(skeleton->bones.size(), 2u);
    EXPECT_EQ(skeleton->bones[1]->parent, 0);
    EXPECT_EQ(skeleton->KeyAt(4)->motion, pool.MotionByName("swing"));
    // The key at frame 4 shows frame 4 of the motion, so the skeleton plays the swing in step with
    // the effect.
    EXPECT_EQ(skeleton->KeyAt(4)->motionFrame, 4);
    ASSERT_EQ(skeleton->Children().size(), 2u);
    EXPECT_EQ(cast->FindElement("Trail")->Parent(), skeleton);
    EXPECT_EQ(cast->FindElement("Trail")->AttachmentName(), "Tip");
    EXPECT_EQ(static_cast<CEwsMeshElement*>(cast->FindElement("Blade"))->model, pool.ModelByName("blade"));
    EXPECT_EQ(static_cast<CEwsParticleElement*>(cast->FindElement("Spark"))->texture, pool.TextureByName("spark.tga"));
    EXPECT_EQ(static_cast<CEwsTrailElement*>(cast->FindElement("Trail"))->segments, 8);

    auto* root = static_cast<CEwsModelElement*>(scene->FindElement("CastNode"));
    auto* tip = static_cast<CEwsModelElement*>(scene->FindElement("TipGlow"));
    ASSERT_TRUE(root && tip);
    // The scene's nodes point at effects of the same script, which works because the effects come
    // before the scene in the file.
    EXPECT_EQ(root->effect, cast);
    EXPECT_EQ(tip->effect, script.FindEffect("Glow"));
    EXPECT_EQ(tip->Parent(), root);
    EXPECT_EQ(tip->AttachmentName(), "Tip");
    auto* halo = static_cast<CEwsBillboardElement*>(script.FindEffect("Glow")->FindElement("Halo"));
    EXPECT_EQ(halo->KeyAt(0)->texture, pool.TextureByName("glow.bmp"));
    EXPECT_EQ(halo->KeyAt(9)->halfWidth, 40);
    // The halo has keys at frames 0 and 9, and the frames between them are marked when the keys
    // are loaded, since the file lists only the keys.
    EXPECT_EQ(halo->GetKeyState(5), kEwsKeyBetween);
}

TEST(EwsScript, AnEffectChunkSavedAgainGivesTheWritersBytes) {
    const EwsFile file = MakeCasterEws();
    // Containers and loaded effects match by index, because each container yields one effect in
    // file order. A new pool and script for each round keep one container's save from affecting
    // the next.
    for (size_t c = 0; c < file.containers.size(); ++c) {
        CEwsResourcePool pool;
        CEwsScript script;
        ASSERT_TRUE(LoadBytes(script, pool, WriteEws(file)));
        ByteWriter out;
        CEwsChunk chunk(out, file.containers[c].scene ? CEwsScript::kSceneChunk : CEwsScript::kEffectChunk);
        script.Effects()[c]->Save(chunk, pool);
        // A chunk begins with its id and its size, and the size is not known until Save has
        // written the body, so the chunk is closed before its bytes are compared.
        chunk.Close();
        EXPECT_EQ(out.Data(), WriteEwsContainer(file.containers[c])) << file.containers[c].name;
    }
}

TEST(EwsScript, TheFirstScriptToBringANameKeepsIt) {
    MessageBoxes boxes;
    CEwsResourcePool pool;
    CEwsScript first, second;
    EwsFile a = MakeGlowEws(), b = MakeCasterEws();
    // The next line changes this texture by index, so the check makes sure that index 1 really is
    // the one both scripts bring.
    ASSERT_EQ(a.textures[1].name, "spark.tga");
    // The image type marks which copy won: the pool must still show 11 after the caster script has
    // brought its own "spark.tga".
    a.textures[1].imageType = 11;
    ASSERT_TRUE(LoadBytes(first, pool, WriteEws(a)));
    ASSERT_TRUE(LoadBytes(second, pool, WriteEws(b)));
    ASSERT_EQ(pool.FindTexture("spark.tga"), 1);
    EXPECT_EQ(pool.Textures()[1]->imageType, 11);
    EXPECT_EQ(pool.Textures().size(), 5u);   // shine, spark, then the caster's glow, env, trail
    auto* spark = static_cast<CEwsParticleElement*>(second.FindEffect("Cast")->FindElement("Spark"));
    // The second script's particle points at the entry the first script created, so a pool entry
    // may be in use by scripts other than the one that brought it.
    EXPECT_EQ(spark->texture, pool.Textures()[1].get());
}

TEST(EwsScript, AHeaderAloneIsAnEmptyScriptThatSetsTheOptions) {
    MessageBoxes boxes;
    EwsFile f;
    // The 7 checks that option bytes are stored as flags: any value other than 0 is expected as 1.
    f.options = {0, 7, 0, 1, 0, 0};
    CEwsResourcePool pool;
    CEwsScript script;
    ASSERT_TRUE(LoadBytes(script, pool, WriteEws(f)));
    EXPECT_TRUE(script.Effects().empty());
    const uint8_t expect[6] = {0, 1, 0, 1, 0, 0};
    EXPECT_TRUE(std::equal(expect, expect + 6, pool.Options()));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(EwsScript, NodesFindOnlyEffectsReadBeforeThemAndNeverTheirOwnContainer) {
    MessageBoxes boxes;
    EwsFile f = MakeFlyingEws();
    // References are resolved while reading, with no later pass, so an effect that follows its
    // scene is not found. The node stays in the scene with a null effect and the load still
    // succeeds.
    std::swap(f.containers[0], f.containers[1]);   // the scene before its effect
    EwsElementFile self;
    self.kind = 0;
    self.name = "Self";
    // After the swap container 0 is "Scene1" itself, so this node names the scene it sits in.
    // Finding it would make the scene contain itself and evaluating it would never end.
    self.effect = "Scene1";
    self.keys.push_back(EwsKey(0, 0));
    f.containers[0].elements.push_back(self);
    CEwsResourcePool pool;
    CEwsScript script;
    ASSERT_TRUE(LoadBytes(script, pool, WriteEws(f)));
    CEwsEffect* scene = script.FindEffect("Scene1");
    ASSERT_TRUE(scene);
    EXPECT_EQ(static_cast<CEwsModelElement*>(scene->FindElement("Flight"))->effect, nullptr);
    EXPECT_EQ(static_cast<CEwsModelElement*>(scene->FindElement("Self"))->effect, nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(EwsScript, AMissingFileShowsTheLoadErrorBox) {
    ScratchDir dir;
    MessageBoxes boxes;
    // A file with no bytes is treated like one that does not exist: it gets the load error text
    // and not the invalid version text. Two loads give two boxes.
    dir.Write("empty.ews", std::string());
    CEwsResourcePool pool;
    CEwsScript script;
    script.Load("gone.ews", pool);
    script.Load("empty.ews", pool);
    EXPECT_EQ(boxes.Shown(), (std::vector<std::string>{"EffectFile Load Error: ", "EffectFile Load Error: "}));
}

TEST(EwsScript, AFileOfTheGameFolderLoads) {
    ScratchDir dir;
    MessageBoxes boxes;
    dir.Write("save2/HighSkill/SecondEffect/HitEff/ef_ex1.ews", WriteEws(MakeHitEws()));
    CEwsResourcePool pool;
    CEwsScript script;
    script.Load("save2/HighSkill/SecondEffect/HitEff/ef_ex1.ews", pool);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(script.Effects().size(), 2u);
    // The pool's current script is cleared again once the load is over, so it does not keep a
    // pointer to a script that may go away before the pool.
    EXPECT_EQ(pool.GetCurrentScript(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Files that are taken with a quirk.
struct AcceptCase {
    // `change` edits the description before it is written, and `check` looks at the script and
    // pool after the load. The load itself has to succeed without a message box in each case.
    const char* name;
    std::function<void(EwsFile&)> change;
    std::function<void(CEwsScript&, CEwsResourcePool&)> check;
};

TEST(EwsScript, QuirksOfAFileThatIsTaken) {
    // The base file has the effect "Sparkle" as container 0, with the two elements "Pop" and
    // "Shine". For the first case 64 letters fill the whole name field, leaving no room for a NUL,
    // and the reader keeps 63 of them.
    const AcceptCase kCases[] = {
        {"a name without NUL is read as 63 bytes",
         [](EwsFile& f) { f.containers[0].name = std::string(64, 'N'); },
         [](CEwsScript& s, CEwsResourcePool&) { EXPECT_TRUE(s.FindEffect(std::string(63, 'N'))); }},
        {"an unknown top-level chunk is skipped by its size",
         [](EwsFile& f) { f.unknown.push_back({0x0777, std::vector<uint8_t>(37, 0x10)}); },
         [](CEwsScript& s, CEwsResourcePool&) { EXPECT_EQ(s.Effects().size(), 2u); }},
        {"an unknown element chunk is skipped by its size and makes no element",
         [](EwsFile& f) {
             EwsElementFile odd;
             odd.chunkId = 0x0099;
             odd.raw = std::vector<uint8_t>(21, 0x30);
             // The unknown chunk goes in front of the real elements, so skipping it by a wrong
             // length would spoil both of them. The count stays 2 because it leaves no placeholder
             // behind.
             f.containers[0].elements.insert(f.containers[0].elements.begin(), odd);
         },
         [](CEwsScript& s, CEwsResourcePool&) { EXPECT_EQ(s.FindEffect("Sparkle")->Elements().size(), 2u); }},
        {"a link naming no element is skipped",
         [](EwsFile& f) { f.containers[0].links.push_back({"Pop", "Nobody"}); },
         [](CEwsScript& s, CEwsResourcePool&) { EXPECT_TRUE(s.FindEffect("Sparkle")->FindElement("Pop")->Children().empty()); }},
        {"a link that closes a loop is skipped",
         [](EwsFile& f) { f.containers[0].links = {{"Pop", "Shine"}, {"Shine", "Pop"}, {"Pop", "Pop"}}; },
         [](CEwsScript& s, CEwsResourcePool&) {
             // Of the three links only the first is taken. Shine under Pop makes the second link a
             // loop, and the third names Pop as its own child, so Pop ends up without a parent.
             CEwsEffect* e = s.FindEffect("Sparkle");
             EXPECT_EQ(e->FindElement("Shine")->Parent(), e->FindElement("Pop"));
             EXPECT_EQ(e->FindElement("Pop")->Parent(), nullptr);
         }},
        {"a key texture the pool lacks leaves the key without one",
         [](EwsFile& f) { f.containers[0].elements[1].keys[0].name = "none.bmp"; },
         [](CEwsScript& s, CEwsResourcePool&) {
             // The missing texture leaves a null pointer in the key, so code that draws a key has
             // to allow for one without a texture.
             auto* b = static_cast<CEwsBillboardElement*>(s.FindEffect("Sparkle")->FindElement("Shine"));
             EXPECT_EQ(b->KeyAt(0)->texture, nullptr);
         }},
    };
    for (const AcceptCase& c : kCases) {
        // Created anew for each case, so a box shown by one case cannot be blamed on the next.
        MessageBoxes boxes;
        EwsFile f = MakeGlowEws();
        c.change(f);
        CEwsResourcePool pool;
        CEwsScript script;
        EXPECT_TRUE(LoadBytes(script, pool, WriteEws(f))) << c.name;
        EXPECT_TRUE(boxes.Shown().empty()) << c.name;
        c.check(script, pool);
    }
}

// ---------------------------------------------------------------------------------------------
// Refused files: the wrong-header box, the script empty, the pool and its options as they were.
struct RefuseCase {
    // `change` works on the description, `spoil` on the finished bytes. The second is for damage
    // the description cannot express, such as a count that disagrees with the data after it,
    // because the writer derives counts from the lists.
    const char* name;
    std::function<void(EwsFile&)> change;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST(EwsScript, RefusedFilesLeaveTheScriptEmptyAndThePoolUnchanged) {
    // Stand for "no edit" in the table, as both functions are called for each case.
    const auto none = [](EwsFile&) {};
    const auto keep = [](std::vector<uint8_t>&) {};
    // Many values sit just past a limit: frame 10 of ten frames (0 to 9), vertex bone 2 of two
    // bones, triangle index 4 of four render vertices. A frame index has 16 bits, so 65536 frames
    // are the most it can number and 65537 is refused. For the lone dummy the last eight bytes are
    // the key count and then the link count, hence the offsets 8 and 4 from the end.
    const RefuseCase kCases[] = {
        {"format 2003", [](EwsFile& f) { f.format = 2003; }, keep},
        {"third byte 2", [](EwsFile& f) { f.byte2 = 2; }, keep},
        {"fourth byte 0", [](EwsFile& f) { f.byte3 = 0; }, keep},
        {"a 40-byte file", none, [](std::vector<uint8_t>& b) { b.resize(40); }},
        {"a body one byte short", none, [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"a chunk header cut short", none, [](std::vector<uint8_t>& b) { b.insert(b.end(), {0x08, 0x02, 0x01}); }},
        {"a key at frame = frame count", [](EwsFile& f) { f.containers[0].elements[4].keys.push_back(EwsKey(6, 10)); }, keep},
        {"a key far past the frame count", [](EwsFile& f) { f.containers[0].elements[2].keys[0].frame = 70000; }, keep},
        {"a frame count above 65536", [](EwsFile& f) { f.containers[0].elements[4].frameCount = 65537; }, keep},
        {"a key count the body cannot hold", [](EwsFile& f) { f.containers = {LoneDummy()}; },
         [](std::vector<uint8_t>& b) { Put32(b, b.size() - 8, 1000000); }},
        {"a link count the body cannot hold", [](EwsFile& f) { f.containers = {LoneDummy()}; },
         [](std::vector<uint8_t>& b) { Put32(b, b.size() - 4, 1000000); }},
        {"a child count the body cannot hold", [](EwsFile& f) {
             f.containers = {LoneDummy()};
             // One child name makes the file end in a child count of 4 bytes, a name of 64, and
             // the two closing counts of 8. The cut removes all 76 bytes and gives back 10, which
             // leaves the child count whole and 6 bytes of the name.
             f.containers[0].elements[0].children = {"x"};
         },
         [](std::vector<uint8_t>& b) { b.resize(b.size() - 8 - 4 - 64 + 10); }},
        {"an element record of another kind than its chunk", [](EwsFile& f) { f.containers[0].elements[4].recordKind = 2; }, keep},
        {"an effect chunk saying it is a scene", [](EwsFile& f) { f.containers[0].kind = 1; }, keep},
        {"a bone parent past the bones", [](EwsFile& f) { f.containers[0].elements[0].bones[1].parent = 2; }, keep},
        {"a bone parent below -1", [](EwsFile& f) { f.containers[0].elements[0].bones[0].parent = -2; }, keep},
        {"a skeleton bone count the body cannot hold", none,
         [](std::vector<uint8_t>& b) { Put32(b, FindBytes(b, std::string("rig\0", 4)) + 64, 0x00FFFFFF); }},
        {"a model bone count the body cannot hold", none,
         [](std::vector<uint8_t>& b) { Put32(b, FindBytes(b, std::string("blade\0", 6)) + 64, 0x00FFFFFF); }},
        {"a model bone parent past the bones", [](EwsFile& f) { f.models[0].bones[0].parent = 5; }, keep},
        {"a vertex bone past the model's bones", [](EwsFile& f) { f.models[0].subMeshes[0].positions[2].bone = 2; }, keep},
        {"a normal bone past the model's bones", [](EwsFile& f) { f.models[0].subMeshes[0].normals[0].bone = 9; }, keep},
        {"a render vertex past the positions", [](EwsFile& f) { f.models[0].subMeshes[0].renderVertices[3][0] = 4; }, keep},
        {"a render vertex past the normals", [](EwsFile& f) { f.models[0].subMeshes[0].renderVertices[0][1] = 1; }, keep},
        {"a render vertex past the texture coordinates", [](EwsFile& f) { f.models[0].subMeshes[0].renderVertices[1][2] = 4; }, keep},
        {"a triangle index past the render vertices", [](EwsFile& f) { f.models[0].subMeshes[0].indices[5] = 4; }, keep},
        {"a sub-mesh count the body cannot hold", none,
         [](std::vector<uint8_t>& b) {
             // after the model's name and its two bones: the sub-mesh count
             Put32(b, FindBytes(b, std::string("blade\0", 6)) + 64 + 4 + 2 * (4 + 64 + 24), 0x10000000);
         }},
        {"a position track past the tracks", [](EwsFile& f) { f.motions[0].joints[1].positionTrack = 2; }, keep},
        {"a rotation track below -1", [](EwsFile& f) { f.motions[0].joints[0].rotationTrack = -3; }, keep},
        {"tracks whose vectors overflow the size", none,
         [](std::vector<uint8_t>& b) {
             const size_t motion = FindBytes(b, std::string("swing\0", 6));
             // The frame count follows the 64-byte name and one more 4-byte field. 0x40000000
             // times 4 is 2 to the power of 32, so a size in whole floats worked out in 32 bits
             // wraps to 0 and would pass a plain length check.
             Put32(b, motion + 64 + 4, 0x40000000);   // frame count
         }},
        {"an image larger than the chunk", none,
         [](std::vector<uint8_t>& b) { Put32(b, CEwsScript::kHeaderSize + 6 + 64 + 1, 0x7FFFFFF0); }},
        {"frame names the file cannot hold", [](EwsFile& f) { f.textures[0].frames = {"frameA", "frameB"}; },
         [](std::vector<uint8_t>& b) { Put32(b, FindBytes(b, std::string("frameA\0", 7)) - 4, 0x04000000); }},
        {"an unknown chunk whose size passes the end", [](EwsFile& f) { f.unknown.push_back({0x0777, {1, 2, 3}}); },
         [](std::vector<uint8_t>& b) {
             // The needle is the chunk's full header: id 0x0777 as 77 07, then the size 3 in four
             // bytes. The size starts two bytes in, and the new value of 16777216 reaches far
             // beyond the file.
             const size_t at = FindBytes(b, std::string("\x77\x07\x03\x00\x00\x00", 6));
             Put32(b, at + 2, 0x01000000);
         }},
    };
    for (const RefuseCase& c : kCases) {
        MessageBoxes boxes;
        CEwsResourcePool pool;
        CEwsScript before, script;
        EwsFile prior = MakePotionEws(PotionKind::kLife);
        // The earlier script sets all options to 1 and the refused file carries all 0, so a single
        // option taken from the refused file would be visible.
        prior.options = {1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(LoadBytes(before, pool, WriteEws(prior)));
        // The count is taken after the first load, so the pool is compared with a filled state and
        // not with an empty one.
        const size_t textures = pool.Textures().size();

        EwsFile f = MakeCasterEws();
        f.options = {0, 0, 0, 0, 0, 0};
        c.change(f);
        // The order matters: the bytes exist only after the edited description is written, and the
        // offsets in `spoil` are searched or counted in exactly those bytes.
        std::vector<uint8_t> bytes = WriteEws(f);
        c.spoil(bytes);
        EXPECT_FALSE(LoadBytes(script, pool, bytes)) << c.name;
        EXPECT_TRUE(script.Effects().empty()) << c.name;
        // The first texture chunk directly follows the header, so a file can fail after textures
        // were already read. None of them may remain in the pool.
        EXPECT_EQ(pool.Textures().size(), textures) << c.name;
        // The earlier script brings no models or motions, so both lists have to be empty still.
        EXPECT_TRUE(pool.Models().empty() && pool.Motions().empty()) << c.name;
        EXPECT_EQ(pool.Options()[0], 1) << c.name;
        // The list is compared as a whole: one box for the refused file, and none from the earlier
        // load, which ran under the same recorder.
        EXPECT_EQ(boxes.Shown(), std::vector<std::string>{kRefused}) << c.name;
    }
}

}  // namespace
