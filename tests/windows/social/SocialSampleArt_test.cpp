// The social windows drawn from the sample folder's sheets, on pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "gfx/CGraphicsDevice.h"
#include "windows/SampleArtFixture.h"
#include "windows/social/CGuildData.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

namespace {

constexpr uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

class SocialSampleArt : public SampleArtFixture {
protected:
    int Count(const Rect& r, uint32_t value) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) == value;
        return n;
    }
};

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
    const Rect row{names.left + 3, names.top + 5, names.right - 3, names.top + 17};
    const Rect below{names.left + 3, names.top + 22, names.right - 3, names.top + 34};
    // 0x6C8A9C is a Windows colour value: blue 0x6C, green 0x8A, red 0x9C.
    EXPECT_GT(Count(row, Rgb565(0x9C8A6C)), 0) << "the member's name in the list colour";
    EXPECT_EQ(Count(below, Rgb565(0x9C8A6C)), 0) << "one member, one row";
    EXPECT_EQ(Count(row, Rgb565(0x141C24)) + Count(row, Rgb565(0x9C8A6C)), (row.right - row.left) * 12)
        << "the row holds the list's ground and the text only";
}

}  // namespace

namespace {

TEST_F(SocialSampleArt, TheTradeWindowDrawsTheVisibleEntriesIcons) {
    CTradeMenu& trade = menus.tradeMenu;
    scene.record.bag[4].itemId = 39;   // the sample's sword
    scene.record.bag[4].count = 1;
    trade.StartTrade();
    ASSERT_EQ(trade.bagCopy[2].itemId, 39);
    auto drawnIn = [&](uint8_t control) {
        const Rect& r = trade.controls[control].rect;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) != 0;
        return n;
    };
    Fill(BackBuffer, 0);
    trade.Draw();
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 2), 32 * 32) << "entry 2's icon fills its slot";
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 4), 0) << "an empty entry draws nothing";
    trade.Scroll(1);
    Fill(BackBuffer, 0);
    trade.Draw();
    EXPECT_EQ(drawnIn(CTradeMenu::kFirstBagControl + 2), 0) << "scrolled past";
}

}  // namespace

namespace {

TEST_F(SocialSampleArt, TheGuildManagementWindowShowsItsArtAndOnlyTheAllowedButtons) {
    scene.record.SetName("Hwarang");
    scene.record.guildRank = 13;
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
    auto corner = [&](int row, uint8_t button) {
        const Rect& r = manage.controls[CGuildManageMenu::kFirstRow + CGuildManageMenu::kRowControls * row + button].rect;
        return Px(BackBuffer, r.left + 2, r.top + 2);
    };
    for (uint8_t b = CGuildManageMenu::kAppoint; b < CGuildManageMenu::kRowControls; ++b) {
        EXPECT_EQ(corner(0, b), Rgb565(0x2A3A4C)) << "no button on the master's own row, button " << int(b);
        EXPECT_EQ(corner(1, b), Rgb565(0x506070)) << "the member's row, button " << int(b);
    }
}

}  // namespace
