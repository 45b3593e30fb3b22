// A trade in the running client against the loopback game side: a double click on the other player
// asks for it, the server opens it with the partner's herbs and money up and ready, the player puts
// up a piece and money through the window (the money's amount typed in the chat line), declares
// ready and confirms, and both the client's bag and the one the server keeps change.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/Input.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/lib/GameWorld.h"
#include "tools/lib/SocialAnswers.h"
#include "world/CMyCharacter.h"

namespace {

const auto CountOf = &GameHarness::CountInBag;

TEST(TradeEndToEnd, ADoubleClickOnTheOtherPlayerTradesAPieceAndMoney) {
    GameHarness h;
    // Nothing on the game side moves by itself: the other player stands on its circuit's first
    // corner, so that nothing moves between an aim and its click.
    h.StillGameSide();
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    CTradeMenu& trade = scene.menus.tradeMenu;
    h.HoldFrameClock();
    auto frame = [&] { h.HeldFrame(); };
    auto other = [&] { return scene.objects.FindCharacter(GameWorld::kOtherPlayerId); };
    const CharacterRecord before = LocalPlayer->record;
    ASSERT_TRUE(h.Await("the other player standing", [&] { return other() && GameHarness::Standing(*other()); }));
    const CCharacter* o = other();
    const int otherX = int(o->tilePos.x), otherZ = int(o->tilePos.z);

    // A pixel of a tile where a click reaches it: near the tile's middle (a first click walks the
    // player, and the camera with it), not where a monster, the npc, an item or a character other
    // than `who` would take the click instead, and under no window.
    auto aimAt = [&](int tileX, int tileZ, const CCharacter* who) -> std::pair<int, int> {
        const auto at = GameHarness::PixelOnTile(float(tileX), float(tileZ), [&](const Vector3& picked) {
            Vector3 tile, world;
            if (!scene.map.ViewToGridCell(&tile, picked.x, picked.y, picked.z) ||
                !scene.map.ViewToWorld(&world, picked.x, picked.y, picked.z))
                return false;
            const bool middle = std::abs(world.x - (float(tileX) * 400.0f + 200.0f)) < 100.0f &&
                                std::abs(world.z - (float(tileZ) * 400.0f + 200.0f)) < 100.0f;
            return middle && !scene.objects.FindMonsterNear(tile, world) && !scene.objects.FindNpcAt(tile) &&
                   !scene.groundItems.FindAt(tile) && scene.objects.FindCharacterAt(tile) == who;
        });
        if (at.first < 0) return at;
        h.PointAt(at.first, at.second);
        frame();
        return scene.cursor.overWindow == 2 ? std::pair<int, int>{-1, -1} : at;
    };

    // The player walks to within three tiles of it: the tiles there nearest the player first.
    std::vector<std::pair<int, int>> near;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx || dz) near.push_back({otherX + dx, otherZ + dz});
    const int fromX = int(LocalPlayer->tilePos.x), fromZ = int(LocalPlayer->tilePos.z);
    auto away = [&](const std::pair<int, int>& t) { return std::abs(t.first - fromX) + std::abs(t.second - fromZ); };
    std::stable_sort(near.begin(), near.end(), [&](const auto& l, const auto& r) { return away(l) < away(r); });
    auto standsOn = [&](const std::pair<int, int>& t) {
        return int(LocalPlayer->tilePos.x) == t.first && int(LocalPlayer->tilePos.z) == t.second &&
               GameHarness::Standing(*LocalPlayer);
    };
    bool reached = false;
    for (size_t i = 0; i < near.size() && i < 12 && !reached; ++i) {
        if ((reached = standsOn(near[i]))) break;
        const auto [x, y] = aimAt(near[i].first, near[i].second, nullptr);
        if (x < 0) continue;
        h.ClickAt(x, y);   // the walk is set out in the click's frames: standing, the player has arrived or not
        ASSERT_TRUE(h.Await("the player standing after a click", [] { return GameHarness::Standing(*LocalPlayer); }));
        reached = standsOn(near[i]);
    }
    ASSERT_TRUE(reached) << "the player walks to within three tiles of the other player, on " << otherX << ","
                         << otherZ << "; the player stands on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z;

    const auto [x, y] = aimAt(otherX, otherZ, o);
    ASSERT_GE(x, 0) << "a pixel of the other player's tile that a click reaches";
    h.ClickAt(x, y);
    h.ClickAt(x, y);
    ASSERT_TRUE(h.Await("the trade request at the game side", [&] { return !h.GameFrames(0x717).empty(); }))
        << "the trade request goes out: clicked " << x << "," << y << ", the other player on " << other()->tilePos.x << ","
        << other()->tilePos.z << ", the player on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z
        << " in action " << LocalPlayer->action << ", over a window " << int(scene.cursor.overWindow);
    ASSERT_EQ(h.GameFrames(0x717).size(), 1u);
    EXPECT_EQ(h.GameFrames(0x717)[0], (std::vector<uint8_t>{0x17, 0x07, uint8_t(GameWorld::kOtherPlayerId), 0}));
    ASSERT_TRUE(h.Await("the partner side up and ready", [&] { return trade.GetSideState(CTradeMenu::kPartnerState) == kTradeReady; }));
    ASSERT_EQ(scene.menus.currentMenu, CTradeMenu::kId);
    EXPECT_EQ(trade.tradeSlots[9].itemId, SocialAnswers::kHerb);
    EXPECT_EQ(trade.tradeSlots[CTradeMenu::kPartnerMoneySlot].count, SocialAnswers::kMoney);

    auto doubleClick = [&](uint8_t control) {
        const Rect& r = trade.controls[control].rect;
        h.ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        h.ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    auto answered = [&] { return h.Await("the answer to the trade window request", [&] { return trade.requestPending == 0; }); };
    // A single click right after a double click would count as another double click.
    auto pastDoubleClick = [&] {
        const uint32_t from = h.now;
        ASSERT_TRUE(h.Await("the double-click time to pass", [&] { return h.now - from > input::DoubleClickTime(); }));
    };
    // A piece that takes a trade slot whole: no amount is asked.
    uint8_t entry = 0;
    for (uint8_t e = 2; e <= 16 && !entry; ++e) {
        const ItemRecord* r = trade.bagCopy[e].itemId ? TableMgr.FindItem(trade.bagCopy[e].itemId - 1) : nullptr;
        if (r && r->stackLimit <= 1) entry = e;
    }
    ASSERT_NE(entry, 0) << "the sample bag holds a single piece";
    const uint8_t pieceSlot = trade.bagMap[entry];
    const uint16_t piece = trade.bagCopy[entry].itemId;
    doubleClick(uint8_t(CTradeMenu::kFirstBagControl + 2 * (entry - 1)));
    ASSERT_EQ(trade.tradeSlots[1].itemId, piece);
    ASSERT_TRUE(answered());

    // The money: its amount is asked in the chat line.
    pastDoubleClick();
    doubleClick(CTradeMenu::kFirstBagControl);
    ASSERT_EQ(scene.menus.promptPurpose, CTradeMenu::kMoneyPrompt);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, "100", sizeof typed.text.text - 1);
    input::HandleSdlEvent(typed);
    frame();
    h.HoldKey(SDL_SCANCODE_RETURN, true);
    frame();
    h.HoldKey(SDL_SCANCODE_RETURN, false);
    frame();
    ASSERT_EQ(trade.tradeSlots[CTradeMenu::kMoneySlot].count, 100u);
    ASSERT_TRUE(answered());
    const auto adds = h.GameFrames(0x71D);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0], (std::vector<uint8_t>{0x1D, 0x07, pieceSlot, 1, 0, 0, 0}));
    EXPECT_EQ(adds[1], (std::vector<uint8_t>{0x1D, 0x07, trade.bagMap[1], 100, 0, 0, 0}));

    // Ready, then confirm: the server exchanges the goods and ends the trade.
    pastDoubleClick();
    const Rect& ready = trade.controls[CTradeMenu::kOwnState].rect;
    h.ClickAt((ready.left + ready.right) / 2, (ready.top + ready.bottom) / 2);
    ASSERT_EQ(trade.GetSideState(CTradeMenu::kOwnState), kTradeReady);
    pastDoubleClick();
    const Rect& confirm = trade.controls[CTradeMenu::kConfirm].rect;
    h.ClickAt((confirm.left + confirm.right) / 2, (confirm.top + confirm.bottom) / 2);
    ASSERT_TRUE(h.Await("the trade to end", [&] { return scene.menus.currentMenu != CTradeMenu::kId; }));
    EXPECT_EQ(h.GameFrames(0x719).size(), 1u) << "ready once";
    EXPECT_EQ(h.GameFrames(0x71A).size(), 1u) << "confirmed once";
    ASSERT_TRUE(h.Await("the partner herbs in the bag", [&] { return CountOf(LocalPlayer->record, SocialAnswers::kHerb) != CountOf(before, SocialAnswers::kHerb); }));

    const CharacterRecord& after = LocalPlayer->record;
    EXPECT_EQ(CountOf(after, piece), CountOf(before, piece) - 1) << "the piece went to the partner";
    EXPECT_EQ(CountOf(after, ItemSlot::kMoneyId), CountOf(before, ItemSlot::kMoneyId) - 100 + SocialAnswers::kMoney);
    EXPECT_EQ(CountOf(after, SocialAnswers::kHerb), CountOf(before, SocialAnswers::kHerb) + SocialAnswers::kHerbCount);
    EXPECT_EQ(h.account->Entries()[0].record.bag, after.bag) << "the server keeps the same bag";
    EXPECT_EQ(trade.tradeSlots, (std::array<ItemSlot, CTradeMenu::kEntries + 1>{})) << "the window let go of the trade";
}

}  // namespace
