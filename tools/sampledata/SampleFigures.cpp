#include "tools/sampledata/SampleFigures.h"

#include <algorithm>

#include "data/ItemRecord.h"
#include "data/ItemSlot.h"

namespace {

// The blocks of a figure under construction, placed by its skeleton's bone names. Pair() adds a
// block on a right-hand bone and its mirror image on the left.
struct Build {
    const FigureSkeleton& s;
    std::vector<FigureBlock>& out;
    uint8_t material = 0;
    uint8_t ends = FigureBlock::kBothEnds;   // of the blocks added next

    void Block(const std::string& bone, Vector3 a, Vector3 b, float w0, float d0, float w1, float d1, uint8_t colour) {
        const int i = s.Find(bone);
        out.push_back({i < 0 ? 0 : i, a, b, w0, d0, w1, d1, colour, material, ends});
    }
    // The blocks `add` adds with only the given ends: a limb's end inside its neighbour needs none.
    template <typename Add>
    void WithEnds(uint8_t only, Add add) {
        const uint8_t kept = ends;
        ends = only;
        add();
        ends = kept;
    }
    void Block(const std::string& bone, Vector3 a, Vector3 b, float w, float d, uint8_t colour) {
        Block(bone, a, b, w, d, w, d, colour);
    }
    void Pair(const std::string& bone, Vector3 a, Vector3 b, float w0, float d0, float w1, float d1, uint8_t colour) {
        Block(bone, a, b, w0, d0, w1, d1, colour);
        std::string left = bone;
        if (const size_t at = left.find("Right"); at != std::string::npos) left.replace(at, 5, "Left");
        Block(left, {-a.x, a.y, a.z}, {-b.x, b.y, b.z}, w0, d0, w1, d1, colour);
    }
    void Pair(const std::string& bone, Vector3 a, Vector3 b, float w, float d, uint8_t colour) {
        Pair(bone, a, b, w, d, w, d, colour);
    }
    Vector3 At(const std::string& bone) const { return s.At(bone); }
};

Vector3 Plus(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// "FrontRightLeg" -> "FrontRightPaw".
std::string PawOf(std::string leg) { return leg.replace(leg.find("Leg"), 3, "Paw"); }

// The legs of a four-legged figure: each leg from `top` above its joint down to the paw joint,
// widening `upper0` to `upper1` across, the lower leg from there to the ground (`lower0` to
// `lower1`), with a foot along the ground `foot` wide when it has one.
struct FourLegs {
    float top, upper0, upper1, lower0, lower1;
    uint8_t colour, lowerColour;
    float foot = 0;
    uint8_t footColour = 0;

    void Add(Build& b) const {
        for (const char* leg : {"FrontRightLeg", "BackRightLeg"}) {
            const std::string paw = PawOf(leg);
            const Vector3 l = b.At(leg), p = b.At(paw);
            b.WithEnds(0, [&] { b.Pair(leg, Plus(l, {0, 0, top}), p, upper0, upper0 + 1, upper1, upper1 + 0.5f, colour); });
            b.WithEnds(FigureBlock::kToEnd, [&] { b.Pair(paw, p, {p.x, p.y - 2, 2}, lower0, lower0, lower1, lower1, lowerColour); });
            if (foot > 0) b.Pair(paw, {p.x, p.y + 0.4f * foot, 0.7f * foot}, {p.x, p.y - 2 * foot, 0.7f * foot}, foot, 0.7f * foot, footColour);
        }
    }
};

// A two-legged skeleton with the character bodies' bone names, `tall` times a man's height and
// `broad` times his breadth.
FigureSkeleton TwoLeggedSkeleton(float tall, float broad) {
    FigureSkeleton s;
    auto at = [&](float x, float y, float z) { return Vector3{x * broad, y, z * tall}; };
    s.Add("Hips", "", at(0, 0, 150), Limb::kRoot);
    s.Add("Spine", "Hips", at(0, 0, 168), Limb::kSpine);
    s.Add("Head", "Spine", at(0, 0, 252), Limb::kHead);
    for (int side : {1, -1}) {
        const std::string n = side > 0 ? "Right" : "Left";
        const float x = float(side);
        s.Add(n + "Shoulder", "Spine", at(34 * x, 0, 244), Limb::kShoulder, side);
        s.Add(n + "Elbow", n + "Shoulder", at(37 * x, 0, 192), Limb::kElbow, side);
        s.Add(n + "Weapon", n + "Elbow", at(38 * x, 0, 146), Limb::kHand, side);
    }
    for (int side : {1, -1}) {
        const std::string n = side > 0 ? "Right" : "Left";
        const float x = float(side);
        s.Add(n + "Thigh", "Hips", at(14 * x, 0, 146), Limb::kThigh, side);
        s.Add(n + "knee", n + "Thigh", at(14 * x, 0, 80), Limb::kKnee, side);
        s.Add(n + "Ankle", n + "knee", at(14 * x, 0, 16), Limb::kAnkle, side);
    }
    s.lieHeight = 20 * broad;   // its back on the ground
    s.sitHeight = 48 * tall;
    return s;
}

// A four-legged skeleton: the root in the middle of the body at `height`, the chest `length` / 2
// ahead, the head beyond it, the legs `spread` out from the middle line.
FigureSkeleton FourLeggedSkeleton(float height, float length, float spread, float lieHeight) {
    FigureSkeleton s;
    const float half = length / 2;
    s.Add("Hips", "", {0, 0, height}, Limb::kRoot);
    s.Add("Spine", "Hips", {0, -half * 0.6f, height + 4}, Limb::kSpine);
    s.Add("Head", "Spine", {0, -half * 1.25f, height + 22}, Limb::kHead);
    s.Add("Tail", "Hips", {0, half * 0.95f, height + 10}, Limb::kTail);
    for (int side : {1, -1}) {
        const std::string n = side > 0 ? "Right" : "Left";
        const float x = spread * float(side);
        s.Add("Front" + n + "Leg", "Spine", {x, -half * 0.9f, height - 12}, Limb::kFrontLeg, side);
        s.Add("Front" + n + "Paw", "Front" + n + "Leg", {x, -half * 0.9f, height * 0.45f}, Limb::kFrontPaw, side);
        s.Add("Back" + n + "Leg", "Hips", {x, half * 0.75f, height - 10}, Limb::kBackLeg, side);
        s.Add("Back" + n + "Paw", "Back" + n + "Leg", {x, half * 0.82f, height * 0.45f}, Limb::kBackPaw, side);
    }
    s.lieHeight = lieHeight;
    s.sitHeight = lieHeight;
    return s;
}

const FigureSkeleton kPerson = TwoLeggedSkeleton(1.0f, 1.0f);

// The pieces of a two-legged figure, sized by its skeleton; `k` thickens the limbs.
void Head(Build& b, uint8_t skin, uint8_t eyes, uint8_t mouth, float k = 1.0f) {
    const Vector3 h = b.At("Head");
    const float top = h.z + 46 * k;
    b.WithEnds(0, [&] { b.Block("Head", Plus(h, {0, 0, -12}), Plus(h, {0, 0, 6}), 7.5f * k, 7.5f * k, skin); });   // neck
    b.WithEnds(FigureBlock::kToEnd,
               [&] { b.Block("Head", Plus(h, {0, -1, 4}), {h.x, -1, top}, 16 * k, 17 * k, 15 * k, 16 * k, skin); });
    b.Block("Head", Plus(h, {0, -17.5f * k, 22 * k}), Plus(h, {0, -20.5f * k, 20 * k}), 2.5f * k, 3, 2, 2.5f, skin);   // nose
    b.Pair("Head", Plus(h, {6.5f * k, -17.8f * k, 25 * k}), Plus(h, {6.5f * k, -17.8f * k, 29 * k}), 2.4f * k, 1, eyes);
    if (mouth != eyes) b.Block("Head", Plus(h, {0, -17.6f * k, 12 * k}), Plus(h, {0, -17.6f * k, 14.5f * k}), 4.5f * k, 1, mouth);
}

void Hands(Build& b, uint8_t skin, float k = 1.0f) {
    const Vector3 w = b.At("RightWeapon");
    b.WithEnds(FigureBlock::kToEnd, [&] {
        b.Pair("RightWeapon", Plus(w, {0, 0, 2}), Plus(w, {0, -1, -20 * k}), 6.5f * k, 7.5f * k, 6 * k, 7 * k, skin);
    });
}

// The upper body: a chest wider at the shoulders, the waist below it to the hips.
void Chest(Build& b, uint8_t cloth, float k = 1.0f, float wide = 1.0f) {
    const Vector3 sp = b.At("Spine"), sh = b.At("RightShoulder");
    b.WithEnds(FigureBlock::kToEnd,
               [&] { b.Block("Spine", sp, {0, 0, sh.z + 3}, 21 * k * wide, 13 * k, 27 * k * wide, 14 * k, cloth); });
}

void Waist(Build& b, uint8_t cloth, uint8_t belt, float k = 1.0f) {
    const Vector3 hp = b.At("Hips");
    b.Block("Hips", Plus(hp, {0, 0, -22}), Plus(hp, {0, 0, 18}), 23 * k, 15 * k, cloth);
    if (belt != cloth) b.Block("Hips", Plus(hp, {0, 0, 0}), Plus(hp, {0, 0, 8}), 23.5f * k, 15.5f * k, belt);
}

void UpperArms(Build& b, uint8_t cloth, float k = 1.0f) {
    const Vector3 sh = b.At("RightShoulder"), el = b.At("RightElbow");
    b.WithEnds(FigureBlock::kFromEnd,
               [&] { b.Pair("RightShoulder", Plus(sh, {2, 0, 6}), el, 8.5f * k, 8.5f * k, 7.5f * k, 7.5f * k, cloth); });
}

void Forearms(Build& b, uint8_t cloth, float k = 1.0f) {
    const Vector3 el = b.At("RightElbow"), w = b.At("RightWeapon");
    b.WithEnds(0, [&] { b.Pair("RightElbow", Plus(el, {0, 0, 2}), Plus(w, {0, 0, 2}), 7 * k, 7 * k, 6.5f * k, 6.5f * k, cloth); });
}

void Legs(Build& b, uint8_t cloth, float k = 1.0f) {
    const Vector3 th = b.At("RightThigh"), kn = b.At("Rightknee"), an = b.At("RightAnkle");
    b.WithEnds(0, [&] {
        b.Pair("RightThigh", Plus(th, {0, 0, 4}), kn, 11 * k, 12 * k, 9.5f * k, 10.5f * k, cloth);
        b.Pair("Rightknee", Plus(kn, {0, 0, 2}), an, 9 * k, 9.5f * k, 7.5f * k, 8 * k, cloth);
    });
}

void Feet(Build& b, uint8_t shoe, float k = 1.0f) {
    const Vector3 an = b.At("RightAnkle");
    b.Pair("RightAnkle", {an.x, 8 * k, an.z - 8}, {an.x, -20 * k, an.z - 9}, 7.5f * k, 8, 7 * k, 7, shoe);
}

// Hair over the top and the back of the head.
void HairCap(Build& b, uint8_t hair, float k = 1.0f) {
    const Vector3 h = b.At("Head");
    b.Block("Head", Plus(h, {0, -0.5f, 31 * k}), Plus(h, {0, 0, 50 * k}), 17.5f * k, 18 * k, 16 * k, 17 * k, hair);
    b.Block("Head", Plus(h, {0, 10, 6 * k}), Plus(h, {0, 10, 44 * k}), 16.5f * k, 9 * k, hair);
}

// A straight sword held in the right fist, its blade forward and a little down: bones Grip (on the
// hand) and Tip.
Figure Sword() {
    Figure f;
    f.skeleton.Add("Grip", "", {0, 0, 0});
    const Vector3 guard{0, -7, -12}, tip{0, -89, -60};
    f.skeleton.Add("Tip", "Grip", tip);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kSteel, kHilt, kGold };
    b.Block("Grip", {0, 12, -12}, {0, 9, -12}, 3.5f, 3.5f, kGold);   // pommel
    b.Block("Grip", {0, 10, -12}, guard, 2.6f, 2.6f, kHilt);
    b.Block("Grip", {0, -4, -12}, guard, 3, 9.5f, kGold);
    b.Block("Grip", guard, {0, -78, -53.5f}, 1.3f, 4.5f, 1.1f, 3.4f, kSteel);
    b.Block("Grip", {0, -78, -53.5f}, tip, 1.1f, 3.4f, 0.3f, 0.4f, kSteel);
    f.palette = {0xC4CAD8, 0x462C1E, 0xC8A03C};
    return f;
}

// A spear carried upright beside the right fist, hung on the shoulder: bones Grip and Tip.
Figure Spear() {
    Figure f;
    f.skeleton.Add("Grip", "", {0, 0, 0});
    const Vector3 tip{4, -2, 142};
    f.skeleton.Add("Tip", "Grip", tip);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kSteel, kWood, kTassel };
    b.Block("Grip", {4, -2, -238}, {4, -2, 108}, 2.2f, 2.2f, kWood);
    b.Block("Grip", {4, -2, 96}, {4, -2, 110}, 3.5f, 3.5f, 2.5f, 2.5f, kTassel);
    b.Block("Grip", {4, -2, 108}, tip, 3.2f, 1, 0.3f, 0.3f, kSteel);
    f.palette = {0xC4CAD8, 0x7A5430, 0xB42828};
    return f;
}

// The pieces of the character bodies. Every one hangs on the person skeleton, whose bone names
// make it follow the body's motion bone by bone.
Figure OnPerson() {
    Figure f;
    f.skeleton = kPerson;
    return f;
}

// Part 1: the upper body (material 0) and the forearms (material 1, part 3's texture).
Figure Upper(int style) {
    Figure f = OnPerson();
    f.materials = {"upper", "forearms"};
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kCloth, kTrim, kThird, kFourth };
    const Vector3 hp = b.At("Hips"), sh = b.At("RightShoulder");
    switch (style) {
    case 0:   // a plain jacket with a belt
        Chest(b, kCloth);
        Waist(b, kCloth, kTrim);
        UpperArms(b, kCloth);
        f.palette = {0xC8C8C8, 0x6E6E6E};   // greys: the tint recolours them
        break;
    case 1:   // a long robe with a sash, wide sleeves
        Chest(b, kCloth, 1.1f);
        b.Block("Spine", {0, -15, 174}, {0, -15.8f, 247}, 3, 1, kTrim);
        b.Block("Hips", Plus(hp, {0, 0, 10}), Plus(hp, {0, 0, -88}), 24, 16, 31, 21, kCloth);
        b.Block("Hips", Plus(hp, {0, 0, -4}), Plus(hp, {0, 0, 6}), 25, 17, kThird);
        b.Pair("RightShoulder", Plus(sh, {2, 0, 6}), b.At("RightElbow"), 10, 10, 11, 11, kCloth);
        f.palette = {0x32468C, 0xBE963C, 0x962828};
        break;
    default:   // plate armour with shoulder guards over red sleeves
        Chest(b, kCloth, 1.15f, 1.05f);
        b.Pair("RightShoulder", Plus(sh, {0, 0, 14}), Plus(sh, {8, 0, -16}), 12, 13, 13, 14, kCloth);
        b.Block("Hips", Plus(hp, {0, 0, -10}), Plus(hp, {0, 0, 18}), 24, 16, kTrim);
        b.Block("Hips", Plus(hp, {0, 0, -8}), Plus(hp, {0, 0, -50}), 24, 17, 27, 19, kTrim);
        UpperArms(b, kThird);
        f.palette = {0x969CAA, 0x6E482C, 0x8C2424};
        break;
    }
    b.material = 1;
    Forearms(b, 0, style == 1 ? 1.4f : style == 2 ? 1.15f : 1.0f);
    return f;
}

// Part 2: the feet (material 0, part 4's texture) and the legs (material 1).
Figure Lower(int style) {
    Figure f = OnPerson();
    f.materials = {"feet", "legs"};
    Build b{f.skeleton, f.blocks};
    Feet(b, 0);
    b.material = 1;
    enum : uint8_t { kCloth, kSecond };
    const Vector3 kn = b.At("Rightknee"), an = b.At("RightAnkle");
    switch (style) {
    case 0:
        Legs(b, kCloth);
        f.palette = {0xA0A0A0, 0x5A5A5A};   // greys: the tint recolours them
        break;
    case 1:   // baggy trousers bound at the shins
        Legs(b, kCloth, 1.25f);
        b.Pair("Rightknee", Plus(an, {0, 0, 18}), Plus(an, {0, 0, 2}), 8.5f, 9, kSecond);
        f.palette = {0x5A4632, 0xE6E2D2};
        break;
    default:   // greaves and knee guards
        Legs(b, kCloth);
        b.Pair("Rightknee", Plus(kn, {0, -2, -8}), Plus(an, {0, -1, 10}), 10, 11, 9, 10, kSecond);
        b.Pair("Rightknee", Plus(kn, {0, -4, 10}), Plus(kn, {0, -5, -8}), 9, 9, kSecond);
        f.palette = {0x3C3C46, 0x969CAA};
        break;
    }
    return f;
}

// Part 5: the hair of a kind (the sample's first three kinds wear a topknot, the other three long
// hair), a black lacquered hat or a helmet. The grey ribbons of the hair take the tint.
Figure HeadPiece(int style) {
    Figure f = OnPerson();
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kMain, kSecond, kThird };   // the hair and its ribbon; the hat; the helmet
    const Vector3 h = b.At("Head");
    if (style < 6) {
        HairCap(b, kMain);
        const int kind = style + 1;
        if (kind <= 3) {
            b.Block("Head", Plus(h, {0, 3, 49}), Plus(h, {0, 3, 62}), 5, 5, 4, 4, kMain);
            b.Block("Head", Plus(h, {0, 3, 49}), Plus(h, {0, 3, 52}), 6, 6, kSecond);
            if (kind == 2) b.Block("Head", Plus(h, {0, -1, 32}), Plus(h, {0, -1, 37}), 17.5f, 18.5f, kSecond);
            if (kind == 3) b.Block("Head", Plus(h, {0, 15, 40}), Plus(h, {0, 22, 18}), 5, 4, 3.5f, 3, kMain);
        } else {
            b.Block("Head", Plus(h, {0, 14, 24}), Plus(h, {0, 17, kind == 5 ? -30.0f : -56.0f}), 14, 5, 11, 4, kMain);
            b.Block("Head", Plus(h, {0, 13, 18}), Plus(h, {0, 13, 24}), 12, 6, kSecond);
            if (kind == 6) b.Pair("Head", Plus(h, {13, 6, 42}), Plus(h, {14, 6, 52}), 6, 6, 5, 5, kMain);
        }
        f.palette = {0x261E1C, 0xBEBEBE, 0xC8A03C};
    } else if (style == 6) {   // the hat, the hair beneath
        HairCap(b, kSecond);
        b.Block("Head", Plus(h, {0, 0, 44}), Plus(h, {0, 0, 47}), 38, 38, kMain);
        b.Block("Head", Plus(h, {0, 0, 46}), Plus(h, {0, 0, 70}), 12, 12, 11, 11, kMain);
        b.Pair("Head", Plus(h, {15, -4, 30}), Plus(h, {14, -8, 8}), 0.8f, 0.8f, kMain);   // the strings
        f.palette = {0x1E1C1E, 0x261E1C};
    } else {   // the helmet with its neck guard and plume
        b.Block("Head", Plus(h, {0, 0, 33}), Plus(h, {0, 0, 60}), 18.5f, 19.5f, 14, 15, kMain);
        b.Block("Head", Plus(h, {0, 0, 33}), Plus(h, {0, 0, 38}), 19, 20, kSecond);
        b.Block("Head", Plus(h, {0, 10, 10}), Plus(h, {0, 12, 34}), 18, 10, kSecond);
        b.Block("Head", Plus(h, {0, 0, 60}), Plus(h, {0, 2, 78}), 2.5f, 2.5f, 4, 5, kThird);
        f.palette = {0x969CAA, 0x646874, 0xAA1E1E};
    }
    return f;
}

// A small token for the pieces no part of the body shows (the jewellery, and the part 3 and 4
// pieces, whose look is their texture on the part 1 and 2 meshes): a pendant on the chest.
Figure Token() {
    Figure f = OnPerson();
    Build b{f.skeleton, f.blocks};
    b.Block("Spine", {0, -15.5f, 218}, {0, -16, 230}, 4, 1.2f, 0);
    f.palette = {0xD2AA3C};
    return f;
}

// What each weapon.tbl model is: hair 1..6 (part 5 of kinds 1..6), the default jacket, trousers,
// forearms and feet (7..10), the weapons (11, 12: the sample tables give these two a trail), then
// the pieces items put on.
struct ModelRole {
    int part;
    int style;     // the piece's look within its part
    uint32_t colour;   // the texture-only pieces' colour
};
constexpr ModelRole kRoles[kSampleWornModels] = {
    {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}, {5, 5, 0},
    {1, 0, 0}, {2, 0, 0}, {3, 0, 0xE6E2D2}, {4, 0, 0x302C2C},
    {6, 0, 0}, {6, 1, 0},
    {1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 2, 0},
    {3, 1, 0x785032}, {3, 2, 0x969CAA}, {4, 1, 0x5A3C28}, {4, 2, 0x282830},
    {5, 6, 0}, {5, 7, 0}, {0, 0, 0xD2AA3C}, {0, 1, 0x50AA6E},
};
constexpr uint16_t kFirstWeaponModel = 11, kFirstItemModel = 13;

const ModelRole& RoleOf(int model) { return kRoles[size_t(std::clamp(model, 1, kSampleWornModels) - 1)]; }

// The monsters.
Figure Wolf() {
    Figure f;
    f.skeleton = FourLeggedSkeleton(80, 100, 10, 18);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kFur, kBelly, kDark, kEye };
    const Vector3 hp = b.At("Hips"), sp = b.At("Spine"), hd = b.At("Head"), tl = b.At("Tail");
    b.Block("Hips", Plus(hp, {0, 52, 2}), Plus(hp, {0, 0, 4}), 14, 16, 15, 18, kFur);
    b.Block("Spine", Plus(sp, {0, 30, 0}), Plus(sp, {0, -30, 2}), 15, 19, 16, 21, kFur);
    b.Block("Spine", Plus(sp, {0, -14, -14}), Plus(sp, {0, -32, -6}), 11, 10, 10, 12, kBelly);   // the chest's ruff
    b.Block("Head", Plus(hd, {0, 12, -16}), Plus(hd, {0, -6, 4}), 9, 10, 9, 11, kFur);            // the neck
    b.Block("Head", Plus(hd, {0, -2, 6}), Plus(hd, {0, -24, 6}), 11, 11, 10, 10, kFur);
    b.Block("Head", Plus(hd, {0, -24, 0}), Plus(hd, {0, -50, -2}), 6, 6, 4, 4.5f, kBelly);           // the snout
    b.Block("Head", Plus(hd, {0, -49, 0}), Plus(hd, {0, -53, 0}), 3, 3, kDark);
    b.Pair("Head", Plus(hd, {6, -8, 14}), Plus(hd, {6, -8, 30}), 3.5f, 2.5f, 1, 1, kFur);            // the ears
    b.Pair("Head", Plus(hd, {6.5f, -24.6f, 10}), Plus(hd, {6.5f, -24.6f, 13}), 2, 1, kEye);
    b.Block("Tail", tl, Plus(tl, {0, 50, -30}), 5, 6, 3, 4, kFur);
    FourLegs{6, 5, 4, 4, 3.5f, kFur, kFur, 4.5f, kDark}.Add(b);
    f.palette = {0x78787D, 0xB9B6AF, 0x232328, 0xC8962A};
    return f;
}

Figure Boar() {
    Figure f;
    f.skeleton = FourLeggedSkeleton(58, 90, 13, 24);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kHide, kBristle, kSnout, kTusk, kHoof };
    const Vector3 hp = b.At("Hips"), sp = b.At("Spine"), hd = b.At("Head"), tl = b.At("Tail");
    b.Block("Hips", Plus(hp, {0, 46, 0}), Plus(hp, {0, 0, 2}), 19, 20, 22, 25, kHide);
    b.Block("Spine", Plus(sp, {0, 27, -2}), Plus(sp, {0, -24, 2}), 22, 25, 22, 28, kHide);
    b.Block("Spine", Plus(sp, {0, 40, 22}), Plus(sp, {0, -22, 30}), 4, 6, 4, 9, kBristle);   // the mane
    b.Block("Head", Plus(hd, {0, 10, -14}), Plus(hd, {0, -20, -18}), 15, 17, 11, 12, kHide);
    b.Block("Head", Plus(hd, {0, -20, -20}), Plus(hd, {0, -34, -22}), 8, 8, 8, 7, kSnout);
    b.Pair("Head", Plus(hd, {7, -30, -28}), Plus(hd, {9, -38, -10}), 2, 2, 0.8f, 0.8f, kTusk);
    b.Pair("Head", Plus(hd, {10, 4, -6}), Plus(hd, {13, 8, 6}), 4, 2, 2, 1, kBristle);       // the ears
    b.Pair("Head", Plus(hd, {11.5f, -18, -12}), Plus(hd, {11.5f, -18, -9}), 1.2f, 2, kHoof);   // the eyes
    b.Block("Tail", tl, Plus(tl, {0, 10, -14}), 2, 2, 1, 1, kBristle);
    FourLegs{4, 6.5f, 5, 4.5f, 4, kHide, kHoof}.Add(b);
    f.palette = {0x694830, 0x3A281C, 0xA0786E, 0xE6DEC4, 0x28201C};
    return f;
}

// A man of the hills: a red headband, a beard, bare arms out of a leather vest, and a broad sabre
// in his right fist.
Figure Bandit() {
    Figure f;
    f.skeleton = TwoLeggedSkeleton(1.04f, 1.1f);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kSkin, kEye, kHair, kBand, kVest, kShirt, kTrousers, kWrap, kBoot, kSteel, kHilt };
    Head(b, kSkin, kEye, kEye);
    HairCap(b, kHair);
    const Vector3 h = b.At("Head"), w = b.At("RightWeapon");
    b.Block("Head", Plus(h, {0, -1, 32}), Plus(h, {0, -1, 38}), 17.5f, 18.5f, kBand);
    b.Block("Head", Plus(h, {4, 18, 34}), Plus(h, {9, 30, 16}), 3, 1, 2.5f, 1, kBand);       // its ends
    b.Block("Head", Plus(h, {0, -15, 4}), Plus(h, {0, -17, 18}), 10, 4, 12, 3, kHair);       // the beard
    Hands(b, kSkin);
    Chest(b, kVest, 1.1f, 1.05f);
    Waist(b, kShirt, kBand, 1.1f);
    UpperArms(b, kSkin, 1.15f);
    Forearms(b, kWrap, 1.1f);
    Legs(b, kTrousers, 1.1f);
    Feet(b, kBoot, 1.1f);
    // The sabre: broad, its back straight and its edge curving up to the point.
    const Vector3 grip = Plus(w, {0, 0, -12});
    b.Block("RightWeapon", Plus(grip, {0, 10, 0}), Plus(grip, {0, -5, 0}), 2.8f, 2.8f, kHilt);
    b.Block("RightWeapon", Plus(grip, {0, -5, 0}), Plus(grip, {0, -8, 0}), 3, 9, kHilt);
    b.Block("RightWeapon", Plus(grip, {0, -8, -1}), Plus(grip, {0, -60, -22}), 1.4f, 6, 1.3f, 8, kSteel);
    b.Block("RightWeapon", Plus(grip, {0, -60, -22}), Plus(grip, {0, -84, -28}), 1.3f, 8, 0.4f, 2, kSteel);
    f.palette = {0xC4966E, 0x1E1612, 0x2A201C, 0xAA281E, 0x6E4828, 0x46464E, 0x3C4060,
                 0xB4AA96, 0x2D231E, 0xBEC3CD, 0x3C281E};
    return f;
}

// A man of stone, half again a man's height: broad, blocky, his eyes glowing, moss on his shoulders.
Figure StoneMan() {
    Figure f;
    f.skeleton = TwoLeggedSkeleton(1.3f, 1.75f);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kStone, kDark, kMoss, kGlow };
    const Vector3 h = b.At("Head"), sh = b.At("RightShoulder"), w = b.At("RightWeapon");
    b.Block("Head", Plus(h, {0, -4, -6}), Plus(h, {0, -6, 40}), 19, 19, 17, 17, kStone);
    b.Pair("Head", Plus(h, {7, -23.5f, 24}), Plus(h, {7, -23.5f, 29}), 4, 1.5f, kGlow);
    b.Block("Head", Plus(h, {0, -6, 40}), Plus(h, {0, -6, 44}), 14, 14, 10, 10, kMoss);
    b.Block("Spine", b.At("Spine"), Plus(sh, {-sh.x, 0, 10}), 40, 26, 52, 30, kStone);
    b.Block("Spine", Plus(sh, {-sh.x, -26, -44}), Plus(sh, {-sh.x, -31, -8}), 30, 4, 36, 3, kDark);   // a crack in the chest
    b.Block("Hips", Plus(b.At("Hips"), {0, 0, -26}), Plus(b.At("Hips"), {0, 0, 24}), 36, 24, kDark);
    b.Pair("RightShoulder", Plus(sh, {6, 0, 16}), Plus(sh, {10, 0, -12}), 18, 18, 17, 17, kStone);
    b.Pair("RightShoulder", Plus(sh, {6, 0, 30}), Plus(sh, {8, 0, 20}), 14, 15, 16, 16, kMoss);
    b.Pair("RightShoulder", Plus(sh, {10, 0, -12}), b.At("RightElbow"), 15, 15, 14, 14, kDark);
    b.Pair("RightElbow", b.At("RightElbow"), Plus(w, {0, 0, 4}), 16, 16, 19, 19, kStone);
    b.Pair("RightWeapon", Plus(w, {0, 0, 4}), Plus(w, {0, -2, -30}), 17, 18, 16, 17, kDark);   // the fists
    const Vector3 th = b.At("RightThigh"), kn = b.At("Rightknee"), an = b.At("RightAnkle");
    b.Pair("RightThigh", Plus(th, {0, 0, 6}), kn, 20, 20, 18, 18, kStone);
    b.Pair("Rightknee", kn, Plus(an, {0, 0, 4}), 17, 18, 19, 19, kDark);
    b.Pair("RightAnkle", {an.x, 12, an.z - 10}, {an.x, -30, an.z - 11}, 15, 11, 14, 10, kStone);
    f.palette = {0x807C74, 0x5C5852, 0x50783C, 0xFAB43C};
    return f;
}

// A black tiger: longer, heavier and lower than the wolf, a round head, faint grey stripes, a long
// tail and yellow eyes.
Figure Tiger() {
    Figure f;
    f.skeleton = FourLeggedSkeleton(84, 126, 13, 22);
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kFur, kStripe, kBelly, kEye, kNose };
    const Vector3 hp = b.At("Hips"), sp = b.At("Spine"), hd = b.At("Head"), tl = b.At("Tail");
    b.Block("Hips", Plus(hp, {0, 64, 0}), Plus(hp, {0, 0, 2}), 16, 18, 18, 21, kFur);
    b.Block("Spine", Plus(sp, {0, 38, -2}), Plus(sp, {0, -34, 2}), 18, 21, 19, 23, kFur);
    for (float y : {44.0f, 20.0f})
        b.Block("Hips", Plus(hp, {0, y + 3, 1}), Plus(hp, {0, y - 3, 1}), 17.5f, 20, 18.5f, 20.5f, kStripe);
    for (float y : {10.0f, -14.0f})
        b.Block("Spine", Plus(sp, {0, y + 3, 0}), Plus(sp, {0, y - 3, 0}), 19, 22, 19.5f, 22.5f, kStripe);
    b.Block("Spine", Plus(sp, {0, 20, -18}), Plus(sp, {0, -28, -16}), 13, 6, 14, 8, kBelly);
    b.Block("Head", Plus(hd, {0, 16, -18}), Plus(hd, {0, -4, 0}), 12, 13, 13, 14, kFur);
    b.Block("Head", Plus(hd, {0, -2, 2}), Plus(hd, {0, -30, 0}), 16, 15, 15, 14, kFur);
    b.Block("Head", Plus(hd, {0, -30, -4}), Plus(hd, {0, -42, -6}), 10, 8, 9, 7, kBelly);   // the muzzle
    b.Block("Head", Plus(hd, {0, -41, -2}), Plus(hd, {0, -44, -2}), 4, 3, kNose);
    b.Pair("Head", Plus(hd, {10, -8, 13}), Plus(hd, {11, -8, 21}), 4, 2, 3, 1.5f, kFur);
    b.Pair("Head", Plus(hd, {8, -29.5f, 6}), Plus(hd, {8, -29.5f, 9}), 3, 1.2f, kEye);
    b.Block("Tail", tl, Plus(tl, {0, 40, -24}), 4, 4, 3.5f, 3.5f, kFur);
    b.Block("Tail", Plus(tl, {0, 40, -24}), Plus(tl, {0, 76, -10}), 3.5f, 3.5f, 2.5f, 2.5f, kStripe);
    FourLegs{8, 7, 6, 5.5f, 5, kFur, kFur, 6, kStripe}.Add(b);
    f.palette = {0x1E1E22, 0x50505A, 0x46464C, 0xDCC828, 0x503C3C};
    return f;
}

// Townsfolk: a jacket and trousers, sandals, and what marks each one out.
enum class Townsman { kPedlar, kGuard, kElder, kWoman };

Figure Villager(Townsman who) {
    Figure f;
    f.skeleton = kPerson;
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kSkin, kHair, kEye, kCloth, kTrousers, kStraw, kWood, kBundle, kCotton, kSandal, kWrap, kMouth, kSteel };
    Head(b, kSkin, kEye, kMouth);
    Hands(b, kSkin);
    const Vector3 h = b.At("Head"), hp = b.At("Hips"), w = b.At("RightWeapon");
    const bool robe = who == Townsman::kElder || who == Townsman::kWoman;
    Chest(b, kCloth, robe ? 1.05f : 1.0f);
    Waist(b, kCloth, who == Townsman::kGuard ? kWood : kTrousers);
    UpperArms(b, kCloth);
    Forearms(b, kCloth);
    Legs(b, kTrousers, 1.2f);
    if (robe) b.Block("Hips", Plus(hp, {0, 0, 6}), Plus(hp, {0, 0, -120}), 23, 16, 30, 22, kCloth);
    else b.Pair("Rightknee", Plus(b.At("RightAnkle"), {0, 0, 22}), Plus(b.At("RightAnkle"), {0, 0, 2}), 8.5f, 9, kWrap);
    Feet(b, kSandal);
    switch (who) {
    case Townsman::kPedlar:
        // A straw hat with cotton tufts, a short beard, and the carrying frame with its bundle.
        HairCap(b, kHair);
        b.Block("Head", Plus(h, {0, -15, 4}), Plus(h, {0, -16.5f, 14}), 9, 3, kHair);
        b.Block("Head", Plus(h, {0, 0, 42}), Plus(h, {0, 0, 45}), 30, 30, kStraw);
        b.Block("Head", Plus(h, {0, 0, 44}), Plus(h, {0, 0, 62}), 14, 14, 9, 9, kStraw);
        b.Pair("Head", Plus(h, {9, -5, 54}), Plus(h, {10, -5, 62}), 4, 4, kCotton);
        b.Pair("Spine", {13, 26, 92}, {11, 24, 338}, 2.5f, 2.5f, kWood);
        b.Block("Spine", {-13, 25, 150}, {13, 25, 150}, 2, 2, kWood);
        b.Block("Spine", {-12, 24, 250}, {12, 24, 250}, 2, 2, kWood);
        b.Block("Spine", {0, 38, 168}, {0, 38, 264}, 20, 13, 19, 12, kBundle);
        b.Block("Spine", {0, 38, 264}, {0, 38, 276}, 6, 5, 4, 4, kBundle);
        f.palette = {0xD2A078, 0x261E1C, 0x1E1816, 0xE2DECE, 0xAAA8A0, 0xCEB068, 0x7A5430, 0x385896,
                     0xFAFAF4, 0xA08250, 0xC8C4BA, 0x964640};
        break;
    case Townsman::kGuard:
        b.Block("Head", Plus(h, {0, 0, 26}), Plus(h, {0, 0, 56}), 19, 20, 15, 16, kSteel);
        b.Block("Head", Plus(h, {0, 0, 56}), Plus(h, {0, 2, 72}), 2, 2, 4, 4, kBundle);
        b.Block("RightWeapon", Plus(w, {7, -9, -140}), Plus(w, {7, -9, 200}), 2.2f, 2.2f, kWood);
        b.Block("RightWeapon", Plus(w, {7, -9, 200}), Plus(w, {7, -9, 232}), 3.2f, 1, 0.3f, 0.3f, kSteel);
        f.palette = {0xC89670, 0x261E1C, 0x1E1816, 0x8C2828, 0x3C3C46, 0, 0x6E482C, 0xB42828,
                     0, 0x2D231E, 0xB4AA96, 0x964640, 0x969CAA};
        break;
    case Townsman::kElder:
        HairCap(b, kCotton);
        b.Block("Head", Plus(h, {0, -14, 2}), Plus(h, {0, -16, 18}), 11, 4, 6, 3, kCotton);   // the long beard
        b.Block("Head", Plus(h, {0, -15, 2}), Plus(h, {0, -14, -34}), 6, 3, 2, 2, kCotton);
        b.Block("LeftWeapon", Plus(w, {-83, -6, -140}), Plus(w, {-83, -6, 130}), 2.5f, 2.5f, 3.5f, 3.5f, kWood);
        f.palette = {0xC8966E, 0, 0x1E1816, 0xDCD8CC, 0xB4B0A4, 0, 0x5A3C24, 0, 0xF0F0EC, 0x6E5A46, 0, 0x8C5A50};
        break;
    case Townsman::kWoman:
        HairCap(b, kHair);
        b.Block("Head", Plus(h, {0, 14, 34}), Plus(h, {0, 22, 46}), 9, 7, kHair);   // the bun
        b.Block("Head", Plus(h, {-8, 18, 44}), Plus(h, {8, 18, 44}), 1, 1, kStraw);   // its pin
        f.palette = {0xDCAA8C, 0x1E1816, 0x1E1816, 0xE6A0AA, 0x3C5AA0, 0xD2B45A, 0, 0,
                     0, 0x8C3C46, 0, 0xB43C46};
        break;
    }
    return f;
}

// The ground models, each on its own bone "Hips": the file's x and y run against the world's x
// and z (the client turns and mirrors its models), z is the height.
constexpr float kHalfTile = 200.0f;

// The item palettes: every ground model's colours, the cloth, liquid and cover of texture n each
// one of a few.
enum : uint8_t {
    kSteel, kHilt, kGold, kLeather, kCloth, kGlass, kLiquid, kCork, kPaper, kInk, kStone, kCover, kPage, kGem,
};

Figure GroundFigure(GroundShape shape) {
    Figure f;
    f.skeleton.Add("Hips", "", {0, 0, 0}, Limb::kRoot);
    Build b{f.skeleton, f.blocks};
    const Vector3 o{-kHalfTile, -kHalfTile, 0};
    auto at = [&](float x, float y, float z) { return Plus(o, {x, y, z}); };
    switch (shape) {
    case GroundShape::kPouch:   // a tied pouch with coins spilt beside it
        b.Block("Hips", at(0, 0, 0), at(0, 0, 30), 24, 22, 16, 15, kLeather);
        b.Block("Hips", at(0, 0, 30), at(0, 0, 36), 8, 8, 10, 10, kCloth);
        for (const Vector3 c : {Vector3{30, -10, 0}, Vector3{36, 6, 0}, Vector3{24, 18, 0}})
            b.Block("Hips", at(c.x, c.y, 0), at(c.x, c.y, 3), 7, 7, kGold);
        break;
    case GroundShape::kBottle:   // a gourd bottle of medicine, corked
        b.Block("Hips", at(0, 0, 0), at(0, 0, 26), 16, 16, 15, 15, kLiquid);
        b.Block("Hips", at(0, 0, 26), at(0, 0, 44), 9, 9, 8, 8, kLiquid);
        b.Block("Hips", at(0, 0, 44), at(0, 0, 56), 4, 4, kGlass);
        b.Block("Hips", at(0, 0, 56), at(0, 0, 62), 5, 5, kCork);
        break;
    case GroundShape::kTalisman:   // a paper charm with its red seal, on a cord
        b.Block("Hips", at(0, -30, 1), at(0, 30, 1), 18, 1, kPaper);
        b.Block("Hips", at(0, -14, 2), at(0, 14, 2), 8, 1, kInk);
        b.Block("Hips", at(0, 30, 1), at(6, 50, 1), 1, 1, kCloth);
        break;
    case GroundShape::kBook:   // a bound manual
        b.Block("Hips", at(0, 0, 0), at(0, 0, 10), 26, 34, kPage);
        b.Block("Hips", at(0, 0, 10), at(0, 0, 13), 27, 35, kCover);
        b.Block("Hips", at(-27, 0, 0), at(-27, 0, 10), 1.5f, 35, kCover);
        break;
    case GroundShape::kStone:   // a stone with a blue gleam
        b.Block("Hips", at(0, 0, 0), at(4, 2, 30), 22, 18, 12, 10, kStone);
        b.Block("Hips", at(2, -8, 14), at(4, -12, 26), 5, 3, 3, 2, kGem);
        break;
    case GroundShape::kSword:   // a sword lying across the path
        b.Block("Hips", at(-70, 0, 4), at(-58, 0, 4), 3, 3, kHilt);
        b.Block("Hips", at(-58, 0, 4), at(-55, 0, 4), 12, 4, kGold);
        b.Block("Hips", at(-55, 0, 4), at(60, 0, 4), 6, 1.5f, 5, 1.3f, kSteel);
        b.Block("Hips", at(60, 0, 4), at(78, 0, 4), 5, 1.3f, 0.5f, 0.5f, kSteel);
        b.Block("Hips", at(-76, 0, 4), at(-70, 0, 4), 4.5f, 4.5f, kGold);
        break;
    case GroundShape::kCloth:   // folded clothes with a sash on top
        b.Block("Hips", at(0, 0, 0), at(0, 0, 10), 32, 26, kCloth);
        b.Block("Hips", at(0, 0, 10), at(0, 0, 18), 30, 24, 28, 22, kCloth);
        b.Block("Hips", at(0, 0, 18), at(0, 0, 20), 30, 5, kLeather);
        break;
    case GroundShape::kBoots:   // a pair of boots
        for (float x : {-12.0f, 12.0f}) {
            b.Block("Hips", at(x, 14, 0), at(x, -16, 0), 8, 1, 7, 1, kLeather);
            b.Block("Hips", at(x, 10, 0), at(x, 10, 34), 8, 9, 8, 8, kLeather);
        }
        break;
    case GroundShape::kHat:   // a wide hat on its brim
        b.Block("Hips", at(0, 0, 0), at(0, 0, 3), 38, 38, kCover);
        b.Block("Hips", at(0, 0, 3), at(0, 0, 26), 13, 13, 11, 11, kCover);
        break;
    case GroundShape::kTrinket:   // a ring with its gem
        for (const Vector3 c : {Vector3{-9, 0, 0}, Vector3{9, 0, 0}, Vector3{0, -9, 0}, Vector3{0, 9, 0}})
            b.Block("Hips", at(c.x, c.y, 0), at(c.x, c.y, 5), c.x ? 2.5f : 7, c.x ? 7 : 2.5f, kGold);
        b.Block("Hips", at(0, -9, 5), at(0, -9, 11), 4, 4, 2, 2, kGem);
        break;
    }
    // Larger than life, so that a player spots it on the path.
    constexpr float kLarger = 1.5f;
    auto larger = [&](Vector3 p) { return Plus(o, {(p.x - o.x) * kLarger, (p.y - o.y) * kLarger, p.z * kLarger}); };
    for (FigureBlock& block : f.blocks) {
        block.from = larger(block.from);
        block.to = larger(block.to);
        block.w0 *= kLarger, block.d0 *= kLarger, block.w1 *= kLarger, block.d1 *= kLarger;
    }
    return f;
}

}  // namespace

const FigureSkeleton& SamplePersonSkeleton() { return kPerson; }

Figure SampleBody(int mesh) {
    Figure f = OnPerson();
    Build b{f.skeleton, f.blocks};
    enum : uint8_t { kSkin, kEye, kMouth, kUndershirt };
    const float k = mesh == 2 ? 0.93f : 1.0f;   // the second body a little finer
    Head(b, kSkin, kEye, kMouth, k);
    Hands(b, kSkin, k);
    b.Block("Spine", Plus(b.At("Head"), {0, 0, -12}), Plus(b.At("Head"), {0, 0, -6}), 10, 10, kUndershirt);
    return f;
}

FigurePalette SampleBodyPalette(int kind) {
    // Skin a little different for each kind; the undershirt grey takes the tint.
    static constexpr uint32_t kSkins[6] = {0xD8A882, 0xCC9A74, 0xE0B490, 0xE8BEA0, 0xDCAE8C, 0xE2B696};
    return {kSkins[size_t(std::clamp(kind, 1, 6) - 1)], 0x1E1816, kind >= 4 ? 0xB4464Bu : 0x8C5A50u, 0xB4B4B4};
}

WornModel SampleWornModel(int model) {
    const ModelRole& r = RoleOf(model);
    WornModel w;
    w.part = r.part;
    if (r.part == 1 || r.part == 2) w.width = w.height = 128;
    if (r.part == 3 || r.part == 4) w.width = 32;
    w.weapon = r.part == 6;
    return w;
}

Figure SampleWornFigure(int model) {
    const ModelRole& r = RoleOf(model);
    Figure f;
    switch (r.part) {
    case 1: f = Upper(r.style); break;
    case 2: f = Lower(r.style); break;
    case 5: f = HeadPiece(r.style); break;
    case 6: f = r.style == 0 ? Sword() : Spear(); break;
    default: f = Token(); break;
    }
    if (r.colour) f.palette = {r.colour};   // a piece shown by its texture alone: its colour
    return f;
}

uint16_t SampleHairModel(int kind) { return uint16_t(std::clamp(kind, 1, 6)); }

std::array<uint16_t, 4> SampleDefaultParts() { return {7, 8, 9, 10}; }

uint16_t SampleWornModelOf(const ItemRecord& item) {
    const int variant = item.id % 2;
    switch (item.kind) {
    case 2: return uint16_t(kFirstItemModel + variant);        // robe or armour
    case 3: return uint16_t(kFirstItemModel + 2 + variant);    // trousers or greaves
    case 4: return uint16_t(kFirstItemModel + 4 + variant);    // wrist guards
    case 5: return uint16_t(kFirstItemModel + 6 + variant);    // boots
    case 6: return uint16_t(kFirstItemModel + 8 + variant);    // hat or helmet
    case 7: return uint16_t(kFirstWeaponModel + (item.weaponType == 2 ? 1 : 0));   // type 2 hangs on the shoulder
    default: return uint16_t(kFirstItemModel + 10 + variant);  // jewellery
    }
}

Figure SampleMobFigure(int index) {
    switch (index % kSampleMobFigures) {
    case 0: return Wolf();
    case 1: return Boar();
    case 2: return Bandit();
    case 3: return StoneMan();
    default: return Tiger();
    }
}

uint16_t SampleMobLabelHeight(int index) {
    static constexpr uint16_t kHeights[kSampleMobFigures] = {70, 65, 180, 200, 65};
    return kHeights[size_t(index % kSampleMobFigures)];
}

Figure SampleNpcFigure(int index) {
    static constexpr Townsman kWho[kSampleNpcFigures] = {Townsman::kPedlar, Townsman::kGuard, Townsman::kElder,
                                                          Townsman::kWoman};
    return Villager(kWho[size_t(index % kSampleNpcFigures)]);
}

uint16_t SampleGroundModelOf(const ItemRecord& item) {
    GroundShape shape = GroundShape::kBottle;
    if (item.id == ItemSlot::kMoneyId) shape = GroundShape::kPouch;
    else if (item.kind == 2 || item.kind == 3) shape = GroundShape::kCloth;
    else if (item.kind == 4 || item.kind == 5) shape = GroundShape::kBoots;
    else if (item.kind == 6) shape = GroundShape::kHat;
    else if (item.kind == 7) shape = GroundShape::kSword;
    else if (item.kind == 8 || item.kind == 9) shape = GroundShape::kTrinket;
    else if (item.kind == 18 || item.kind == 19) shape = GroundShape::kBook;
    else if (item.kind == 22) shape = GroundShape::kStone;
    else if (item.kind == 14 && item.attributes[0] != 14) shape = GroundShape::kTalisman;   // the scrolls
    return uint16_t(int(shape) + 1);
}

Figure SampleGroundFigure(int model) {
    return GroundFigure(GroundShape(std::clamp(model, 1, kSampleGroundModels) - 1));
}

FigurePalette SampleItemPalette(int textureNumber) {
    static constexpr uint32_t kCloths[4] = {0x3C5AA0, 0xA03232, 0x3C8250, 0xC8A050};
    static constexpr uint32_t kLiquids[4] = {0xC83232, 0x3264C8, 0x46B45A, 0xD2B43C};
    static constexpr uint32_t kCovers[4] = {0x8C2828, 0x28466E, 0x3C5A32, 0x1E1C1E};
    const size_t n = size_t(std::max(textureNumber, 1) - 1) % 4;
    FigurePalette p{};
    p[kSteel] = 0xC4CAD8;
    p[kHilt] = 0x462C1E;
    p[kGold] = 0xDCB43C;
    p[kLeather] = 0x8C6440;
    p[kCloth] = kCloths[n];
    p[kGlass] = 0xB4DCE6;
    p[kLiquid] = kLiquids[n];
    p[kCork] = 0x9A7446;
    p[kPaper] = 0xE6D278;
    p[kInk] = 0xB41E1E;
    p[kStone] = 0x7C7A82;
    p[kCover] = kCovers[n];
    p[kPage] = 0xEEE6D2;
    p[kGem] = 0x3CA0E6;
    return p;
}
