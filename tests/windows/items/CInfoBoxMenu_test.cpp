/*
 * Checks the information box for items and skills: the texts and colours it derives, where it
 * stands, and which pieces it draws. SetUp loads sample tables with a few added records and paints
 * each art piece in its own colour, so one pixel tells which piece was drawn. Tests call a Show
 * method and then Draw, because placement and the closing of an empty box happen while drawing.
 * The last two tests need no window and check the skill categories against the sample skills.
 */
#include "windows/items/CInfoBoxMenu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "platform/Files.h"
#include "support/MemoryTables.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"

namespace {

constexpr uint16_t kWeapon = 7101, kPotion = 7102, kNameless = 7103;

// Each piece painted in its own colour: piece p is 0x0800 + p.
uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

class Box : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        ItemRecord weapon;
        weapon.id = kWeapon; weapon.kind = 7; weapon.name = "Name"; weapon.effectValues = {12, 20, 0};
        ItemRecord potion;
        potion.id = kPotion; potion.kind = 10; potion.name = "Potion";
        ItemRecord nameless;
        nameless.id = kNameless; nameless.kind = 10;
        t.items.push_back(weapon);
        t.items.push_back(potion);
        t.items.push_back(nameless);
        // The sample options are dropped so that types 16 and 7 at level 1 find just these two
        // records, each with a two-byte name.
        t.itemOptions.clear();
        ItemOptionRecord o;
        o.optionType = 16; o.level = 1; o.value = 5; o.name = "AB";
        t.itemOptions.push_back(o);
        o.optionType = 7; o.level = 1; o.value = 9; o.name = "CD";
        t.itemOptions.push_back(o);
        ASSERT_TRUE(LoadTables(t));
        for (int s = 0; s < 2; ++s) {
            art[s] = CreateOffscreenSurface(512, 512, 0);
            ASSERT_TRUE(art[s]);
            Fill(art[s].get(), 0);
        }
        for (int p = 0; p < CInfoBoxMenu::kPieceCount; ++p) {
            const ImagePiece& piece = CInfoBoxMenu::PieceTable()[size_t(p)];
            BltFx fx;
            fx.fillColor = PieceColour(p);
            // Colours start at 0x0800, so a painted piece is never mistaken for 0, which serves as
            // both the sheets' colour key and the cleared back buffer.
            art[piece.sheet]->Blt(&piece.rect, nullptr, nullptr, kBltColorFill, &fx);
        }
        box.sheets[0] = art[0].get();
        box.sheets[1] = art[1].get();
        SetSurfaceColorKey(art[0].get(), 0);
        SetSurfaceColorKey(art[1].get(), 0);
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        // The box holds plain pointers to surfaces owned by art, so they are cleared before the
        // surfaces are freed.
        box.sheets[0] = box.sheets[1] = nullptr;
        art[0].reset();
        art[1].reset();
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    static ItemSlot Slot(uint16_t id) {
        ItemSlot s;
        s.itemId = id;
        s.count = 1;
        return s;
    }

    std::unique_ptr<Surface> art[2];
    CInfoBoxMenu& box = menus.infoBoxMenu;
};

TEST_F(Box, NameLineCarriesTheUpgradeSum) {
    // The number is the sum of all five counters, so {2, 0, 0, 1, 0} gives 3, and a sum of 0 adds
    // no suffix. An item without a record or without a name gives an empty text even when a
    // counter is set.
    struct NameCase { const char* name; uint16_t id; std::array<uint8_t, 5> counters; std::string text; };
    const NameCase cases[] = {
        {"counters 2 and 1", kWeapon, {2, 0, 0, 1, 0}, "Name (+ 3)"},
        {"the fifth counter counts", kWeapon, {0, 0, 0, 0, 7}, "Name (+ 7)"},
        {"no counters: the bare name", kWeapon, {}, "Name"},
        {"no record: no name line", 9999, {1}, ""},
        {"an empty name stays empty", kNameless, {1}, ""},
    };
    for (const NameCase& c : cases) {
        ItemSlot s = Slot(c.id);
        s.upgradeCount = c.counters;
        EXPECT_EQ(CInfoBoxMenu::ItemNameText(s), c.text) << c.name;
    }
}

TEST_F(Box, NameColourFollowsTheOptionNames) {
    struct ColourCase { const char* name; std::vector<uint8_t> types; uint32_t colour; };
    const ColourCase cases[] = {
        {"no options", {}, 0xE0F0F8},
        {"one two-byte name", {16}, 0xF59811},
        {"two names", {16, 7}, 0x58E4F8},
    };
    for (const ColourCase& c : cases) {
        ItemSlot s = Slot(kPotion);
        // Type and level together select an option record, so the level is set along with the
        // type.
        for (size_t i = 0; i < c.types.size(); ++i) { s.optionType[i] = c.types[i]; s.optionLevel[i] = 1; }
        EXPECT_EQ(CInfoBoxMenu::ItemNameColour(s, nullptr), c.colour) << c.name;
    }
}

// Beside the warehouse the 177-pixel box ends where the warehouse begins: 453 - 177 = 276, making
// 452 its last column. Otherwise it stands at x 287, whatever point the caller passes.
TEST_F(Box, StandsLeftOfTheWarehouseOrAtTheFixedPlace) {
    ItemSlot s = Slot(kPotion);
    menus.currentMenu = CWarehouseMenu::kId;
    menus.warehouseMenu.rect = {453, 0, 640, 370};
    box.ShowItem(500, 300, &s, 0);
    box.Draw();
    EXPECT_EQ(box.drawX, 453 - 177);
    EXPECT_EQ(box.drawY, 0);
    EXPECT_EQ(Px(BackBuffer, 452, 0), PieceColour(0)) << "the frame's right column";
    EXPECT_EQ(Px(BackBuffer, 453, 0), 0u) << "the warehouse's column is left alone";
    EXPECT_EQ(Px(BackBuffer, 276, 0), PieceColour(0)) << "the frame's left column";
    EXPECT_EQ(box.rect.left, 500) << "the rectangle follows the caller's point";

    Fill(BackBuffer, 0);
    ItemSlot other = Slot(kPotion);
    menus.currentMenu = 10;
    box.ShowItem(0, 0, &other, 0);
    box.Draw();
    EXPECT_EQ(Px(BackBuffer, 287, 0), PieceColour(0));
    EXPECT_EQ(Px(BackBuffer, 286, 0), 0u);
}

// The slot lists type 7 before type 16, but the rows come out in the box's own order, with 16
// first. Rows that do not apply take no space, so row 7 follows directly, 14 pixels below row 6.
TEST_F(Box, AttributeRowsFollowTheUpgradeOrder) {
    ItemSlot s = Slot(kPotion);
    s.optionType = {7, 16, 0, 0};
    s.optionLevel = {1, 1, 0, 0};
    box.ShowItem(0, 0, &s, 0);
    box.Draw();
    const int32_t x = 287 + 9, y = 251;
    EXPECT_EQ(Px(BackBuffer, x, y - 14), PieceColour(24)) << "type 16 is row 6";
    EXPECT_EQ(Px(BackBuffer, x, y), PieceColour(25)) << "type 7 is row 7, on the next line";
}

// The right end is 100 + 159 = 259 and the glyphs are 7 wide, so 20 occupies x 245 and 252, the
// separator 231, and 12 starts at 203. That start is the two digits of low plus two blanks left of
// the separator. Here digits 1 and 2 are pieces 42 and 43, and 0 is piece 51.
TEST_F(Box, LineRangePutsLowLPlusTwoGlyphsLeftOfTheSeparator) {
    LinePoint at{100, 100};
    box.DrawLineRange(at, 159, 14, 12, 20);
    const int32_t right = 259, top = 86, g = 7;
    struct Glyph { const char* name; int32_t x; int piece; };
    const Glyph glyphs[] = {
        {"high's last digit at the right end", right - g, 51},
        {"high's first digit", right - 2 * g, 43},
        {"one blank glyph before high", right - 3 * g, -1},
        {"the separator four glyphs from the right", right - 4 * g, 52},
        {"two blank glyphs between low and the separator", right - 5 * g, -1},
        {"low starts four glyphs left of the separator", right - 8 * g, 42},
        {"low's second digit", right - 7 * g, 43},
    };
    // A piece of -1 marks a blank, where the background must still be 0.
    for (const Glyph& c : glyphs)
        EXPECT_EQ(Px(BackBuffer, c.x, top), c.piece < 0 ? 0u : PieceColour(c.piece)) << c.name;
}

TEST_F(Box, ShowingTheSameThingAgainChangesNothing) {
    ItemSlot s = Slot(kWeapon);
    box.ShowItem(10, 20, &s, 500);
    // The repeat is ignored as a whole: neither the new point nor the new price is taken over.
    box.ShowItem(30, 40, &s, 900);
    EXPECT_EQ(box.price, 500u);
    EXPECT_EQ(box.rect.left, 10);
    EXPECT_EQ(box.openId, CInfoBoxMenu::kId);

    // Showing a skill drops the item pointer, so the box never describes both at once.
    box.ShowMoogong(0, 0, 8, 1);
    box.ShowMoogong(0, 0, 8, 2);
    EXPECT_EQ(box.kind, 1) << "the same id keeps the first kind";
    EXPECT_EQ(box.item, nullptr);

    ItemSlot empty;
    // An empty slot still opens the box; Draw is what notices that there is nothing to show and
    // closes it.
    box.ShowItem(0, 0, &empty, 5);
    EXPECT_EQ(box.openId, CInfoBoxMenu::kId) << "opened, to close at its next drawing";
    box.Draw();
    EXPECT_EQ(box.openId, 0);
    EXPECT_EQ(Px(BackBuffer, 300, 10), 0u) << "nothing drawn";
}

// Create deletes the old picture but removes its folder only when nothing else is in it, so a
// player's own file survives.
TEST_F(Box, CreateRemovesTheObsoleteArtAndOnlyAnEmptyFolder) {
    struct LeftoverCase { const char* name; bool otherFile; bool folderStays; };
    const LeftoverCase cases[] = {
        {"the old copy alone: file and folder go", false, false},
        {"another file keeps the folder", true, true},
    };
    for (const LeftoverCase& c : cases) {
        // A new folder for each case keeps the files of one from deciding the other.
        ScratchDir game;
        game.Write("menu/gamemenu2_2/gmu14_cord14.kxb", std::string("old"));
        if (c.otherFile) game.Write("menu/gamemenu2_2/keep.txt", std::string("mine"));
        box.Create();
        EXPECT_FALSE(platform::files::Exists(CInfoBoxMenu::kObsoleteArt)) << c.name;
        EXPECT_EQ(platform::files::Exists(CInfoBoxMenu::kObsoleteFolder), c.folderStays) << c.name;
        if (c.otherFile) {
            EXPECT_TRUE(platform::files::Exists("menu\\gamemenu2_2\\keep.txt")) << c.name;
        }
    }
}

// The expected values fit a simple layout. Ids 1 to 72 form three blocks of 24, and each eighth id
// has plate 68; id 17 is in block 1, third group of eight, giving 59 + 2 = 61. Ids 73 to 90 share
// a plate in threes, and 91 to 117 in nines: 95 is offset 4, so plate 75 with 2 and 2. Ids 0 and
// 118 lie outside and give an empty plate.
TEST(MoogongCategory, PlatesSchoolsAndSubSchools) {
    struct PlateCase { uint16_t id; MoogongPlate plate; };
    const PlateCase cases[] = {
        {1, {59, 1, 1}}, {8, {68, 1, 0}}, {17, {61, 1, 3}}, {40, {68, 2, 0}}, {71, {67, 3, 3}},
        {72, {68, 3, 0}}, {73, {69, 1, 0}}, {75, {69, 3, 0}}, {90, {74, 3, 0}}, {91, {75, 1, 1}},
        {95, {75, 2, 2}}, {99, {75, 3, 3}}, {100, {76, 1, 1}}, {117, {77, 3, 3}}, {0, {}}, {118, {}},
    };
    for (const PlateCase& c : cases) EXPECT_EQ(MoogongCategory(c.id), c.plate) << "id " << c.id;
}

// The skill box's first row shows an attack art's (types 1..7) category plate, its grade and piece 68
// after the grade. The sample's skills make that row read: every attack art has an id whose plate is
// a category (59..67; 68 is the word after the grade, 69 and above the box's other labels), the
// ordinary list (ids 1..72) holds attack arts, inner methods (8) and light-foot arts (9), and the
// special list (73..117) its stances (9..14) and attacks (15 and above).
TEST(SampleSkills, EachIdHoldsATypeItsCategoryShows) {
    const SampleTables t = MakeSampleTables();
    // The loop indexes the list up to 116, so a shorter one has to stop the test here.
    ASSERT_GE(t.moogongSkills.size(), 117u);
    for (uint16_t id = 1; id <= 117; ++id) {
        // Ids count from 1 while the list counts from 0.
        const uint8_t type = t.moogongSkills[id - 1u].type;
        const uint8_t plate = MoogongCategory(id).piece;
        if (type >= 1 && type <= 7) {
            EXPECT_GE(plate, 59) << "id " << id << " of type " << int(type);
            EXPECT_LE(plate, 67) << "id " << id << " of type " << int(type);
        }
        // Type 9 passes on both sides of the boundary, as it occurs among the light-foot arts and
        // the stances.
        if (id <= 72) EXPECT_LE(type, 9) << "id " << id << " in the ordinary list";
        else EXPECT_GE(type, 9) << "id " << id << " in the special list";
    }
}

}  // namespace
