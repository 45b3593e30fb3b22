/*
 * Builds the client's tables in memory from small computed values, then turns them into file
 * bytes. MakeSampleTables fills the lists in one pass, and some steps lean on earlier ones: motion
 * lengths are corrected after the motion lists exist, items get their models once the item list is
 * made, and the NPC pages are added to dialog lists already filled. SampleTableContents is where a
 * list meets its path and byte layout. WriteSampleTables and SampleTableSource both go through it,
 * so the files and the in-memory source start from the same content.
 */
#include "tools/sampledata/SampleTables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "data/ItemSlot.h"
#include "platform/ByteWriter.h"
#include "tools/formats/CurseListWriter.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/samplebase/SampleNpcPages.h"
#include "tools/sampledata/ChatWords.h"
#include "tools/sampledata/SampleFigures.h"
#include "tools/sampledata/SampleModels.h"
#include "windows/items/CNpcMenu.h"

namespace {

constexpr int kNpcKinds = 4, kMobKinds = 5;
constexpr int kCharAni = kSampleCharMotions, kNpcAni = kNpcKinds * kSampleNpcMotionsPerKind,
              kMobAni = kMobKinds * kSampleMobMotionsPerKind, kWeapons = kSampleWornModels, kButtons = 6;

// Motions are silent but a monster's attack (a character's strike sounds its weapon instead).
AniRecord Motion(int index) {
    // The hit frame runs from 6 to 9 and the last frame from 12 to 20, so the hit comes before the
    // end. MakeSampleTables later replaces lastFrame but keeps this hit frame.
    AniRecord r;
    r.lastFrame = uint16_t(12 + index % 9);
    r.hitFrames[0] = uint16_t(6 + index % 4);
    return r;
}

constexpr uint16_t kGrowlSound = 162;   // mb026_sd01 under wav3, which the sample's sounds hold

std::vector<AniRecord> Motions(int count) {
    std::vector<AniRecord> v;
    for (int i = 0; i < count; ++i) v.push_back(Motion(i));
    return v;
}

}  // namespace

SampleTables MakeSampleTables(int scale) {
    scale = std::max(scale, 1);
    SampleTables t;

    // The select stage: the pedestal, then three animated groups.
    for (int i = 0; i < 4; ++i) {
        ExternMenuRecord r;
        r.groupNumber = uint8_t(i + 1);
        r.frameCount = uint8_t(i == 0 ? 0 : 4);
        // Texture numbers start at 1 and wrap after 16: group index 3 begins at 13, and its fifth
        // texture, if it has one, would be 1 + 16 % 16 = 1 again.
        for (size_t f = 0; f < r.textures.size(); ++f) r.textures[f] = uint8_t(1 + (i * 4 + int(f)) % 16);
        t.externMenu.push_back(r);
    }
    for (int i = 0; i < 5; ++i) {   // kinds 4 and 5 are the opaque waters
        WaterRecord r;
        // A corner rises and sinks by 20 x (1 +- 2 x row); the surface stays above the ground below it.
        r.waveRow = uint16_t(1 + i % 2);
        // Row 1 gives 60 and row 2 gives 100, which is 20 x (1 + 2 x row), the largest swing of
        // that row.
        r.surfaceHeight = int16_t(20 + 40 * r.waveRow);
        r.swayFactor = 2;
        t.water.push_back(r);
    }
    for (int i = 0; i < 3; ++i) {
        BuildingRecord r;
        r.groupNumber = uint16_t(i + 1);
        // Four textures in a row for each group: the second building takes 5 to 8.
        for (size_t o = 0; o < 4; ++o) r.objectTextures[o] = uint16_t(1 + i * 4 + int(o));
        r.fadeFlags[0] = 1;
        t.building.push_back(r);
    }
    for (int i = 0; i < 3; ++i) {
        NatureRecord r;
        r.groupNumber = uint16_t(i + 1);
        r.objectTextures[0] = uint16_t(1 + i);
        // The top bit marks the texture and the low bits number it: the first group gets 0x8004.
        // Starting at 4 keeps these numbers clear of the 1 to 3 used by the first object.
        r.objectTextures[1] = uint16_t(0x8000 | (4 + i));   // leaves: alpha-tested, double-sided
        t.nature.push_back(r);
    }

    for (int kind = 1; kind <= 6; ++kind) {
        CharRecord r;
        r.meshNumber = uint8_t(kind <= 3 ? 1 : 2);   // the body of its body type
        r.defaultPart5 = SampleHairModel(kind);
        r.labelHeight = kSampleCharLabelHeight;
        r.bodyTexture = uint16_t(kind);
        r.defaultParts = SampleDefaultParts();
        // Slots repeat in blocks of 100, so slot 105 shows the same motion as slot 5.
        for (size_t m = 0; m < r.motions.size(); ++m) r.motions[m] = SampleMotionOfSlot(int(m % 100));
        t.chars.push_back(r);
    }
    t.charAni = Motions(kCharAni);
    // The index-based length from Motion gives way to the real frame count of the motion shown, so
    // that the table and the motion agree on where it ends.
    for (int i = 0; i < kCharAni; ++i) t.charAni[size_t(i)].lastFrame = uint16_t(SampleMotionFrames(SampleCharMotion(i)));
    for (int kind = 1; kind <= kNpcKinds; ++kind) {
        NpcRecord r;
        r.meshNumber = uint16_t(kind);
        // Each kind its own motions, one per slot, in slot order.
        for (size_t s = 0; s < 4; ++s) r.motions[s] = uint16_t(1 + (kind - 1) * kSampleNpcMotionsPerKind + int(s));
        r.textureNumber = uint16_t(kind);
        r.labelHeight = kSampleNpcLabelHeight;
        t.npc.push_back(r);
    }
    t.npcAni = Motions(kNpcAni);
    for (int i = 0; i < kNpcAni; ++i)
        t.npcAni[size_t(i)].lastFrame = uint16_t(SampleMotionFrames(SampleNpcSlotMotion(1 + i % kSampleNpcMotionsPerKind)));
    const char* kMobNames[] = {"회색 늑대", "멧돼지", "산적", "석인", "흑호"};
    for (int i = 0; i < kMobKinds * scale; ++i) {
        MobRecord r;
        // Beyond the first five, monsters reuse the five base names, with i / 5 telling the rounds
        // apart: monster 7 has base name 2 of round 1.
        r.name = SampleNamed(kMobNames[i % 5], i / 5);
        r.maxHp = 100 + 60 * i;
        r.meshNumber = uint16_t(1 + i % 5);
        // The block is chosen by i % kMobKinds, not by i, because mobAni holds motions for five
        // kinds whatever the scale. Monster 5 therefore shares the motions of monster 0.
        for (size_t s = 0; s < r.motions.size(); ++s)
            r.motions[s] = uint16_t(1 + (i % kMobKinds) * kSampleMobMotionsPerKind + int(s));
        r.textureNumber = uint16_t(1 + i % 5);
        r.walkSpeed = 20;   // a second a tile walking, half that running
        r.runSpeed = 40;
        r.labelHeight = SampleMobLabelHeight(r.meshNumber - 1);
        t.mob.push_back(r);
    }
    t.mobAni = Motions(kMobAni);
    for (int i = 0; i < kMobAni; ++i) {
        AniRecord& a = t.mobAni[size_t(i)];
        // The first record of a monster's block is looked up as slot 2, whereas the NPC loop above
        // starts its blocks at slot 1.
        const SampleMotion shown = SampleMobSlotMotion(2 + i % kSampleMobMotionsPerKind);
        a.lastFrame = uint16_t(SampleMotionFrames(shown));
        if (shown != SampleMotion::kAttack) continue;
        a.soundFrames[0] = a.hitFrames[0];   // the growl as the blow lands
        a.soundNumbers[0] = kGrowlSound;
    }

    // Items: equipment of every kind, potions, scrolls, a book, a stone, money and a fixed item.
    t.items = SampleItems(scale);
    // What each item looks like lying on the ground and worn.
    for (ItemRecord& r : t.items) {
        r.groundModel = SampleGroundModelOf(r);
        // Filling the whole array gives the item the same worn model in each entry; other kinds
        // keep the entries they came with.
        if (IsSampleEquipment(r.kind)) r.weaponModels.fill(SampleWornModelOf(r));
    }

    t.itemOptions = SampleItemOptions();
    // Records run by type, then by class, 18 x 8 = 144 in all, so a type and class sit at index
    // (type - 1) x 8 + class - 1. Keep the loop order if anything finds them by position.
    for (uint8_t type = 1; type <= 18; ++type) {
        for (uint8_t cls = 1; cls <= 8; ++cls) {
            ItemUpgradeRecord r;
            r.optionType = type;
            r.upgradeClass = cls;
            r.maxLevel = uint8_t(10 + cls);
            r.addRate = 50;
            // The rates fall 90, 80, 70 and so on, and the floor of 5 takes over from index 9. It
            // is applied while the value is still an int, since a negative one would wrap in a
            // uint8_t.
            for (size_t i = 0; i < r.raiseRates.size(); ++i) r.raiseRates[i] = uint8_t(std::max(5, 90 - 10 * int(i)));
            t.itemUpgrades.push_back(r);
        }
    }
    for (int i = 0; i < kWeapons; ++i) {
        WeaponRecord r;
        r.meshNumber = uint16_t(i + 1);
        r.textureNumber = uint16_t(i + 1);
        // Just the first twelve models leave a trail; the side alternates 1, 2 along the list.
        r.trailLength = uint16_t(i < 12 ? 80 : 0);
        r.trailSide = uint8_t(i % 2 ? 2 : 1);
        t.weapons.push_back(r);
    }
    for (uint32_t i = 0; i < kSampleLevels; ++i) t.levels.push_back(SampleLevelEntry(i));

    t.moogongSkills = SampleSkills(scale);
    for (int i = 0; i < kMobKinds * scale; ++i) {
        DialogRecord d;
        d.buttonCount = uint8_t(1 + i % 5);
        // Labels are numbered from 1 and wrap at kButtons: dialog index 4 has five buttons,
        // labelled 5, 6, 1, 2, 3. kButtons must not exceed the number of entries in
        // kSampleDialogLabels.
        for (size_t b = 0; b < d.buttonCount; ++b) d.buttonLabels[b] = uint16_t(1 + (i + int(b)) % kButtons);
        t.dialogs.push_back(d);
        DialogTextRecord text;
        text.text = InSampleCodePage("어서 오시오. 무엇이 필요하시오? (" + std::to_string(i + 1) + ")");
        t.dialogTexts.push_back(text);
    }
    // The paid services' descriptions are the dialog texts of their numbers, 0x101 and 0x104.
    if (t.dialogTexts.size() < 0x104) t.dialogTexts.resize(0x104);
    t.dialogTexts[0x101 - 1].text = InSampleCodePage("수련: 적힌 값을 내면 사부가 무공을 다시 가르쳐 줍니다.");
    t.dialogTexts[0x104 - 1].text = InSampleCodePage("치료: 적힌 값을 내면 상처를 바로 돌봐 줍니다.");
    for (const char* label : kSampleDialogLabels) {
        DialogButtonRecord b;
        b.label = InSampleCodePage(label);
        t.dialogButtons.push_back(b);
    }
    // The NPC window's face gives every code-page byte 6 pixels; a page's line keeps a byte of its
    // text area free at the right, where the well's edge stands close.
    const Rect& pageArea = CNpcMenu::ControlRects()[CNpcMenu::kTextArea];
    // The last argument is the line length in bytes: an area 300 pixels wide would give 300 / 6 -
    // 1 = 49.
    AddSampleNpcDialogs(t.dialogs, t.dialogTexts, t.dialogButtons, size_t(pageArea.right - pageArea.left) / 6 - 1);
    t.curse = CurseListContent(SampleCurseRows());
    return t;
}

std::map<std::string, std::vector<uint8_t>> SampleTableContents(const SampleTables& t) {
    // Puts eight bytes before the records: the first four hold the size of the records in bytes,
    // not their count, and the other four stay zero. The building and nature tables use it.
    auto withHeader = [](std::vector<uint8_t> records) {
        std::vector<uint8_t> file(8, 0);
        ByteWriter header;
        header.U32(uint32_t(records.size()));
        std::copy(header.Data().begin(), header.Data().end(), file.begin());
        file.insert(file.end(), records.begin(), records.end());
        return file;
    };
    ByteWriter levels;
    for (uint32_t v : t.levels) levels.U32(v);
    const std::string tc = "save\\table_client\\", tc2 = "save\\table_client2\\";
    return {
        {tc + "extern_menu.tbl", SerializeTable(t.externMenu)},
        {tc + "water.tbl", SerializeTable(t.water)},
        {tc + "building.tbl", withHeader(SerializeTable(t.building))},
        {tc + "nature.tbl", withHeader(SerializeTable(t.nature))},
        {tc + "char.tbl", SerializeTable(t.chars)},
        {tc + "char_ani.tbl", SerializeTable(t.charAni)},
        {tc + "npc.tbl", SerializeTable(t.npc)},
        {tc + "npc_ani.tbl", SerializeTable(t.npcAni)},
        {tc2 + "mob.tbl", SerializeTable(t.mob)},
        {tc + "mob_ani.tbl", SerializeTable(t.mobAni)},
        {tc + "item.tbl", SerializeTable(t.items)},
        {tc2 + "item_option.tbl", SerializeTable(t.itemOptions)},
        {tc + "item_upgrade.tbl", SerializeTable(t.itemUpgrades)},
        {tc + "weapon.tbl", SerializeTable(t.weapons)},
        {tc + "level.tbl", levels.Data()},
        {tc + "moogong_skill.tbl", SerializeTable(t.moogongSkills)},
        {tc2 + "dialog.tbl", SerializeTable(t.dialogs)},
        {tc2 + "dialog_text.tbl", SerializeTable(t.dialogTexts)},
        {tc2 + "dialog_button.tbl", SerializeTable(t.dialogButtons)},
        {tc + "curse.tbl", std::vector<uint8_t>(t.curse.begin(), t.curse.end())},
    };
}

bool WriteSampleTables(const std::string& gameDir, const SampleTables& tables, PackMode mode) {
    for (const auto& [path, content] : SampleTableContents(tables)) {
        std::string host = path;
        // The table paths are game paths with backslashes; the host path needs forward slashes to
        // reach the folders on every platform.
        std::replace(host.begin(), host.end(), '\\', '/');
        // Stops at the first failure, leaving the tables written before it in the folder.
        if (!WritePackedTable(gameDir + "/" + host, content, mode)) return false;
    }
    return true;
}

TableSource SampleTableSource(const SampleTables& tables) {
    // The returned function shares ownership of this content, so it may outlive the tables passed
    // in, and later changes to them do not show. Copies of it share one map instead of duplicating
    // the bytes.
    auto contents = std::make_shared<const std::map<std::string, std::vector<uint8_t>>>(SampleTableContents(tables));
    return [contents](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        // The path must match exactly, backslashes and case included; an unknown one gives
        // nullopt.
        auto it = contents->find(path);
        if (it == contents->end()) return std::nullopt;
        return it->second;
    };
}
