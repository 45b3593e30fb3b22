// The sample's equipment as the client wears it: a double click in the bag puts each piece on in the
// equipment slot of its kind through the loopback's answer, the kinds that wear down carry their
// durability, and a worn piece raises the active martial-skill panel's mark of its place.
#include <gtest/gtest.h>

#include <vector>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"
#include "support/MemoryTables.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "world/CMyCharacter.h"

namespace {

class SampleEquipment : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        ASSERT_TRUE(LoadTables(MakeSampleTables()));
        menus.OpenMenu(CInventoryMenu::kId);
    }
    void TearDown() override {
        LocalPlayer.reset();
        DurabilityWarned = {};
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    // A character who meets every requirement, the same on both sides, with the piece in bag slot 1.
    void Carry(const ItemRecord& piece) {
        CharacterRecord r = LoginResponder::MakeRecord(1, 1, "me01", 200);
        r.stats = {200, 200, 200, 200, 200};
        r.bag[0].itemId = piece.id;
        r.bag[0].count = 1;
        r.bag[0].durability = piece.maxDurability;
        scene.record = r;
        server = r;
    }
    // Every request the client sent since the last call, answered by the loopback and handed back.
    void Serve() {
        std::vector<std::vector<uint8_t>> requests;
        requests.swap(sent);
        for (const auto& request : requests)
            for (const auto& answer : ItemAnswers::Answer(request, server)) {
                ByteReader in(answer.data(), answer.size());
                menus.inventoryMenu.OnPacket(in.U16(), answer.data() + 2, uint32_t(answer.size() - 2));
            }
    }

    CharacterRecord server;   // the placed character as the loopback keeps it
};

// The information box shows the durability for kinds 2, 3, 6 and 7 and the second requirement for
// kind 7 alone; the pieces carry them only there.
TEST_F(SampleEquipment, EachPieceGoesOnInTheSlotOfItsKind) {
    const SampleTables tables = MakeSampleTables();
    int pieces = 0;
    for (const ItemRecord& piece : tables.items) {
        if (piece.kind < 2 || piece.kind > 9) continue;
        ++pieces;
        const bool wearsDown = piece.kind == 2 || piece.kind == 3 || piece.kind == 6 || piece.kind == 7;
        EXPECT_EQ(piece.maxDurability != 0, wearsDown) << "item " << piece.id << " of kind " << int(piece.kind);
        EXPECT_EQ(piece.requirements[1] != 0, piece.kind == 7) << "item " << piece.id << ": the second requirement";
        EXPECT_EQ(piece.weaponType != 0, piece.kind == 7) << "item " << piece.id << ": a weapon type";

        Carry(piece);
        menus.inventoryMenu.OnControlDoubleClick(CInventoryMenu::kFirstBagControl);
        ASSERT_EQ(sent.size(), 1u) << "item " << piece.id;
        EXPECT_EQ(sent[0][0] | sent[0][1] << 8, 0x4b0 + piece.kind - 1) << "item " << piece.id << ": the slot asked for";
        Serve();
        EXPECT_EQ(scene.record.equipment[piece.kind - 1u].itemId, piece.id)
            << "item " << piece.id << " of kind " << int(piece.kind) << " in equipment slot " << int(piece.kind);
        EXPECT_EQ(scene.record.bag[0].itemId, 0) << "item " << piece.id;
    }
    EXPECT_GT(pieces, 8) << "every kind 2..9 and more";

    // A second ring goes into slot 10.
    const ItemRecord& ring = tables.items[SampleEquipmentId(9) - 1];
    ASSERT_EQ(ring.kind, 9);
    Carry(ring);
    scene.record.equipment[8].itemId = ring.id;
    server.equipment[8].itemId = ring.id;
    menus.inventoryMenu.OnControlDoubleClick(CInventoryMenu::kFirstBagControl);
    Serve();
    EXPECT_EQ(scene.record.equipment[9].itemId, ring.id);
}

// The marks watch the head (the top mark), the upper and lower garment and the weapon: every sample
// piece of those kinds worn down raises the mark of its place, a piece of another kind none.
TEST_F(SampleEquipment, AWornPieceRaisesTheMarkOfItsPlace) {
    CActiveMoogongPanel& panel = menus.activeMoogongPanel;
    LocalPlayer = std::make_unique<CMyCharacter>();   // whose equipment the panel watches
    auto markOf = [](uint8_t kind) { return kind == 6 ? 11 : kind == 2 ? 12 : kind == 3 ? 13 : kind == 7 ? 14 : -1; };
    for (const ItemRecord& piece : MakeSampleTables().items) {
        if (piece.kind < 2 || piece.kind > 9) continue;
        LocalPlayer->record = CharacterRecord{};
        ItemSlot& worn = LocalPlayer->record.equipment[piece.kind - 1u];
        worn.itemId = piece.id;
        worn.count = 1;
        worn.durability = uint16_t(piece.maxDurability / 10);   // below a fifth
        panel.OnMouse(0, 0, 0);
        for (int control = 11; control <= 14; ++control)
            EXPECT_EQ(panel.GetControlKind(uint8_t(control)) == 0, control == markOf(piece.kind))
                << "item " << piece.id << " of kind " << int(piece.kind) << ", mark " << control;
    }
}

}  // namespace
