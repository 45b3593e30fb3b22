// The game scene with its menu manager and cursor: the mouse reaches the boxes through Update, keys
// through OnKeyDown, and the window rows of the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "support/ClientChecks.h"
#include "support/MemoryTables.h"
#include "support/MessageBoxes.h"
#include "tools/loopback/WorldPackets.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/social/CGuildManageMenu.h"
#include "world/CMyCharacter.h"

namespace {

// A scene placed and ready, its windows made, the mouse of an input device that tests set.
class SceneWindows : public ::testing::Test {
protected:
    void SetUp() override {
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->record.SetName("Hero");
        InputDevice = std::make_unique<CInputDevice>();
        NetClient.Close();
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) {
            // Keeps the payload only, without the 4 leading and 2 trailing bytes of the frame.
            if (n >= 6) sent.emplace_back(f + 4, f + n - 2);
        });
        // The windows are made by hand because the scene's own initialisation is not run. The
        // manager needs the scene, and the cursor needs the manager to hand the mouse to the
        // boxes.
        scene.menus.Init(&scene);
        scene.cursor.SetManager(&scene.menus);
        scene.ready = 1;
        QuitWasPosted();
    }
    void TearDown() override {
        // The scene is released while the player, texts and input device still exist.
        scene.Release();
        NetClient.Close();
        NetClient.SetOutgoingSink({});
        InputDevice.reset();
        LocalPlayer.reset();
        TextScript.reset();
        // The open-box state is global; a box left open by one test would block the next one's
        // input.
        ModalKind = 0;
        QuitWasPosted();
    }
    // Unlike a plain receive, this also runs the dispatcher, so the packet has been applied when
    // the call returns.
    void Queue(const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> f = NetFrame(payload);
        NetClient.ReceiveBytesForTests(f.data(), f.size());
        scene.ProcessPackets();
    }
    // One frame of the scene with the pointer at (x, y).
    void Frame(int32_t x, int32_t y, uint32_t flags) {
        InputDevice->cursor = {x, y};
        InputDevice->mouseFlags = flags;
        scene.Update();
    }
    // Clicks the middle of a control with one frame for the press and one for the release, since
    // Update sees a single mouse state per frame. A control from 10 to 21 is clicked at 31 / 2 =
    // 15.
    void ClickControl(CUIWindow& box, uint8_t control) {
        const Rect& r = box.controls[control].rect;
        const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Frame(x, y, kMouseLeftDown);
        Frame(x, y, kMouseLeftUp);
    }

    MessageBoxes shown;
    CGameScene scene;
    std::vector<std::vector<uint8_t>> sent;
};

TEST_F(SceneWindows, EscapeInRestrictedModeAsksAndOkLeavesIt) {
    // Packet 0x746, low byte first, switches restricted mode on.
    Queue({0x46, 0x07});
    EXPECT_EQ(scene.flags.restrictedMode, 1);
    EXPECT_EQ(scene.flags.cursorHidden, 1);
    scene.OnKeyDown('A');
    EXPECT_EQ(ModalKind, kModalNone) << "a letter does not pass in restricted mode";
    scene.OnKeyDown(platform::input::VK_ESCAPE);
    ASSERT_EQ(ModalKind, kModalText);
    EXPECT_EQ(scene.menus.msgBoxes->text->kind, 16);
    EXPECT_EQ(scene.flags.cursorHidden, 0) << "the box gets the mouse";
    // Cleared so that the count below covers the click alone.
    sent.clear();
    ClickControl(*scene.menus.msgBoxes->text, 0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_EQ(sent.size(), 1u);
    // Control 0 is the box's OK; accepting sends a bare 0x747 without a body.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x47, 0x07}));
}

TEST_F(SceneWindows, RestrictedModeClosesTheInventory) {
    // Menu 10 is the inventory; it is opened first so that the packet has something to close.
    scene.menus.OpenMenu(10);
    Queue({0x46, 0x07});
    EXPECT_EQ(scene.menus.inventoryMenu.openId, 0);
    EXPECT_EQ(scene.menus.currentMenu, 0);
}

TEST_F(SceneWindows, ARefusedEntryQuitsAfterTenSecondsHavingWrittenTheLastPlayer) {
    // The slot and the player name "Hero" from SetUp are what must be found in the saved record
    // later.
    ChosenSlot = 2;
    ByteWriter reply;
    reply.U16(0x3E9);
    reply.U8(2);
    for (int i = 0; i < 4; ++i) reply.U16(0);
    for (int i = 0; i < 8; ++i) reply.U8(0);
    Queue(reply.Data());
    ASSERT_EQ(ModalKind, kModalOkText);
    EXPECT_EQ(scene.menus.msgBoxes->okText->kind, 9);
    FrameSeconds = 0.1f;
    // 95 frames of 0.1 s make 9.5 s, still short of the ten; ten more make 10.5 s. Staying half a
    // second off on both sides keeps float rounding in the sum from deciding the test.
    for (int i = 0; i < 95; ++i) Frame(5, 5, 0);
    EXPECT_FALSE(QuitWasPosted());
    for (int i = 0; i < 10; ++i) Frame(5, 5, 0);
    // FrameSeconds is global, so the usual step of about a thirtieth of a second is put back for
    // later tests.
    FrameSeconds = 0.033333f;
    EXPECT_TRUE(QuitWasPosted());
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.slot, 2u);
    EXPECT_EQ(saved.name, "Hero");
    ChosenSlot = 0;
}

TEST_F(SceneWindows, AnOpenBoxKeepsTheClickFromTheWorldAndTheClockStill) {
    scene.menus.msgBoxes->okText->Open(3, nullptr);
    CGameScene::ClockAccumulator = 0;
    FrameSeconds = 0.5f;
    // Three seconds pass in six frames, yet the clock must not advance while the box is open.
    for (int i = 0; i < 6; ++i) Frame(5, 5, 0);
    FrameSeconds = 0.033333f;
    EXPECT_EQ(scene.clock.second, 0) << "the frame ends at the windows";
}

// Pairs each packet type with the window it is routed to. The last five types belong to no window
// and must give nullptr.
TEST_F(SceneWindows, WindowRowsNameTheirWindow) {
    struct Case { uint16_t type; CUIWindow* want; };
    CMenuManager& m = scene.menus;
    const Case cases[] = {
        {0x4B0, &m.inventoryMenu}, {0x4B9, &m.inventoryMenu}, {0x723, &m.inventoryMenu}, {0x724, &m.statusMenu},
        {0x730, &m.npcMenu},       {0x6A8, &m.itemUpgradeMenu}, {0x790, &m.warehouseMenu}, {0x794, &m.npcServiceDialog},
        {0x3FE, &m.systemMenu},    {0x71E, &m.tradeMenu},     {0x789, &m.partyMenu},     {0x77A, &m.guildNameMenu},
        {0x77B, &m.guildApplicantsMenu}, {0x77D, &m.guildManageMenu}, {0x77E, &m.guildDirectoryMenu},
        {0x784, &m.chatWindow},
        {0x71A, nullptr}, {0x71C, nullptr}, {0x725, nullptr}, {0x726, nullptr}, {0x4BA, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(scene.WindowForPacket(c.type), c.want) << std::hex << c.type;
}

TEST_F(SceneWindows, AnInventoryAnswerEndsTheFramesLoop) {
    // The frames go straight to the connection because Queue would process each one as it arrives.
    // Of the three 0x723 answers, one ProcessPackets call takes the first and leaves two for later
    // frames.
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> f = NetFrame(std::vector<uint8_t>{0x23, 0x07, 1, 2});
        NetClient.ReceiveBytesForTests(f.data(), f.size());
    }
    scene.ProcessPackets();
    EXPECT_EQ(NetClient.PacketCount(), 2u);
}

}  // namespace

namespace {

TEST_F(SceneWindows, TalkAnswerOpensTheNpcWindowForAKnownNpc) {
    ASSERT_TRUE(LoadTables(MakeSampleTables()));   // an npc of a kind without a record does not appear
    // Id 3000 is 0x0BB8, the bytes B8 0B in the answers below; B9 0B is 3001, which never
    // appeared.
    Queue(NpcAppearPacket(3000, 1, 10, 10, 1, "Merchant Bo"));
    CNpcMenu& npc = scene.menus.npcMenu;
    struct TalkCase {
        const char* name; std::vector<uint8_t> answer; uint32_t pending; uint16_t dialog; uint8_t current; uint16_t last;
    };
    // The rows run in order on one scene and build on each other. The third row opens page 5; the
    // fourth shows dialog 0xFFFE but leaves the player's last page at 5.
    const TalkCase cases[] = {
        {"unknown npc: the mark only", {0x0D, 0x07, 0xB9, 0x0B, 0x05, 0x00}, 0, 0, 0, 0},
        {"short answer: dropped", {0x0D, 0x07, 0xB8, 0x0B, 0x05}, 1, 0, 0, 0},
        {"a page", {0x0D, 0x07, 0xB8, 0x0B, 0x05, 0x00}, 0, 5, CNpcMenu::kId, 5},
        {"an action is no last page", {0x0D, 0x07, 0xB8, 0x0B, 0xFE, 0xFF}, 0, 0xFFFE, CNpcMenu::kId, 5},
    };
    for (const TalkCase& c : cases) {
        // Set again for each row: a handled answer clears it, even for an unknown npc, while a
        // dropped one leaves it at 1.
        npc.requestPending = 1;
        Queue(c.answer);
        EXPECT_EQ(npc.requestPending, c.pending) << c.name;
        EXPECT_EQ(npc.dialogId, c.dialog) << c.name;
        EXPECT_EQ(scene.menus.currentMenu, c.current) << c.name;
        EXPECT_EQ(LocalPlayer->dialogId, c.last) << c.name;
    }
    EXPECT_STREQ(npc.npcName, "Merchant Bo");
    EXPECT_EQ(LocalPlayer->npcTargetId, 3000);
    EXPECT_EQ(LocalPlayer->npcTalkState, 1);
    // The fixture does not load tables, so it does not free them either; this test does both.
    TableMgr.FreeAll();
}

TEST_F(SceneWindows, FineNoticeNeedsBothValues) {
    LocalPlayer->record.pkValue = 9;
    // The body needs two 32-bit values, 2 and 40, which is 8 bytes. This one has 7, so even the
    // complete first value must not be applied.
    Queue({0x3A, 0x07, 2, 0, 0, 0, 40, 0, 0});
    EXPECT_EQ(LocalPlayer->record.pkValue, 9) << "a short 0x73A is dropped";
    Queue({0x3A, 0x07, 2, 0, 0, 0, 40, 0, 0, 0});
    EXPECT_EQ(LocalPlayer->record.pkValue, 2);
}

TEST_F(SceneWindows, TheEntryListOfOptionsAndQuickSlotsIsTakenWhole) {
    struct Case { const char* name; std::vector<uint8_t> list; uint8_t option0; uint8_t kind9; };
    // The list is a count followed by 4-byte entries. In 9, 1, 3, 4 the first byte is slot 9 and
    // the last two are kind 3 and index 4. The second row promises two entries but has only two
    // bytes of the second one.
    const Case cases[] = {
        {"options and two entries", {2, 9, 1, 3, 4, 33, 1, 2, 2}, 1, 3},
        {"a list running past the body drops the options too", {2, 9, 1, 3, 4, 33, 1}, 0, 0},
        {"no count drops the packet", {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Options and slots start empty in every row, so values left from the row before cannot
        // pass for applied ones.
        GameOptions = {};
        scene.menus.quickSlotBar.BuildEntries();
        std::vector<uint8_t> p = {0x40, 0x07};
        // Seventeen option bytes, all 1, stand before the list. They are complete in every row, so
        // option 0 staying 0 proves that the list is checked before anything is stored.
        for (int i = 0; i < 17; ++i) p.push_back(1);
        p.insert(p.end(), c.list.begin(), c.list.end());
        Queue(p);
        EXPECT_EQ(GameOptions[0], c.option0) << c.name;
        EXPECT_EQ(scene.menus.quickSlotBar.GetKind(9), c.kind9) << c.name;
        EXPECT_EQ(scene.menus.quickSlotBar.GetIndex(9), c.kind9 ? 4 : 0) << c.name;
    }
}

TEST_F(SceneWindows, TheRankChoicesComeThroughTheDispatcherAndTheirConfirmationsSend) {
    // A guild of the player as master and one member, as the world entry lists it.
    auto member = [](const char* name, uint8_t rank) {
        // A member record is 20 bytes: the name in the first 14, padded with zeros, then the rank
        // at offset 14.
        std::vector<uint8_t> r(20, 0);
        std::memcpy(r.data(), name, std::strlen(name));
        r[14] = rank;
        return r;
    };
    std::vector<uint8_t> lists{0x6F, 0x07, 2};
    for (const auto& m : {member("Hero", 13), member("Kim", 1)}) lists.insert(lists.end(), m.begin(), m.end());
    lists.push_back(0);
    // Rank 13 is the master's, which the player needs for the appoint and hand-over buttons.
    LocalPlayer->record.guildRank = 13;
    Queue(lists);
    ASSERT_EQ(scene.menus.guildData->MemberCount(), 2u);
    // The start of the 0x774 request that both choices end in: the type and the 14-byte name. The
    // rank is appended per case, 6 for the appointment and 13 for the new master.
    std::vector<uint8_t> kim{0x74, 0x07, 'K', 'i', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        uint8_t control;   // Kim's appoint button on the second row, or the hand-over button
        std::vector<uint8_t> answer;
        uint8_t comboKind;
        bool asksAgain;
        uint8_t rank;
    };
    const Case cases[] = {
        {"kind 0: a rank code chosen and appointed", 12 + 8 + 4, {0x7C, 0x07, 1, 6}, 0, false, 6},
        {"kind 1: a candidate chosen, asked about, made master", 6,
         {0x7D, 0x07, 1, 3, 'K', 'i', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true, 13},
    };
    CGuildManageMenu& manage = scene.menus.guildManageMenu;
    for (const auto& c : cases) {
        scene.menus.OpenMenu(CGuildManageMenu::kId);
        sent.clear();
        ClickControl(manage, c.control);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The question has the same type as its answer and no body.
        EXPECT_EQ(sent[0], (std::vector<uint8_t>{c.answer[0], 0x07})) << c.name << ": the question for the list";
        sent.clear();
        Queue(c.answer);
        ASSERT_EQ(ModalKind, kModalCombo) << c.name;
        MSGBoxOkCencelCombo& combo = *scene.menus.msgBoxes->combo;
        EXPECT_EQ(combo.kind, c.comboKind) << c.name;
        // Each answer offers a single choice, so OK can be pressed without selecting a row first.
        ClickControl(combo, 0);
        // Handing over the guild opens a second box, and nothing may be sent until that one is
        // accepted too; appointing a rank sends straight from the combo.
        if (c.asksAgain) {
            ASSERT_EQ(ModalKind, kModalText) << c.name;
            EXPECT_EQ(scene.menus.msgBoxes->text->kind, 4) << c.name;
            ClickControl(*scene.menus.msgBoxes->text, 0);
        }
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        std::vector<uint8_t> want = kim;
        want.push_back(c.rank);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0], want) << c.name;
        // The server's reply repeats the request. The stored rank is checked after it, because
        // this is the packet that updates the guild data.
        Queue({0x74, 0x07, 'K', 'i', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.rank});
        EXPECT_EQ(scene.menus.guildData->FindMember("Kim")->rank, c.rank) << c.name;
        // Closed so that the next case opens the window afresh.
        scene.menus.CloseMenu(CGuildManageMenu::kId);
    }
}

}  // namespace
