// A trade in the running client against the loopback game side: a double click on the other player
// asks for it, the server opens it with the partner's herbs and money up and ready, the player puts
// up a piece and money through the window (the money's amount typed in the chat line), declares
// ready and confirms, and both the client's bag and the one the server keeps change. On X, a real
// double click on the other player, which stands still while the player is near, opens the trade.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "data/CTableMgr.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/SocialAnswers.h"
#include "world/CMyCharacter.h"

namespace {

const auto CountOf = &GameHarness::CountInBag;

// A pixel of a tile where a click reaches it: near the tile's middle (a first click walks the
// player, and the camera with it), not where a monster, the npc, an item or a character other than
// `who` would take the click instead, and under no window; the pointer is left there. (-1, -1) when
// none shows.
std::pair<int, int> AimAt(GameHarness& h, int tileX, int tileZ, const CCharacter* who) {
    CGameScene& scene = *GameScene;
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
    h.HeldFrame();
    return scene.cursor.overWindow == 2 ? std::pair<int, int>{-1, -1} : at;
}

// Clicks the player onto a tile within `reach` tiles of (x, z) on both axes, the tiles nearest the
// player first; whether it stands on one.
bool WalkNear(GameHarness& h, int x, int z, int reach) {
    std::vector<std::pair<int, int>> near;
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx || dz) near.push_back({x + dx, z + dz});
    const int fromX = int(LocalPlayer->tilePos.x), fromZ = int(LocalPlayer->tilePos.z);
    auto away = [&](const std::pair<int, int>& t) { return std::abs(t.first - fromX) + std::abs(t.second - fromZ); };
    std::stable_sort(near.begin(), near.end(), [&](const auto& l, const auto& r) { return away(l) < away(r); });
    auto standsOn = [&](const std::pair<int, int>& t) {
        return int(LocalPlayer->tilePos.x) == t.first && int(LocalPlayer->tilePos.z) == t.second &&
               GameHarness::Standing(*LocalPlayer);
    };
    for (size_t i = 0; i < near.size() && i < 12; ++i) {
        if (standsOn(near[i])) return true;
        const auto [px, py] = AimAt(h, near[i].first, near[i].second, nullptr);
        if (px < 0) continue;
        h.ClickAt(px, py);   // the walk is set out in the click's frames: standing, the player has arrived or not
        if (!h.Await("the player standing after a click", [] { return GameHarness::Standing(*LocalPlayer); })) return false;
        if (standsOn(near[i])) return true;
    }
    return false;
}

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

    // The player walks to within three tiles of it.
    ASSERT_TRUE(WalkNear(h, otherX, otherZ, 3))
        << "the player walks to within three tiles of the other player, on " << otherX << "," << otherZ
        << "; the player stands on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z;

    const auto [x, y] = AimAt(h, otherX, otherZ, o);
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
        ASSERT_TRUE(h.Await("the double-click time to pass", [&] { return h.now - from > platform::input::DoubleClickTime(); }));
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
    platform::input::HandleSdlEvent(typed);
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

// The other player walks its circuit but stands still while the player is near it, so that a
// player's double click lands on it: on a private X server, the client's real window on SDL's x11
// driver, every move and click sent through the server by xdotool. Skipped where Xvfb or xdotool
// cannot start.
TEST(TradeOnX, ADoubleClickOnTheOtherPlayerStandingNearOpensTheTrade) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    GameHarness h;
    if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
    platform::window::ShowWindow(MainWindow, 1);
    ASSERT_TRUE(h.EnterWorld(0));
    h.PointThroughX();
    CGameScene& scene = *GameScene;
    auto other = [&] { return scene.objects.FindCharacter(GameWorld::kOtherPlayerId); };
    ASSERT_TRUE(h.Await("the other player", [&] { return other() != nullptr; }));
    h.HoldFrameClock();
    // The panels over the bottom right would take the pointer from the world there.
    scene.menus.activeMoogongPanel.openId = 0;
    scene.menus.gaugePanel.openId = 0;

    // Near the corner it walks to; it holds that corner once it comes round to it.
    const Vector3 corner = other()->destTile;
    ASSERT_TRUE(WalkNear(h, int(corner.x), int(corner.z), 2))
        << "the player walks to within two tiles of the corner " << corner.x << "," << corner.z;
    auto near = [&] {
        const CCharacter* o = other();
        return o && GameHarness::Standing(*o) && std::abs(o->tilePos.x - LocalPlayer->tilePos.x) <= 3.0f &&
               std::abs(o->tilePos.z - LocalPlayer->tilePos.z) <= 3.0f;
    };
    // Standing for longer than two steps of its circuit, by the game side's own clock.
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.Await("the other player standing near the player", [&] {
        if (!near()) since = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - since > 3 * std::chrono::milliseconds(GameWorld::kCircuitStepMs);
    })) << "the player on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z;

    // A monster wandering by may stand where the click would land: the aim waits for it to go.
    const CCharacter* o = other();
    std::pair<int, int> aim{-1, -1};
    ASSERT_TRUE(h.Await("a pixel of the other player's tile that a click reaches", [&] {
        aim = AimAt(h, int(o->tilePos.x), int(o->tilePos.z), o);
        return aim.first >= 0;
    })) << "the other player on " << o->tilePos.x << "," << o->tilePos.z;
    ASSERT_TRUE(near()) << "still standing near";
    h.ClickAt(aim.first, aim.second);
    h.ClickAt(aim.first, aim.second);
    ASSERT_TRUE(h.Await("the trade request at the game side", [&] { return !h.GameFrames(0x717).empty(); }));
    EXPECT_EQ(h.GameFrames(0x717)[0], (std::vector<uint8_t>{0x17, 0x07, uint8_t(GameWorld::kOtherPlayerId), 0}));
    EXPECT_TRUE(h.Await("the trade window open", [&] { return scene.menus.currentMenu == CTradeMenu::kId; }));
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

}  // namespace
