/*
 * Plays mouse input, server packets and frame steps into the inventory menu and checks what comes
 * out: bytes sent, notice text, modal boxes, drawn pixels and the slots of the character record.
 * Input goes through the menu manager, while packets, drawing and animation steps are called on
 * the menu itself. The Inventory fixture loads the sample tables plus eight items of its own, sets
 * an idle level 20 player and only then opens the menu. Table-driven tests share one fixture
 * across their cases, so those that send or refuse requests call Reset first. The last test needs
 * no menu and checks only which motion a character's action selects.
 */
#include "windows/items/CInventoryMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CharRecord.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "world/CSceneLink.h"

namespace {

// This file's own items, far above the sample's ids.
constexpr uint16_t kSword = 7201, kPotion = 7202, kRing = 7203, kDraught = 7204, kStone = 7205, kRobe = 7206,
                   kHeavy = 7207, kTonic = 7208;
using Bytes = std::vector<uint8_t>;

// Gives a piece a colour that identifies it, so one back buffer pixel tells which piece was drawn
// there: piece 3 becomes 0x0803. No piece gets 0, which PaintPieces reserves for transparent and
// undrawn pixels.
uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

// The default durability of 100 equals the maxDurability that SetUp gives the test items, so a
// slot made with the defaults is unworn and raises no warning.
ItemSlot Slot(uint16_t id, uint32_t count = 1, uint16_t durability = 100) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    s.durability = durability;
    return s;
}

// Joins the parts in order with nothing between them, so a packet body can mix literal bytes and
// serialized slots: {2, 3} followed by a slot is a count, a slot number and then the item.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Serializes with the item's own Write, so the bodies built here follow the production layout. A
// slot takes 24 bytes, which the 60-byte check further down relies on: 1 + 24 + 1 + 24 + 10.
Bytes Wire(const ItemSlot& s) {
    ByteWriter w;
    s.Write(w);
    return w.Data();
}

// The other characters the equipment updates may name.
class OneCharacter : public CSceneLink {
public:
    // Hands out a pointer to the member itself, so an update applied through the link can be read
    // back from who. Any other id gives null, which is how the unknown character case is made.
    CCharacter* FindAnyCharacter(uint16_t id) override { return id == who.id ? &who : nullptr; }
    CCharacter who;
};

// Owns the painted surfaces and offers mouse helpers that take control numbers. At scroll 0,
// control 10 shows bag[0], which the protocol calls slot 1, so control 14 is bag[4] and slot 5. On
// the body, control 3 shows equipment[1], slot 2.
class Inventory : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        // The returned reference points into t.items and is good only until the next push_back,
        // which may move the vector's storage. That is why extra fields are set in the same
        // statement as the call.
        auto item = [&](uint16_t id, uint8_t kind, uint32_t stack = 1) -> ItemRecord& {
            ItemRecord r;
            r.id = id;
            r.kind = kind;
            r.stackLimit = stack;
            r.maxDurability = 100;
            t.items.push_back(r);
            return t.items.back();
        };
        item(kSword, 2);
        item(kPotion, 10, 50);
        item(kRing, 9);
        // This item and kTonic share kind 14 and differ only in attributes[0], 14 here and 11
        // there. The right click cases depend on it: the first opens a question box, the second
        // does not.
        item(kDraught, 14, 50).attributes[0] = 14;
        item(kStone, 22, 50).effectValues[0] = 1;
        item(kRobe, 3);
        item(kHeavy, 2).requirements[0] = 99;   // a level the player lacks
        item(kTonic, 14, 50).attributes[0] = 11;
        ASSERT_TRUE(LoadTables(t));
        // Action 1 is the idle state. The drop and right click tests switch to action 3 to get a
        // refusal, so a different value here would change the result of the cases that expect a
        // request.
        scene.player.action = 1;
        scene.record.level = 20;
        menus.OpenMenu(CInventoryMenu::kId);
        ASSERT_EQ(inv.openId, CInventoryMenu::kId);
    }
    // Undoes the global state before the base fixture goes down. The scene link points at a local
    // object of one test body, and inv.sheets borrows the surfaces that art owns, so the sheet
    // pointers are cleared before those surfaces are released.
    void TearDown() override {
        SetSceneLink(nullptr);
        MouseCaptureId = 0;
        for (Surface*& s : inv.sheets) s = nullptr;
        for (auto& a : art) a.reset();
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    // Takes the middle of the control's current rectangle, so a rectangle from 10 to 42 gives 26.
    // It is read afresh on every call, which keeps it right for controls that move.
    int32_t X(uint8_t c) const { return (inv.controls[c].rect.left + inv.controls[c].rect.right) / 2; }
    int32_t Y(uint8_t c) const { return (inv.controls[c].rect.top + inv.controls[c].rect.bottom) / 2; }
    // One mouse pass over a control through the menu manager.
    void Mouse(uint8_t control, uint32_t flags) { menus.OnMouse(X(control), Y(control), flags); }
    // Starts the drag directly instead of simulating the press and movement that lead to it. The
    // release then goes through the manager, so finding the target and ending the drag are still
    // exercised.
    void Drop(uint8_t from, uint8_t onto) {
        menus.BeginDrag(CInventoryMenu::kId, from);
        Mouse(onto, kMouseLeftUp);
    }
    // Every piece in its own colour on its own sheet.
    void PaintPieces() {
        // A failed ASSERT in this helper leaves only the helper, not the test that called it. The
        // raw pointers put into inv.sheets stay owned by art.
        for (int k = 0; k < 4; ++k) {
            art[k] = CreateOffscreenSurface(512, 512, 0);
            ASSERT_TRUE(art[k]);
            Fill(art[k].get(), 0);
            inv.sheets[k] = art[k].get();
        }
        // Starts at 1, so piece 0 gets no colour. Each rectangle is filled on the sheet its table
        // entry names.
        for (int p = 1; p < CInventoryMenu::kPieceCount; ++p) {
            const ImagePiece& piece = CInventoryMenu::PieceTable()[size_t(p)];
            BltFx fx;
            fx.fillColor = PieceColour(p);
            art[piece.sheet]->Blt(&piece.rect, nullptr, nullptr, kBltColorFill, &fx);
        }
        // With 0 as the colour key, whatever was not painted on a sheet is transparent. The back
        // buffer is cleared to 0 as well, so a pixel still reading 0 means that no piece covered
        // it.
        for (auto& a : art) SetSurfaceColorKey(a.get(), 0);
        Fill(BackBuffer, 0);
    }
    void FillBag() {
        for (auto& s : scene.record.bag) s = Slot(kRobe);
    }
    // Gives the next case an idle player with empty slots, no drag, no notice and no modal box.
    // Clearing requestPending matters because a request left open by one case could hold back the
    // next. The map number and the questioned item slot are not reset, and one test reads the
    // latter after its loop.
    void Reset() {
        sent.clear();
        inv.requestPending = 0;
        menus.CancelDrag();
        scene.notices.timedLine[0].text[0] = 0;
        scene.record.bag = {};
        scene.record.equipment = {};
        scene.player.action = 1;
        scene.player.combatMode = 0;
        scene.player.pkMode = 0;
        ModalKind = 0;
    }

    // Refers to the manager's own menu object, so state set here is the state that mouse input
    // sent through menus acts on.
    CInventoryMenu& inv = menus.inventoryMenu;
    std::unique_ptr<Surface> art[4];
};

// Checks one drop per case by its request, its notice and the end of the drag. A refusal with an
// empty notice is a silent one, which differs from a refusal that shows a line.
TEST_F(Inventory, DropsOnTheBagAndTheBodyAskTheServer) {
    struct DropCase {
        const char* name;
        std::function<void(CharacterRecord&, CCharacter&)> setup;
        uint8_t from, onto;
        Bytes request;        // empty: nothing is sent
        std::string notice;
    };
    // A request starts with its type, low byte first, so 0xB1, 0x04 is 0x04B1. For equipment the
    // next byte is 1 to put on and 0 to take off, followed by the bag slot counted from 1. The bag
    // move 0x0721 carries the source and target slots instead, here 1 and 5.
    const DropCase cases[] = {
        {"equipped item onto a taken bag slot with one free slot elsewhere names the slot dropped on",
         [](CharacterRecord& r, CCharacter&) {
             for (auto& s : r.bag) s = Slot(kRobe);
             // The only free slot is number 21, outside the sixteen shown at scroll 0. The request
             // must still name slot 2, the one under control 11, although it is taken: the free
             // slot only decides whether the drop is allowed.
             r.bag[20] = {};
             r.equipment[1] = Slot(kSword);
         },
         3, 11, {0xB1, 0x04, 0, 2}, ""},
        {"equipped item with the bag full: refused with a notice",
         [](CharacterRecord& r, CCharacter&) {
             for (auto& s : r.bag) s = Slot(kRobe);
             r.equipment[1] = Slot(kSword);
         },
         3, 11, {}, "line 133"},
        {"equipped item while attacking: refused",
         [](CharacterRecord& r, CCharacter& p) { r.equipment[1] = Slot(kSword); p.action = 3; },
         3, 11, {}, "line 132"},
        {"bag item onto another bag slot moves it", [](CharacterRecord& r, CCharacter&) { r.bag[0] = Slot(kPotion, 5); },
         10, 14, {0x21, 0x07, 1, 5}, ""},
        {"bag item onto its own control sends nothing", [](CharacterRecord& r, CCharacter&) { r.bag[0] = Slot(kPotion); },
         10, 10, {}, ""},
        {"sword onto its body place equips it", [](CharacterRecord& r, CCharacter&) { r.bag[3] = Slot(kSword); },
         13, 3, {0xB1, 0x04, 1, 4}, ""},
        {"sword onto the wrong body place is refused silently", [](CharacterRecord& r, CCharacter&) { r.bag[3] = Slot(kSword); },
         13, 4, {}, ""},
        {"ring onto the second ring place while the first is free: silent", [](CharacterRecord& r, CCharacter&) { r.bag[0] = Slot(kRing); },
         10, 9, {}, ""},
        {"ring onto the second ring place while the first is worn", [](CharacterRecord& r, CCharacter&) {
             r.bag[0] = Slot(kRing);
             // equipment[8] is the first ring place. Filling it is the only difference from the
             // previous case, and it turns the silent refusal into request 0x04B9.
             r.equipment[8] = Slot(kRing);
         },
         10, 9, {0xB9, 0x04, 1, 1}, ""},
        {"a level too low shows requirement 1's line", [](CharacterRecord& r, CCharacter&) { r.bag[0] = Slot(kHeavy); },
         10, 3, {}, "line 137"},
    };
    for (const DropCase& c : cases) {
        Reset();
        c.setup(scene.record, scene.player);
        Drop(c.from, c.onto);
        if (c.request.empty()) EXPECT_TRUE(sent.empty()) << c.name;
        else EXPECT_EQ(sent, std::vector<Bytes>{c.request}) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
        EXPECT_EQ(menus.dragActive, 0u) << c.name << ": a drop always ends the drag";
    }
}

// Both ring cases double-click the same bag control and differ only in whether the first ring
// place is taken. The request type shows the place chosen: 0x04B8 for control 8, 0x04B9 for
// control 9.
TEST_F(Inventory, DoubleClickEquipsIntoThePlaceOfTheKind) {
    struct DoubleCase { const char* name; bool firstRingWorn; uint8_t control; Bytes request; };
    const DoubleCase cases[] = {
        {"kind 9 with slot 9 free goes to control 8", false, 10, {0xB8, 0x04, 1, 1}},
        {"kind 9 with slot 9 taken goes to control 9", true, 10, {0xB9, 0x04, 1, 1}},
    };
    for (const DoubleCase& c : cases) {
        Reset();
        scene.record.bag[0] = Slot(kRing);
        if (c.firstRingWorn) scene.record.equipment[8] = Slot(kRing);
        Mouse(c.control, kMouseLeftDouble);
        EXPECT_EQ(sent, std::vector<Bytes>{c.request}) << c.name;
    }
    Reset();
    scene.record.equipment[1] = Slot(kSword);
    Mouse(3, kMouseLeftDouble);
    // The parentheses around the inner Bytes are needed because the preprocessor does not treat
    // braces as grouping, so the commas between the bytes would otherwise split the macro's
    // arguments.
    EXPECT_EQ(sent, std::vector<Bytes>{(Bytes{0xB1, 0x04, 0, 1})}) << "off the body into the first bag control's slot";
}

// Puts three of the item into bag[1] and right-clicks control 11. A case expects either a request,
// a notice, a modal box or a combination of empty results, and none of them may leave a stone
// picked or the mouse captured.
TEST_F(Inventory, RightClickActsByKind) {
    struct RightCase {
        const char* name;
        uint16_t id;
        std::function<void(CCharacter&)> setup;
        uint16_t sentType;   // 0 none
        std::string notice;
        uint8_t modal;
    };
    const RightCase cases[] = {
        {"kind 10 is used at once", kPotion, [](CCharacter&) {}, 0x722, "", 0},
        {"use kind 14 asks first", kDraught, [](CCharacter&) {}, 0, "", kModalText},
        {"use kind 14 in a PK mode is refused", kDraught, [](CCharacter& p) { p.pkMode = 1; }, 0, "line 145", 0},
        {"use kind 14 in combat is refused", kDraught, [](CCharacter& p) { p.combatMode = 1; }, 0, "line 146", 0},
        {"another use kind goes to the use rules", kTonic, [](CCharacter& p) { p.mapNumber = 3; }, 0, "line 148", 0},
        {"a stone in combat starts nothing", kStone, [](CCharacter& p) { p.combatMode = 1; }, 0, "line 578", 0},
        {"a stone while attacking starts nothing", kStone, [](CCharacter& p) { p.action = 3; }, 0, "line 578", 0},
    };
    for (const RightCase& c : cases) {
        Reset();
        scene.record.bag[1] = Slot(c.id, 3);
        c.setup(scene.player);
        Mouse(11, kMouseRightUp);
        // This has to be an ASSERT, since the checks below index sent[0]. A sentType of 0 stands
        // for no message, so the expected count follows from the same field.
        ASSERT_EQ(sent.size(), c.sentType ? 1u : 0u) << c.name;
        if (c.sentType) {
            EXPECT_EQ(SentType(0), c.sentType) << c.name;
            // The 27 bytes are two for the type, one for the bag slot and 24 more, the size of one
            // serialized item. The third byte is 2 because control 11 shows slot 2.
            EXPECT_EQ(sent[0].size(), 27u) << c.name;
            EXPECT_EQ(sent[0][2], 2) << c.name;
        }
        EXPECT_EQ(Notice(), c.notice) << c.name;
        EXPECT_EQ(ModalKind, c.modal) << c.name;
        EXPECT_EQ(menus.IsUpgradeDragging(), 0u) << c.name;
        EXPECT_EQ(MouseCaptureId, 0) << c.name;
    }
    // Can be read after the loop because Reset leaves this field alone. It holds the control
    // number 11, not the slot number 2.
    EXPECT_EQ(scene.flags.itemQuestionSlot, 11) << "the questioned control is kept for the box's OK";
}

// Follows a stone from pick to drop. The right click captures the mouse and records stone slot 2.
// The next left press must not begin an ordinary drag, and its release applies the stone to
// control 14, which is bag[4]. A refused item ends the pick and releases the capture without
// opening the upgrade menu.
TEST_F(Inventory, AStonePickedWhileIdleIsDroppedOnAnItem) {
    scene.record.bag[1] = Slot(kStone, 2);
    scene.record.bag[4] = Slot(kPotion);
    Mouse(11, kMouseRightUp);
    EXPECT_EQ(menus.IsUpgradeDragging(), 1u);
    EXPECT_EQ(MouseCaptureId, CInventoryMenu::kId);
    EXPECT_EQ(menus.itemUpgradeMenu.mode, 1u);
    EXPECT_EQ(menus.itemUpgradeMenu.stoneSlot, 2);
    Mouse(14, kMouseLeftDown);
    EXPECT_EQ(menus.dragActive, 0u) << "no drag starts while the stone is picked";
    Mouse(14, kMouseLeftUp);
    EXPECT_EQ(menus.IsUpgradeDragging(), 0u);
    EXPECT_EQ(MouseCaptureId, 0);
    EXPECT_EQ(ModalKind, kModalOkText) << "a potion takes no upgrade: box kind 10";
    EXPECT_EQ(menus.itemUpgradeMenu.openId, 0);
}

// The limit is strict: with a maximum of 100, a fifth is 20, so 20 passes and 19 warns. Worn and
// carried items are checked with the same durability and must agree.
TEST_F(Inventory, DurabilityWarnsBelowAFifthOfTheMaximum) {
    struct WearCase { const char* name; uint16_t durability; uint8_t warned; };
    const WearCase cases[] = {
        {"exactly 20 of 100: no warning", 20, 0},
        {"19 of 100: warning", 19, 1},
    };
    for (const WearCase& c : cases) {
        scene.record.equipment[1] = Slot(kSword, 1, c.durability);
        scene.record.bag[0] = Slot(kRobe, 1, c.durability);
        scene.record.bag[1] = Slot(kPotion, 1, 0);
        // Starts with a stale warning on the potion. The update has to clear it, so code that
        // merely skipped items of this kind would fail here.
        inv.bagWarnings[1] = 1;
        inv.UpdateDurabilityWarnings();
        EXPECT_EQ(inv.equipWarnings[1], c.warned) << c.name;
        EXPECT_EQ(inv.bagWarnings[0], c.warned) << c.name;
        EXPECT_EQ(inv.bagWarnings[1], 0) << c.name << ": a potion never warns";
    }
}

// Gives four bag slots and one worn item different conditions, draws once and reads the tint back
// from each control's corner. The painted sheets turn the pixel colour into a piece number.
TEST_F(Inventory, SlotsShowTheirTintsUnderTheIcon) {
    PaintPieces();
    scene.record.bag[0] = Slot(kRobe, 1, 10);    // worn
    scene.record.bag[1] = Slot(kHeavy);          // level too low
    scene.record.bag[2] = Slot(kSword);
    scene.record.bag[2].optionType[1] = 3;
    scene.record.bag[2].optionLevel[1] = 20;     // glows
    scene.record.bag[3] = Slot(kSword);          // plain
    scene.record.equipment[1] = Slot(kSword);
    // The body's tint follows this flag and not a check of the player: the same kind of sword in
    // bag[3] is usable and stays without a tint.
    inv.usable[1] = 0;                            // the server's verdict on the body
    // Has to run before Draw, because the warning flags are worked out here and not when the slots
    // are set. A durability of 10 lies below the limit of 20.
    inv.UpdateDurabilityWarnings();
    inv.Draw();
    // Samples the top left pixel of the control's rectangle.
    auto at = [&](uint8_t c) { return Px(BackBuffer, inv.controls[c].rect.left, inv.controls[c].rect.top); };
    EXPECT_EQ(at(10), PieceColour(CInventoryMenu::kWornTint));
    EXPECT_EQ(at(11), PieceColour(CInventoryMenu::kUnusableTint));
    EXPECT_EQ(at(12), PieceColour(CInventoryMenu::kGlowTint));
    EXPECT_EQ(at(13), 0u) << "a usable, sound item has no tint";
    EXPECT_EQ(at(3), PieceColour(CInventoryMenu::kUnusableTint)) << "control 3 shows equipment slot 2";
}

// Feeds malformed bodies to the packet handler and compares the bag, the equipment and the usable
// flags with copies taken just before. A body must be rejected as a whole, without a partial
// write.
TEST_F(Inventory, HostileAnswersChangeNothing) {
    struct HostileCase { const char* name; uint16_t type; Bytes body; };
    const ItemSlot stray = Slot(kPotion, 9);
    // In 0x71f a count is followed by entries of a slot number and an item. The first case
    // announces two entries but holds one, aimed at slot 3, which is occupied, so even that
    // complete entry must not be applied. Slots 0 and 33 lie just outside the range 1 to 32. The
    // 0x723 body has 59 bytes instead of 60, and the 0x4b3 body has one id byte instead of two.
    const HostileCase cases[] = {
        {"0x71f announcing more entries than it holds", 0x71f, Cat({{2, 3}, Wire(stray)})},
        {"0x71f naming slots 0 and 33", 0x71f, Cat({{2, 0}, Wire(stray), {33}, Wire(stray)})},
        {"0x71f without its count", 0x71f, {}},
        {"0x723 one byte short", 0x723, Cat({{2}, Wire(stray), {3}, Wire(stray), Bytes(9, 0)})},
        {"0x4b3 one byte short", 0x4b3, Cat({{0x64}, Wire(stray)})},
    };
    for (const HostileCase& c : cases) {
        Reset();
        scene.record.bag[2] = Slot(kSword);
        const auto bagBefore = scene.record.bag;
        const auto equipBefore = scene.record.equipment;
        const auto usableBefore = inv.usable;
        inv.OnPacket(c.type, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(scene.record.bag, bagBefore) << c.name;
        EXPECT_EQ(scene.record.equipment, equipBefore) << c.name;
        EXPECT_EQ(inv.usable, usableBefore) << c.name;
    }
}

// Sends three valid answers in a row, and the later ones build on the record the earlier ones
// left. Slots must be overwritten where they are, because menus hold pointers into the record.
TEST_F(Inventory, AnswersRewriteTheSlotsInPlace) {
    ItemSlot* third = &scene.record.bag[2];
    menus.savedSourceWindow = 10;
    inv.requestPending = 1;
    // Two entries: slot 3 receives seven potions and slot 1 receives a blank item, which is how a
    // move empties its source.
    const Bytes moved = Cat({{2, 3}, Wire(Slot(kPotion, 7)), {1}, Wire(ItemSlot{})});
    inv.OnPacket(0x71f, moved.data(), uint32_t(moved.size()));
    EXPECT_EQ(inv.requestPending, 0u);
    EXPECT_EQ(scene.record.bag[2], Slot(kPotion, 7));
    EXPECT_EQ(inv.GetSlot(2, CInventoryMenu::kBag), third) << "pointers into the record stay valid";

    Bytes flags(10, 1);
    flags[4] = 0;
    // The layout is equipment slot, its new item, bag slot, its new item, then ten usable flags.
    // Equipment slot 2 lands in equipment[1] and bag slot 3 in bag[2], while the flags are stored
    // from index 0, so flags[4] becomes usable[4].
    const Bytes swapped = Cat({{2}, Wire(Slot(kSword)), {3}, Wire(Slot(kRobe)), flags});
    ASSERT_EQ(swapped.size(), 60u);
    inv.OnPacket(0x723, swapped.data(), uint32_t(swapped.size()));
    EXPECT_EQ(scene.record.equipment[1], Slot(kSword));
    EXPECT_EQ(scene.record.bag[2], Slot(kRobe));
    EXPECT_EQ(inv.usable[4], 0);
    EXPECT_EQ(menus.savedSourceWindow, 0) << "the remembered drag is cleared";

    OneCharacter link;
    link.who.id = 0x64;
    SetSceneLink(&link);
    // The character id comes first, low byte first, and the item follows. The packet carries no
    // slot number: the item goes to equipment[3] of the character that the scene link finds.
    const Bytes update = Cat({{0x64, 0}, Wire(Slot(kSword))});
    inv.OnPacket(0x4b3, update.data(), uint32_t(update.size()));
    EXPECT_EQ(link.who.record.equipment[3], Slot(kSword));
    const Bytes stranger = Cat({{0x65, 0}, Wire(Slot(kRobe))});
    inv.OnPacket(0x4b3, stranger.data(), uint32_t(stranger.size()));
    EXPECT_EQ(link.who.record.equipment[3], Slot(kSword)) << "an unknown id changes nobody";
}

TEST_F(Inventory, UseAnswersShowTheirLine) {
    struct UseCase { const char* name; Bytes body; std::string notice; };
    const UseCase cases[] = {
        {"result 1", {1}, "line 141"},
        {"result 4", {4}, "line 144"},
        {"another result: an empty notice", {9}, ""},
        {"no result byte: nothing", {}, "kept"},
    };
    for (const UseCase& c : cases) {
        // Seeds a visible text so that two outcomes can be told apart: an unknown result replaces
        // it with an empty notice, while a body without a result byte leaves it standing.
        scene.notices.SetText("kept", 0, nullptr);
        inv.requestPending = 1;
        inv.OnPacket(0x722, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(Notice(), c.notice) << c.name;
        EXPECT_EQ(inv.requestPending, 1u) << c.name << ": the use request was not guarded";
    }
}

// Scrolling moves no controls in the bag. It changes the slot number each bag control stands for,
// so the test compares those numbers before scrolling, at both ends and after closing.
TEST_F(Inventory, ScrollingShiftsTheSlotValuesAndClosingUndoesIt) {
    auto values = [&] {
        std::vector<uint16_t> v;
        for (uint8_t c = CInventoryMenu::kFirstBagControl; c <= CInventoryMenu::kLastBagControl; ++c)
            v.push_back(inv.GetSlotValue(c));
        return v;
    };
    const auto start = values();
    const int32_t thumbTop = inv.controls[CInventoryMenu::kThumb].rect.top;
    Mouse(CInventoryMenu::kScrollUp, kMouseLeftUp);
    EXPECT_EQ(values(), start) << "up at 0 does nothing";
    // One click moves by 4 slots, so four clicks reach 16 and the fifth has to be ignored. Control
    // 10 then stands for slot 1 + 16 = 17 and control 25 for slot 32, the last one.
    for (int i = 0; i < 5; ++i) Mouse(CInventoryMenu::kScrollDown, kMouseLeftUp);
    EXPECT_EQ(inv.bagScroll, 16) << "down stops at 16";
    EXPECT_EQ(inv.GetSlotValue(10), 17);
    EXPECT_EQ(inv.GetSlotValue(25), 32);
    EXPECT_EQ(inv.controls[CInventoryMenu::kThumb].rect.bottom, CInventoryMenu::kTrackBottom);
    Mouse(CInventoryMenu::kScrollUp, kMouseLeftUp);
    Mouse(CInventoryMenu::kScrollUp, kMouseLeftUp);
    EXPECT_EQ(inv.bagScroll, 8);
    menus.CloseMenu(CInventoryMenu::kId);
    EXPECT_EQ(values(), start);
    EXPECT_EQ(inv.controls[CInventoryMenu::kThumb].rect.top, thumbTop);

    uint8_t slot = 30;
    // Closing put the scroll back to 0, where slot 30 is not visible. At scroll 16, control 23
    // stands for 14 + 16 = 30, so the call has to scroll as well as look up.
    EXPECT_EQ(inv.ControlOfSlot(&slot, CInventoryMenu::kBag), 23) << "scrolled down to show slot 30";
    EXPECT_EQ(inv.GetSlotValue(23), 30);
    FillBag();
    scene.record.bag[21] = {};
    // bag[21] is slot 22. Translating the returned control through GetSlotValue keeps the check
    // independent of the scroll position at that moment.
    EXPECT_EQ(inv.GetSlotValue(inv.FirstFreeBagControl(CInventoryMenu::kBag)), 22);
}

// The flash finds its control from the upgrade menu's container and slot: container 1 with slot 5
// is bag[4], shown by control 14. A flashControl of 0 means that no flash is running.
TEST_F(Inventory, TheFlashRunsThroughItsFramesAndEnds) {
    scene.record.bag[4] = Slot(kSword);
    menus.itemUpgradeMenu.container = 1;
    menus.itemUpgradeMenu.itemSlot = 5;
    inv.StartSlotAnimation(0.04f);
    EXPECT_EQ(inv.flashControl, 14);
    FrameSeconds = 0.5f;   // two steps' worth: still one step a frame at most
    int frames = 0;
    // The limit of 100 frames turns a flash that never ends into a failed check instead of an
    // endless loop.
    while (inv.flashControl != 0 && frames < 100) {
        inv.StepSlotAnimation();
        ++frames;
    }
    EXPECT_EQ(inv.flashControl, 0);
    EXPECT_EQ(inv.flashStep, CInventoryMenu::kFirstFlash);
    EXPECT_GE(frames, 15) << "one frame a step through pieces 15..29";
    menus.itemUpgradeMenu.itemSlot = 25;   // not shown without scrolling
    inv.StartSlotAnimation(0.04f);
    EXPECT_EQ(inv.flashControl, 0);
    // The frame time is global and was overwritten above, so it is restored for the tests that
    // follow.
    platform::frametime::ResetFrameTimeForTests();
}

// Moves the mouse with no button down and checks which item the box shows and where it stands.
TEST_F(Inventory, HoveringASlotShowsItsItemAndAnEmptyOneNothing) {
    struct HoverCase { const char* name; uint8_t control; bool shown; int32_t y; };
    const HoverCase cases[] = {
        {"an equipped piece on control 4", 4, true, 120},
        {"a bag item in the second row", 15, true, 34},
        {"an empty bag slot closes the box", 16, false, 0},
    };
    scene.record.equipment[2] = Slot(kRobe);
    scene.record.bag[5] = Slot(kPotion);
    for (const HoverCase& c : cases) {
        menus.infoBoxMenu.ShowItem(0, 0, &scene.record.bag[5], 0);   // something shown before
        // Clears the item left by the call above while the box stays open. The pointer check can
        // then pass only if hovering set it, and the empty slot case has an open box to close.
        menus.infoBoxMenu.item = nullptr;
        Mouse(c.control, 0);
        inv.Draw();
        EXPECT_EQ(menus.infoBoxMenu.openId != 0, c.shown) << c.name;
        if (!c.shown) continue;
        // Compares addresses, not contents: the box must point at the slot in the character record
        // itself.
        EXPECT_EQ(menus.infoBoxMenu.item, c.control == 4 ? &scene.record.equipment[2] : &scene.record.bag[5]) << c.name;
        EXPECT_EQ(menus.infoBoxMenu.rect.top, c.y) << c.name;
        EXPECT_EQ(menus.infoBoxMenu.rect.left, 640 - 175) << c.name;
    }
}

// Runs without the fixture, as the function needs only a character and its kind record. A slot of
// -1 in a case means that the motion must stay as it was.
TEST(RefreshCharacterAnimation, PicksTheMotionOfTheAction) {
    struct MotionCase { const char* name; uint32_t action; uint8_t moveMode; uint8_t combat; uint8_t style; int slot; };
    const MotionCase cases[] = {
        {"idle", 1, 1, 0, 0, 1},
        {"idle in combat", 1, 1, 1, 0, 12},
        {"combat walk", 2, 3, 0, 0, 15},
        {"walking in an unknown mode keeps the motion", 2, 7, 0, 0, -1},
        {"dying from a walk in combat", 4, 1, 1, 0, 19},
        {"dying otherwise", 4, 2, 0, 0, 9},
        {"item action 12 in mode 6", 12, 6, 0, 0, 31},
        {"item action 11 in mode 8 keeps the motion", 11, 8, 0, 0, -1},
        {"a weapon style past the record keeps the motion", 1, 1, 0, 10, -1},
        {"dead keeps the motion", 7, 1, 0, 0, -1},
    };
    CharRecord kind;
    // Makes every motion number reveal its index, so idle in combat, index 12, must give 1012. The
    // starting motion 7 lies outside this range and cannot be mistaken for a looked-up one.
    for (size_t i = 0; i < kind.motions.size(); ++i) kind.motions[i] = uint16_t(1000 + i);
    for (const MotionCase& c : cases) {
        CCharacter ch;
        ch.kindRecord = &kind;
        ch.action = c.action;
        ch.moveMode = c.moveMode;
        ch.combatMode = c.combat;
        ch.weaponStyle = c.style;
        ch.motion = 7;
        // 4.5 is exact in a float, so the equality check below needs no tolerance.
        ch.animFrame = 4.5f;
        RefreshCharacterAnimation(&ch);
        EXPECT_EQ(ch.motion, c.slot < 0 ? 7 : 1000 + c.slot) << c.name;
        EXPECT_EQ(ch.animFrame, 4.5f) << c.name << ": the animation goes on from its frame";
    }
}

}  // namespace
