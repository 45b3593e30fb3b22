/*
 * Checks CNxdMesh from file bytes to finished draw vertices: reading and refusing files, posing
 * bones from an animation frame, hanging parts on other meshes, glow billboards and skinning.
 * Parsing comes first and yields bones, vertices and corners; ApplyFrame then sets local and world
 * matrices, and Skin writes the posed corners into buffers that BuildDrawBuffers has made. Meshes
 * refer to each other through channels, so several tests destroy hosts and parts in different
 * orders to check that no stale pointer stays behind. The input files are built by small writers,
 * which lets a test change one field at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/CBillboard.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/CWeaponTrail.h"
#include "platform/System.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/GlwWriter.h"
#include "tools/formats/NxaWriter.h"
#include "tools/formats/NxdWriter.h"
#include "tools/sampledata/SampleModels.h"

namespace {

void ExpectVec(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

// Looks only at the 3 x 3 rotation part; the translation in row 3 is ignored.
bool IsIdentityRotation(const CMatrix4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(m.At(r, c) - (r == c ? 1.0f : 0.0f)) > 1e-5f) return false;
    return true;
}

// A parent of -1 makes a root. Any other parent must have a lower index than the bone itself.
NxdBone Bone(int32_t parent, const char* name, Vector3 position = {}, Vector3 rotation = {}) {
    NxdBone b;
    b.parent = parent;
    b.name = name;
    b.position = position;
    b.rotation = rotation;
    return b;
}

// ---- reading ----

struct BadNxdCase {
    const char* name;
    std::function<void(NxdFile&)> spoil;
};

TEST(NxdLoad, RefusesFilesWhoseIndicesOrRangesLie) {
    // The figure has bones 0 to 2, so bone 3 is the first index out of range, and the cases that
    // use size() are likewise one past the end. Parents have to come earlier in the list because
    // one forward pass builds the world matrices and needs the parent's matrix finished.
    const BadNxdCase kCases[] = {
        {"bone name fills its field", [](NxdFile& f) { f.bones[1].name = std::string(64, 'x'); }},
        {"parent is the bone itself", [](NxdFile& f) { f.bones[1].parent = 1; }},
        {"parent comes later", [](NxdFile& f) { f.bones[0].parent = 1; }},
        {"parent below -1", [](NxdFile& f) { f.bones[1].parent = -2; }},
        {"vertex bone past the skeleton", [](NxdFile& f) { f.vertices[3].bone = 3; }},
        {"normal bone negative", [](NxdFile& f) { f.normals[0].bone = -1; }},
        {"corner vertex past the end", [](NxdFile& f) { f.corners[5].vertex = int32_t(f.vertices.size()); }},
        {"corner normal past the end", [](NxdFile& f) { f.corners[5].normal = int32_t(f.normals.size()); }},
        {"corner texture coordinate negative", [](NxdFile& f) { f.corners[0].texCoord = -1; }},
        {"face corner past the end", [](NxdFile& f) { f.faces[2].corner[1] = int32_t(f.corners.size()); }},
        {"material faces past the end", [](NxdFile& f) { f.materials[0].faceCount += 1; }},
        {"material first face negative", [](NxdFile& f) { f.materials[0].firstFace = -1; }},
        {"material texture name fills its field", [](NxdFile& f) { f.materials[0].textureName = std::string(64, 't'); }},
        {"more than 65536 corners", [](NxdFile& f) { f.corners.resize(65537, f.corners[0]); }},
        {"vertices without any bone", [](NxdFile& f) { f.bones.clear(); }},
        {"vertex position not a number", [](NxdFile& f) { f.vertices[2].position.y = std::nanf(""); }},
        {"bone rotation infinite", [](NxdFile& f) { f.bones[1].rotation.z = INFINITY; }},
        {"texture coordinate infinite", [](NxdFile& f) { f.texCoords[0].u = -INFINITY; }},
    };
    for (const BadNxdCase& c : kCases) {
        NxdFile f = MakeFigureNxd(3, 1);
        c.spoil(f);
        CNxdMesh mesh;
        EXPECT_FALSE(mesh.Parse(WriteNxd(f))) << c.name;
        // A refused file leaves nothing half read: bones come early in the work and corners later,
        // and both must be empty.
        EXPECT_TRUE(mesh.Bones().empty() && mesh.Corners().empty()) << c.name;
    }
}

TEST(NxdLoad, RefusesCountsTheFileCannotHold) {
    std::vector<uint8_t> good = WriteNxd(MakeFigureNxd(2, 1));
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(good));
    // The cuts cover an empty file, one that ends inside the 4-byte bone count, one broken off in
    // the middle and one that lacks only its last byte.
    for (size_t cut : {size_t(0), size_t(3), good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> shortFile(good.begin(), good.begin() + cut);
        EXPECT_FALSE(mesh.Parse(shortFile)) << "cut at " << cut;
    }
    std::vector<uint8_t> lying = good;
    // Low byte first this is 0x7FFFFFFF, the largest positive 32-bit int. A test for negative
    // counts would let it through, so it has to be compared with the size of the file.
    lying[0] = 0xFF; lying[1] = 0xFF; lying[2] = 0xFF; lying[3] = 0x7F;   // a bone count no file holds
    EXPECT_FALSE(mesh.Parse(lying));
}

TEST(NxdLoad, MissingAndBrokenFilesAreReportedUnderTheLoadersCaption) {
    ScratchDir dir;
    MessageBoxes boxes;
    std::vector<uint8_t> broken = WriteNxd(MakeFigureNxd(2, 1));
    // The file still opens but ends too soon, so its message comes from parsing and not from
    // opening.
    broken.resize(broken.size() - 4);
    dir.Write("m/broken.nxd", broken);
    CNxdMesh mesh;
    EXPECT_FALSE(mesh.Load("m\\missing.nxd", false));
    EXPECT_FALSE(mesh.Load("m\\broken.nxd", false));
    EXPECT_FALSE(mesh.Load(nullptr, false));
    // Three loads fail but only two boxes appear, because a null path is refused silently.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0], "NXD Load Error: Couldn't open nxd sourcefile m\\missing.nxd");
    EXPECT_EQ(boxes.Shown()[1].rfind("NXD Load Error: ", 0), 0u);
    EXPECT_TRUE(mesh.Bones().empty());
}

TEST(NxdLoad, BindPoseStoresVerticesInBoneSpaceAndTakesTheName) {
    ScratchDir dir;
    NxdFile f = MakeFigureNxd(2, 1);
    // Turns the root bone; with no rotation in the bind pose, a missing or wrong inverse could go
    // unnoticed.
    f.bones[0].rotation = {0.3f, 0.2f, 0.1f};
    dir.Write("save2/character/nxd/ch01_default.nxd", WriteNxd(f));
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Load("save2\\character\\nxd\\ch01_default.nxd", true));
    EXPECT_EQ(mesh.Name(), "ch01_default");
    // Posing the bind pose again and transforming back must give the model-space positions.
    for (size_t i = 0; i < f.vertices.size(); ++i) {
        const NxdVertex& v = mesh.Vertices()[i];
        // Stored positions are relative to their bone, so the bone's world matrix has to bring
        // them back to the model-space values in the file.
        Vector3 back = AffinePoint(mesh.Bones()[size_t(v.bone)].world, v.position);
        ExpectVec(back, f.vertices[i].position.x, f.vertices[i].position.y, f.vertices[i].position.z);
    }
    EXPECT_EQ(mesh.Channel(0).bone, 0);    // Hips
    EXPECT_EQ(mesh.Channel(2).bone, 1);    // Spine
    EXPECT_EQ(mesh.Channel(9).bone, -1);   // no RightWeapon
    ASSERT_NE(mesh.Trail(), nullptr);
    EXPECT_EQ(mesh.TrailBone(), -1);       // the trail stays unattached
}

TEST(NxdLoad, TheLastBoneOfAChannelNameWins) {
    NxdFile f = MakeFigureNxd(3, 1);
    // Bones 0 and 2 now share a name. Channels 0, 1 and 3 all look for it, and each must end at
    // the later bone.
    f.bones[2].name = "Hips";
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(WriteNxd(f)));
    for (int channel : {0, 1, 3}) EXPECT_EQ(mesh.Channel(channel).bone, 2) << channel;
}

TEST(NxdLoad, LoadingASecondFileReplacesEverything) {
    ScratchDir dir;
    dir.Write("a.nxd", WriteNxd(MakeFigureNxd(5, 1)));
    dir.Write("b.nxd", WriteNxd(MakeBladeNxd()));
    dir.Write("ef_b.glw", WriteGlw({{"Tip", 5, 5, 0, 0, 0}}));
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Load("b.nxd", false));
    // Gives the mesh glows that the next file does not bring, to show that loading clears them and
    // does not just overwrite the bones.
    ASSERT_TRUE(mesh.LoadGlow("ef_b.glw"));
    ASSERT_TRUE(mesh.Load("a.nxd", true));
    EXPECT_EQ(mesh.Bones().size(), 5u);
    EXPECT_TRUE(mesh.Glows().empty());
    EXPECT_NE(mesh.Trail(), nullptr);
    mesh.Release();
    // Releasing twice is allowed: the second call finds an empty mesh and must leave it so.
    mesh.Release();
    EXPECT_TRUE(mesh.Bones().empty());
    EXPECT_EQ(mesh.Trail(), nullptr);
}

// ---- posing ----

struct PoseCase {
    const char* name;
    std::vector<NxdBone> bones;
    NxaFile anim;
    int frame;
    int bone;                       // the bone checked
    // Compared with row 3 of the local matrix, before any parent is applied.
    Vector3 translation;           // its local translation
    bool identityRotation;
};

// A track number of -1 means that the node has no such track.
NxaNode Node(const char* name, int32_t position, int32_t rotation) {
    NxaNode n;
    n.name = name;
    n.positionTrack = position;
    n.rotationTrack = rotation;
    return n;
}

// The order code belongs to the track and matters for rotation: in the cases below 1 rotates,
// while 0 and 3 give no rotation at all.
NxaTrack Track(uint8_t order, std::vector<Vector3> keys) {
    NxaTrack t;
    t.order = order;
    t.keys = std::move(keys);
    return t;
}

TEST(NxdPose, AppliesOneFrameOfAnAnimation) {
    // Both bones have a bind rotation, so an identity result proves that the frame replaced it.
    // Only an animation without frames keeps it.
    const std::vector<NxdBone> hipsSpine = {Bone(-1, "Hips", {1, 2, 3}, {0.5f, 0, 0}), Bone(0, "Spine", {0, 20, 0}, {0, 0.4f, 0})};
    // Position keys are negated: {5, 6, 7} on Spine gives {-5, -6, -7}. Hips also loses 10 in z,
    // so {10, 20, 30} gives {-10, -20, -40}. Frame numbers are clamped: with two frames, 200 uses
    // index 1 and -3 uses index 0. Without a rotation track the position track is ignored too,
    // which is why that row expects the bind position {0, 20, 0} and not -5.
    const PoseCase kCases[] = {
        {"Hips position is negated and lowered by 10", hipsSpine,
         {1, {Node("Hips", 0, 1)}, {Track(0, {{10, 20, 30}}), Track(1, {{0, 0, 0}})}}, 0, 0, {-10, -20, -40}, true},
        {"order code 0 gives no rotation", hipsSpine,
         {1, {Node("Spine", 0, 1)}, {Track(0, {{5, 6, 7}}), Track(0, {{1, 1, 1}})}}, 0, 1, {-5, -6, -7}, true},
        {"order code 3 gives no rotation", hipsSpine,
         {1, {Node("Spine", 0, 1)}, {Track(0, {{5, 6, 7}}), Track(3, {{1, 1, 1}})}}, 0, 1, {-5, -6, -7}, true},
        {"order code 1 rotates", hipsSpine,
         {1, {Node("Spine", 0, 1)}, {Track(0, {{0, 0, 0}}), Track(1, {{0, 0, 1}})}}, 0, 1, {0, 0, 0}, false},
        {"a bone without a node keeps its bind position and no rotation", hipsSpine,
         {1, {Node("Hips", 0, 1)}, {Track(0, {{0, 0, 0}}), Track(1, {{0, 0, 0}})}}, 0, 1, {0, 20, 0}, true},
        {"the first node of a name drives the bone", hipsSpine,
         {1, {Node("Spine", 0, 1), Node("Spine", 2, 1)}, {Track(0, {{1, 1, 1}}), Track(1, {{0, 0, 0}}), Track(0, {{9, 9, 9}})}},
         0, 1, {-1, -1, -1}, true},
        {"a frame past the end takes the last", hipsSpine,
         {2, {Node("Spine", 0, 1)}, {Track(0, {{1, 0, 0}, {2, 0, 0}}), Track(1, {{0, 0, 0}, {0, 0, 0}})}}, 200, 1, {-2, 0, 0}, true},
        {"a negative frame takes the first", hipsSpine,
         {2, {Node("Spine", 0, 1)}, {Track(0, {{1, 0, 0}, {2, 0, 0}}), Track(1, {{0, 0, 0}, {0, 0, 0}})}}, -3, 1, {-1, 0, 0}, true},
        {"a node without a rotation track poses like no node", hipsSpine,
         {1, {Node("Spine", 0, -1)}, {Track(0, {{5, 5, 5}})}}, 0, 1, {0, 20, 0}, true},
        {"a node without a position track keeps the bind position", hipsSpine,
         {1, {Node("Spine", -1, 0)}, {Track(1, {{0, 0, 0}})}}, 0, 1, {0, 20, 0}, true},
        {"no frames leaves the bind pose", hipsSpine,
         {0, {Node("Spine", 0, 1)}, {Track(0, {}), Track(1, {})}}, 0, 1, {0, 20, 0}, false},
    };
    for (const PoseCase& c : kCases) {
        NxdFile f;
        // Bones alone make a valid file; posing needs no vertices or faces.
        f.bones = c.bones;
        CNxdMesh mesh;
        ASSERT_TRUE(mesh.Parse(WriteNxd(f))) << c.name;
        CNxaAnim anim;
        ASSERT_TRUE(anim.Parse(WriteNxa(c.anim))) << c.name;
        mesh.ApplyFrame(anim, c.frame);
        const NxdBone& b = mesh.Bones()[size_t(c.bone)];
        ExpectVec(Translation(b.local), c.translation.x, c.translation.y, c.translation.z);
        EXPECT_EQ(IsIdentityRotation(b.local), c.identityRotation) << c.name;
        // World matrices follow the parents in the same pass.
        const CMatrix4 expectedWorld = b.parent < 0 ? b.local : b.local * mesh.Bones()[size_t(b.parent)].world;
        ExpectVec(Translation(b.world), expectedWorld.At(3, 0), expectedWorld.At(3, 1), expectedWorld.At(3, 2));
    }
}

TEST(NxdPose, NoFramesRestoresTheBindPoseAfterAMotion) {
    NxdFile f;
    f.bones = {Bone(-1, "Hips", {1, 2, 3}, {0.5f, 0.1f, 0.2f})};
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(WriteNxd(f)));
    // Copied by value, since the next calls overwrite the matrix inside the mesh.
    const CMatrix4 bind = mesh.Bones()[0].local;
    CNxaAnim moving, empty;
    ASSERT_TRUE(moving.Parse(WriteNxa({1, {Node("Hips", 0, 1)}, {Track(0, {{7, 7, 7}}), Track(1, {{1, 1, 1}})}})));
    mesh.ApplyFrame(moving, 0);
    // An animation that was never parsed has no frames. It must bring back the bind pose and not
    // leave the last motion standing.
    mesh.ApplyFrame(empty, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(mesh.Bones()[0].local.At(r, c), bind.At(r, c), 1e-6f);
}

TEST(NxdPose, ACopyIsPosedWithoutTouchingItsSource) {
    NxdFile f = MakeFigureNxd(4, 1);
    CNxdMesh source;
    ASSERT_TRUE(source.Parse(WriteNxd(f)));
    // A made-up address that is only compared. Anything that used it as a surface would crash, so
    // this test must not draw.
    source.Materials()[0].texture = reinterpret_cast<Surface*>(0x1234);
    CNxdMesh copy;
    copy.CopyFrom(source);
    // Buffers are built for the copy alone, so the source's empty list further down shows that the
    // two meshes don't share them.
    copy.BuildDrawBuffers();
    CNxaAnim anim;
    ASSERT_TRUE(anim.Parse(WriteNxa(MakeSwingNxa(FigureBoneNames(4), 4, 1.0f))));
    copy.ApplyFrame(anim, 3);
    EXPECT_FALSE(IsIdentityRotation(copy.Bones()[1].local));
    // The source still has its bind pose, which proves that the copy owns its bones.
    EXPECT_TRUE(IsIdentityRotation(source.Bones()[1].local));
    EXPECT_EQ(copy.Materials()[0].texture, source.Materials()[0].texture);   // textures are shared
    EXPECT_TRUE(source.DrawVertices().empty());
    EXPECT_EQ(copy.DrawVertices().size(), f.corners.size());
    EXPECT_EQ(copy.Channel(2).bone, 1);
}

TEST(NxdPose, CopyGetsAFreshTrailAndItsOwnGlowBillboards) {
    ScratchDir dir;
    NxdFile f = MakeFigureNxd(5, 1);
    dir.Write("body.nxd", WriteNxd(f));
    dir.Write("glow.glw", WriteGlw({{"Spine", 6, 7, 1, 2, 3}}));
    CNxdMesh source;
    ASSERT_TRUE(source.Load("body.nxd", true));
    ASSERT_TRUE(source.LoadGlow("glow.glw"));
    source.SetGlowTexture(reinterpret_cast<Surface*>(0x99));
    source.SetGlowFlag(true);
    // Sets colours and visibility that the copy must not take over.
    source.SetTrailColor(0xFF0000, 0x0000FF);
    source.SetTrailVisible(true);
    CNxdMesh copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.Trail(), nullptr);
    EXPECT_NE(copy.Trail(), source.Trail());
    // The copy's trail begins with its own start colour and hidden, whatever was set on the
    // source, but it is already tied to the RightWeapon bone.
    EXPECT_EQ(copy.Trail()->StartColor(), 0x008500u);
    EXPECT_FALSE(copy.TrailVisible());
    EXPECT_EQ(copy.TrailBone(), 4);   // RightWeapon
    ASSERT_EQ(copy.Glows().size(), 1u);
    // Each mesh owns its billboards, while the texture pointer, the size and the bone number are
    // carried over. The glow flag is not.
    EXPECT_NE(copy.Glows()[0].billboard.get(), source.Glows()[0].billboard.get());
    EXPECT_EQ(copy.Glows()[0].billboard->FrameTexture(0), reinterpret_cast<Surface*>(0x99));
    EXPECT_EQ(copy.Glows()[0].billboard->HalfWidth(), 6.0f);
    EXPECT_EQ(copy.Glows()[0].bone, 1);
    EXPECT_FALSE(copy.GlowFlag());
}

// ---- attachment ----

TEST(NxdAttach, APartFollowsItsChannelBoneAndLeavesCleanly) {
    NxdFile body = MakeFigureNxd(5, 1);
    CNxdMesh host, blade;
    ASSERT_TRUE(host.Parse(WriteNxd(body)));
    ASSERT_TRUE(blade.Parse(WriteNxd(MakeBladeNxd())));
    // Channel 9 is RightWeapon, which is bone 4 in a five-bone figure.
    host.AttachPart(&blade, 9);
    EXPECT_EQ(blade.Host(), &host);
    EXPECT_EQ(blade.HostBone(), 4);
    CNxaAnim anim;
    ASSERT_TRUE(anim.Parse(WriteNxa(MakeSwingNxa(FigureBoneNames(5), 2, 0.7f))));
    // Only the host is posed here. The call passes the motion on to the blade, whose root bone
    // then takes the hand's world matrix unchanged.
    host.ApplyFrame(anim, 1);
    const CMatrix4& hand = host.Bones()[4].world;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(blade.Bones()[0].world.At(r, c), hand.At(r, c), 1e-5f);
    // Detaching clears both sides: the channel forgets the part, and the part forgets its host and
    // bone.
    host.DetachPart(9);
    EXPECT_EQ(blade.Host(), nullptr);
    EXPECT_EQ(blade.HostBone(), -1);
    EXPECT_EQ(host.Channel(9).part, nullptr);
}

TEST(NxdAttach, APartOnAChannelWithoutABoneKeepsItsOwnPose) {
    CNxdMesh host, blade;
    ASSERT_TRUE(host.Parse(WriteNxd(MakeFigureNxd(2, 1))));   // no RightWeapon bone
    ASSERT_TRUE(blade.Parse(WriteNxd(MakeBladeNxd())));
    host.AttachPart(&blade, 9);
    // Without a bone to follow, HostBone stays -1 and posing the host leaves the part where its
    // own bones put it: the root at the origin and bone 1 at 40 along z.
    EXPECT_EQ(blade.HostBone(), -1);
    CNxaAnim anim;
    ASSERT_TRUE(anim.Parse(WriteNxa(MakeSwingNxa(FigureBoneNames(2), 2, 0.7f))));
    host.ApplyFrame(anim, 1);
    ExpectVec(Translation(blade.Bones()[0].world), 0, 0, 0);
    ExpectVec(Translation(blade.Bones()[1].world), 0, 0, 40);
}

TEST(NxdAttach, RefusesCyclesAndForgetsDestroyedParts) {
    CNxdMesh a, b;
    ASSERT_TRUE(a.Parse(WriteNxd(MakeFigureNxd(3, 1))));
    ASSERT_TRUE(b.Parse(WriteNxd(MakeFigureNxd(3, 1))));
    // A mesh can't be its own part.
    a.AttachPart(&a, 0);
    EXPECT_EQ(a.Channel(0).part, nullptr);
    a.AttachPart(&b, 2);
    // The first mesh already holds the second. Accepting the reverse as well would close a loop,
    // and posing one would pose the other without end.
    b.AttachPart(&a, 2);
    EXPECT_EQ(b.Channel(2).part, nullptr);
    {
        CNxdMesh shortLived;
        ASSERT_TRUE(shortLived.Parse(WriteNxd(MakeBladeNxd())));
        a.AttachPart(&shortLived, 5);
        // Confirms the link while the part is alive; when the scope ends, its destructor has to
        // clear the channel in the mesh that outlives it.
        EXPECT_EQ(a.Channel(5).part, &shortLived);
    }
    EXPECT_EQ(a.Channel(5).part, nullptr);
    // An unknown channel number is ignored and does not disturb the part already on channel 2.
    a.AttachPart(&b, 99);   // no such channel
    EXPECT_EQ(a.Channel(2).part, &b);
}

TEST(NxdAttach, OneCachedPartHangsOnManyBodies) {
    // Returns the bodies by pointer so that the test can destroy them in an order it chooses.
    // EXPECT is used because a failing ASSERT returns without a value, which a lambda that returns
    // a mesh can't do.
    auto body = [] {
        auto m = std::make_unique<CNxdMesh>();
        EXPECT_TRUE(m->Parse(WriteNxd(MakeFigureNxd(5, 1))));
        return m;
    };
    auto first = body(), second = body(), third = body();
    CNxdMesh blade;
    ASSERT_TRUE(blade.Parse(WriteNxd(MakeBladeNxd())));
    first->AttachPart(&blade, 9);
    second->AttachPart(&blade, 9);
    third->AttachPart(&blade, 2);
    EXPECT_EQ(first->Channel(9).part, &blade) << "a second body does not take the part from the first";
    EXPECT_EQ(second->Channel(9).part, &blade);
    // A part can sit in many channels but has one host at a time: the body that attached it last.
    EXPECT_EQ(blade.Host(), third.get());
    EXPECT_EQ(blade.HostBone(), third->Channel(2).bone);

    third.reset();   // the last holder goes: the part follows the one that holds it still
    // Of the two bodies left, the later one takes over, with the bone of its own channel.
    EXPECT_EQ(blade.Host(), second.get());
    EXPECT_EQ(blade.HostBone(), 4);
    first->DetachPart(9);
    EXPECT_EQ(blade.Host(), second.get()) << "another body's detach leaves the host alone";
    EXPECT_EQ(second->Channel(9).part, &blade);
    // The first body has to hold the blade again, or nobody could take over when the second one
    // goes.
    first->AttachPart(&blade, 9);
    {
        // A copy is a part in its own right and inherits none of the blade's holders. Its end
        // clears channel 10 only; the checks below show that the blade still finds its remaining
        // holder.
        CNxdMesh copy;
        copy.CopyFrom(blade);
        first->AttachPart(&copy, 10);
    }
    EXPECT_EQ(first->Channel(10).part, nullptr);
    second.reset();
    EXPECT_EQ(blade.Host(), first.get());
    first.reset();
    EXPECT_EQ(blade.Host(), nullptr);
    EXPECT_EQ(blade.HostBone(), -1);

    // A part destroyed first leaves every body that held it.
    auto a = body(), b = body();
    {
        // Declared in an inner scope so that the part dies before both bodies; each of them has to
        // drop its pointer.
        CNxdMesh shared;
        ASSERT_TRUE(shared.Parse(WriteNxd(MakeBladeNxd())));
        a->AttachPart(&shared, 9);
        b->AttachPart(&shared, 10);
    }
    EXPECT_EQ(a->Channel(9).part, nullptr);
    EXPECT_EQ(b->Channel(10).part, nullptr);
}

// ---- glow data ----

TEST(NxdGlow, OffsetsFollowTheFileAxesAndBoneSpace) {
    NxdFile f;
    // Blade is turned by pi / 2 about z, so its bone-space offset differs from the model-space one
    // and a missed conversion would show.
    f.bones = {Bone(-1, "Root"), Bone(0, "Blade", {10, 0, 0}, {0, 0, 1.5707964f})};
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(WriteNxd(f)));
    ASSERT_TRUE(mesh.ParseGlow(WriteGlw({{"Nowhere", 2, 3, 1, 2, 3}, {"Blade", 2, 3, 1, 2, 3}})));
    ASSERT_EQ(mesh.Glows().size(), 2u);
    EXPECT_EQ(mesh.Glows()[0].bone, 0);   // a missing bone hangs on bone 0
    // The file's (x, y, z) becomes (-x, -z, y), so (1, 2, 3) gives (-1, -3, 2).
    ExpectVec(mesh.Glows()[0].billboard->Position(), -1, -3, 2);
    ExpectVec(mesh.Glows()[0].offset, -1, -3, 2);   // bone 0 is unrotated
    EXPECT_EQ(mesh.Glows()[1].bone, 1);
    // Blade is turned a quarter about z: its inverse turns (-1, -3, 2) back to (-3, 1, 2).
    ExpectVec(mesh.Glows()[1].offset, -3, 1, 2);
    EXPECT_EQ(mesh.Glows()[1].billboard->HalfWidth(), 2.0f);
    EXPECT_EQ(mesh.Glows()[1].billboard->FrameCount(), 1);
}

struct BadGlwCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST(NxdGlow, RefusesFilesWhoseCountOrNamesLie) {
    // Each case starts from two entries, which makes counts of 1 and 3 wrong in either direction.
    // The count fills the first four bytes, low byte first, so 0xFF in b[3] makes it 0xFF000002,
    // where a 32-bit size could wrap. The last case writes 0x7FC00000, a quiet NaN, into the first
    // entry.
    const BadGlwCase kCases[] = {
        {"count larger than the file", [](std::vector<uint8_t>& b) { b[0] = 3; }},
        {"count smaller than the file", [](std::vector<uint8_t>& b) { b[0] = 1; }},
        {"count near 2^32", [](std::vector<uint8_t>& b) { b[3] = 0xFF; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"bone name fills its field", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 4, b.begin() + 68, 'x'); }},
        {"offset not a number", [](std::vector<uint8_t>& b) { b[4 + 76] = 0; b[4 + 77] = 0; b[4 + 78] = 0xC0; b[4 + 79] = 0x7F; }},
    };
    NxdFile f = MakeBladeNxd();
    for (const BadGlwCase& c : kCases) {
        std::vector<uint8_t> bytes = WriteGlw({{"Tip", 1, 1, 0, 0, 0}, {"Grip", 1, 1, 0, 0, 0}});
        c.spoil(bytes);
        CNxdMesh mesh;
        // The mesh needs bones here: without them glows are skipped, and an empty list would prove
        // nothing.
        ASSERT_TRUE(mesh.Parse(WriteNxd(f)));
        EXPECT_FALSE(mesh.ParseGlow(bytes)) << c.name;
        EXPECT_TRUE(mesh.Glows().empty()) << c.name;
    }
}

TEST(NxdGlow, ABonelessMeshSkipsItsGlowsAndMissingFilesAreReported) {
    ScratchDir dir;
    MessageBoxes boxes;
    CNxdMesh mesh;
    // A mesh without bones accepts the file but keeps no glows, because even the fallback to bone
    // 0 has nothing to hang them on.
    EXPECT_TRUE(mesh.ParseGlow(WriteGlw({{"Tip", 1, 1, 0, 0, 0}})));
    EXPECT_TRUE(mesh.Glows().empty());
    EXPECT_FALSE(mesh.LoadGlow("nothing.glw"));
    EXPECT_FALSE(mesh.LoadGlow(nullptr));
    // Two loads fail but one box appears: a null path is refused without a message.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0], "GLW Load Error: Couldn't open glowbillboards sourcefile nothing.glw");
}

// ---- skinning ----

TEST(NxdSkin, CornersFollowTheirBonesThroughTheCMatrix4) {
    NxdFile f = MakeFigureNxd(2, 1);
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(WriteNxd(f)));
    // Has to come before Skin, which fills the vertices made here. There is one vertex per corner,
    // in the same order, and three indices per face.
    mesh.BuildDrawBuffers();
    ASSERT_EQ(mesh.DrawIndices().size(), 3 * f.faces.size());
    // Alpha is 0 until the first Skin call, which raises it to 0xFF; the same colour is checked
    // again below.
    EXPECT_EQ(mesh.DrawVertices()[0].diffuse, 0x00FFFFFFu);
    mesh.Skin();
    // The bind pose gives back the model-space corners, turned into the client's axes.
    for (size_t i = 0; i < f.corners.size(); ++i) {
        const Vector3& p = f.vertices[size_t(f.corners[i].vertex)].position;
        // In the bind pose the bone matrices cancel out, so only the mesh matrix is left between
        // the file's positions and the drawn ones.
        Vector3 expected = AffinePoint(mesh.MeshTransform(), p);
        const LitVertex& v = mesh.DrawVertices()[i];
        ExpectVec({v.x, v.y, v.z}, expected.x, expected.y, expected.z);
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        // Texture coordinates are copied unchanged, so an exact comparison is right here, unlike
        // for positions.
        EXPECT_EQ(v.u, f.texCoords[size_t(f.corners[i].texCoord)].u);
    }
    // The mesh matrix mirrors x and lifts the file's z into y (1.57, not quite pi/2).
    Vector3 up = AffinePoint(mesh.MeshTransform(), {1, 0, 0});
    ExpectVec(up, -1, 0, 0);
    ExpectVec(mesh.RootPosition(), 0, 0, 0);
}

TEST(NxdSkin, AMeshThatFailedToLoadSkinsNothing) {
    CNxdMesh mesh;
    // Three bytes are too few even for the 4-byte bone count.
    std::vector<uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(mesh.Parse(junk));
    // Both calls must cope with a mesh that has no corners, since a caller may go on after a
    // failed load.
    mesh.BuildDrawBuffers();
    mesh.Skin();
    EXPECT_TRUE(mesh.DrawVertices().empty());
}

}  // namespace
