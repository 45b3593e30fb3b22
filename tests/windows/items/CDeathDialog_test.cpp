/*
 * Opens the death dialog over a local player and clicks its two buttons, checking the packets sent
 * and whether the dialog stays open. Reviving closes it, while returning leaves it open and must
 * not send twice. The dialog also keeps other menus from opening.
 */
#include "windows/items/CDeathDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/CMyCharacter.h"
#include "windows/WindowsFixture.h"

namespace {

class Death : public WindowsFixture {
protected:
    // The player has to exist before the dialog opens and is clicked, since the revive button
    // depends on its action.
    void SetUp() override {
        WindowsFixture::SetUp();
        LocalPlayer = std::make_unique<CMyCharacter>();
        menus.systemMenu.SetLink(nullptr);
        menus.OpenMenu(CDeathDialog::kId);
    }
    void TearDown() override {
        LocalPlayer.reset();
        WindowsFixture::TearDown();
    }
    void ClickButton(uint8_t c) {
        // One pixel inside the corner is enough to hit the button wherever the layout puts it.
        const Rect& r = dialog.controls[c].rect;
        Click(r.left + 1, r.top + 1);
    }
    CDeathDialog& dialog = menus.deathDialog;
};

TEST_F(Death, ReviveOnlyWhileDyingOrDead) {
    struct ReviveCase { const char* name; uint32_t action; bool sends; };
    const ReviveCase cases[] = {
        {"idle sends nothing", 1, false}, {"attacking sends nothing", 3, false},
        {"dying revives", 4, true},       {"dead revives", 7, true},
    };
    for (const ReviveCase& c : cases) {
        sent.clear();
        // A successful revive closes the dialog, so each case reopens it to start from the same
        // state.
        menus.CloseMenu(menus.currentMenu);
        menus.OpenMenu(CDeathDialog::kId);
        LocalPlayer->action = c.action;
        ClickButton(0);
        const std::vector<std::vector<uint8_t>> revive = {{0xDD, 0x05}};
        EXPECT_EQ(sent, c.sends ? revive : std::vector<std::vector<uint8_t>>()) << c.name;
        EXPECT_EQ(menus.currentMenu, c.sends ? 0 : CDeathDialog::kId) << c.name;
        EXPECT_EQ(dialog.openId, c.sends ? 0 : CDeathDialog::kId) << c.name;
    }
}

// The dialog is still open for the second click, so the repeat has to be held back by the dialog
// itself.
TEST_F(Death, ReturnTwiceSendsOneRequest) {
    LocalPlayer->action = 7;
    ClickButton(1);
    ClickButton(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xEA, 0x03}));
    EXPECT_EQ(menus.currentMenu, CDeathDialog::kId) << "open until the world is left";
}

TEST_F(Death, NothingOpensOverIt) {
    menus.OpenMenu(CInventoryMenu::kId);
    EXPECT_EQ(menus.currentMenu, CDeathDialog::kId);
    EXPECT_EQ(menus.inventoryMenu.openId, 0);
}

}  // namespace
