/*
 * Checks the default path lists and the cache that turns a slot number into a loaded mesh,
 * animation or image. The Cache fixture gives its cache short lists of its own and writes small
 * files for them into a scratch folder, leaving some listed files unwritten. That lets its tests
 * tell a first load from a repeat, and a refused slot from a failed load. The collected message
 * boxes show how often a failure was reported. The last test keeps the default lists and loads
 * from a generated sample folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CResourceCache.h"
#include "data/ResourcePaths.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/CObjArchive.h"
#include "platform/Files.h"
#include "platform/Surface.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GlwWriter.h"
#include "tools/sampledata/SampleModels.h"

namespace {

TEST(ResourcePaths, FollowTheGamesNamingRules) {
    const ResourcePaths& p = DefaultResourcePaths();
    // The actual path is copied into a std::string, so EXPECT_EQ compares characters; two const
    // char* would be compared as addresses.
    struct Row { const char* name; std::string actual; const char* expected; };
    // Many file numbers run one ahead of their slot: game image 13 is gmu14. Monsters have ten
    // motions each, so slot 770 is 77 * 10, the first motion of monster slot 77, which is
    // mb078_an01 in the second folder.
    const Row kRows[] = {
        {"weapon slot 0", p.weaponMeshes[0], "save2\\weapon\\nxd\\it_wp01_bx01.nxd"},
        {"glow file beside the weapon", GlowPathOf(p.weaponMeshes[0]), "save2\\weapon\\nxd\\ef_it_wp01_bx01.glw"},
        {"glow of a name without a folder", GlowPathOf("blade.nxd"), "ef_blade.glw"},
        {"game image 13 is in the third folder", p.gameMenuImages[13], "menu\\gamemenu3\\gmu14_cord14.kxb"},
        {"game image 5 is in the second folder", p.gameMenuImages[5], "menu\\gamemenu2\\gmu06_cord06.kxb"},
        {"game image 23 is in the third folder", p.gameMenuImages[23], "menu\\gamemenu3\\gmu24_cord24.kxb"},
        {"game image 32 is the first minimap", p.gameMenuImages[32], "menu\\gamemenu2\\minimap_jung.kxb"},
        {"game image 44", p.gameMenuImages[44], "menu\\gamemenu2\\userhelp09_macromap.kxb"},
        {"game image 45", p.gameMenuImages[45], "menu\\gamemenu2\\gmu071_cord071.kxb"},
        {"the logo", p.externMenuImages[7], "menu\\externmenu2\\emu12.kxb"},
        {"character animation 0", p.charAnims[0], "save2\\character\\nxa2\\000_nr_bx_st01_0.nxa"},
        {"npc animation 0", p.npcAnims[0], "save2\\npc\\nxa\\np001_an01.nxa"},
        {"monster animation 0", p.mobAnims[0], "save2\\mob\\nxa\\mb001_an01.nxa"},
        {"monster animation 770 in the second folder", p.mobAnims[770], "save2\\mob2\\nxa\\mb078_an01.nxa"},
        {"monster mesh 77 in the second folder", p.mobMeshes[77], "save2\\mob2\\nxd\\mb078.nxd"},
        {"ground item 0", p.itemMeshes[0], "save2\\item\\nxd\\it_wp_bx01_gr.nxd"},
        {"body 1", p.charMeshes[1], "save2\\character\\nxd\\ch02_default.nxd"},
        {"effect part 10", p.effectMeshes[10], "save2\\HighSkill\\Effect\\effectparts\\rightshuolderE.nxd"},
    };
    for (const Row& r : kRows) EXPECT_EQ(r.actual, r.expected) << r.name;
    const std::pair<const char*, size_t> kSizes[] = {
        {"weapons", p.weaponMeshes.size()}, {"bodies", p.charMeshes.size()}, {"character motions", p.charAnims.size()},
        {"npcs", p.npcMeshes.size()}, {"npc motions", p.npcAnims.size()}, {"monsters", p.mobMeshes.size()},
        {"monster motions", p.mobAnims.size()}, {"items", p.itemMeshes.size()}, {"effect parts", p.effectMeshes.size()},
        {"start images", p.externMenuImages.size()}, {"game images", p.gameMenuImages.size()},
    };
    // Paired with kSizes by position, so an entry added to one array needs its partner at the same
    // place in the other. The 810 monster motions are 81 monsters times 10.
    const size_t kExpected[] = {462, 2, 233, 50, 148, 81, 810, 677, 12, 8, 46};
    for (size_t i = 0; i < std::size(kSizes); ++i) EXPECT_EQ(kSizes[i].second, kExpected[i]) << kSizes[i].first;
}

// The longest list has two entries, so slot 2 is out of range in every category tested. Members
// are destroyed in reverse order of declaration: the cache goes first, the folder with its files
// last.
class Cache : public ::testing::Test {
protected:
    Cache() {
        ResourcePaths p;
        p.weaponMeshes = {"w\\glowing.nxd", "w\\plain.nxd"};
        p.charMeshes = {"c\\body.nxd"};
        p.charAnims = {"c\\walk.nxa"};
        p.npcMeshes = {"n\\gone.nxd"};
        p.npcAnims = {"n\\gone.nxa"};
        p.mobMeshes = {"m\\mob.nxd"};
        p.mobAnims = {"m\\mob.nxa"};
        p.itemMeshes = {"i\\item.nxd"};
        p.effectMeshes = {"e\\plane.nxd"};
        p.externMenuImages = {"menu\\logo.kxb"};
        p.gameMenuImages = {"menu\\gone.kxb", "menu\\window.kxb"};
        cache.SetPaths(p);
        dir.Write("w/glowing.nxd", WriteNxd(MakeBladeNxd()));
        // The name has to match what GlowPathOf derives from the weapon: ef_ before the file name
        // and glw as the extension. The plain weapon gets no such file.
        dir.Write("w/ef_glowing.glw", WriteGlw({{"Tip", 4, 4, 0, 0, 0}}));
        dir.Write("w/plain.nxd", WriteNxd(MakeBladeNxd()));
        dir.Write("c/body.nxd", WriteNxd(MakeFigureNxd(5, 1)));
        dir.Write("c/walk.nxa", WriteNxa(MakeSwingNxa(FigureBoneNames(5), 2, 0.5f)));
        dir.Write("m/mob.nxd", WriteNxd(MakeFigureNxd(2, 1)));
        dir.Write("menu/logo.kxb", WriteBmp24(4, 2, std::vector<uint32_t>(8, 0xFF0000)));
        dir.Write("menu/window.kxb", WriteBmp24(2, 2, std::vector<uint32_t>(4, 0x00FF00)));
    }

    ScratchDir dir;
    MessageBoxes boxes;
    CResourceCache cache;
};

// A slot out of range gives null without a message box, unlike a listed file that is missing. Slot
// -1 is what a table value of 0 becomes once 1 is subtracted.
TEST_F(Cache, EveryGetterRefusesSlotsOutsideItsCategory) {
    const std::vector<std::pair<const char*, std::function<const void*(int)>>> kGetters = {
        {"weapon", [&](int s) { return cache.GetWeaponMesh(s); }}, {"body", [&](int s) { return cache.GetCharMesh(s); }},
        {"motion", [&](int s) { return cache.GetCharAnim(s); }}, {"npc", [&](int s) { return cache.GetNpcMesh(s); }},
        {"npc motion", [&](int s) { return cache.GetNpcAnim(s); }}, {"mob", [&](int s) { return cache.GetMobMesh(s); }},
        {"mob motion", [&](int s) { return cache.GetMobAnim(s); }}, {"item", [&](int s) { return cache.GetItemMesh(s); }},
        {"effect", [&](int s) { return cache.GetEffectMesh(s); }},
        {"start image", [&](int s) { return cache.GetExternMenuImage(s); }},
        {"game image", [&](int s) { return cache.GetGameMenuImage(s); }},
    };
    for (const auto& [name, get] : kGetters) {
        EXPECT_EQ(get(-1), nullptr) << name << ": a table's 0 for none";
        EXPECT_EQ(get(2), nullptr) << name;
        EXPECT_EQ(get(1 << 30), nullptr) << name;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Cache, LoadsEachSlotOnceAndSharesIt) {
    CNxdMesh* mob = cache.GetMobMesh(0);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->Bones().size(), 2u);
    EXPECT_EQ(mob->DrawVertices().size(), mob->Corners().size());   // draw buffers built
    EXPECT_EQ(mob->Trail(), nullptr);
    // With the file gone, a second read would fail and add a message box. The same pointer and the
    // empty box list at the end show that the answer came from memory.
    platform::files::DeleteFile("m/mob.nxd");
    EXPECT_EQ(cache.GetMobMesh(0), mob);   // not read again
    CNxdMesh* body = cache.GetCharMesh(0);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Trail(), nullptr);      // bodies carry the weapon trail
    CNxaAnim* walk = cache.GetCharAnim(0);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->FrameCount(), 2u);
    EXPECT_EQ(cache.GetCharAnim(0), walk);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Cache, WeaponsTakeTheirGlowFileWhenThereIsOne) {
    CNxdMesh* glowing = cache.GetWeaponMesh(0);
    CNxdMesh* plain = cache.GetWeaponMesh(1);
    ASSERT_TRUE(glowing && plain);
    EXPECT_EQ(glowing->Glows().size(), 1u);
    EXPECT_TRUE(plain->Glows().empty());
    EXPECT_TRUE(boxes.Shown().empty());     // a weapon without glow is not an error
}

// A failed mesh load still gives a non-null object, only without bones, so a null check does not
// tell a caller that the file was missing. The empty object keeps its slot filled: three getter
// calls here give two messages, one for the mesh and one for the animation.
TEST_F(Cache, AMeshThatDidNotLoadStaysEmptyAndReportsOnce) {
    CNxdMesh* gone = cache.GetNpcMesh(0);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->Bones().empty());
    EXPECT_EQ(cache.GetNpcMesh(0), gone);
    EXPECT_NE(cache.GetNpcAnim(0), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0], "NXD Load Error: Couldn't open nxd sourcefile n\\gone.nxd");
    EXPECT_EQ(boxes.Shown()[1], "NXA Load Error: Couldn't open nxa sourcefile n\\gone.nxa");
}

// Unlike meshes, an image that fails to load gives null. The failure has to be remembered, or a
// caller that asks on each frame would raise a box each time; five calls here give one.
TEST_F(Cache, AMissingImageIsReportedOnceUntilTheImagesAreFreed) {
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.GetGameMenuImage(0), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0], "File open failed: Couldn't open menu\\gone.kxb.");
    Surface* window = cache.GetGameMenuImage(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 2);
    EXPECT_EQ(cache.GetGameMenuImage(1), window);
    Surface* logo = cache.GetExternMenuImage(0);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Width(), 4);

    // The release drops the remembered failure along with the loaded images. Neither window nor
    // logo is used after this call.
    cache.FreeMenuImages();
    dir.Write("menu/gone.kxb", WriteBmp24(3, 3, std::vector<uint32_t>(9, 0)));
    Surface* found = cache.GetGameMenuImage(0);   // tried again after the release
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Width(), 3);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(cache.GetGameMenuImage(1), nullptr);   // loaded again
}

}  // namespace

namespace {

TEST(SampleFolder, EverythingTheCacheNamesForTheFirstScenesLoads) {
    ScratchDir dir;
    ASSERT_TRUE(PutSampleData(dir.Path()));
    MessageBoxes boxes;
    CResourceCache cache;
    CNxdMesh* body = cache.GetCharMesh(0);
    ASSERT_NE(body, nullptr);
    // Hips, spine and head, then shoulder, elbow and hand of each arm, thigh, knee and ankle of each leg.
    EXPECT_EQ(body->Bones().size(), 15u);
    // Counted in the order given above, hips, spine and head are bones 0 to 2, and the first arm's
    // shoulder, elbow and hand are 3 to 5.
    EXPECT_EQ(body->TrailBone(), 5) << "the right hand";
    EXPECT_EQ(cache.GetWeaponMesh(10)->Glows().size(), 1u) << "the sword, weapon.tbl model 11, glows at its tip";
    EXPECT_TRUE(cache.GetWeaponMesh(0)->Glows().empty()) << "the first kind's hair does not";
    EXPECT_EQ(cache.GetCharAnim(0)->FrameCount(), 20u);
    EXPECT_FALSE(cache.GetItemMesh(0)->Bones().empty());
    ASSERT_NE(cache.GetExternMenuImage(7), nullptr);
    EXPECT_EQ(cache.GetExternMenuImage(7)->Width(), 640);
    EXPECT_EQ(cache.GetExternMenuImage(7)->Height(), 480);
    // 46 and 8 are the lengths of the default image lists, so both loops ask for every slot.
    for (int i = 0; i < 46; ++i) EXPECT_NE(cache.GetGameMenuImage(i), nullptr) << i;
    for (int i = 0; i < 8; ++i) EXPECT_NE(cache.GetExternMenuImage(i), nullptr) << i;
    for (const char* archive : {"save\\terrain\\terrain.obj", "save\\wall\\wall.obj", "save\\building\\building.obj",
                                "save\\nature\\nature.obj", "save\\extern_menu\\extern_menu.obj"}) {
        CObjArchive a;
        EXPECT_TRUE(a.Load(archive)) << archive;
        EXPECT_GT(a.GroupCount(), 0u) << archive;
    }
    // Meshes and animations come back non-null even when their file is missing, so for them this
    // check is what reveals a failed load.
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
