#pragma once
// Writes whole effect scripts (".ews"): the header with its option bytes, texture, model and motion
// resources, effects and scenes with every element and key kind. Only keys of state 1 to 3 are
// written, each with its frame index.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/CMatrix4.h"

// Where each emitter value of a kind 4 key stands among its 28; the colours and gravities are three
// values each (red, green, blue; x, y, z).
enum EwsEmitterValue : size_t {
    kEmitStartColour = 0, kEmitEndColour = 3, kEmitColourRange = 6, kEmitStartAlpha = 9, kEmitEndAlpha = 10,
    kEmitAlphaRange = 11, kEmitStartSize = 12, kEmitEndSize = 13, kEmitSizeRange = 14, kEmitSpeed = 15,
    kEmitPassedOn = 16, kEmitSpread = 17, kEmitLife = 18, kEmitLifeRange = 19, kEmitStartGravity = 20,
    kEmitEndGravity = 23, kEmitSpare = 26, kEmitGravityRange = 27,
};

// One key of any kind; the element's kind decides which fields are written.
struct EwsKeyFile {
    uint32_t frame = 0;
    uint32_t kind = 0;   // written as the key's kind field
    uint8_t state = 1, selected = 0, visible = 1;
    // kind 0
    std::array<float, 3> position{}, rotation{};
    float scale = 1;
    uint16_t subFrame = 0;
    uint8_t spare = 0;
    // kind 1 motion, kind 2 texture
    std::string name;
    int32_t motionFrame = 0;
    // kind 2
    std::array<float, 3> offset{};
    uint32_t spare1 = 0, spare2 = 0;
    int32_t halfHeight = 0, halfWidth = 0;
    uint8_t blendMode = 0;
    // kind 3
    std::array<float, 3> vector1{}, vector2{}, vector3{1, 1, 1};
    float alpha = 1;
    std::array<float, 3> colour{1, 1, 1};
    // kind 4: the 28 f32 emitter values in file order (EwsEmitterValue), then the emission rate
    std::array<float, 28> emitter{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 100, 100, 0, 10, 0, 0, 1, 1, 0, -1, 0, 0, -1, 0, 0, 0};
    uint32_t rate = 10;
    // kind 5
    std::array<float, 3> spareVector{}, axis{};
    int32_t width = 500;
    uint32_t spareWord = 100, startColour = 0xFFFFFFFF, endColour = 0;
};

struct EwsBoneFile {   // a skeleton element's 296-byte bone record
    int32_t parent = -1;
    std::string name;
    std::array<float, 3> offset{}, rotation{};
    CMatrix4 local = kIdentityMatrix, inverseBind = kIdentityMatrix, world = kIdentityMatrix;
};

struct EwsElementFile {
    uint32_t kind = 6;
    uint16_t chunkId = 0;   // 0: the id of the kind
    uint32_t recordKind = 0xFFFFFFFF;   // the kind field of the record; all bits: kind
    std::string name;
    std::array<float, 3> position{}, rotation{};
    CMatrix4 local = kIdentityMatrix;
    uint32_t frameCount = 10;
    uint32_t firstFrameCount = 0xFFFFFFFF;   // the record's first frame count; all bits: frameCount
    uint8_t flag = 0;
    std::string parent, attachment;
    std::vector<std::string> children;
    // kind 0
    std::string effect;
    uint8_t flight = 0;
    uint16_t flightStart = 0, secondFrame = 0;
    // kind 1
    std::string skeletonName;
    std::vector<EwsBoneFile> bones;
    // kind 2
    uint8_t anchor = 0;
    // kind 3 model, kinds 4 and 5 texture
    std::string resource;
    std::string firstName;   // kind 4's dropped field
    uint8_t segments = 5;    // kind 5
    std::vector<EwsKeyFile> keys;
    std::vector<uint8_t> raw;   // a chunk id outside the table: these bytes as its body
};

struct EwsContainerFile {
    bool scene = false;
    uint32_t kind = 0xFFFFFFFF;   // all bits: 1 for a scene, 0 for an effect
    std::string name;
    std::vector<EwsElementFile> elements;
    std::vector<std::pair<std::string, std::string>> links;   // parent, child
};

struct EwsTextureFile {
    std::string name;
    uint8_t imageType = 0;
    std::vector<uint8_t> image;
    uint8_t playMode = 0;
    float scrollU = 0, scrollV = 0, frameTime = 0.05f;
    std::vector<std::string> frames;
};

struct EwsModelBoneFile {
    int32_t parent = -1;
    std::string name;
    std::array<float, 3> offset{}, rotation{};
};
struct EwsPointFile {
    uint32_t bone = 0;
    float x = 0, y = 0, z = 0;
};
struct EwsSubMeshFile {
    std::string texture;
    std::vector<EwsPointFile> positions, normals;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<std::array<uint32_t, 3>> renderVertices, secondTriples;
    std::vector<uint16_t> indices;
};
struct EwsModelFile {
    std::string name;
    std::vector<EwsModelBoneFile> bones;
    std::vector<EwsSubMeshFile> subMeshes;
};

struct EwsJointFile {
    std::string name;
    int32_t positionTrack = -1, rotationTrack = -1;
};
struct EwsTrackFile {
    uint8_t order = 0;
    std::vector<std::array<float, 3>> vectors;   // frameCount of them (missing ones written as 0)
};
struct EwsMotionFile {
    std::string name;
    uint32_t frameCount = 0;
    std::vector<EwsJointFile> joints;
    std::vector<EwsTrackFile> tracks;
};

// A top-level chunk of an id outside the table.
struct EwsUnknownChunk {
    uint16_t id = 0;
    std::vector<uint8_t> body;
};

// The chunks are written in this order: textures, models, motions, unknown chunks, then the
// containers in list order.
struct EwsFile {
    uint16_t format = 2002;
    uint8_t byte2 = 9, byte3 = 1;
    std::array<uint8_t, 6> options{1, 0, 1, 0, 1, 1};
    std::vector<EwsTextureFile> textures;
    std::vector<EwsModelFile> models;
    std::vector<EwsMotionFile> motions;
    std::vector<EwsUnknownChunk> unknown;
    std::vector<EwsContainerFile> containers;
};

std::vector<uint8_t> WriteEws(const EwsFile& file);
// The bytes of one effect or scene chunk, as they appear in the file.
std::vector<uint8_t> WriteEwsContainer(const EwsContainerFile& container);
