#pragma once
// The sample effect scripts: five small scripts (the potion aura in three colours), each with a
// "Scene1", written to the 37 paths of the effect table. Together they use every element kind and every texture play mode.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/EwsWriter.h"

EwsFile MakeCasterEws();    // a skeleton posed by a motion, a mesh bound to it, a trail and a child node on its tip
EwsFile MakeFlyingEws();    // a node with the flight flag moving along +z
EwsFile MakeHitEws();       // a burst on a frame-sequence texture
EwsFile MakeGlowEws();      // the firecracker and the looping item glow
// The potion auras, each in its own colour: a rising column and a ribbon circling the owner.
enum class PotionKind { kLife, kMp, kSt };
EwsFile MakePotionEws(PotionKind kind);

// The 37 script paths in effect-number order, each with its file's bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleEffectScripts();

// Keys: one key frame, and a run of frames of one state (3 between keys, 2 after the last).
EwsKeyFile EwsKey(uint32_t kind, uint32_t frame, uint8_t state = 1);
void AddEwsKeyRun(EwsElementFile& element, uint32_t first, uint32_t last, uint8_t state);
