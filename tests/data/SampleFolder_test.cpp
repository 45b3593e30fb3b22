// The sample game folder is what the client starts in: its tables and text scripts must load.
#include <gtest/gtest.h>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "platform/Settings.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Writes the sample folder, loads it as the client would and then follows the numbers in its
// records. References inside the records count from 1 while the getters count from 0, hence the "-
// 1" on each lookup. The tables are walked by index until a getter returns null.
TEST(SampleFolder, TablesAndTextScriptsLoad) {
    ScratchDir dir;
    ASSERT_TRUE(WriteSampleData(dir.Path()));
    // The settings are shared by the whole process, so they are emptied before the folder's
    // client.ini is read and again once both scripts have loaded. The language the first script
    // picks must come from this file alone.
    platform::settings::Clear();
    platform::settings::Load(dir.HostPath("client.ini"));
    CTableMgr tables;
    EXPECT_TRUE(tables.LoadAll());
    CTextScript script;
    EXPECT_EQ(script.LoadForSystemLanguage(), 1);
    EXPECT_EQ(script.GetLanguage(), CTextScript::kKorean);
    EXPECT_NE(script.GetLine(575), nullptr);
    CTextScript chinese;
    // 0x0804 is the Windows language id of simplified Chinese. A second script object is used so
    // that the Korean one stays as loaded.
    EXPECT_EQ(chinese.LoadForLanguageId(0x0804), 1);
    platform::settings::Clear();

    // Every number a record holds names a record of its table.
    for (int kind = 0; tables.GetChar(kind); ++kind) {
        const CharRecord* c = tables.GetChar(kind);
        for (uint16_t m : c->motions) EXPECT_NE(tables.GetCharAni(m - 1), nullptr);
        EXPECT_NE(tables.GetWeapon(c->defaultPart5 - 1), nullptr);
        for (uint16_t part : c->defaultParts) EXPECT_NE(tables.GetWeapon(part - 1), nullptr);
    }
    for (int n = 0; tables.GetNpc(n); ++n) {
        for (uint16_t m : tables.GetNpc(n)->motions) EXPECT_NE(tables.GetNpcAni(m - 1), nullptr);
    }
    for (int n = 0; tables.GetMob(n); ++n) {
        // Only motion slots 2 to 11 are looked up, ten for each monster.
        for (int slot = 2; slot <= 11; ++slot) EXPECT_NE(tables.GetMobAni(tables.GetMob(n)->Motion(slot) - 1), nullptr);
    }
    for (int n = 0; tables.GetDialog(n); ++n) {
        const DialogRecord* d = tables.GetDialog(n);
        EXPECT_NE(tables.GetDialogText(n), nullptr);
        for (int b = 0; b < d->buttonCount; ++b) EXPECT_NE(tables.GetDialogButton(d->buttonLabels[size_t(b)] - 1), nullptr);
    }
    const ItemRecord* book = nullptr;
    // Ids may have gaps, so a null item is passed over. The scan stops at the first item of kind
    // 18 or after id 99.
    for (int id = 1; id < 100 && !book; ++id) {
        const ItemRecord* item = tables.FindItem(id - 1);
        if (item && item->kind == 18) book = item;
        if (item && item->kind >= 2 && item->kind <= 9) {
            for (uint16_t w : item->weaponModels) EXPECT_NE(tables.GetWeapon(w - 1), nullptr);
        }
    }
    // An assertion that stops the test, because the next check reads through this pointer.
    ASSERT_NE(book, nullptr);
    EXPECT_NE(tables.GetMoogongSkill(book->effectValues[0] - 1), nullptr);
    EXPECT_NE(tables.FindItem(ItemSlot::kMoneyId - 1), nullptr);
}

}  // namespace
