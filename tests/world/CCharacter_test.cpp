/*
 * Dresses characters from the sample tables and archives and checks the meshes, textures and
 * channels they end up with, then asks about their skills and weapons. LoadAppearance takes a
 * whole record and builds every part, while ChangePart builds one part again after the character's
 * own record was edited. Meshes come from a cache that characters share; the part textures belong
 * to each character. Numbers stored in records count from 1 with 0 for none, whereas the lookups
 * count from 0, hence the many subtractions of one. A test that changes the tables writes them to
 * the sample folder and reloads them before it loads a character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CCharacter.h"
#include "world/SampleArt.h"

namespace {

// The sample folder loaded as the client loads it: tables, palette, the two archives, a fresh cache.
class Character : public SampleArt {
protected:
    // The tint values all differ, so a part coloured by the wrong entry gives other pixels than
    // expected. Kinds up to 3 get body type 1, the rest type 2.
    static CharacterRecord Record(uint8_t kind) {
        CharacterRecord r;
        r.kind = kind;
        r.school = SchoolOfKind(kind);
        r.bodyType = kind <= 3 ? 1 : 2;
        r.tint = {2, 3, 4, 5, 6, 7};
        return r;
    }
    // The first sample item of an item kind (2..9, 0 any of them) whose weapon type matches, or 0.
    static uint16_t ItemOf(uint8_t itemKind, int weaponType = -1) {
        // Indexes without a record are skipped instead of ending the search, so gaps in the item
        // table do no harm. The limit of 200 belongs to this search, and items beyond it are not
        // found.
        for (int n = 0; n < 200; ++n) {
            const ItemRecord* item = TableMgr.FindItem(n);
            if (!item || item->kind < 2 || item->kind > 9 || (itemKind && item->kind != itemKind)) continue;
            if (weaponType < 0 || item->weaponType == weaponType) return item->id;
        }
        return 0;
    }
    static std::vector<uint16_t> Pixels(Surface* s) {
        std::vector<uint16_t> v;
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) v.push_back(uint16_t(Px(s, x, y)));
        return v;
    }
    // The archive texture copied into a part of the same or larger size, recoloured by a row.
    static std::vector<uint16_t> Expected(Surface* source, Surface* target, uint8_t row) {
        // The expectation is made with CopySurfaceTinted itself, so a match proves the choice of
        // source texture and tint row, not the recolouring arithmetic.
        Texture copy = CreateTexture(uint32_t(target->Width()), uint32_t(target->Height()));
        CopySurfaceTinted(source, copy.get(), row, 1);
        return Pixels(copy.get());
    }
};

TEST_F(Character, EmptyEquipmentShowsTheKindsDefaultsTintedWhereTheyShouldBe) {
    CCharacter c;
    CharacterRecord r = Record(4);
    c.LoadAppearance(&r);
    // Kind 4 is the record at index 3.
    const CharRecord* kind = TableMgr.GetChar(3);
    ASSERT_EQ(c.kindRecord, kind);
    ASSERT_FALSE(c.body.Bones().empty());
    struct Row { const char* name; int part; Surface* source; uint8_t row; };
    // Two lookups, each from a number counted from 1: the model leads to its weapon record, and
    // that record's texture number leads to the archive texture.
    auto weaponTexture = [](uint16_t model) {
        return WeaponTextures->TextureAt(size_t(TableMgr.GetWeapon(model - 1)->textureNumber - 1));
    };
    // Row 0 stands for a plain copy. Parts 3 and 4 expect it even though the record holds tints 5
    // and 6 at those places, so a loader that tinted every part alike would fail here.
    const Row kRows[] = {
        {"body from the character archive, tint 0", 0, CharacterTextures->TextureAt(kind->bodyTexture - 1), r.tint[0]},
        {"part 1 default, tint 1", 1, weaponTexture(kind->defaultParts[0]), r.tint[1]},
        {"part 2 default, tint 2", 2, weaponTexture(kind->defaultParts[1]), r.tint[2]},
        {"part 3 never recoloured", 3, weaponTexture(kind->defaultParts[2]), 0},
        {"part 4 never recoloured", 4, weaponTexture(kind->defaultParts[3]), 0},
        {"part 5 default, tint 5", 5, weaponTexture(kind->defaultPart5), r.tint[5]},
    };
    for (const Row& row : kRows) {
        ASSERT_NE(row.source, nullptr) << row.name;
        Surface* part = c.partTexture[size_t(row.part)].get();
        EXPECT_EQ(Pixels(part), Expected(row.source, part, row.row)) << row.name;
        if (row.row) {
            // If the tint left the pixels unchanged, the check above would also pass for an
            // untinted part. This one makes sure that the two can be told apart.
            EXPECT_NE(Pixels(part), Expected(row.source, part, 0)) << row.name << ": the tint changes it";
        }
    }
    // The default part 5 is drawn from the character's private texture, so the override stays null
    // until an item is worn there.
    EXPECT_EQ(c.part5TextureOverride, nullptr);
    EXPECT_NE(c.body.Channel(CCharacter::kPart1Channel).part, nullptr);
    EXPECT_NE(c.body.Channel(CCharacter::kPart2Channel).part, nullptr);
    EXPECT_EQ(c.body.Channel(CCharacter::kPart5Channel).part, c.partMesh5);
    EXPECT_EQ(c.weaponMesh, nullptr);
    EXPECT_EQ(c.body.Channel(9).part, nullptr);
    EXPECT_EQ(c.body.Channel(10).part, nullptr);
    EXPECT_EQ(c.weaponStyle, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Character, TheWeaponHangsByItsTypeAndComesOffAgain) {
    struct Row { const char* name; int weaponType; int channel, other; };
    const Row kRows[] = {
        {"type 2 is carried on the shoulder", 2, CCharacter::kShoulderWeaponChannel, CCharacter::kHandWeaponChannel},
        {"type 1 is held in the hand", 1, CCharacter::kHandWeaponChannel, CCharacter::kShoulderWeaponChannel},
        {"type 3 is held in the hand", 3, CCharacter::kHandWeaponChannel, CCharacter::kShoulderWeaponChannel},
    };
    // The sample sword again under weapon types of this test's own.
    constexpr uint16_t kOwnWeapons = 7300;
    SampleTables tables = MakeSampleTables();
    for (const Row& row : kRows) {
        // The sword is copied by value, so the original sample item keeps its type. The copies get
        // the ids 7302, 7301 and 7303, one for each row.
        ItemRecord weapon = tables.items[kSampleSword - 1];
        weapon.id = uint16_t(kOwnWeapons + row.weaponType);
        weapon.weaponType = uint8_t(row.weaponType);
        tables.items.push_back(weapon);
    }
    // The changed tables exist only in memory until they are written, and TableMgr answers from
    // the old ones until LoadAll has run. Both must come before the first LoadAppearance.
    ASSERT_TRUE(WriteSampleTables(world->Folder(), tables));
    ASSERT_TRUE(TableMgr.LoadAll());
    for (const Row& row : kRows) {
        CCharacter c;
        CharacterRecord r = Record(1);
        r.equipment[6].itemId = uint16_t(kOwnWeapons + row.weaponType);
        c.LoadAppearance(&r);
        ASSERT_NE(c.weaponMesh, nullptr) << row.name;
        EXPECT_EQ(c.body.Channel(row.channel).part, c.weaponMesh) << row.name;
        // The other channel is checked as well, because a weapon hung in both places would pass
        // the check before it.
        EXPECT_EQ(c.body.Channel(row.other).part, nullptr) << row.name;
        EXPECT_EQ(c.weaponStyle, row.weaponType) << row.name;
        EXPECT_NE(c.weaponTexture, nullptr) << row.name;

        // The edit goes to the record inside the character, not to the local r: ChangePart gets
        // only a slot number and works from what the character holds.
        c.record.equipment[6] = ItemSlot{};
        c.ChangePart(6);
        EXPECT_EQ(c.body.Channel(9).part, nullptr) << row.name;
        EXPECT_EQ(c.body.Channel(10).part, nullptr) << row.name;
        EXPECT_EQ(c.weaponMesh, nullptr) << row.name;
        EXPECT_EQ(c.weaponTexture, nullptr) << row.name;
        EXPECT_EQ(c.weaponStyle, 0) << row.name;
    }
}

TEST_F(Character, AWornPartFiveShowsTheItemsOwnTextureUntilTakenOff) {
    CCharacter c;
    CharacterRecord r = Record(2);
    c.LoadAppearance(&r);
    // The default pixels are saved first, because they are compared twice: while the item is worn
    // and after it has come off.
    const std::vector<uint16_t> defaultLook = Pixels(c.partTexture[5].get());

    const uint16_t item = ItemOf(6);
    ASSERT_NE(item, 0);
    c.record.equipment[5].itemId = item;
    c.ChangePart(5);
    // The chain runs from item id to item record, to model number, to weapon record. Kind 2 uses
    // the second entry of weaponModels, as kind 1 uses the first one in a later test.
    const WeaponRecord* w = TableMgr.GetWeapon(TableMgr.FindItem(item - 1)->weaponModels[1] - 1);
    EXPECT_EQ(c.part5TextureOverride, WeaponTextures->TextureAt(w->textureNumber - 1));
    // The item's look comes through the override pointer into the archive. Since the private
    // texture keeps the default, taking the item off needs the override cleared to bring the old
    // look back.
    EXPECT_EQ(Pixels(c.partTexture[5].get()), defaultLook) << "the private texture is left alone";
    EXPECT_EQ(c.body.Channel(CCharacter::kPart5Channel).part, ResourceCache.GetWeaponMesh(w->meshNumber - 1));

    c.record.equipment[5] = ItemSlot{};
    c.ChangePart(5);
    EXPECT_EQ(c.part5TextureOverride, nullptr);
    EXPECT_EQ(Pixels(c.partTexture[5].get()), defaultLook);
}

TEST_F(Character, EverySampleKindWearsEverySampleItemWithoutABox) {
    for (uint8_t kind = 1; kind <= 6; ++kind) {
        for (int n = 0; n < 200; ++n) {
            const ItemRecord* item = TableMgr.FindItem(n);
            if (!item || item->kind < 2 || item->kind > 9) continue;
            CCharacter c;
            CharacterRecord r = Record(kind);
            // The same item goes on every slot from 1 to 6, whatever its kind, so each part is
            // also built from items of other kinds.
            for (int slot = 1; slot <= 6; ++slot) r.equipment[size_t(slot)].itemId = item->id;
            c.LoadAppearance(&r);
            const std::string what = "kind " + std::to_string(kind) + " item " + std::to_string(item->id);
            EXPECT_FALSE(c.body.Bones().empty()) << what;
            for (CNxdMesh* m : {c.partMesh1, c.partMesh2, c.partMesh5, c.weaponMesh}) {
                ASSERT_NE(m, nullptr) << what;
                EXPECT_FALSE(m->Bones().empty()) << what;
            }
            EXPECT_NE(c.part5TextureOverride, nullptr) << what;
            EXPECT_NE(c.weaponTexture, nullptr) << what;
        }
        // Each motion number of the kind must lead to an animation with at least one frame. This
        // depends on the kind alone, so it runs once per kind, outside the item loop.
        for (uint16_t m : TableMgr.GetChar(kind - 1)->motions) {
            const CNxaAnim* anim = ResourceCache.GetCharAnim(m - 1);
            ASSERT_NE(anim, nullptr) << "motion " << m;
            EXPECT_GT(anim->FrameCount(), 0u) << "motion " << m;
        }
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(Character, ANullRecordRebuildsTheLookFromTheOneHeld) {
    CCharacter c;
    CharacterRecord r = Record(3);
    r.equipment[6].itemId = ItemOf(7);
    c.LoadAppearance(&r);
    // A null record means build again from the record already held. It must not clear that record,
    // and the weapon and the kind must come out as before.
    c.LoadAppearance(nullptr);
    EXPECT_EQ(c.record, r);
    EXPECT_NE(c.weaponMesh, nullptr);
    EXPECT_EQ(c.kindRecord, TableMgr.GetChar(2));
}

// Outside data that names nothing leaves that part empty; nothing is read outside a table.
TEST_F(Character, UnknownKindsItemsAndModelsLeaveThePartEmpty) {
    struct Row {
        const char* name;
        uint8_t kind;
        uint16_t item;         // worn on slots 1..6
        // False only where the kind itself is bad. A bad item costs its own part and leaves the
        // body in place.
        bool hasBody;
    };
    const Row kRows[] = {
        {"kind 0", 0, 0, false},
        {"kind 7", 7, 0, false},
        {"kind 255 with an item", 255, 1, false},
        {"an item id without a record", 1, 9999, true},
        {"the largest item id", 1, 0xFFFF, true},
    };
    for (const Row& row : kRows) {
        CCharacter c;
        CharacterRecord r = Record(1);
        // Only the kind is replaced; school and body type stay those of kind 1, so the bad kind
        // number is the one thing wrong in the record.
        r.kind = row.kind;
        for (int slot = 1; slot <= 6; ++slot) r.equipment[size_t(slot)].itemId = row.item;
        c.LoadAppearance(&r);
        EXPECT_EQ(c.body.Bones().empty(), !row.hasBody) << row.name;
        EXPECT_EQ(c.partMesh1, nullptr) << row.name;
        EXPECT_EQ(c.partMesh2, nullptr) << row.name;
        EXPECT_EQ(c.partMesh5, nullptr) << row.name;
        EXPECT_EQ(c.weaponMesh, nullptr) << row.name;
        EXPECT_EQ(c.part5TextureOverride, nullptr) << row.name;
        EXPECT_EQ(c.weaponStyle, 0) << row.name;
        for (int ch = 0; ch < CNxdMesh::kChannelCount; ++ch) EXPECT_EQ(c.body.Channel(ch).part, nullptr) << row.name;
        // Without a kind record there is no motion table to look in, and MotionFor answers 0.
        EXPECT_EQ(c.MotionFor(1), row.hasBody ? TableMgr.GetChar(0)->Motion(0, 1) : 0) << row.name;
    }
    CCharacter c;
    // This character has had no record loaded, so slot numbers outside 0 to 6 are tried on an
    // empty one. They must change nothing and raise no box.
    c.ChangePart(7);    // above 6: nothing
    c.ChangePart(-1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Character, ModelAndTextureNumbersBeyondTheirArchivesLeaveThePartEmpty) {
    // A kind whose defaults and body texture point past weapon.tbl and the character archive.
    SampleTables tables = MakeSampleTables();
    // The numbers fail in different ways: 0 names nothing, while 500 is far past the character
    // archive, which holds 6 textures. Each kind and each weapon is spoiled in one place of its
    // own, so the checks below can tell the cases apart.
    tables.chars[0].bodyTexture = 500;
    tables.chars[0].defaultParts = {0, 9000, 25, 0xFFFF};
    tables.chars[0].defaultPart5 = 0;
    tables.chars[1].meshNumber = 0;      // kind 2: no body mesh
    tables.chars[2].meshNumber = 200;    // kind 3: past the body meshes
    tables.weapons[0].textureNumber = 0;     // model 1: no texture
    tables.weapons[1].meshNumber = 60000;    // model 2: no mesh slot
    tables.items[0].weaponModels[0] = 1;
    tables.items[1].weaponModels[0] = 2;
    ASSERT_TRUE(WriteSampleTables(world->Folder(), tables));
    ASSERT_TRUE(TableMgr.LoadAll());
    CCharacter c;
    CharacterRecord r = Record(1);
    c.LoadAppearance(&r);
    // Reading every pixel shows that a part without a source is left at zero instead of holding
    // leftover content.
    for (int part = 0; part <= 5; ++part)
        for (uint16_t v : Pixels(c.partTexture[size_t(part)].get())) ASSERT_EQ(v, 0) << "part " << part;
    EXPECT_EQ(c.partMesh1, nullptr);
    EXPECT_EQ(c.partMesh2, nullptr);
    EXPECT_EQ(c.partMesh5, nullptr);

    // Mesh and texture are looked up independently, so one may be missing while the other is
    // there. Item 1 leads to model 1, which has a mesh and texture number 0; item 2 leads to model
    // 2, whose mesh number 60000 has no slot.
    r.equipment[6].itemId = tables.items[0].id;   // model 1: a mesh, no texture
    r.equipment[1].itemId = tables.items[1].id;   // model 2: a texture, no mesh
    c.LoadAppearance(&r);
    EXPECT_NE(c.weaponMesh, nullptr);
    EXPECT_EQ(c.weaponTexture, nullptr);
    EXPECT_EQ(c.partMesh1, nullptr);
    EXPECT_EQ(c.body.Channel(CCharacter::kPart1Channel).part, nullptr);
    for (uint8_t kind : {2, 3}) {
        CCharacter bodiless;
        CharacterRecord b = Record(kind);
        bodiless.LoadAppearance(&b);
        EXPECT_TRUE(bodiless.body.Bones().empty()) << "kind " << int(kind);
        // The kind record is kept even when its body mesh cannot be found, so an empty body does
        // not mean that the kind is unknown.
        EXPECT_EQ(bodiless.kindRecord, TableMgr.GetChar(kind - 1));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Character, AnItemSwapDoesNotLeaveTheOldLookBehind) {
    CCharacter c;
    CharacterRecord r = Record(1);
    r.equipment[1].itemId = ItemOf(2);
    c.LoadAppearance(&r);
    ASSERT_NE(c.partMesh1, nullptr);
    // The slot is not empty but holds an id without a record. The old part has to go in this case
    // too, not only when the item is taken off.
    c.record.equipment[1].itemId = 9999;   // no such item
    c.ChangePart(1);
    EXPECT_EQ(c.partMesh1, nullptr);
    EXPECT_EQ(c.body.Channel(CCharacter::kPart1Channel).part, nullptr);
    // The part texture is the character's own surface and outlives the swap, so the old item's
    // pixels would remain unless they were wiped.
    for (uint16_t v : Pixels(c.partTexture[1].get())) ASSERT_EQ(v, 0);
}

// A character dresses the cache's shared part meshes in textures of its own as it draws; gone, it
// takes them off again, or the next character to draw such a mesh in another role (a weapon, which
// sets only its first material) would draw a texture that no longer exists.
TEST_F(Character, ItsOwnTexturesLeaveTheSharedMeshesWithIt) {
    // Held by pointer so that the character can be destroyed in the middle of the test while the
    // shared mesh is still there to look at.
    auto c = std::make_unique<CCharacter>();
    CharacterRecord r = Record(1);
    c->LoadAppearance(&r);
    // Drawing is what puts the character's textures on the shared mesh, so the checks on the
    // materials need this call first.
    c->Draw3D();
    CNxdMesh* shared = c->partMesh1;
    ASSERT_NE(shared, nullptr);
    ASSERT_GE(shared->Materials().size(), 2u);
    // After the reset these pointers serve only as addresses to compare with; the surfaces behind
    // them are gone and must not be read.
    const Surface* own[] = {c->partTexture[1].get(), c->partTexture[3].get()};
    EXPECT_EQ(shared->Materials()[0].texture, own[0]);
    EXPECT_EQ(shared->Materials()[1].texture, own[1]);
    c.reset();
    for (const NxdMaterial& m : shared->Materials())
        for (const Surface* gone : own) EXPECT_NE(m.texture, gone);
}

TEST_F(Character, TheArchivesAreLoadedOnceForTheRun) {
    CTexArchive* characters = CharacterTextures.get();
    CTexArchive* weapons = WeaponTextures.get();
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(characters->Count(), 6);
    EXPECT_EQ(weapons->Count(), 24);
    LoadCharacterTextureArchives();   // a later select scene
    // The same addresses as before show that the second call kept the archives. Loading them anew
    // would leave texture pointers taken from the old ones, such as a part 5 override, pointing at
    // freed surfaces.
    EXPECT_EQ(CharacterTextures.get(), characters);
    EXPECT_EQ(WeaponTextures.get(), weapons);
}

TEST_F(Character, TwoCharactersOfOneKindBothWearTheSharedParts) {
    CCharacter first, second;
    CharacterRecord r = Record(5);
    // Any item kind will do, but weapon type 1 is needed, because the checks below look for the
    // weapon in the hand channel.
    r.equipment[6].itemId = ItemOf(0, 1);
    first.LoadAppearance(&r);
    second.LoadAppearance(&r);
    ASSERT_EQ(first.partMesh1, second.partMesh1) << "the cache holds one mesh per model";
    // Both are checked only after both are loaded: attaching a shared mesh to the second character
    // must not take it from the first.
    for (CCharacter* c : {&first, &second}) {
        EXPECT_EQ(c->body.Channel(CCharacter::kPart1Channel).part, c->partMesh1);
        EXPECT_EQ(c->body.Channel(CCharacter::kPart2Channel).part, c->partMesh2);
        EXPECT_EQ(c->body.Channel(CCharacter::kPart5Channel).part, c->partMesh5);
        EXPECT_EQ(c->body.Channel(CCharacter::kHandWeaponChannel).part, c->weaponMesh);
    }
    {
        // The third character shares the same meshes and is destroyed at the end of this block.
        // Its cleanup must leave the first character's channels alone.
        CCharacter third;
        third.LoadAppearance(&r);
    }
    EXPECT_EQ(first.body.Channel(CCharacter::kHandWeaponChannel).part, first.weaponMesh);
}

// ---- skill queries ----

class SkillQueries : public Character {
protected:
    // A skill number of the sample table whose type byte is t, or 0.
    static uint16_t SkillOfType(uint8_t t) {
        // The walk ends at the first index without a record, and the result is the index plus one,
        // the form in which a character's slots store a skill.
        for (int n = 0; TableMgr.GetMoogongSkill(n); ++n)
            if (TableMgr.GetMoogongSkill(n)->type == t) return uint16_t(n + 1);
        return 0;
    }
};

TEST_F(SkillQueries, AnswerNothingForSlotsAndSkillsThatHoldNone) {
    const uint16_t stance = SkillOfType(11), weaponSkill = SkillOfType(7);
    ASSERT_NE(stance, 0);
    ASSERT_NE(weaponSkill, 0);
    struct Row {
        const char* name;
        uint8_t activeSlot, stanceSlot;
        uint16_t inActive, inStance;
        uint8_t activeType, stanceType;
        bool activeRecord;
    };
    // The first row is the working case, and the others break one link each: the slot byte, the
    // skill in the slot, the skill's record, or its type.
    const Row kRows[] = {
        {"both slots held", 2, 5, weaponSkill, stance, 7, 11, true},
        {"slot byte 0", 0, 0, weaponSkill, stance, 0, 0, false},
        {"slot byte 18 reads no creation tile", 18, 18, weaponSkill, stance, 0, 0, false},
        {"slot byte 255", 255, 255, weaponSkill, stance, 0, 0, false},
        {"slots holding no skill", 2, 5, 0, 0, 0, 0, false},
        {"skill numbers without a record", 2, 5, 60000, 9999, 0, 0, false},
        {"a weapon skill in the stance slot is no stance", 2, 5, weaponSkill, weaponSkill, 7, 0, true},
    };
    for (const Row& row : kRows) {
        CCharacter c;
        c.record.activeMoogongSlot = row.activeSlot;
        c.record.stanceMoogongSlot = row.stanceSlot;
        // Skills are put only into slots 2 and 5, so a row with any other slot byte must find
        // nothing, even though both skills are present.
        c.record.moogong[2] = row.inActive;
        c.record.moogong[5] = row.inStance;
        c.record.creationTileX = weaponSkill;   // what slot 18 would have read
        EXPECT_EQ(c.GetMoogongType(0), row.activeType) << row.name;
        // GetMoogongType(1) reports the plain type of whatever the stance slot holds, while
        // GetStanceMoogongType accepts only a stance. They differ in the last row alone: 7 from
        // the first, 0 from the second.
        EXPECT_EQ(c.GetMoogongType(1), row.stanceType == 0 && row.stanceSlot == 5 && row.inStance == weaponSkill
                                           ? 7 : row.stanceType) << row.name;
        EXPECT_EQ(c.GetStanceMoogongType(), row.stanceType) << row.name;
        EXPECT_EQ(c.GetActiveMoogongRecord() != nullptr, row.activeRecord) << row.name;
    }
    CCharacter c;
    // Only 0 for the active slot and 1 for the stance slot select anything; a selector of 2 gives
    // 0.
    EXPECT_EQ(c.GetMoogongType(2), 0);
}

TEST_F(SkillQueries, AWeaponSuitsTheActiveSkillByItsType) {
    const uint16_t sword = ItemOf(7), otherKind = ItemOf(3);
    ASSERT_NE(sword, 0);
    ASSERT_NE(otherKind, 0);
    const uint8_t swordType = TableMgr.FindItem(sword - 1)->weaponType;
    uint16_t needsSword = 0, needsOther = 0;
    // One pass looks for the first skill made for the sword's weapon type and the first made for
    // another type. Both are asserted afterwards, since a 0 would turn their rows into the case
    // without an active skill.
    for (int n = 0; TableMgr.GetMoogongSkill(n); ++n) {
        const uint8_t t = TableMgr.GetMoogongSkill(n)->weaponType;
        if (t == swordType && !needsSword) needsSword = uint16_t(n + 1);
        if (t != swordType && !needsOther) needsOther = uint16_t(n + 1);
    }
    ASSERT_NE(needsSword, 0);
    ASSERT_NE(needsOther, 0);
    struct Row { const char* name; uint16_t weapon; uint16_t skill; bool suited; };
    // The weapon must exist before its skill matters. After that only item kind 7 is compared with
    // the active skill, and with no active skill there is nothing to compare, so it passes.
    const Row kRows[] = {
        {"no weapon", 0, needsSword, false},
        {"a weapon without a record", 9999, needsSword, false},
        {"a kind-7 weapon of the skill's type", sword, needsSword, true},
        {"a kind-7 weapon of another type", sword, needsOther, false},
        {"a kind-7 weapon without an active skill", sword, 0, true},
        {"another item kind is never refused", otherKind, needsOther, true},
    };
    for (const Row& row : kRows) {
        CCharacter c;
        c.record.equipment[6].itemId = row.weapon;
        c.record.activeMoogongSlot = 1;
        // The skill sits in slot 1, the one the active slot byte names. A row with skill 0
        // therefore has a valid slot that holds nothing.
        c.record.moogong[1] = row.skill;
        EXPECT_EQ(c.IsWeaponSuited(), row.suited) << row.name;
    }
}

}  // namespace
