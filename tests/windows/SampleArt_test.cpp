// The sample folder's window art and icon banks, loaded and drawn as the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "net/PacketTypes.h"
#include "support/LookedAtScreens.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleTables.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/SampleArtFixture.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxManager.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CCompass.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CQuickSlotBar.h"
#include "world/CMyCharacter.h"

namespace {

class SampleArt : public SampleArtFixture {
protected:
    // Pixels of the back buffer inside r that differ from the fill 0.
    int Drawn(const Rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) != 0;
        return n;
    }
    // Pixels inside r (shrunk by `inset`) that differ from the pixel at its top-left corner: the ink of
    // words or arrows drawn on a plain ground.
    static int InkOnGround(Surface* s, const Rect& r, int inset = 0) {
        const uint32_t ground = Px(s, r.left + inset, r.top + inset);
        int n = 0;
        for (int y = r.top + inset; y < r.bottom - inset; ++y)
            for (int x = r.left + inset; x < r.right - inset; ++x) n += Px(s, x, y) != ground;
        return n;
    }

    static std::vector<uint16_t> Screen() {
        std::vector<uint16_t> p;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) p.push_back(uint16_t(Px(BackBuffer, x, y)));
        return p;
    }

    static std::vector<uint32_t> PixelsOf(Surface* s, const Rect& r) {
        std::vector<uint32_t> p;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) p.push_back(Px(s, x, y));
        return p;
    }
};

TEST_F(SampleArt, EveryItemAndSkillHasItsIcon) {
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    const SampleTables tables = MakeSampleTables();
    ASSERT_GT(menus.itemIconCount, 0);
    ASSERT_GT(menus.skillIconCount, 0);
    EXPECT_EQ(menus.itemFullIconCount, menus.itemIconCount);
    for (const ItemRecord& r : tables.items) {
        if (r.iconNumber == 0) continue;
        EXPECT_NE(menus.GetItemIcon(uint16_t(r.iconNumber - 1)), nullptr) << r.name;
    }
    for (const MoogongSkillRecord& r : tables.moogongSkills) {
        ASSERT_NE(r.iconNumber, 0) << r.name << ": every skill shows an icon";
        EXPECT_NE(menus.GetSkillIcon(uint16_t(r.iconNumber - 1)), nullptr) << r.name;
    }
}

TEST_F(SampleArt, IconsAreDrawnCutToTheTargetAndSkippedWithoutARecordOrIcon) {
    const SampleTables tables = MakeSampleTables();
    uint16_t withIcon = 0, withoutIcon = 0;
    for (const ItemRecord& r : tables.items) {
        if (r.iconNumber && !withIcon) withIcon = r.id;
        if (!r.iconNumber && !withoutIcon) withoutIcon = r.id;
    }
    ASSERT_NE(withIcon, 0);
    const Image16* icon = menus.GetItemIcon(uint16_t(TableMgr.FindItem(withIcon - 1)->iconNumber - 1));
    ASSERT_NE(icon, nullptr);
    const int w = icon->width, h = icon->height;
    // The icon's pixels that a keyed copy draws (not 0), in its columns and rows from (x0, y0) to (x1, y1).
    auto opaque = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += icon->pixels[size_t(y) * icon->pitch / 2 + size_t(x)] != 0;
        return n;
    };
    struct Case { const char* name; uint16_t id; int32_t x, y; Rect where; int want; };
    const Case cases[] = {
        {"whole", withIcon, 100, 100, {100, 100, 100 + w, 100 + h}, opaque(0, 0, w, h)},
        {"cut at the right and bottom", withIcon, 640 - w / 2, 480 - h / 2, {640 - w / 2, 480 - h / 2, 640, 480},
         opaque(0, 0, w / 2, h / 2)},
        {"cut at the left and top", withIcon, -w / 2, -h / 2, {0, 0, w - w / 2, h - h / 2}, opaque(w / 2, h / 2, w, h)},
        {"id 0", 0, 100, 100, {0, 0, 640, 480}, 0},
        {"an id without a record", 60000, 100, 100, {0, 0, 640, 480}, 0},
        {"an item whose icon is 0", withoutIcon, 100, 100, {0, 0, 640, 480}, 0},
    };
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        menus.DrawItemIcon(c.id, c.x, c.y, BackBuffer);
        EXPECT_EQ(Drawn(c.where), c.want) << c.name;
        EXPECT_EQ(Drawn({0, 0, 640, 480}), c.want) << c.name << ": nothing elsewhere";
    }
    menus.itemIcons->resize(1);   // a bank shorter than the table's icon numbers
    Fill(BackBuffer, 0);
    for (const ItemRecord& r : tables.items)
        if (r.iconNumber > 1) menus.DrawItemIcon(r.id, 100, 100, BackBuffer);
    EXPECT_EQ(Drawn({0, 0, 640, 480}), 0) << "an icon number beyond the bank draws nothing";
}

TEST_F(SampleArt, BoxesShowTheirBodyButtonsAndMessage) {
    struct Case { const char* name; uint8_t kind; bool question; };
    const Case cases[] = {{"message 0", 0, false}, {"message 9", 9, false}, {"message 15 from sheet 1", 15, false},
                          {"question 5", 5, false}, {"question 16 from sheet 1", 16, true}};
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        CMsgBoxBase* box = nullptr;
        if (c.question || c.kind == 5) {
            menus.msgBoxes->text->Open(c.kind);
            box = menus.msgBoxes->text;
        } else {
            menus.msgBoxes->okText->Open(c.kind, nullptr);
            box = menus.msgBoxes->okText;
        }
        menus.Draw();
        const int32_t mw = box->messageSrc.right - box->messageSrc.left, mh = box->messageSrc.bottom - box->messageSrc.top;
        EXPECT_GT(Drawn(box->boxRect), 0) << c.name;
        EXPECT_EQ(Drawn({box->messagePos.left, box->messagePos.top, box->messagePos.left + mw, box->messagePos.top + mh}),
                  mw * mh) << c.name << ": the message image fills its place";
        ModalKind = 0;
    }
}

struct BoxKinds {
    const char* name;
    uint8_t first, last;   // the kinds the box opens with
    uint8_t buttons;       // controls 0.. that are buttons
    CMsgBoxBase* (*open)(CMsgBoxManager& boxes, uint8_t kind);
};

// Every kind of every box shows words in its message's place and its buttons at rest with their
// labels; a hovered button looks otherwise; two kinds of a box never show the same message.
TEST_F(SampleArt, EveryKindOfEveryBoxShowsItsWordsAndLabelledButtons) {
    const BoxKinds boxesToOpen[] = {
        {"message box", 0, MSGBoxOkText::kLastKind, 1,
         [](CMsgBoxManager& m, uint8_t k) -> CMsgBoxBase* { return m.okText->Open(k, "Name"), m.okText; }},
        {"question box", 1, MSGBoxOkCencelText::kLastKind, 2,
         [](CMsgBoxManager& m, uint8_t k) -> CMsgBoxBase* { return m.text->Open(k, "Name", "Rank"), m.text; }},
        {"choice box", 0, 1, 4, [](CMsgBoxManager& m, uint8_t k) -> CMsgBoxBase* { return m.combo->Open(k, 0, "Name Rank"), m.combo; }},
        {"input box", 0, MSGBoxOkCencelInput::kDeleteCheck, 2,
         [](CMsgBoxManager& m, uint8_t k) -> CMsgBoxBase* { return m.input->Open(k), m.input; }},
    };
    for (const BoxKinds& b : boxesToOpen) {
        std::vector<std::pair<Rect, std::vector<uint32_t>>> shown;
        for (uint8_t kind = b.first; kind <= b.last; ++kind) {
            const std::string row = std::string(b.name) + " kind " + std::to_string(kind);
            CMsgBoxBase* box = b.open(*menus.msgBoxes, kind);
            Fill(BackBuffer, 0);
            menus.Draw();
            const Rect message{box->messagePos.left, box->messagePos.top,
                               box->messagePos.left + box->messageSrc.right - box->messageSrc.left,
                               box->messagePos.top + box->messageSrc.bottom - box->messageSrc.top};
            SaveForLooking(Screen(), 640, 480, row);
            EXPECT_GT(InkOnGround(BackBuffer, message), 40) << row << ": the message's words";
            shown.emplace_back(message, PixelsOf(BackBuffer, message));
            for (uint8_t c = 0; c < b.buttons; ++c) {
                const Rect at = box->controls[c].rect;
                EXPECT_GT(InkOnGround(BackBuffer, at, 2), 8) << row << ": button " << int(c) << " at rest with its label";
                const std::vector<uint32_t> rest = PixelsOf(BackBuffer, at);
                box->OnMouse((at.left + at.right) / 2, (at.top + at.bottom) / 2, 0);
                Fill(BackBuffer, 0);
                menus.Draw();
                EXPECT_NE(PixelsOf(BackBuffer, at), rest) << row << ": button " << int(c) << " hovered";
                EXPECT_GT(InkOnGround(BackBuffer, at, 2), 8) << row << ": button " << int(c) << " hovered, with its label";
                box->OnMouse(0, 0, 0);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i].second.size() == shown[j].second.size()) {
                    EXPECT_NE(shown[i].second, shown[j].second) << b.name << ": kinds " << i << " and " << j << " read alike";
                }
        ModalKind = 0;
    }
}

// The pixels of an icon, row by row.
std::vector<uint16_t> IconPixels(const Image16& icon) {
    std::vector<uint16_t> p;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) p.push_back(icon.pixels[size_t(y) * icon.pitch / 2 + size_t(x)]);
    return p;
}

// White pixels of an icon: its name's words.
int Words(const Image16& icon) {
    int n = 0;
    for (uint16_t p : IconPixels(icon)) n += p == 0xFFFF;
    return n;
}

// White pixels of an icon inside a rectangle of its own.
int WordsIn(const Image16& icon, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < std::min<int>(r.bottom, icon.height); ++y)
        for (int x = r.left; x < std::min<int>(r.right, icon.width); ++x) n += icon.pixels[size_t(y) * icon.pitch / 2 + size_t(x)] == 0xFFFF;
    return n;
}

// Each icon bank shows every thing's name on its tile, inside the place the windows draw the icon in:
// words on each, and no two things that differ in name look alike. A small icon is drawn from the
// corner of a 29-pixel slot whose outer ring is the slot's lit edge: its own ring is keyed, its words
// keep a pixel clear of the edge and above row 22, where the slots write their counts (the lowest from
// row 22 of the shop's cells). A full icon stands between the information box's x + 11 and its
// requirement labels at x + 62 on a ground two pixels wider: 48 pixels at most.
TEST_F(SampleArt, IconsCarryTheNamesOfTheirThings) {
    const SampleTables tables = MakeSampleTables();
    struct Bank { const char* name; Image16* (*icon)(CMenuManager&, uint16_t); bool items; int size; Rect words; };
    const Bank banks[] = {
        {"item icons", [](CMenuManager& m, uint16_t i) { return m.GetItemIcon(i); }, true, 29, {2, 2, 27, 22}},
        {"full item icons", [](CMenuManager& m, uint16_t i) { return m.GetItemFullIcon(i); }, true, 48, {2, 2, 46, 46}},
        {"skill icons", [](CMenuManager& m, uint16_t i) { return m.GetSkillIcon(i); }, false, 29, {2, 2, 27, 22}},
    };
    for (const Bank& b : banks) {
        std::map<std::string, std::vector<uint16_t>> byName;   // the first icon of each name
        auto check = [&](const std::string& name, unsigned number) {
            const Image16* icon = b.icon(menus, uint16_t(number - 1));
            ASSERT_NE(icon, nullptr) << b.name << " " << number;
            EXPECT_EQ(icon->width, b.size) << b.name << " " << number;
            EXPECT_EQ(icon->height, b.size) << b.name << " " << number;
            const int words = Words(*icon);
            EXPECT_GT(words, 15) << b.name << " " << number << ": the name on the tile";
            EXPECT_EQ(WordsIn(*icon, b.words), words) << b.name << " " << number << ": words outside their box";
            if (b.size < 48) {
                int ring = 0;
                for (int i = 0; i < icon->width; ++i)
                    for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, icon->height - 1}, std::pair{0, i},
                                              std::pair{icon->width - 1, i}})
                        ring += icon->pixels[size_t(y) * icon->pitch / 2 + size_t(x)] != 0;
                EXPECT_EQ(ring, 0) << b.name << " " << number << ": the ring over the slot's lit edge is keyed";
            }
            byName.emplace(name, IconPixels(*icon));
        };
        if (b.items) {
            for (const ItemRecord& r : tables.items)
                if (r.iconNumber) check(r.name, r.iconNumber);
        } else {
            for (const MoogongSkillRecord& r : tables.moogongSkills)
                if (r.iconNumber) check(r.name, r.iconNumber);
        }
        // Every icon of the bank side by side, to look at.
        std::vector<uint16_t> sheet;
        int across = 0, size = 0;
        for (const auto& [name, pixels] : byName) {
            size = int(std::lround(std::sqrt(double(pixels.size()))));
            if (sheet.empty()) sheet.assign(size_t(size) * size * byName.size(), 0);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    sheet[size_t(y) * size * byName.size() + size_t(across * size + x)] = pixels[size_t(y * size + x)];
            ++across;
        }
        SaveForLooking(sheet, size * across, size, b.name);
        for (auto a = byName.begin(); a != byName.end(); ++a)
            for (auto c = std::next(a); c != byName.end(); ++c)
                EXPECT_NE(a->second, c->second) << b.name << ": two things of different names look alike";
    }
}

TEST_F(SampleArt, TheDeleteCheckDrawsItsBackdropTranslucently) {
    Fill(BackBuffer, 0xFFFF);
    menus.msgBoxes->input->Open(MSGBoxOkCencelInput::kDeleteCheck);
    menus.Draw();
    // The backdrop's corner lies outside the body: half of white mixed with half of the shade.
    const uint32_t corner = Px(BackBuffer, 133, 179);
    EXPECT_NE(corner, 0xFFFFu);
    EXPECT_NE(corner, 0u);
    EXPECT_EQ(Px(BackBuffer, 100, 100), 0xFFFFu);
}

TEST_F(SampleArt, TheCursorSheetHoldsEveryShape) {
    CMouseCursor cursor;
    cursor.SetManager(&menus);
    cursor.Init();
    ASSERT_NE(cursor.sheet, nullptr);
    // The game scene shows the still shape over a monster, animation A over the npc and B over a ground
    // item: each its own picture, its tip on the pointer as the arrow's is.
    struct Case { const char* name; uint8_t shape; };
    const Case cases[] = {{"arrow", 0}, {"still shape: attack", CMouseCursor::kShapeStatic},
                          {"animation A: talk", CMouseCursor::kShapeAnimationA},
                          {"animation B: pick up", CMouseCursor::kShapeAnimationB}};
    std::vector<std::vector<uint32_t>> pictures;
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        menus.OnMouse(300, 300, 0);
        cursor.OnMouse(300, 300, 0);
        cursor.SetShape(c.shape);
        cursor.Draw();
        EXPECT_GT(Drawn({300, 300, 344, 335}), 20) << c.name;
        EXPECT_NE(Px(BackBuffer, 300, 300), 0u) << c.name << ": the tip on the pointer";
        pictures.push_back(PixelsOf(BackBuffer, {300, 300, 344, 335}));
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << cases[a].name << " and " << cases[b].name << " look alike";
    cursor.Release();
}

TEST_F(SampleArt, StoreWindowsDrawFromTheirSheets) {
    Fill(BackBuffer, 0);
    CWarehouseMenu& store = menus.warehouseMenu;
    store.mode = CWarehouseMenu::kDeposit;
    const uint8_t stored[] = {3, 0, 0};   // three pages, nothing stored
    store.OnPacket(packet::kWarehouseItems, stored, sizeof stored);
    ASSERT_EQ(store.openId, CWarehouseMenu::kId);
    store.Draw();
    EXPECT_EQ(Drawn(store.rect), (store.rect.right - store.rect.left) * (store.rect.bottom - store.rect.top));
    auto centre = [&](uint8_t control) {
        const Rect& r = store.controls[control].rect;
        return Px(BackBuffer, (r.left + r.right) / 2, r.bottom - 2);
    };
    const uint8_t page1 = CWarehouseMenu::kFirstPageButton, page4 = CWarehouseMenu::kFirstPageButton + 3;
    EXPECT_NE(centre(page1), centre(page4)) << "page 1, the current page, has its button";
    EXPECT_NE(centre(page1 + 1), centre(page4)) << "page 3 has its button";
    EXPECT_EQ(centre(page4), Px(BackBuffer, store.rect.left + 300, 190)) << "page 4 has none";

    Fill(BackBuffer, 0);
    menus.npcServiceDialog.Draw();
    EXPECT_GT(Drawn(menus.npcServiceDialog.controls[CNpcServiceDialog::kPicture].rect), 0);
    Fill(BackBuffer, 0);
    menus.itemUpgradeMenu.Draw();
    EXPECT_GT(Drawn(menus.itemUpgradeMenu.rect), 0);
}

}  // namespace

namespace {

TEST_F(SampleArt, TheHudWindowsDrawFromTheirSheets) {
    Fill(BackBuffer, 0);
    menus.quickSlotBar.Draw();
    menus.activeMoogongPanel.Draw();
    menus.moogongMenu.Draw();
    EXPECT_GT(Drawn(menus.quickSlotBar.rect), 1000) << "the bar's background";
    EXPECT_GT(Drawn(menus.activeMoogongPanel.rect), 1000) << "the panel's background";
    EXPECT_GT(Drawn(menus.moogongMenu.rect), 1000) << "the martial-skill window's background";
    const Rect hide = menus.quickSlotBar.controls[0].rect;
    EXPECT_GT(Drawn(hide), 0) << "the hide button";
}

class SampleHudArt : public SampleArt {
protected:
    void SetUp() override {
        SampleArt::SetUp();
        LocalPlayer = std::make_unique<CMyCharacter>();
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        LocalPlayer.reset();
        SampleArt::TearDown();
    }
    static int Area(const Rect& r) { return (r.right - r.left) * (r.bottom - r.top); }
};

TEST_F(SampleHudArt, HudWindowsFindTheirPiecesInTheSampleSheets) {
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    menus.menuBar.Draw();
    for (uint8_t c = 0; c < CMenuBar::kControlCount; ++c)
        EXPECT_EQ(Drawn(menus.menuBar.controls[c].rect), Area(menus.menuBar.controls[c].rect)) << "button " << int(c);

    Fill(BackBuffer, 0);
    menus.OpenMenu(CStatusMenu::kId);
    menus.statusMenu.Draw();
    EXPECT_EQ(Drawn(menus.statusMenu.controls[0].rect), Area(menus.statusMenu.controls[0].rect)) << "close button";
    EXPECT_GT(Drawn(menus.statusMenu.rect), Area(menus.statusMenu.rect) / 2) << "the background";

    Fill(BackBuffer, 0);
    menus.CloseMenu(menus.currentMenu);
    menus.OpenMenu(CDeathDialog::kId);
    menus.deathDialog.Draw();
    EXPECT_EQ(Drawn(menus.deathDialog.controls[1].rect), Area(menus.deathDialog.controls[1].rect));
    menus.deathDialog.Close();
    menus.currentMenu = 0;

    Fill(BackBuffer, 0);
    menus.OpenMenu(CHelpMenu::kId);
    menus.helpMenu.Draw();
    EXPECT_GT(Drawn({0, 0, 640, 480}), 640 * 480 / 2) << "a whole help page";

    menus.CloseMenu(menus.currentMenu);
    for (uint8_t region = 1; region <= 4; ++region) {
        LocalPlayer->mapNumber = region;
        menus.OpenMenu(CMapMenu::kId);
        EXPECT_NE(menus.mapMenu.textures[region - 1], nullptr) << "region " << int(region);
        menus.CloseMenu(CMapMenu::kId);
    }

    CCompass compass;
    ASSERT_TRUE(compass.Load());
    EXPECT_NE(compass.dial->Row(23)[29], 0) << "the dial's middle";
    compass.TurnNeedle(270);
    EXPECT_NE(compass.turned[size_t(10) * 41 + 20], 0) << "the needle points up at yaw 270";
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(SampleArt, NpcWindowDrawsFromItsSheetsAndTheWorldLabelsStay) {
    CNpcMenu& npc = menus.npcMenu;
    for (int s = 0; s < 3; ++s) ASSERT_NE(npc.sheets[s], nullptr) << s;
    menus.OpenMenu(CNpcMenu::kId);
    npc.dialogId = 1;
    npc.OnMouse(0, 0, 0);
    Fill(BackBuffer, 0);
    npc.Draw();
    EXPECT_GT(Drawn(npc.rect), (npc.rect.right - npc.rect.left) * (npc.rect.bottom - npc.rect.top) / 2);
    // The world's health-bar track on the same image as the window's buttons.
    Surface* labels = ResourceCache.GetGameMenuImage(kLabelBarImage);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(Px(labels, 580, 212), 0x8410u) << "grey 0x808080 in RGB565";
}

}  // namespace

namespace {

TEST_F(SampleArt, TheInventoryPiecesLieOnTheirSheetsAndTheTintsDiffer) {
    CInventoryMenu& inventory = menus.inventoryMenu;
    ASSERT_NE(inventory.sheets[0], nullptr);
    ASSERT_NE(inventory.sheets[3], nullptr);
    ASSERT_EQ(inventory.sheets[3], menus.systemMenu.sheets[0]) << "one sheet, shared with the system window";
    for (int p = 1; p < CInventoryMenu::kFirstFlash; ++p) {
        const ImagePiece& piece = CInventoryMenu::PieceTable()[size_t(p)];
        EXPECT_NE(Px(inventory.sheets[piece.sheet], piece.rect.left + 1, piece.rect.top + 1), 0u) << "piece " << p;
    }
    // The unusable, worn and glowing items' tints are told apart at a glance.
    std::set<uint32_t> tints;
    for (int p : {CInventoryMenu::kUnusableTint, CInventoryMenu::kWornTint, CInventoryMenu::kGlowTint}) {
        const ImagePiece& piece = CInventoryMenu::PieceTable()[size_t(p)];
        tints.insert(Px(inventory.sheets[piece.sheet], piece.rect.left, piece.rect.top));
    }
    EXPECT_EQ(tints.size(), size_t(3));
    for (int p = CInventoryMenu::kFirstFlash; p <= CInventoryMenu::kLastFlash; ++p) {
        const ImagePiece& piece = CInventoryMenu::PieceTable()[size_t(p)];
        const int inset = p - CInventoryMenu::kFirstFlash;
        EXPECT_NE(Px(inventory.sheets[3], piece.rect.left + inset, piece.rect.top + inset), 0u) << "flash " << p;
    }
    const Rect& page = CSystemMenu::PieceTable()[0].rect;
    EXPECT_NE(Px(menus.systemMenu.sheets[0], page.left + 1, page.top + 1), 0u) << "the system window's page keeps its place";
    Fill(BackBuffer, 0);
    menus.OpenMenu(CInventoryMenu::kId);
    menus.Draw();
    EXPECT_NE(Px(BackBuffer, 454, 1), 0u) << "the background fills the window";
}

}  // namespace

namespace {

uint32_t Rgb565Of(uint32_t rgb) { return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F); }

// The smallest rectangle holding every pixel in which two pictures of the screen differ; empty when
// none does.
Rect Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    Rect r{640, 480, 0, 0};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)])
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    return r;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Every icon stays inside the place its window draws it in: the screen drawn with the icon banks and
// without them differs only there. The information box's full icon lies between x + 11 and the
// requirement labels at x + 62, 48 pixels at most; a small icon lies in the 27 pixels inside the lit
// edge of its 29-pixel slot, leaving the edge, the slot's neighbours and the quick-slot bar's key
// labels beside it as they are.
TEST_F(SampleHudArt, EveryIconStaysInsideThePlaceItIsDrawnIn) {
    const SampleTables tables = MakeSampleTables();
    // An item whose box shows requirement lines: kinds 2 to 7 show the school's, and its first number.
    uint16_t id = 0;
    for (const ItemRecord& r : tables.items)
        if (r.kind >= 2 && r.kind <= 7 && r.iconNumber && r.requirements[0] && !id) id = r.id;
    ASSERT_NE(id, 0);
    for (CharacterRecord* record : {&scene.record, &LocalPlayer->record}) {
        record->bag[0] = {};
        record->bag[0].itemId = id;
        record->bag[0].count = 1;
        record->bag[0].durability = 1;
        record->moogong[1] = 1;   // slot 0: the first skill
    }
    const int32_t box = 287;   // the information box's left edge, at y 0, beside every window but the warehouse
    const Rect& bagSlot = CInventoryMenu::ControlRects()[CInventoryMenu::kFirstBagControl];
    auto inLitEdge = [](const Rect& slot) { return Rect{slot.left + 1, slot.top + 1, slot.left + 28, slot.top + 28}; };
    struct Case {
        const char* name;
        std::unique_ptr<std::vector<Image16>> CMenuManager::*bank;
        std::function<void()> draw;
        Rect place;
    };
    const Case cases[] = {
        {"the information box's full icon", &CMenuManager::itemFullIcons,
         [&] {
             menus.infoBoxMenu.Close();
             menus.infoBoxMenu.ShowItem(box, 0, &scene.record.bag[0], 10);
             menus.infoBoxMenu.Draw();
         },
         {box + 11, 58, box + 59, 106}},
        {"the information box's skill icon", &CMenuManager::skillIcons,
         [&] {
             menus.infoBoxMenu.Close();
             menus.infoBoxMenu.ShowMoogong(box, 0, 1, 1);
             menus.infoBoxMenu.Draw();
         },
         {box + 17, 75, box + 44, 102}},
        {"an icon in the inventory's first bag slot", &CMenuManager::itemIcons,
         [&] {
             menus.OpenMenu(CInventoryMenu::kId);
             menus.inventoryMenu.Draw();
         },
         inLitEdge(menus.inventoryMenu.controls[CInventoryMenu::kFirstBagControl].rect)},
        {"an icon in the quick-slot bar's first slot", &CMenuManager::itemIcons,
         [&] {
             menus.quickSlotBar.SetEntry(0, kQuickSlotBag, 1);
             menus.quickSlotBar.Draw();
         },
         inLitEdge(menus.quickSlotBar.controls[2].rect)},
        {"a skill icon in the active panel's first slot", &CMenuManager::skillIcons,
         [&] {
             LocalPlayer->record.activeMoogongSlot = 1;
             menus.activeMoogongPanel.Draw();
         },
         inLitEdge(menus.activeMoogongPanel.controls[CActiveMoogongPanel::kAttackSlotControl].rect)},
    };
    ASSERT_EQ(bagSlot.right - bagSlot.left, 29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(BackBuffer, 0);
        c.draw();
        const std::vector<uint16_t> with = Screen();
        std::unique_ptr<std::vector<Image16>> bank = std::move(menus.*c.bank);   // no icons to draw
        Fill(BackBuffer, 0);
        c.draw();
        const std::vector<uint16_t> without = Screen();
        menus.*c.bank = std::move(bank);
        const Rect drawn = Differing(with, without);
        ASSERT_LT(drawn.left, drawn.right) << "the icon is drawn";
        EXPECT_TRUE(Inside(drawn, c.place)) << "drawn at " << Show(drawn) << ", its place " << Show(c.place);
    }
    // Beside the full icon the box writes the item's requirements: the school's label and the number's.
    Fill(BackBuffer, 0);
    cases[0].draw();
    int labels = 0;
    for (int y = 56; y < 84; ++y)
        for (int x = box + 62; x < box + 110; ++x) labels += Px(BackBuffer, x, y) == Rgb565Of(kSampleLabelColour);
    EXPECT_GT(labels, 20) << "the requirement labels beside the icon";
}

}  // namespace
