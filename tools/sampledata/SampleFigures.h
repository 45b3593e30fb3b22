#pragma once
// The sample folder's figures: the characters' two bodies and the pieces they wear, the five
// monster kinds, the npcs and the items on the ground, each with the palette of its texture, and
// the numbers by which the sample tables name them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sampledata/FigureModel.h"

struct ItemRecord;

// A mesh with its skeleton (which its motions key) and the colours of its first material's texture.
struct Figure {
    FigureSkeleton skeleton;
    std::vector<FigureBlock> blocks;
    std::vector<std::string> materials{"body"};
    FigurePalette palette{};
    NxdFile Mesh() const { return FigureNxd(skeleton, blocks, materials); }
};

// The skeleton of every character body and worn piece; the character motions key it.
const FigureSkeleton& SamplePersonSkeleton();

// Character mesh 1 or 2 (char.tbl's mesh number; the sample kinds of body type 1 and 2): head,
// neck and hands. Its texture is the kind's body texture.
Figure SampleBody(int mesh);
FigurePalette SampleBodyPalette(int kind);   // kind 1..6

// The weapon.tbl models of the sample tables: what a character wears on body part 1..5 (the part
// 3 and 4 pieces only as textures of the part 1 and 2 meshes) and the weapon of part 6. The part
// meshes take the part textures as their materials: part 1's the upper body and the forearms (part
// 3's texture), part 2's the feet (part 4's texture) and the legs.
constexpr int kSampleWornModels = 24;
struct WornModel {
    int part = 0;           // 1..6, 0 not worn where the body shows it
    int width = 64, height = 64;   // its texture, as large as the part texture it is copied into
    bool weapon = false;    // carries a glow at its tip
};
WornModel SampleWornModel(int model);   // 1..kSampleWornModels
Figure SampleWornFigure(int model);     // mesh and texture colours

// What the tables give: a kind's hair (its default part 5), the default parts 1 to 4, and the model
// an equipment item shows on the part its kind fills (kind n on equipment slot n, part n - 1).
uint16_t SampleHairModel(int kind);
std::array<uint16_t, 4> SampleDefaultParts();
uint16_t SampleWornModelOf(const ItemRecord& item);

// Monster figures by mob.tbl mesh number - 1: a grey wolf on four legs, a boar, a bandit with his
// sabre, a man of stone, a black tiger. Their label heights put the name above the head.
constexpr int kSampleMobFigures = 5;
Figure SampleMobFigure(int index);
uint16_t SampleMobLabelHeight(int index);

// Npc figures by npc.tbl mesh number - 1: the pedlar with his carrying frame first, then townsfolk.
constexpr int kSampleNpcFigures = 4;
Figure SampleNpcFigure(int index);
constexpr uint16_t kSampleNpcLabelHeight = 200;
// A character's name sits this high above the body's root (the hips), over the head.
constexpr uint16_t kSampleCharLabelHeight = 80;

// The ground models (item.tbl's ground model): each lies on the ground half a tile along the
// world's x and z from its origin, where the client lays an item's label, glow and picking.
enum class GroundShape { kPouch, kBottle, kTalisman, kBook, kStone, kSword, kCloth, kBoots, kHat, kTrinket };
constexpr int kSampleGroundModels = 10;
uint16_t SampleGroundModelOf(const ItemRecord& item);
Figure SampleGroundFigure(int model);   // 1..kSampleGroundModels
// Item texture n: every ground model's colours, the cloth, liquid and cover ones varying with n.
FigurePalette SampleItemPalette(int textureNumber);
