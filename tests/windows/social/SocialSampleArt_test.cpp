// The social windows drawn from the sample folder's sheets, on pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CResourceCache.h"
#include "gfx/CGraphicsDevice.h"
#include "tools/sampledata/SampleCanvas.h"
#include "windows/SampleArtFixture.h"
#include "windows/base/CGuildData.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops the rest without rounding.
// 0x2A3A4C gives 5, 14 and 9, which pack to 0x29C9. Expected colours go through this because the
// back buffer's pixels are compared raw.
constexpr uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

// The inside colour of a button in one look, as the sample writer draws it.
uint32_t LookFill(SampleButtonLook look) {
    // The empty caption keeps letters off the button, and (2, 2) lies inside its edge, so the
    // pixel read is plain fill.
    SampleCanvas c(8, 8);
    c.Button(0, 0, 8, 8, "", look);
    return c.At(2, 2);
}

class SocialSampleArt : public SampleArtFixture {
protected:
    // Right and bottom are exclusive, so a rectangle of a single colour counts exactly width times
    // height. Several tests use that to prove that nothing else was drawn in it.
    int Count(const Rect& r, uint32_t value) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) == value;
        return n;
    }
};

// Adds one member, draws the window on a cleared buffer and reads the place of the first row and
// the one beneath it. Only the first may hold text.
TEST_F(SocialSampleArt, ThePartyWindowShowsItsArtAndItsMembers) {
    CPartyMenu& party = menus.partyMenu;
    PartyMember m;
    m.id = 7;
    std::memcpy(m.name, "WWWW", 4);
    m.level = 88;
    party.AddMember(&m);
    menus.OpenMenu(CPartyMenu::kId);
    Fill(BackBuffer, 0);
    party.Draw();
    EXPECT_EQ(Px(BackBuffer, 455, 200), Rgb565(0x2A3A4C)) << "the background";
    const Rect& names = party.controls[11].rect;
    // The strip is 12 pixels high and set in by 3 on both sides, which keeps the list's edge out
    // of the counts. The second strip is the same size, 17 pixels lower.
    const Rect row{names.left + 3, names.top + 5, names.right - 3, names.top + 17};
    const Rect below{names.left + 3, names.top + 22, names.right - 3, names.top + 34};
    // 0x6C8A9C is a Windows colour value: blue 0x6C, green 0x8A, red 0x9C.
    EXPECT_GT(Count(row, Rgb565(0x9C8A6C)), 0) << "the member's name in the list colour";
    EXPECT_EQ(Count(below, Rgb565(0x9C8A6C)), 0) << "one member, one row";
    // Ground and text pixels together must fill the strip. A remainder would be a third colour,
    // such as an edge or a neighbouring piece showing through.
    EXPECT_EQ(Count(row, Rgb565(0x141C24)) + Count(row, Rgb565(0x9C8A6C)), (row.right - row.left) * 12)
        << "the row holds the list's ground and the text only";
}

}  // namespace

namespace {

TEST_F(SocialSampleArt, TheTradeWindowDrawsTheVisibleEntriesIcons) {
    CTradeMenu& trade = menus.tradeMenu;
    scene.record.bag[4].itemId = 39;   // the sample's sword
    scene.record.bag[4].count = 1;
    // StartTrade fills bagCopy, which the window draws from. The item in bag[4] turns up there as
    // entry 2, so the slot checked below is the third one and not the fifth.
    trade.StartTrade();
    ASSERT_EQ(trade.bagCopy[2].itemId, 39);
    // Pixels inside the slot's lit edge (or, with `icon`, inside the 27 pixels a small icon covers from
    // the slot's corner) that are not its empty well.
    auto drawnIn = [&](uint8_t control, bool icon = false) {
        const Rect& r = trade.controls[control].rect;
        // Starting one pixel in and ending before 28 gives 27 pixels each way. Without an icon the
        // area reaches to just inside the slot's far edge.
        const int32_t right = icon ? r.left + 28 : r.right - 1, bottom = icon ? r.top + 28 : r.bottom - 1;
        int n = 0;
        for (int y = r.top + 1; y < bottom; ++y)
            for (int x = r.left + 1; x < right; ++x) n += Px(BackBuffer, x, y) != Rgb565(0x101820);
        return n;
    };
    Fill(BackBuffer, 0);
    trade.Draw();
    // Equality with 27 * 27 = 729 demands that the icon covers its whole square; one pixel of the
    // well showing through would fail it.
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 2, true), 27 * 27) << "entry 2's icon in its slot";
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 4), 0) << "an empty entry shows its well";
    trade.Scroll(1);
    // Clearing again matters here, since the icon from the first drawing could otherwise remain
    // and hide a scroll that did nothing.
    Fill(BackBuffer, 0);
    trade.Draw();
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 2), 0) << "scrolled past";
}

}  // namespace

namespace {

// Runs the same single member through both views. The viewer's rank picks the view, 13 for
// officers and 1 for members, and each view has its own name column, so the rectangle measured
// comes from the case.
TEST_F(SocialSampleArt, TheMemberListShowsTheBackgroundOfItsViewAndOneRowPerOnlineMember) {
    CGuildMembersMenu& list = menus.guildMembersMenu;
    auto m = std::make_unique<GuildMember>();
    std::memcpy(m->name, "WWWW", 4);
    m->school = 1;
    m->online = 1;
    // The guild data takes ownership of the member; m is null after the move and must not be used
    // again.
    menus.guildData->AddMember(std::move(m));
    struct ViewCase { const char* name; uint8_t rank; uint8_t names; };
    const ViewCase cases[] = {
        {"officers", 13, CGuildMembersMenu::kOfficersNames},
        {"members", 1, CGuildMembersMenu::kMembersNames},
    };
    for (const ViewCase& c : cases) {
        // Whatever is open is closed first, so that the second case starts from a newly opened
        // window instead of the first case's view. The rank is set after opening and before
        // drawing.
        menus.CloseMenu(menus.currentMenu);
        menus.OpenMenu(CGuildMembersMenu::kId);
        list.SetViewerRank(c.rank);
        Fill(BackBuffer, 0);
        list.Draw();
        EXPECT_EQ(Px(BackBuffer, 455, 380), Rgb565(0x2A3A4C)) << c.name << ": the view's background";
        const Rect& first = list.controls[c.names].rect;
        // The control covers just the first row; later rows are found by moving its rectangle down
        // by the row height.
        Rect second = first;
        second.top += CGuildMembersMenu::kRowHeight;
        second.bottom += CGuildMembersMenu::kRowHeight;
        EXPECT_GT(Count(first, Rgb565(0x9C8A6C)), 0) << c.name << ": the member's name in the list colour";
        EXPECT_EQ(Count(second, Rgb565(0x9C8A6C)), 0) << c.name << ": one member, one row";
        EXPECT_GT(Count(second, Rgb565(0x141C24)), 0) << c.name << ": the list's ground under the empty row";
        // The window writes a row's words from the top of its place: the list's ground, not its
        // edge, lies on the two pixel rows above the first row, so the words stand whole on it.
        const Rect above{first.left + 2, first.top - 2, first.right - 2, first.top};
        // Two pixel rows of the inset width, all in the ground colour: a count even one short
        // would mean that the edge or the letters reach into them.
        EXPECT_EQ(Count(above, Rgb565(0x141C24)), 2 * (above.right - above.left))
            << c.name << ": ground above the first row";
    }
}

// With one applicant, row 0 has to show text and both buttons, and row 1 must show neither.
// Comparing the two rows proves that the buttons follow the applicants and are not part of the
// body's art.
TEST_F(SocialSampleArt, TheApplicantsWindowDrawsButtonsOnlyOnRowsWithAnApplicant) {
    CGuildApplicantsMenu& window = menus.guildApplicantsMenu;
    auto a = std::make_unique<GuildMember>();
    std::memcpy(a->name, "WWWW", 4);
    a->school = 2;
    a->level = 50;
    menus.guildData->AddApplicant(std::move(a));
    menus.OpenMenu(CGuildApplicantsMenu::kId);
    Fill(BackBuffer, 0);
    window.Draw();
    const Rect& body = window.rect;
    EXPECT_EQ(Px(BackBuffer, body.left + 3, body.bottom - 3), Rgb565(0x2A3A4C)) << "the body";
    // Rows are laid out one after another, kRowControls controls apiece. Parts 0 to 2 are the text
    // columns, 3 is accept and 4 is refuse.
    auto control = [&](int row, int part) {
        return window.controls[CGuildApplicantsMenu::kFirstRow + CGuildApplicantsMenu::kRowControls * row + part].rect;
    };
    EXPECT_GT(Count(control(0, 3), Rgb565(LookFill(SampleButtonLook::kNormal))), 0) << "row 0's accept button";
    EXPECT_GT(Count(control(0, 4), Rgb565(LookFill(SampleButtonLook::kNormal))), 0) << "row 0's refuse button";
    EXPECT_EQ(Count(control(1, 3), Rgb565(LookFill(SampleButtonLook::kNormal))), 0) << "an empty row has no buttons";
    for (int part = 0; part < 3; ++part) EXPECT_GT(Count(control(0, part), Rgb565(0x9C8A6C)), 0) << "column " << part;
    EXPECT_EQ(Count(control(1, 0), Rgb565(0x9C8A6C)), 0) << "an empty row has no text";
}

}  // namespace

namespace {

TEST_F(SocialSampleArt, TheMemberListsHeaderNamesOnlyWhoExists) {
    using M = CGuildMembersMenu;
    CGuildMembersMenu& list = menus.guildMembersMenu;
    // master and vice say who is put into the guild, and viewer is the rank looking on. ownRank
    // and row are expectations: whether the header shows the viewer's own rank, and whether the
    // list below has a row.
    struct HeaderCase { const char* name; bool master, vice; uint8_t viewer; bool ownRank, row; };
    // The master is added offline and the vice-master online, so row follows vice. In the second
    // case the master is named in the header while the list stays empty.
    const HeaderCase cases[] = {
        {"master and vice, members' view", true, true, 1, true, true},
        {"no vice-master", true, false, 1, true, false},
        {"the officers' view shows no own rank", true, true, 13, false, true},
        {"no one online: the header only", false, false, 1, true, false},
    };
    scene.record.SetGuildName("WWWW");
    for (const HeaderCase& c : cases) {
        // The guild data outlives a case, so the members of the case before have to go first.
        menus.guildData->ClearMembers();
        auto add = [&](uint8_t rank, uint16_t online) {
            auto m = std::make_unique<GuildMember>();
            std::memcpy(m->name, "WWWW", 4);
            m->rank = rank;
            m->school = 1;
            m->online = online;
            menus.guildData->AddMember(std::move(m));
        };
        if (c.master) add(13, 0);   // offline: named in the header, not listed
        if (c.vice) add(12, 1);
        // The rank goes into the player's record before the window opens and is passed to the
        // window itself afterwards; both agree in each case.
        scene.record.guildRank = c.viewer;
        menus.CloseMenu(menus.currentMenu);
        menus.OpenMenu(M::kId);
        list.SetViewerRank(c.viewer);
        Fill(BackBuffer, 0);
        list.Draw();
        // A field counts as written when a single pixel of its rectangle has the text colour, so
        // the check does not depend on the letters' shapes.
        auto written = [&](uint8_t control) { return Count(list.controls[control].rect, Rgb565(0x9C8A6C)) > 0; };
        EXPECT_TRUE(written(M::kGuildName)) << c.name;
        EXPECT_EQ(written(M::kMasterName), c.master) << c.name;
        EXPECT_EQ(written(M::kViceName), c.vice) << c.name;
        EXPECT_EQ(written(M::kOwnRank), c.ownRank) << c.name;
        // The name column to look at depends on the view: ranks from 12 up, the vice-master's
        // included, are taken to see the officers' list.
        EXPECT_EQ(written(c.viewer >= 12 ? M::kOfficersNames : M::kMembersNames), c.row) << c.name;
    }
}

// Colours are written as 0xRRGGBB and reduced to 16 bits when they are compared. A border and a
// slot's edge have the same value, so the points tell them apart by position alone.
constexpr uint32_t kEdge = 0xB0B8C8, kWell = 0x101820, kSlotEdge = 0xB0B8C8, kThumb = 0xA0A8B0;
// These are computed at start-up by drawing a button. kFrames copies them into its points, also at
// start-up, and objects in one file are initialised in order of definition, so this line has to
// stay above that table.
const uint32_t kLook = LookFill(SampleButtonLook::kNormal), kInactive = LookFill(SampleButtonLook::kDisabled);

// A screen position with the colour expected there; what names the spot in a failure message.
struct Point { const char* what; int x, y; uint32_t rgb; };
struct FrameCase {
    const char* name;
    uint8_t id;
    std::vector<Point> points;   // in screen coordinates of the opened window
};

// What each window shows of its art when it opens with nothing in it: the body's border and
// colour, the wells of its slots and fields, its buttons in their normal looks.
const FrameCase kFrames[] = {
    {"trade", CTradeMenu::kId,
     {{"top-left border", 453, 0, kEdge}, {"body", 456, 366, 0x2C3E50}, {"own side empty", 467, 25, kInactive},
      {"partner side empty", 531, 25, kInactive}, {"confirm inactive", 467, 151, kInactive},
      {"cancel", 531, 151, kLook}, {"close left of the menu bar", 591, 5, kLook}, {"scroll down", 595, 207, kLook},
      {"thumb at the track's top", 595, 223, kThumb}, {"well of an own slot", 467, 49, kWell},
      {"lit edge of an own slot", 466, 48, kSlotEdge}, {"well of the last bag copy slot", 561, 295, kWell}}},
    {"guild name", CGuildNameMenu::kId,
     {{"top-left border", 453, 0, kEdge}, {"body", 456, 390, 0x34304C}, {"name field", 477, 221, kWell},
      {"close", 591, 5, kLook}, {"send", 464, 301, kLook}, {"close button", 538, 301, kLook}}},
    {"guild directory", CGuildDirectoryMenu::kId,
     {{"top-left border, centred", 55, 44, kEdge}, {"body", 57, 300, 0x263A34}, {"first header", 66, 65, kLook},
      {"close", 566, 49, kLook}, {"thumb", 564, 137, kThumb}, {"first column's rows", 66, 91, kWell}}},
};

class SocialWindowFrames : public SampleArtFixture {};

TEST_F(SocialWindowFrames, EachWindowDrawsItsFrameFromTheSampleSheets) {
    // The entries pair up with kFrames by index, so both have to keep the order trade, guild name,
    // guild directory. A new frame needs its window here at the same place.
    CUIWindow* windows[] = {&menus.tradeMenu, &menus.guildNameMenu, &menus.guildDirectoryMenu};
    for (size_t i = 0; i < std::size(kFrames); ++i) {
        const FrameCase& c = kFrames[i];
        // The guild name window serves more than one purpose, and the one it is to show is chosen
        // before it opens.
        if (c.id == CGuildNameMenu::kId) menus.guildNameMenu.purpose = CGuildNameMenu::kCreate;
        menus.OpenMenu(c.id);
        // A window that did not open would make every point below fail with a misleading colour,
        // so the test stops here instead.
        ASSERT_EQ(menus.currentMenu, c.id) << c.name;
        Fill(BackBuffer, 0);
        windows[i]->Draw();
        for (const Point& p : c.points)
            EXPECT_EQ(Px(BackBuffer, p.x, p.y), Rgb565(p.rgb)) << c.name << ": " << p.what;
        // Closing leaves no window current, so the next one opens on its own.
        menus.CloseMenu(c.id);
    }
}

// Every piece of these windows that lies on a sheet another window also cuts from stays clear of
// that window's pieces, or one of them would draw the other's art.
TEST_F(SocialWindowFrames, TheirPiecesLieWhereNoOtherWindowCutsItsOwn) {
    // Maps a sheet's surface back to its image number. Pieces on surfaces outside this map are
    // ignored further down, and image numbers without a surface are skipped.
    std::map<Surface*, int> imageOf;
    for (int i = 0; i < 46; ++i)
        if (Surface* s = ResourceCache.GetGameMenuImage(i)) imageOf[s] = i;
    // The windows that ours are compared with. A window absent from this list is not checked, so a
    // new one that cuts from these sheets has to be added.
    const std::pair<const char*, CUIWindow*> all[] = {
        {"active skills", &menus.activeMoogongPanel}, {"gauges", &menus.gaugePanel}, {"chat", &menus.chatWindow},
        {"menu bar", &menus.menuBar}, {"skills", &menus.moogongMenu}, {"quick slots", &menus.quickSlotBar},
        {"inventory", &menus.inventoryMenu}, {"npc", &menus.npcMenu}, {"status", &menus.statusMenu},
        {"system", &menus.systemMenu}, {"map", &menus.mapMenu}, {"help", &menus.helpMenu},
        {"info box", &menus.infoBoxMenu}, {"death", &menus.deathDialog}, {"party", &menus.partyMenu},
        {"guild members", &menus.guildMembersMenu}, {"guild management", &menus.guildManageMenu},
        {"guild applicants", &menus.guildApplicantsMenu}, {"warehouse", &menus.warehouseMenu},
        {"special skills", &menus.moogongExMenu}, {"service", &menus.npcServiceDialog},
        {"upgrade", &menus.itemUpgradeMenu}, {"trade", &menus.tradeMenu}, {"guild name", &menus.guildNameMenu},
        {"guild directory", &menus.guildDirectoryMenu}};
    auto forEachPiece = [&](CUIWindow& w, const std::function<void(int, int, const Rect&)>& f) {
        for (int p = 0; p < w.pieceCount; ++p) {
            Surface* sheet = w.GetPieceSheet(uint8_t(p));
            const Rect* r = w.GetPieceRect(uint8_t(p));
            // Pieces of one pixel or less in either direction are passed over, as are those
            // without a sheet or rectangle.
            if (sheet && r && r->right - r->left > 1 && r->bottom - r->top > 1 && imageOf.count(sheet))
                f(p, imageOf[sheet], *r);
        }
    };
    for (CUIWindow* ours : std::initializer_list<CUIWindow*>{&menus.tradeMenu, &menus.guildNameMenu, &menus.guildDirectoryMenu,
                                                             &menus.guildMembersMenu, &menus.guildApplicantsMenu})
        forEachPiece(*ours, [&](int p, int image, const Rect& a) {
            for (const auto& [name, other] : all) {
                // Pieces within one window may overlap; the rule concerns different windows only.
                if (other == ours) continue;
                forEachPiece(*other, [&](int q, int otherImage, const Rect& b) {
                    // Both rectangles are half-open, so pieces that merely touch are allowed: one
                    // ending at x 10 and another starting at 10 share no pixel.
                    const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                    EXPECT_FALSE(otherImage == image && overlap)
                        << "image " << image << ": piece " << p << " of window " << int(ours->openId) << " over "
                        << name << "'s piece " << q;
                });
            }
        });
}

TEST_F(SocialSampleArt, TheGuildManagementWindowShowsItsArtAndOnlyTheAllowedButtons) {
    scene.record.SetName("Hwarang");
    scene.record.guildRank = 13;
    // The player's own entry has the same name and rank as the record above and becomes row 0; Kim
    // becomes row 1, the one on which the player may act.
    for (auto [name, rank] : {std::pair{"Hwarang", 13}, std::pair{"Kim", 1}}) {
        auto m = std::make_unique<GuildMember>();
        std::memcpy(m->name, name, std::strlen(name));
        m->rank = uint8_t(rank);
        menus.guildData->AddMember(std::move(m));
    }
    CGuildManageMenu& manage = menus.guildManageMenu;
    menus.OpenMenu(CGuildManageMenu::kId);
    Fill(BackBuffer, 0);
    manage.Draw();
    EXPECT_EQ(Px(BackBuffer, manage.rect.left + 5, manage.rect.bottom - 5), Rgb565(0x2A3A4C)) << "the body";
    // Reads the button's pixel at offset (2, 2), the same offset LookFill samples, so a drawn
    // button gives exactly that colour and a missing one gives the body's.
    auto corner = [&](int row, uint8_t button) {
        const Rect& r = manage.controls[CGuildManageMenu::kFirstRow + CGuildManageMenu::kRowControls * row + button].rect;
        return Px(BackBuffer, r.left + 2, r.top + 2);
    };
    // Covers the row's buttons from kAppoint to its last control. On the master's own row the body
    // has to show through at each of these places, while the same buttons on Kim's row have their
    // normal look.
    for (uint8_t b = CGuildManageMenu::kAppoint; b < CGuildManageMenu::kRowControls; ++b) {
        EXPECT_EQ(corner(0, b), Rgb565(0x2A3A4C)) << "no button on the master's own row, button " << int(b);
        EXPECT_EQ(corner(1, b), Rgb565(LookFill(SampleButtonLook::kNormal))) << "the member's row, button " << int(b);
    }
}

}  // namespace
