#pragma once
// Numbers and records of the raster device. State names and values are the ones the game passes
// (they match the Direct3D 7 numbering, so a state written as "SRCBLEND 5" means source alpha).
#include <cstdint>

namespace platform::raster {

// Render states.
enum RenderState : uint32_t {
    kRsTexturePerspective = 4,
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsShadeMode = 9,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsLastPixel = 16,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsDitherEnable = 26,
    kRsAlphaBlendEnable = 27,
    kRsFogEnable = 28,
    kRsSpecularEnable = 29,
    kRsClipping = 136,
    kRsLighting = 137,
    kRsAmbient = 139,
    kRsColorVertex = 141,
    kRsLocalViewer = 142,
    kRsNormalizeNormals = 143,
    kRsDiffuseMaterialSource = 145,
    kRsSpecularMaterialSource = 146,
    kRsAmbientMaterialSource = 147,
    kRsEmissiveMaterialSource = 148,
    kRenderStateCount = 256,
};

enum Blend : uint32_t {
    kBlendZero = 1, kBlendOne, kBlendSrcColor, kBlendInvSrcColor, kBlendSrcAlpha, kBlendInvSrcAlpha,
    kBlendDestAlpha, kBlendInvDestAlpha, kBlendDestColor, kBlendInvDestColor, kBlendSrcAlphaSat,
};
enum Cmp : uint32_t { kCmpNever = 1, kCmpLess, kCmpEqual, kCmpLessEqual, kCmpGreater, kCmpNotEqual, kCmpGreaterEqual, kCmpAlways };
enum Cull : uint32_t { kCullNone = 1, kCullCW, kCullCCW };
enum Shade : uint32_t { kShadeFlat = 1, kShadeGouraud };
enum MaterialSource : uint32_t { kMcsMaterial = 0, kMcsColor1, kMcsColor2 };

// Texture-stage states.
enum StageState : uint32_t {
    kTssColorOp = 1, kTssColorArg1, kTssColorArg2, kTssAlphaOp, kTssAlphaArg1, kTssAlphaArg2,
    kTssTexCoordIndex = 11, kTssAddress, kTssAddressU, kTssAddressV,
    kTssMagFilter = 16, kTssMinFilter, kTssMipFilter, kTssMipMapLodBias, kTssMaxMipLevel,
    kTssTextureTransformFlags = 24,
    kStageStateCount = 32,
};
enum TextureOp : uint32_t { kTopDisable = 1, kTopSelectArg1, kTopSelectArg2, kTopModulate };
enum TextureArg : uint32_t { kTaDiffuse = 0, kTaCurrent = 1, kTaTexture = 2 };
enum Address : uint32_t { kAddressWrap = 1, kAddressMirror, kAddressClamp };
enum Filter : uint32_t { kFilterPoint = 1, kFilterLinear = 2 };   // MAGFILTER and MINFILTER
enum MipFilter : uint32_t { kMipNone = 1, kMipPoint, kMipLinear };
constexpr uint32_t kTciPassThru = 0;
constexpr uint32_t kTciCameraSpaceReflectionVector = 0x30000;
constexpr uint32_t kTtffDisable = 0, kTtffCount2 = 2;
constexpr int kStageCount = 8;

// Transforms.
enum TransformState : uint32_t { kTransformWorld = 1, kTransformView = 2, kTransformProjection = 3, kTransformTexture0 = 16 };

// Primitive types.
enum Primitive : uint32_t { kPointList = 1, kLineList, kLineStrip, kTriangleList, kTriangleStrip, kTriangleFan };

// Vertex format bits.
constexpr uint32_t kFvfXyz = 0x002, kFvfXyzRhw = 0x004, kFvfNormal = 0x010, kFvfReserved1 = 0x020,
                   kFvfDiffuse = 0x040, kFvfSpecular = 0x080, kFvfTex1 = 0x100;
constexpr uint32_t kFvfVertex = 0x112;     // position, normal, one texture coordinate
constexpr uint32_t kFvfLVertex = 0x1E2;    // position, reserved, diffuse, specular, one texture coordinate
constexpr uint32_t kFvfTLVertex = 0x1C4;   // screen position with rhw, diffuse, specular, one texture coordinate
constexpr uint32_t kFvfXyzTex1 = 0x102;

// Clear flags.
constexpr uint32_t kClearTarget = 1, kClearZBuffer = 2;

// Texture capability bits of Caps::textureCaps.
constexpr uint32_t kTexCapsPow2 = 0x2, kTexCapsSquareOnly = 0x20;

constexpr uint32_t kLightDirectional = 3;

// Row vectors, translation in the fourth row: a point p is transformed as p x M.
struct Matrix {
    float m[4][4];
    static constexpr Matrix Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

struct Light {
    uint32_t type = kLightDirectional;   // only directional lights are lit
    ColorValue diffuse{1, 1, 1, 0}, specular, ambient;
    Vector3 position, direction{0, 0, 1};
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

struct Caps {
    uint32_t textureCaps = 0;   // kTexCapsPow2, kTexCapsSquareOnly
};

}  // namespace platform::raster
