// The sample folder's window art and icon banks, loaded and drawn as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "support/ScratchDir.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleTables.h"
#include "windows/CMouseCursor.h"
#include "windows/MSGBoxOkCencelInput.h"
#include "windows/MSGBoxOkCencelText.h"
#include "windows/MSGBoxOkText.h"
#include "windows/SampleArtFixture.h"
#include "windows/items/CCompass.h"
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
        if (r.iconNumber == 0) continue;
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
    struct Case { const char* name; uint16_t id; int32_t x, y; Rect where; int want; };
    const Case cases[] = {
        {"whole", withIcon, 100, 100, {100, 100, 100 + w, 100 + h}, w * h},
        {"cut at the right and bottom", withIcon, 640 - w / 2, 480 - h / 2, {640 - w / 2, 480 - h / 2, 640, 480},
         (w - w / 2) * (h - h / 2)},
        {"cut at the left and top", withIcon, -w / 2, -h / 2, {0, 0, w - w / 2, h - h / 2}, (w - w / 2) * (h - h / 2)},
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
    struct Case { const char* name; uint8_t shape; };
    const Case cases[] = {{"arrow", 0}, {"still shape", CMouseCursor::kShapeStatic},
                          {"animation A", CMouseCursor::kShapeAnimationA}, {"animation B", CMouseCursor::kShapeAnimationB}};
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        menus.OnMouse(300, 300, 0);
        cursor.OnMouse(300, 300, 0);
        cursor.SetShape(c.shape);
        cursor.Draw();
        EXPECT_GT(Drawn({300, 300, 344, 335}), 20) << c.name;
    }
    cursor.Release();
}

TEST_F(SampleArt, StoreWindowsDrawFromTheirSheets) {
    Fill(BackBuffer, 0);
    CWarehouseMenu& store = menus.warehouseMenu;
    store.mode = CWarehouseMenu::kDeposit;
    const uint8_t stored[] = {3, 0, 0};   // three pages, nothing stored
    store.OnPacket(CWarehouseMenu::kStoredItems, stored, sizeof stored);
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
