/*
 * Runs a trade between the player and a partner from the request to the end, with packets standing
 * in for the server and direct calls for the player's drags, clicks and typed amounts. Opening the
 * window copies the bag into numbered entries with the money first; offers move amounts from those
 * entries into the trade slots, and taking them back restores the entries. Adding or removing
 * something blocks the next such step until the server's acknowledgement, which is why Ack stands
 * between the moves. The player's own side and the partner's each hold four items and one money
 * slot.
 */
#include "windows/social/CTradeMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "platform/FrameTime.h"
#include "support/MemoryTables.h"
#include "windows/WindowsFixture.h"
#include "world/CCharacter.h"

namespace {

// The stack limits given in SetUp tell these apart: 50 for kStack and kOther, 1 for kSingle and 0
// for kServerSlot.
constexpr uint16_t kStack = 7002, kSingle = 7003, kServerSlot = 7004, kOther = 7005;
constexpr uint16_t kQ = 7, kR = 8;

ItemRecord Item(uint16_t id, uint32_t stackLimit) {
    ItemRecord r;
    r.id = id;
    r.kind = 10;
    r.stackLimit = stackLimit;
    r.name = "Item " + std::to_string(id);
    return r;
}

ItemSlot Slot(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    // Durability and the option are nonzero so that a copy which carried over just the id and the
    // count would show.
    s.durability = 9;
    s.optionType[0] = 3;
    return s;
}

class Trade : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        // The items have to join the sample tables before LoadTables, because the window looks up
        // their stack limits there.
        for (auto [id, limit] : {std::pair{kStack, 50u}, {kSingle, 1u}, {kServerSlot, 0u}, {kOther, 50u}})
            t.items.push_back(Item(id, limit));
        ASSERT_TRUE(LoadTables(t));
        TextScript->LoadForLanguageId(0x0412);
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        // Slots 1 and 5 stay empty and the money sits in the middle, so the copy has to close gaps
        // and move the money to the front. The window counts bag slots from 1: bag[3] is slot 4.
        auto& bag = scene.record.bag;
        bag[0] = Slot(kStack, 10);
        bag[2] = Slot(ItemSlot::kMoneyId, 1000);
        bag[3] = Slot(kServerSlot, 1);
        bag[4] = Slot(kServerSlot, 1);
        bag[6] = Slot(kSingle, 1);
        bag[7] = Slot(kOther, 1);
        // These two are the players the world knows; a request from another id, such as 55, finds
        // no character.
        for (auto [id, name] : {std::pair{kQ, "Qq"}, {kR, "Rr"}}) {
            auto c = std::make_unique<CCharacter>();
            c->id = id;
            c->record.SetName(name);
            scene.objects.AddCharacter(std::move(c));
        }
    }
    void TearDown() override {
        platform::frametime::ResetFrameTimeForTests();
        // The tables are global, so the items added for these tests are freed before the next
        // fixture loads its own.
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    CTradeMenu& trade() { return menus.tradeMenu; }
    void Packet(uint16_t type, const std::vector<uint8_t>& body) { trade().OnPacket(type, body.data(), uint32_t(body.size())); }
    void Request(uint16_t id) { Packet(0x717, {uint8_t(id), uint8_t(id >> 8)}); }
    // The server's acknowledgement of an add or a removal: the flag-0 form clears the mark.
    void Ack() { Packet(0x71E, {0, 1}); }
    void Open() {
        // Code 0 is an accepted request, which opens the window. The sent list is then cleared so
        // that tests count from the open window onwards.
        Packet(0x718, {kR, 0, 0});
        sent.clear();
    }
    // A drag from one control of the window dropped on another.
    void Drop(uint8_t from, uint8_t to) {
        // The drag source has to be set first, because the click on the target is what completes
        // the drop.
        menus.BeginDrag(CTradeMenu::kId, from);
        trade().controls[to].state = kControlClicked;
        trade().OnControlClick(to);
    }
    void Click(uint8_t control) {
        trade().controls[control].state = kControlClicked;
        trade().OnControlClick(control);
    }
    // Bag controls are two numbers apart. Unscrolled, visible position 0 is entry 1, the money, so
    // BagControl(1) is entry 2.
    uint8_t BagControl(int visible) const { return uint8_t(CTradeMenu::kFirstBagControl + 2 * visible); }
};

// The packet 0x718 as the player sends it: the requester's id low byte first, then the answer
// code.
std::vector<uint8_t> Answer(uint16_t id, uint8_t code) { return {0x18, 0x07, uint8_t(id), uint8_t(id >> 8), code}; }

TEST_F(Trade, TheQuestionIsAnsweredOnceAndOthersAreTurnedAway) {
    Request(kR);
    EXPECT_EQ(menus.promptPurpose, CTradeMenu::kQuestionPrompt);
    EXPECT_EQ(ImeInput.maxLength, 2);
    EXPECT_NE(std::string(ImeInput.prompt).find("Rr"), std::string::npos) << "the question names the requester";
    Request(kR);
    EXPECT_TRUE(sent.empty()) << "the player already waiting is ignored";
    // A second player asking while a question is open gets code 6 at once, and the first question
    // stays open.
    Request(kQ);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Answer(kQ, 6)) << "busy";
    trade().OnTradeAnswerTyped("n");
    EXPECT_EQ(sent.back(), Answer(kR, 2));
    FrameSeconds = 1.0f;
    // Thirty seconds is well past the 20-second limit, so a timer still running would send a third
    // packet.
    for (int i = 0; i < 30; ++i) trade().TickRequestTimeout();
    EXPECT_EQ(sent.size(), 2u) << "an answered question has no time-out";
    trade().OnTradeAnswerTyped("y");
    EXPECT_EQ(sent.size(), 2u) << "nor a second answer";

    sent.clear();
    // An open entry line would suppress the next request, so it is closed before the case of the
    // unknown requester.
    ImeInput.SetActive(false, 0, nullptr);
    Request(55);
    EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{Answer(55, 6)}) << "a requester the world does not list";
    ImeInput.SetActive(true, 10, nullptr);
    Request(kQ);
    EXPECT_EQ(sent.size(), 1u) << "while the player types, no question and no answer";
    EXPECT_EQ(trade().questionPending, 0);
}

TEST_F(Trade, TheQuestionTimesOutJustAfterTwentySeconds) {
    // A null typed means that nobody answers; an empty answer means that nothing may be sent.
    struct Case { const char* name; int frames; const char* typed; std::vector<uint8_t> answer; };
    const Case kCases[] = {
        {"y at 19 s", 38, "y", Answer(kR, 0)},
        {"the Hangul yes", 2, "\xA4\xCB", Answer(kR, 0)},
        {"exactly 20 s sends nothing", 40, nullptr, {}},
        {"the first frame beyond 20 s", 41, nullptr, Answer(kR, 4)},
    };
    // Half a second adds up without rounding in binary, so 40 frames are exactly 20 s and 41 are
    // 20.5 s. The time-out fires beyond the limit, not on it.
    FrameSeconds = 0.5f;
    for (const Case& c : kCases) {
        sent.clear();
        // The case of exactly 20 s leaves its question pending, and a repeated request from the
        // same player is ignored. Without Clear the next case would never start.
        trade().Clear();
        ImeInput.SetActive(false, 0, nullptr);
        Request(kR);
        for (int i = 0; i < c.frames; ++i) trade().TickRequestTimeout();
        if (c.typed) trade().OnTradeAnswerTyped(c.typed);
        if (c.answer.empty()) {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0], c.answer) << c.name;
        if (!c.typed) {
            EXPECT_EQ(ImeInput.mode, kNoTextField) << c.name;
            EXPECT_EQ(menus.promptPurpose, kNoPrompt) << c.name;
        }
    }
}

TEST_F(Trade, AnswerCodes) {
    struct Case { const char* name; uint8_t code; bool opens; const char* notice; float cooldown; };
    // Codes 0 and 1 both open the window, and codes 3 and 10 both put a 60-second cool-down on the
    // partner's character. Code 8 reports that the request went out and names the partner.
    const Case kCases[] = {
        {"accepted", 0, true, "", 0},          {"accepted, 1", 1, true, "", 0},
        {"refused", 2, false, "line 501", 0},  {"cool-down", 3, false, "line 168", 60},
        {"cool-down 10", 10, false, "line 168", 60}, {"busy elsewhere", 7, false, "line 164", 0},
        {"sent", 8, false, "Rr", 0},           {"6 shows nothing", 6, false, "", 0},
    };
    CCharacter* r = scene.objects.FindCharacter(kR);
    for (const Case& c : kCases) {
        // Closes the window left by an accepted case, so that an open one can only come from this
        // code.
        menus.CloseMenu(menus.currentMenu);
        r->tradeCooldown = 0;
        scene.notices.timedLine[0].text[0] = 0;
        Packet(0x718, {kR, 0, c.code});
        EXPECT_EQ(menus.currentMenu == CTradeMenu::kId, c.opens) << c.name;
        EXPECT_NE(Notice().find(c.notice), std::string::npos) << c.name << ": " << Notice();
        // An empty text is found in any notice, so silence is checked by comparing the whole line.
        if (!*c.notice) {
            EXPECT_EQ(Notice(), "") << c.name;
        }
        EXPECT_EQ(r->tradeCooldown, c.cooldown) << c.name;
    }
}

TEST_F(Trade, TheBagCopyPutsTheMoneyFirst) {
    Open();
    EXPECT_EQ(trade().bagCopy[1].itemId, ItemSlot::kMoneyId);
    EXPECT_EQ(trade().bagCopy[1].count, 1000u);
    EXPECT_EQ(trade().bagMap[1], 3);
    // Entries from 2 on keep the bag's order with the gaps and the money left out. The map gives
    // each one's bag slot counted from 1, and 0 marks an empty entry.
    const std::vector<uint16_t> order = {kStack, kServerSlot, kServerSlot, kSingle, kOther, 0};
    const std::vector<uint8_t> slots = {1, 4, 5, 7, 8, 0};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(trade().bagCopy[2 + i].itemId, order[i]) << i;
        EXPECT_EQ(trade().bagMap[2 + i], slots[i]) << i;
    }
    EXPECT_EQ(trade().bagCopy[2].optionType[0], 3) << "copied whole";
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kOwnState), kTradeEmpty);
}

TEST_F(Trade, ItemsGoUpAndComeBack) {
    Open();
    // Entry 2 (the stack of 10) is asked for; 4 typed go up.
    Drop(BagControl(1), 3);
    EXPECT_EQ(menus.promptPurpose, CTradeMenu::kItemPrompt);
    EXPECT_EQ(ImeInput.maxLength, 5);
    // The entry holds 10, so 11 is refused without a packet. The pending move survives this, and
    // the 4 typed next still applies to it.
    trade().OnAmountTyped(11);
    EXPECT_TRUE(sent.empty()) << "more than the entry holds";
    trade().OnAmountTyped(4);
    ASSERT_EQ(sent.size(), 1u);
    // An add carries the bag slot from the map (1, not entry 2) and the amount as 32 bits, low
    // byte first.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x1D, 0x07, 1, 4, 0, 0, 0}));
    EXPECT_EQ(trade().bagCopy[2].count, 6u);
    EXPECT_EQ(trade().tradeSlots[1].count, 4u);
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kOwnState), kTradeHasItems);
    Ack();
    // No new drag is needed: the window still remembers entry 2 as the source. The 6 left join the
    // 4 already up.
    trade().OnAmountTyped(6);
    EXPECT_EQ(trade().tradeSlots[1].count, 10u) << "the same item stacks into its slot";
    EXPECT_EQ(trade().bagCopy[2].itemId, 0) << "all 10 empty the entry";
    Ack();

    // Two stacks of a limit-0 item take two slots; without the answer the second does not move.
    Drop(BagControl(2), 5);
    Drop(BagControl(3), 5);
    EXPECT_EQ(trade().tradeSlots[3].itemId, 0) << "the once rule refused it: nothing moved";
    EXPECT_EQ(trade().bagCopy[4].itemId, kServerSlot);
    Ack();
    Drop(BagControl(3), 5);
    EXPECT_EQ(trade().tradeSlots[2].itemId, kServerSlot);
    EXPECT_EQ(trade().tradeSlots[3].itemId, kServerSlot);
    Ack();
    // Fills the fourth and last item slot; slot 5 is kept for money, so the next item has nowhere
    // to go.
    Drop(BagControl(4), 7);
    Ack();
    sent.clear();
    Drop(BagControl(5), 9);
    EXPECT_EQ(Notice(), "line 157") << "a fifth item finds no slot";
    EXPECT_TRUE(sent.empty());

    // Taking the stack back restores the entry with its 10.
    Drop(3, BagControl(0));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x1E, 0x07, 1}));
    EXPECT_EQ(trade().bagCopy[2].count, 10u);
    EXPECT_EQ(trade().bagCopy[2].itemId, kStack);
    EXPECT_EQ(trade().tradeSlots[1].itemId, 0);
}

TEST_F(Trade, MoneyReadyAndConfirm) {
    Open();
    // Entry 1 is the money, which gets a prompt of its own and goes to slot 5: 300 of 1000 go up
    // and 700 stay.
    Drop(BagControl(0), 3);
    EXPECT_EQ(menus.promptPurpose, CTradeMenu::kMoneyPrompt);
    EXPECT_EQ(ImeInput.maxLength, 8);
    trade().OnAmountTyped(300);
    EXPECT_EQ(trade().tradeSlots[5].count, 300u);
    EXPECT_EQ(trade().bagCopy[1].count, 700u);
    Ack();
    sent.clear();
    // The first click is ignored because the player is not ready, and the third because the
    // partner is not. Only the ready packet between them is sent.
    Click(CTradeMenu::kConfirm);
    Click(CTradeMenu::kOwnState);
    Click(CTradeMenu::kConfirm);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x19, 0x07, 1}})) << "no confirm before the partner is ready";
    Packet(0x719, {1});
    Click(CTradeMenu::kConfirm);
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x1A, 0x07}));
    EXPECT_EQ(trade().GetPieceHover(CTradeMenu::kConfirm), 3) << "the confirm button is lit";

    sent.clear();
    // The item must not move: the cancel goes out in place of the add, so entry 2 keeps its 10.
    Drop(BagControl(1), 5);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x1B, 0x07}})) << "a changed offer while ready cancels";
    EXPECT_EQ(trade().bagCopy[2].count, 10u);
    Ack();
    Click(CTradeMenu::kOwnState);
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x19, 0x07, 0, 4}));
    // Without the ready mark the state follows the slots, and the 300 in slot 5 still count as an
    // offer. It turns empty once the money is taken back.
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kOwnState), kTradeHasItems);
    Click(CTradeMenu::kMoneyBack);
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x1E, 0x07, 5}));
    EXPECT_EQ(trade().bagCopy[1].count, 1000u);
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kOwnState), kTradeEmpty);
}

TEST_F(Trade, PartnerItemsStayInTheirFiveSlots) {
    Open();
    ItemSlot item = Slot(kStack, 3);
    ByteWriter add;
    add.U8(1), add.U8(1);
    item.Write(add);
    struct Case { const char* name; uint8_t flag, slot; bool taken; };
    // The packet numbers the partner's slots 1 to 5, stored as tradeSlots[9] to [13]. Slot 6 would
    // fall outside that side.
    const Case kCases[] = {
        {"slot 6 is the player's side", 1, 6, false}, {"slot 0", 1, 0, false},
        {"flag 0", 0, 2, false},                      {"slot 5, the money", 1, 5, true},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> body = add.Data();
        body[0] = c.flag, body[1] = c.slot;
        // A full copy of both sides, so that a rejected packet writing to the wrong slot would
        // show as well.
        const auto before = trade().tradeSlots;
        Packet(0x71D, body);
        if (c.taken) {
            EXPECT_EQ(trade().tradeSlots[8 + c.slot].count, 3u) << c.name;
        } else {
            EXPECT_EQ(trade().tradeSlots, before) << c.name;
        }
    }
    std::vector<uint8_t> shortAdd = add.Data();
    // One missing byte at the end is enough to reject the item; none of its fields may reach slot
    // 1.
    shortAdd.pop_back();
    Packet(0x71D, shortAdd);
    EXPECT_EQ(trade().tradeSlots[9].itemId, 0) << "a short item is dropped whole";
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kPartnerState), kTradeHasItems);
    // Ready and then not ready falls back to the state the slots call for. Slot 5 is still filled
    // from the last case above, so that is "has items" and not "empty".
    Packet(0x719, {1});
    Packet(0x719, {0});
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kPartnerState), kTradeHasItems) << "un-ready with items";
    // Flag 1 marks a removal on the partner's side, whereas flag 0 acknowledges the player's own
    // step. Slot 7 is out of range and ignored; slot 5 was the last one filled.
    Packet(0x71E, {1, 7});
    Packet(0x71E, {1, 5});
    EXPECT_EQ(trade().GetSideState(CTradeMenu::kPartnerState), kTradeEmpty);
}

TEST_F(Trade, ScrollingStopsAtItsEndsAndClosingRestoresTheSlots) {
    Open();
    // Each click moves 4 entries, so 20 clicks would reach 80. The scroll stops at 48, where the
    // 16 visible controls end on entry 64.
    for (int i = 0; i < 20; ++i) Click(CTradeMenu::kScrollDown);
    EXPECT_EQ(trade().scroll, 48);
    EXPECT_EQ(trade().GetSlotValue(BagControl(15)), 64) << "scroll 48 shows entries 49 to 64";
    // The last entry is given an item because a drag needs something to pick up. The drag source
    // then proves that the scrolled control is still usable.
    trade().bagCopy[64] = Slot(kStack, 2);
    trade().Draw();   // under ASan: entry 64 is inside the copy
    trade().controls[BagControl(15)].state = kControlClicked;
    trade().OnControlDown(BagControl(15));
    EXPECT_EQ(menus.dragSourceControl, BagControl(15));
    menus.CancelDrag();
    const int32_t thumbAtEnd = trade().controls[CTradeMenu::kThumb].rect.bottom;
    EXPECT_LE(thumbAtEnd, CTradeMenu::kThumbTrackBottom);
    Click(CTradeMenu::kScrollUp);
    EXPECT_EQ(trade().scroll, 44);
    sent.clear();
    // Closing must put the slot numbers and the thumb back to the top, not just the scroll value,
    // or the next trade would show the wrong entries.
    menus.CloseMenu(CTradeMenu::kId);
    EXPECT_EQ(trade().GetSlotValue(BagControl(0)), 1);
    EXPECT_EQ(trade().GetSlotValue(BagControl(15)), 16);
    EXPECT_EQ(trade().controls[CTradeMenu::kThumb].rect.top, CTradeMenu::kThumbTrackTop);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x1B, 0x07}})) << "closing sends the cancel step";
    // The scroll is already 0 after closing, so these clicks check that it cannot go below its
    // start.
    for (int i = 0; i < 3; ++i) Click(CTradeMenu::kScrollUp);
    EXPECT_EQ(trade().scroll, 0);
    Open();
    Click(CTradeMenu::kScrollDown);
    // Clear has to undo the scrolling by itself, without the window being closed.
    trade().Clear();
    EXPECT_EQ(trade().GetSlotValue(BagControl(0)), 1) << "a cleared copy is shown from its first entry";
}

TEST_F(Trade, TheEndOfATrade) {
    struct Case { const char* name; uint8_t reason; bool current; bool closes; const char* notice; };
    const Case kCases[] = {
        {"reason 0 while trading", 0, true, true, ""},
        {"reason 0 under another window", 0, false, false, ""},
        {"reason 1", 1, true, true, "line 161"},
        {"reason 5", 5, true, true, "line 358"},
        {"reason 6 does nothing", 6, true, false, ""},
    };
    for (const Case& c : kCases) {
        Open();
        // Marks the partner ready, so that a reset to the empty state can be told from a state
        // that was never changed.
        Packet(0x719, {1});
        // Opening another window already takes the trade window away, which is why openId is
        // expected to be 0 here even though the packet closes nothing.
        if (!c.current) menus.OpenMenu(CInventoryMenu::kId);
        scene.notices.timedLine[0].text[0] = 0;
        Packet(0x71B, {c.reason});
        EXPECT_EQ(trade().openId == 0, c.closes || !c.current) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
        // Reasons 0 to 5 reset the partner's side even when another window is in front; reason 6
        // is not handled and changes nothing.
        if (c.reason <= 5) {
            EXPECT_EQ(trade().GetSideState(CTradeMenu::kPartnerState), kTradeEmpty) << c.name;
        }
        // Ends what reason 6 or the inventory left open, and the acknowledgement lets the next
        // case start without a pending step.
        menus.CloseMenu(menus.currentMenu);
        Ack();
    }
}

}  // namespace

namespace {

// The amount could only be 1, so the prompt is skipped although the stack limit is 50.
TEST_F(Trade, OnePieceOfAStackingItemGoesUpWithoutAQuestion) {
    Open();
    Drop(BagControl(5), 9);   // entry 6: one piece of an item that stacks to 50
    EXPECT_EQ(menus.promptPurpose, kNoPrompt);
    ASSERT_EQ(sent.size(), 1u);
    // Entry 6 came from bag[7], so the packet names slot 8 with an amount of 1.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x1D, 0x07, 8, 1, 0, 0, 0}));
    // The item was dropped on the control of another slot but lands in the first free one.
    EXPECT_EQ(trade().tradeSlots[1].itemId, kOther);
    EXPECT_EQ(trade().tradeSlots[1].count, 1u);
    EXPECT_EQ(trade().tradeSlots[1].optionType[0], 3) << "the options travel with it";
    EXPECT_EQ(trade().bagCopy[6].itemId, 0) << "the entry's last piece left it";
    // The trade map holds the entry number in the bag copy, not the bag slot 8 that was sent.
    EXPECT_EQ(trade().tradeMap[1], 6);
    EXPECT_EQ(Notice(), "line 160");
    EXPECT_EQ(menus.dragActive, 0u) << "the drag ended";
}

}  // namespace
