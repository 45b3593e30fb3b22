#include "tools/samplebase/SampleCatalogue.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/ItemSlot.h"
#include "tools/samplebase/SampleCodePage.h"

std::string SampleNamed(const char* name, int round) {
    return InSampleCodePage(round == 0 ? std::string(name) : name + (" " + std::to_string(round + 1)));
}

namespace {

// Kind n is worn in equipment slot n (kind 9 in slot 10 as well); kind 7 is the weapon. The
// information box shows the class requirement for 2, 3 and 6 and the second requirement for the
// weapon alone.
constexpr uint8_t kWeaponKind = 7;
constexpr uint16_t kMaxDurability = 100;
// The sample's weapon types; the client hangs type 2, the long weapons, on the shoulder.
constexpr uint8_t kSwordType = 1, kPoleType = 2, kSabreType = 3, kThrownType = 4, kFistType = 5;

// The weapon a skill asks for: each category of ids 1..72 its own (the Shaolin fists, staffs and
// palms, the Wudang swords, kicks and fingers, the Mount Hua sabres, spears and thrown weapons).
uint8_t SkillWeaponType(int index, int skills) {
    static constexpr uint8_t kCategoryWeapons[9] = {kFistType, kPoleType,  kFistType,  kSwordType, kFistType,
                                                    kFistType, kSabreType, kPoleType, kThrownType};
    const int i = index % skills;
    return i < 72 ? kCategoryWeapons[i / 8] : uint8_t(i % 3 == 0 ? 0 : 1 + i % 5);
}

// price: what the shop asks before its rate; it pays and mends against half of it.
ItemRecord Item(uint16_t id, uint8_t kind, const std::string& name, uint32_t price) {
    ItemRecord r;
    r.id = id;
    r.kind = kind;
    r.textureNumber = uint16_t(1 + id % 8);
    r.iconNumber = uint16_t(id % 64);
    r.name = name;
    r.prices = {price / 2, price};
    r.stackLimit = IsSampleEquipment(kind) ? 1 : 50;
    if (IsSampleEquipment(kind)) r.sounds[0] = 69;
    if (SampleWearsDown(kind)) r.maxDurability = kMaxDurability;
    return r;
}

// A piece of equipment: its requirements (level, then the second to the sixth; the second only on a
// weapon), its damage range (a weapon) or its defence (the others that have one), a weapon's type.
struct Piece {
    uint8_t kind;
    const char* name;
    uint32_t price;
    std::array<uint16_t, 6> requirements;
    uint16_t low, high;
    uint8_t weaponType = 0;
};

ItemRecord Equipment(uint16_t id, const Piece& p, int round) {
    ItemRecord r = Item(id, p.kind, SampleNamed(p.name, round), p.price * uint32_t(round + 1));
    r.requirements = p.requirements;
    r.requirements[0] = uint16_t(r.requirements[0] + 10 * round);
    if (p.kind == kWeaponKind) {
        r.weaponType = p.weaponType;
        r.effectValues[0] = uint16_t(p.low * (round + 1));
        r.effectValues[1] = uint16_t(p.high * (round + 1));
    } else {
        r.effectValues[2] = uint16_t(p.low * (round + 1));
    }
    return r;
}

}  // namespace

SamplePlaceName SampleEquipmentPlace(uint8_t kind) {
    // Kinds 2..9 in order, as the pieces of the sample table are: upper and lower garment, wrist
    // guards, shoes, head scarf, weapon, pendant, ring.
    static constexpr SamplePlaceName kPlaces[8] = {
        {"상의", "上衣"}, {"하의", "下衣"}, {"호완", "护腕"}, {"신발", "鞋子"},
        {"모자", "帽子"}, {"무기", "武器"}, {"목걸이", "项链"}, {"반지", "戒指"},
    };
    return IsSampleEquipment(kind) ? kPlaces[kind - 2] : SamplePlaceName{"", ""};
}

std::vector<ItemRecord> SampleItems(int scale) {
    scale = std::max(scale, 1);
    std::vector<ItemRecord> items;
    // Items: equipment of every kind, a potion, the two return scrolls, a book, a stone, money and
    // one fixed item above 20000.
    // Equipment of kinds 2..9 in kind order: upper and lower garment, wrist guards, shoes, head
    // scarf, sword, pendant, ring.
    const Piece kEquipment[] = {
        {2, "무명옷", 600, {1, 0, 0, 0, 0, 0}, 6, 0},    {3, "무명바지", 500, {1, 0, 0, 0, 0, 0}, 5, 0},
        {4, "호완", 400, {5, 0, 0, 12, 0, 0}, 3, 0},        {5, "짚신", 200, {1, 0, 0, 0, 0, 0}, 2, 0},
        {6, "두건", 300, {3, 0, 0, 0, 0, 0}, 3, 0},         {7, "철검", 1500, {5, 14, 0, 0, 0, 0}, 12, 20, kSwordType},
        {8, "옥패", 2000, {10, 0, 0, 0, 0, 15}, 0, 0},      {9, "은반지", 1800, {8, 0, 0, 0, 15, 0}, 2, 0},
    };
    uint16_t id = 1;
    for (int round = 0; round < scale; ++round) {
        for (const Piece& p : kEquipment) items.push_back(Equipment(id++, p, round));
        ItemRecord potion = Item(id++, 14, SampleNamed("금창약", round), 90);
        potion.attributes[0] = 14;
        potion.effectKinds[0] = 5;
        potion.effectValues[0] = 50;
        items.push_back(potion);
        ItemRecord bind = Item(id++, 14, SampleNamed("기록부적", round), 400);
        bind.attributes[0] = 11;
        bind.effectValues[0] = 1;
        items.push_back(bind);
        ItemRecord back = Item(id++, 14, SampleNamed("귀환부적", round), 300);
        back.attributes[0] = 12;
        items.push_back(back);
        ItemRecord book = Item(id++, 18, SampleNamed("권법비급", round), 5000);
        book.effectValues[0] = 1;   // teaches skill 1, a fist art
        items.push_back(book);
        ItemRecord stone = Item(id++, 22, SampleNamed("강화석", round), 3000);
        stone.effectValues[0] = 1;
        items.push_back(stone);
    }
    // What a new character finds in the bag besides the first garment: a wooden sword and trousers;
    // between them the first sample character's staff.
    if (id <= kSampleWoodenSword)
        items.push_back(Equipment(kSampleWoodenSword, {7, "목검", 400, {1, 8, 0, 0, 0, 0}, 4, 9, kSwordType}, 0));
    if (id <= kSampleStaff) items.push_back(Equipment(kSampleStaff, {7, "철곤", 1200, {5, 12, 0, 0, 0, 0}, 10, 18, kPoleType}, 0));
    if (id <= kSampleTrousers) items.push_back(Equipment(kSampleTrousers, {3, "베바지", 300, {1, 0, 0, 0, 0, 0}, 4, 0}, 0));
    ItemRecord money = Item(ItemSlot::kMoneyId, 1, InSampleCodePage("은자"), 0);
    money.stackLimit = 2000000000;
    items.push_back(money);
    ItemRecord herb = Item(kSampleHerbs, 14, InSampleCodePage("약초"), 30);
    herb.attributes[0] = 14;
    herb.effectKinds[0] = 5;
    herb.effectValues[0] = 20;
    items.push_back(herb);
    // A fixed item: its attributes are its own (defence, martial defence, durability), not options'.
    ItemRecord fixed = Equipment(20001, {2, "천잠보갑", 20000, {30, 0, 20, 0, 0, 0}, 15, 0}, 0);
    fixed.attributes = {0, 12, 8, 0, 0, 0, 20};
    items.push_back(fixed);
    return items;
}

std::vector<ItemOptionRecord> SampleItemOptions() {
    std::vector<ItemOptionRecord> options;
    // Option names by type, short enough for "name+level" in the record's 10 bytes.
    // Type 7 adds to the durability, type 18 lowers the requirements by its value in per cent.
    const char* kOptionNames[18] = {"공격", "방어", "무공", "무방", "저항", "명중", "내구", "힘",   "내공",
                                    "민첩", "체력", "지혜", "생명", "내력", "지구", "회피", "속도", "경감"};
    for (uint8_t type = 1; type <= 18; ++type) {
        for (uint8_t level = 1; level <= 20; ++level) {
            ItemOptionRecord r;
            r.optionType = type;
            r.level = level;
            r.name = InSampleCodePage(kOptionNames[type - 1] + ("+" + std::to_string(level)));
            r.value = uint16_t(type == 18 ? level : level * 3);
            // Nothing to the second requirement, which the information box shows for weapons only.
            r.requirementAdds = {uint16_t(level / 4), 0, 0, uint16_t(level / 5), 0, 0};
            r.priceAdds = {uint32_t(100 * level), uint32_t(20 * level)};
            options.push_back(r);
        }
    }
    return options;
}

std::vector<MoogongSkillRecord> SampleSkills(int scale) {
    scale = std::max(scale, 1);
    std::vector<MoogongSkillRecord> skills;
    // Ids 1..117 cover every plate of the martial-skill windows and the types their rules test. The id
    // decides a skill's school, sub-school and category plate (eight ids a category: seven of its art,
    // then the school's inner method or light-foot art): 1..24 Shaolin (fist, staff, palm arts), 25..48
    // Wudang (sword, kicks, fingers), 49..72 Mount Hua (sabre, spear, hidden weapons); 73..117 are the
    // three schools' special arts, school by school. Types 1..6 and 7 are the grades of an attack art,
    // 8 an inner method (breath restores energy), 9 a light-foot art; the special list's 10..14 are
    // stances and its 15 and above attacks.
    struct SkillRow {
        const char* name;
        uint8_t type;
    };
    const SkillRow kSkills[117] = {
        {"나한권", 7}, {"나한심법", 8}, {"나한보", 9}, {"복호권", 3}, {"대력권", 4}, {"백보신권", 5}, {"금강권", 6},
        {"역근경", 8}, {"나한봉", 7}, {"달마봉", 1}, {"풍마곤", 2}, {"항마봉", 3}, {"오호봉", 4}, {"반야봉", 5},
        {"여래봉", 6}, {"일위도강", 9}, {"금강장", 7}, {"반야장", 1}, {"나한장", 2}, {"대수인", 3},
        {"대력금강 반야신장", 4}, {"천수여래장", 5}, {"여래신장", 6}, {"세수경", 8}, {"태극검", 7}, {"양의검", 1},
        {"칠성검", 2}, {"태청검", 3}, {"유운검", 4}, {"진무검", 5}, {"무당검", 6}, {"태극심법", 8}, {"무영각", 7},
        {"연환퇴", 1}, {"선풍각", 2}, {"추혼퇴", 3}, {"원앙각", 4}, {"비연각", 5}, {"태극각", 6}, {"제운종", 9},
        {"일양지", 7}, {"탄지공", 1}, {"무상지", 2}, {"태을지", 3}, {"금강지", 4}, {"난화지", 5}, {"청운지", 6},
        {"순양공", 8}, {"낙화도", 7}, {"광풍도", 1}, {"매화도", 2}, {"혈우도", 3}, {"분광도", 4}, {"비천도", 5},
        {"화산도", 6}, {"자하신공", 8}, {"이화창", 7}, {"매화창", 1}, {"낙엽창", 2}, {"폭풍창", 3}, {"화룡창", 4},
        {"유성창", 5}, {"천화창", 6}, {"암향표", 9}, {"매화표", 7}, {"비도술", 1}, {"철질려", 2}, {"유성추", 3},
        {"천녀산화", 4}, {"화우비", 5}, {"낙화비", 6}, {"매화심법", 8}, {"복마세", 10}, {"태극세", 10},
        {"매화세", 10}, {"항마신권", 14}, {"태극혜검", 14}, {"매화난무", 14}, {"천수관음", 15}, {"양의검강", 15},
        {"낙영신검", 15}, {"금강불괴", 11}, {"태청강기", 11}, {"자하강기", 11}, {"나한십팔수", 16}, {"칠절검", 16},
        {"매화칠검", 16}, {"소림신권", 14}, {"무당검결", 14}, {"화산검결", 14}, {"반탄신공", 12}, {"나한진", 13},
        {"사자후", 17}, {"태극강기", 12}, {"양의진", 13}, {"태극권풍", 17}, {"자하강막", 12}, {"매화진", 13},
        {"만천화우", 17}, {"금강항마", 18}, {"나한격", 19}, {"달마신장", 20}, {"태극천강", 18}, {"무극검", 19},
        {"무당신검", 20}, {"매화검우", 18}, {"낙화천검", 19}, {"화산일검", 20}, {"대력항마장", 15},
        {"나한연환각", 16}, {"초상비", 9}, {"태극일검", 15}, {"연환태극권", 16}, {"능공허도", 9}, {"일검파천", 15},
        {"매화연환검", 16}, {"비연신법", 9},
    };
    for (int i = 0; i < std::max(117, 20 * scale); ++i) {
        const SkillRow& row = kSkills[i % std::size(kSkills)];
        MoogongSkillRecord r;
        r.name = SampleNamed(row.name, i / int(std::size(kSkills)));
        r.type = row.type;
        r.minLevel = uint8_t(1 + i % 60);
        r.iconNumber = uint8_t(1 + i % std::size(kSkills));   // a skill's icon shows its name
        r.weaponType = SkillWeaponType(i, int(std::size(kSkills)));
        r.energyCost = uint16_t(5 + i % 40);
        // An attack's gain in attack power, in per cent (the stances' views show no values).
        if (r.type <= 7) r.infoValue1 = uint16_t(10 + 5 * r.type);
        if (r.type >= 15) r.infoValue1 = uint16_t(30 + 5 * (r.type - 15));
        // Caster effects among the cast scripts (skill 4 flies), hits among the hit scripts.
        r.casterEffect = uint8_t(i == 3 ? 16 : 1 + i % 15);
        r.targetEffect = uint8_t(25 + i % 8);
        // A warm yellow swing: the trail adds its light at half strength, and over the green grass
        // the red in it is what shows.
        r.trailColour = 0xFFFFF040u;
        skills.push_back(r);
    }
    return skills;
}

const SampleCatalogue& LoopbackCatalogue() {
    static const SampleCatalogue catalogue{SampleItems(), SampleItemOptions(), SampleSkills()};
    return catalogue;
}
