#pragma once
// The scene effects' sample art: every frame image of the billboard sequences, the stance
// animations, the shadow, the pick marker and the snow, and the effect meshes (three planes and
// nine shells), each told apart by colour and frame.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/NxdWriter.h"

using SampleFile = std::pair<std::string, std::vector<uint8_t>>;

// A flat square of half size h on the ground (y 0) with one material.
NxdFile MakeEffectPlaneNxd(float half);
// A small box around its one bone: a shell hung on a channel of a body.
NxdFile MakeShellNxd(float half);

// Every image of the scene effects at its game path.
std::vector<SampleFile> SampleSceneEffectImages();
// The twelve effect meshes at the resource cache's paths, in its slot order.
std::vector<SampleFile> SampleEffectMeshes();
