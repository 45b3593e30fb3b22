#pragma once
// The 3D device: a fixed-function pipeline in software standing where the Direct3D 7 device stood.
// It keeps every render state, texture-stage state, transform, the viewport, the material and the
// lights with Get and Set, starting from the Direct3D 7 defaults, transforms, lights and clips the
// vertices of each draw and fills the triangles into a 16-bit target with a 16-bit z-buffer.
// Set calls refuse (false, state unchanged) a state or value the device does not know.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Surface.h"
#include "platform/raster/RasterPipeline.h"
#include "platform/raster/RasterTypes.h"
#include "platform/raster/RasterVertexBuffer.h"

class Raster {
public:
    // target: RGB565 or RGB555; zbuffer: Z16 of the target's size, or null. ZENABLE starts on
    // when a z-buffer is given, as it did for a device created on a target with one attached.
    Raster(Surface* target, Surface* zbuffer);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // Sets a new target (and its z-buffer) and resets the viewport to the whole target; false
    // when the formats or sizes do not fit.
    bool SetRenderTarget(Surface* target, Surface* zbuffer);
    Surface* RenderTarget() const { return target_; }   // null once the target was destroyed
    Surface* ZBuffer() const { return zbuffer_; }

    bool SetRenderState(uint32_t state, uint32_t value);
    bool GetRenderState(uint32_t state, uint32_t* value) const;
    bool SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    bool GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const;
    bool SetTexture(uint32_t stage, Surface* texture);   // null unbinds; Z16 surfaces are refused
    Surface* GetTexture(uint32_t stage) const;
    bool SetTransform(uint32_t type, const platform::raster::Matrix& matrix);
    bool GetTransform(uint32_t type, platform::raster::Matrix* matrix) const;
    bool SetViewport(const platform::raster::Viewport& viewport);   // false unless it lies within the target
    platform::raster::Viewport GetViewport() const { return viewport_; }
    void SetMaterial(const platform::raster::Material& material) { material_ = material; }
    platform::raster::Material GetMaterial() const { return material_; }
    bool SetLight(uint32_t index, const platform::raster::Light& light);   // directional lights only
    // kept as part of the device's interface, a Get for every Set; nothing calls it today
    bool GetLight(uint32_t index, platform::raster::Light* light) const;
    // Enabling a light never set creates the default one (white, pointing along +z).
    bool LightEnable(uint32_t index, bool enable);
    bool GetLightEnable(uint32_t index, bool* enable) const;   // kept like GetLight; nothing calls it today

    bool BeginScene();   // false when a scene is open already
    bool EndScene();     // false when none is open
    bool InScene() const { return inScene_; }

    // Clears the rectangles (none: the whole viewport), each cut to the viewport, in the target
    // (kClearTarget, colour ARGB) and/or the z-buffer (kClearZBuffer, depth 0..1).
    bool Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z);

    // Triangle lists, strips and fans from memory, inside a scene. Indexed draws skip every
    // triangle with an index at or beyond vertexCount.
    bool DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount, uint32_t flags);
    bool DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount, uint32_t flags);
    // From a vertex buffer (refused while it is locked): vertices start..start+count-1.
    bool DrawIndexedPrimitiveVB(uint32_t type, const RasterVertexBuffer& buffer, uint32_t start, uint32_t count,
                                const uint16_t* indices, uint32_t indexCount, uint32_t flags);

    // Drops every pointer to a surface being destroyed: a bound texture unbinds, a destroyed target
    // or z-buffer leaves the device drawing nothing (Direct3D kept its own reference instead).
    void Forget(const Surface* surface);
    Raster* NextDevice() const { return nextDevice_; }   // the registry of live devices

    // Texture formats in the order the device offers them: RGB565 first, then ARGB4444.
    static std::vector<PixelFormat> TextureFormats();
    const platform::raster::Caps& GetCaps() const { return caps_; }
    void SetCaps(const platform::raster::Caps& caps) { caps_ = caps; }   // tests switch the texture limits

private:
    struct ClipVertex {
        float x, y, z, w;
        float u, v;
        float color[4];
        float spec[3];
    };
    struct Layout;

    bool Draw(uint32_t type, uint32_t fvf, const uint8_t* vertices, uint32_t vertexCount, const uint16_t* indices,
              uint32_t indexCount);
    bool ProcessVertices(const Layout& layout, const uint8_t* vertices, uint32_t count);
    void ConfigurePixels();
    void DrawTriangle(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t flatIndex);
    platform::raster::ScreenVertex Project(const ClipVertex& c) const;
    platform::raster::Matrix* TransformSlot(uint32_t type);
    static ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t);

    Surface* target_;
    Surface* zbuffer_;
    uint32_t renderStates_[platform::raster::kRenderStateCount];
    uint32_t stageStates_[platform::raster::kStageCount][platform::raster::kStageStateCount];
    Surface* textures_[platform::raster::kStageCount] = {};
    platform::raster::Matrix world_, view_, projection_, texture0_;
    platform::raster::Viewport viewport_;
    platform::raster::Material material_;
    struct LightSlot {
        platform::raster::Light light;
        bool enabled = false;
    };
    std::vector<LightSlot> lights_;
    platform::raster::Caps caps_;
    bool inScene_ = false;
    Raster* nextDevice_ = nullptr;

    platform::raster::RasterPipeline pipeline_;
    std::vector<ClipVertex> clipped_;   // this draw's vertices after transform and lighting
    std::vector<uint8_t> outcodes_;     // their clip-plane bits
    std::vector<platform::raster::ScreenVertex> projected_;   // the unclipped ones on screen, where triangles share them
    bool shared_ = false;               // this draw's vertices serve several triangles: projected_ holds them
    struct CamLight {
        float dir[3];   // towards the light, camera space
        platform::raster::ColorValue diffuse, specular, ambient;
    };
    std::vector<CamLight> camLights_;   // this draw's enabled lights
    bool pretransformed_ = false;
};
