#pragma once
// The HUD windows' world: a local player with martial skills and items, tables whose skills carry the
// types the active-slot rules test, and each window's sheets painted piece by piece in its own colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/CTableMgr.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "world/CMyCharacter.h"

class HudFixture : public WindowsFixture {
protected:
    // Skill ids by type: skill id n has the type kSkillTypes[n - 1].
    static constexpr uint8_t kSkillTypes[] = {7, 8, 9, 12, 14, 15, 20, 5, 10, 16};
    static constexpr uint16_t kWeapon7 = 1, kStance8 = 2, kStance9 = 3, kSpecial12 = 4, kSpecial14 = 5,
                              kSpecial15 = 6, kSpecial20 = 7, kSpecial5 = 8;
    static constexpr uint16_t kSword = 9001, kPotion = 9002, kRing = 9003;   // item kinds 7, 10, 9
    static constexpr uint16_t kScroll = 9004;                                // kind 14, asked before use

    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        t.moogongSkills.clear();
        for (uint8_t type : kSkillTypes) {
            MoogongSkillRecord r;
            r.name = "S";
            r.type = type;
            t.moogongSkills.push_back(r);
        }
        ItemRecord sword;
        sword.id = kSword; sword.kind = 7; sword.maxDurability = 100; sword.stackLimit = 1;
        ItemRecord potion;
        potion.id = kPotion; potion.kind = 10; potion.stackLimit = 50;
        ItemRecord ring;
        ring.id = kRing; ring.kind = 9; ring.stackLimit = 1;
        ItemRecord scroll;
        scroll.id = kScroll; scroll.kind = 14; scroll.stackLimit = 10; scroll.attributes[0] = 14;
        t.items.push_back(scroll);
        t.items.push_back(sword);
        t.items.push_back(potion);
        t.items.push_back(ring);
        t.levels = {100, 300, 600, 1000};
        ASSERT_TRUE(LoadTables(t));
        LocalPlayer = std::make_unique<CMyCharacter>();
        player().action = 1;
        player().animFrame = 0.0f;   // not busy with any action
        player().shownFrame = 0;
    }
    void TearDown() override {
        LocalPlayer.reset();
        TableMgr.FreeAll();
        DurabilityWarned = {};
        WindowsFixture::TearDown();
    }

    CMyCharacter& player() { return *LocalPlayer; }
    CharacterRecord& record() { return LocalPlayer->record; }
    // Martial-skill slot s (0-based) holds skill id.
    void Learn(int slot, uint16_t id) { record().moogong[size_t(slot + 1)] = id; }
    static ItemSlot Item(uint16_t id, uint32_t count = 1, uint16_t durability = 100) {
        ItemSlot s;
        s.itemId = id;
        s.count = count;
        s.durability = durability;
        return s;
    }
    // A drag from (window, control) released on control c of window w, as the target sees it.
    void Drop(uint8_t window, uint8_t control, CUIWindow& target, uint8_t c) {
        menus.CancelDrag();
        ASSERT_TRUE(menus.BeginDrag(window, control));
        target.ClickControl(c);
    }
    static std::vector<uint8_t> Packet(std::initializer_list<uint8_t> bytes) { return bytes; }

    // Paints every piece of a table on fresh sheets: piece p is 0x0800 + p; the window draws from them.
    template <class Table>
    void PaintSheets(CUIWindow& w, const Table& table, int sheetCount) {
        for (int s = 0; s < sheetCount; ++s) {
            art.push_back(CreateOffscreenSurface(640, 480, 0));
            Fill(art.back().get(), 0);
            SetSurfaceColorKey(art.back().get(), 0);
            w.sheets[s] = art.back().get();
        }
        for (size_t p = 0; p < table.size(); ++p) {
            BltFx fx;
            fx.fillColor = PieceColour(int(p));
            w.sheets[table[p].sheet]->Blt(&table[p].rect, nullptr, nullptr, kBltColorFill, &fx);
        }
    }
    static uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

    std::vector<std::unique_ptr<Surface>> art;
};
