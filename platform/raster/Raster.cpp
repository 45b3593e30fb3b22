// The device's state: render and stage states, transforms, viewport, material and lights with
// their Get and Set, the target, scenes and clears; RasterVertexStage.cpp draws.
#include "platform/raster/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::raster;

namespace {

// Light indices run from 0 to 255. SetLight and LightEnable grow lights_ up to the index they are
// given, so this limit also bounds that memory.
constexpr uint32_t kMaxLights = 256;

bool ValidArg(uint32_t v) { return v <= kTaTexture; }

// Every live device, linked through the devices themselves: a plain pointer outlives any static
// destruction order, so surfaces destroyed at exit still find a valid (empty) list.
Raster* firstDevice = nullptr;

// Called with a surface that is being destroyed. The address is only compared, and Forget leaves
// the device links alone, so the walk can go on past each device.
void ForgetEverywhere(const Surface* surface) {
    for (Raster* device = firstDevice; device; device = device->NextDevice()) device->Forget(surface);
}

}  // namespace

Raster::Raster(Surface* target, Surface* zbuffer) : target_(nullptr), zbuffer_(nullptr) {
    // States not named below start at zero, which for the enable flags means off.
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
    renderStates_[kRsTexturePerspective] = 1;
    // This flag alone does not switch depth testing on: the pipeline also wants a z-buffer
    // pointer.
    renderStates_[kRsZEnable] = zbuffer ? 1 : 0;
    renderStates_[kRsFillMode] = 3;
    renderStates_[kRsShadeMode] = kShadeGouraud;
    renderStates_[kRsZWriteEnable] = 1;
    renderStates_[kRsLastPixel] = 1;
    renderStates_[kRsSrcBlend] = kBlendOne;
    renderStates_[kRsDestBlend] = kBlendZero;
    renderStates_[kRsCullMode] = kCullCCW;
    renderStates_[kRsZFunc] = kCmpLessEqual;
    renderStates_[kRsAlphaFunc] = kCmpAlways;
    renderStates_[kRsClipping] = 1;
    renderStates_[kRsLighting] = 1;
    renderStates_[kRsColorVertex] = 1;
    renderStates_[kRsLocalViewer] = 1;
    renderStates_[kRsDiffuseMaterialSource] = kMcsColor1;
    renderStates_[kRsSpecularMaterialSource] = kMcsColor2;
    renderStates_[kRsAmbientMaterialSource] = kMcsColor2;
    renderStates_[kRsEmissiveMaterialSource] = kMcsMaterial;
    for (uint32_t s = 0; s < kStageCount; ++s) {
        uint32_t* t = stageStates_[s];
        std::fill(t, t + kStageStateCount, 0u);
        // Stage 0 starts by multiplying its texture with the current colour and taking alpha from
        // the texture; the later stages start switched off.
        t[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
        t[kTssColorArg1] = kTaTexture;
        t[kTssColorArg2] = kTaCurrent;
        t[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
        t[kTssAlphaArg1] = kTaTexture;
        t[kTssAlphaArg2] = kTaCurrent;
        t[kTssTexCoordIndex] = s;
        t[kTssAddress] = t[kTssAddressU] = t[kTssAddressV] = kAddressWrap;
        t[kTssMagFilter] = kFilterPoint;
        t[kTssMinFilter] = kFilterPoint;
        t[kTssMipFilter] = kMipNone;
    }
    world_ = view_ = projection_ = texture0_ = Matrix::Identity();
    // The pointers were nulled first because this call may refuse its arguments. The device then
    // has no target, and Clear and SetViewport fail until a later SetRenderTarget succeeds.
    SetRenderTarget(target, zbuffer);
    // The old head must be saved before firstDevice changes, or the device would link to itself
    // and the walks over the list would never end.
    nextDevice_ = firstDevice;
    firstDevice = this;
    // Each device installs the same hook, so repeating it changes nothing. It is not removed with
    // the last device; it then finds an empty list.
    SetSurfaceDestroyHook(&ForgetEverywhere);
}

// Walks the links rather than the devices, so removing the head and removing one from the middle
// are the same assignment.
Raster::~Raster() {
    for (Raster** link = &firstDevice; *link; link = &(*link)->nextDevice_)
        if (*link == this) {
            *link = nextDevice_;
            // The walk must stop here: the link just written may be null, and the loop's step
            // would read through it.
            break;
        }
}

// One surface may be bound to several stages, so the search does not stop at the first match. The
// viewport keeps its old size until the next SetRenderTarget.
void Raster::Forget(const Surface* surface) {
    for (Surface*& t : textures_)
        if (t == surface) t = nullptr;
    if (target_ == surface) target_ = nullptr;
    if (zbuffer_ == surface) zbuffer_ = nullptr;
}

bool Raster::SetRenderTarget(Surface* target, Surface* zbuffer) {
    if (!target || (target->Format() != PixelFormat::RGB565 && target->Format() != PixelFormat::RGB555)) return false;
    if (zbuffer && (zbuffer->Format() != PixelFormat::Z16 || zbuffer->Width() != target->Width() ||
                    zbuffer->Height() != target->Height()))
        return false;
    // Nothing is assigned before all checks have passed, so a refused call keeps the old pair and
    // viewport. A null zbuffer is accepted and detaches the previous one.
    target_ = target;
    zbuffer_ = zbuffer;
    // The depth range goes back to 0..1 as well, so a caller's own viewport has to be set after
    // the target.
    viewport_ = {0, 0, static_cast<uint32_t>(target->Width()), static_cast<uint32_t>(target->Height()), 0, 1};
    return true;
}

// Only states with a limited set of values are checked. Any other state below kRenderStateCount
// stores whatever it is given, and Get returns it.
bool Raster::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= kRenderStateCount) return false;
    switch (state) {
    // Only off and on pass; 2, which asks for a w-buffer in Direct3D, is refused.
    case kRsZEnable: if (value > 1) return false; break;
    case kRsZFunc:
    case kRsAlphaFunc: if (value < kCmpNever || value > kCmpAlways) return false; break;
    case kRsSrcBlend:
    case kRsDestBlend: if (value < kBlendZero || value > kBlendSrcAlphaSat) return false; break;
    case kRsCullMode: if (value < kCullNone || value > kCullCCW) return false; break;
    case kRsShadeMode: if (value < kShadeFlat || value > kShadeGouraud) return false; break;
    case kRsDiffuseMaterialSource:
    case kRsSpecularMaterialSource:
    case kRsAmbientMaterialSource:
    case kRsEmissiveMaterialSource: if (value > kMcsColor2) return false; break;
    default: break;
    }
    renderStates_[state] = value;
    return true;
}

bool Raster::GetRenderState(uint32_t state, uint32_t* value) const {
    if (state >= kRenderStateCount || !value) return false;
    *value = renderStates_[state];
    return true;
}

// Values are kept for every stage, but ConfigurePixels hands only those of stage 0 to the
// pipeline.
bool Raster::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= kStageCount || type >= kStageStateCount) return false;
    switch (type) {
    case kTssColorOp:
    case kTssAlphaOp: if (value < kTopDisable || value > kTopModulate) return false; break;
    case kTssColorArg1:
    case kTssColorArg2:
    case kTssAlphaArg1:
    case kTssAlphaArg2: if (!ValidArg(value)) return false; break;
    case kTssAddress:
    case kTssAddressU:
    case kTssAddressV: if (value < kAddressWrap || value > kAddressClamp) return false; break;
    case kTssMagFilter:
    case kTssMinFilter: if (value < kFilterPoint || value > kFilterLinear) return false; break;
    case kTssMipFilter: if (value < kMipNone || value > kMipLinear) return false; break;
    case kTssTexCoordIndex:
        // The low 16 bits choose a coordinate set and the high 16 how coordinates are generated,
        // so each half is checked alone: 0x00050002 splits into 0x00050000 and set 2.
        if ((value & 0xFFFF) >= kStageCount || ((value & 0xFFFF0000u) != 0 && (value & 0xFFFF0000u) != kTciCameraSpaceReflectionVector))
            return false;
        break;
    case kTssTextureTransformFlags: if (value != kTtffDisable && value != kTtffCount2) return false; break;
    default: break;
    }
    stageStates_[stage][type] = value;
    // The pipeline is given only the U and V modes, so the combined state must be spread to both.
    // Setting U or V alone does not change what Get returns for kTssAddress.
    if (type == kTssAddress) stageStates_[stage][kTssAddressU] = stageStates_[stage][kTssAddressV] = value;
    return true;
}

bool Raster::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const {
    if (stage >= kStageCount || type >= kStageStateCount || !value) return false;
    *value = stageStates_[stage][type];
    return true;
}

bool Raster::SetTexture(uint32_t stage, Surface* texture) {
    if (stage >= kStageCount || (texture && texture->Format() == PixelFormat::Z16)) return false;
    // The device borrows the pointer and never frees the surface; Forget clears it when the
    // surface goes.
    textures_[stage] = texture;
    return true;
}

Surface* Raster::GetTexture(uint32_t stage) const { return stage < kStageCount ? textures_[stage] : nullptr; }

// The one mapping from type to matrix, shared by SetTransform and GetTransform; null marks an
// unknown type.
platform::raster::Matrix* Raster::TransformSlot(uint32_t type) {
    switch (type) {
    case kTransformWorld: return &world_;
    case kTransformView: return &view_;
    case kTransformProjection: return &projection_;
    case kTransformTexture0: return &texture0_;
    default: return nullptr;
    }
}

bool Raster::SetTransform(uint32_t type, const Matrix& matrix) {
    Matrix* slot = TransformSlot(type);
    if (!slot) return false;
    *slot = matrix;
    return true;
}

bool Raster::GetTransform(uint32_t type, Matrix* matrix) const {
    // The cast only allows sharing the lookup: TransformSlot changes nothing, and the result is
    // held as const.
    const Matrix* slot = const_cast<Raster*>(this)->TransformSlot(type);
    if (!slot || !matrix) return false;
    *matrix = *slot;
    return true;
}

bool Raster::SetViewport(const Viewport& vp) {
    // The sums are 64-bit because x = 4294967295 with width = 2 would wrap to 1 in 32 bits and
    // pass. The depth test is written as a negated "within range" so that NaN fails it too. minZ
    // may exceed maxZ.
    if (!target_ || vp.width == 0 || vp.height == 0 || static_cast<uint64_t>(vp.x) + vp.width > static_cast<uint64_t>(target_->Width()) ||
        static_cast<uint64_t>(vp.y) + vp.height > static_cast<uint64_t>(target_->Height()) ||
        !(vp.minZ >= 0 && vp.minZ <= 1 && vp.maxZ >= 0 && vp.maxZ <= 1))
        return false;
    viewport_ = vp;
    return true;
}

bool Raster::SetLight(uint32_t index, const Light& light) {
    if (index >= kMaxLights || light.type != kLightDirectional) return false;
    // Skipped indices get default, disabled slots: setting light 5 first creates slots 0 to 5, and
    // GetLight(3) then succeeds. Setting a light does not enable it.
    if (index >= lights_.size()) lights_.resize(index + 1);
    lights_[index].light = light;
    return true;
}

bool Raster::GetLight(uint32_t index, Light* light) const {
    if (index >= lights_.size() || !light) return false;
    *light = lights_[index].light;
    return true;
}

bool Raster::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) return false;
    // Disabling an index beyond the end creates its slot too.
    if (index >= lights_.size()) lights_.resize(index + 1);
    lights_[index].enabled = enable;
    return true;
}

bool Raster::GetLightEnable(uint32_t index, bool* enable) const {
    if (index >= lights_.size() || !enable) return false;
    *enable = lights_[index].enabled;
    return true;
}

bool Raster::BeginScene() {
    if (inScene_) return false;
    inScene_ = true;
    return true;
}

bool Raster::EndScene() {
    if (!inScene_) return false;
    inScene_ = false;
    return true;
}

std::vector<PixelFormat> Raster::TextureFormats() {
    return {PixelFormat::RGB565, PixelFormat::ARGB4444, PixelFormat::RGB555, PixelFormat::ARGB1555, PixelFormat::ARGB8888};
}

bool Raster::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z) {
    // Checked before any fill, so asking for both buffers without a z-buffer leaves the target
    // untouched.
    if (!target_ || ((flags & kClearZBuffer) && !zbuffer_)) return false;
    const Rect whole{static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
                     static_cast<int32_t>(viewport_.x + viewport_.width), static_cast<int32_t>(viewport_.y + viewport_.height)};
    const uint32_t n = (count == 0 || !rects) ? 1 : count;
    const uint32_t pixel = PackPixel(target_->Format(), color);
    // Maps 0..1 onto the full 16-bit range: 1 gives 65535, and 0.5 gives 32767.5, which the
    // default rounding mode takes to the even 32768.
    const uint16_t depth = static_cast<uint16_t>(std::lrint(std::clamp(z, 0.0f, 1.0f) * 65535.0f));
    for (uint32_t i = 0; i < n; ++i) {
        Rect r = (count == 0 || !rects) ? whole : rects[i];
        // With a viewport spanning 0 to 640, a rectangle from -10 to 50 is cut to 0 to 50.
        r.left = std::max(r.left, whole.left);
        r.top = std::max(r.top, whole.top);
        r.right = std::min(r.right, whole.right);
        r.bottom = std::min(r.bottom, whole.bottom);
        // A rectangle wholly outside the viewport ends up with its edges crossed; it is skipped
        // and the others are still cleared.
        if (r.left >= r.right || r.top >= r.bottom) continue;
        BltFx fx;
        if (flags & kClearTarget) {
            fx.fillColor = pixel;
            // A failed fill ends the call at once, and whatever was filled before it stays filled.
            if (!target_->Blt(&r, nullptr, nullptr, kBltColorFill, &fx)) return false;
        }
        if (flags & kClearZBuffer) {
            fx.fillColor = depth;
            if (!zbuffer_->Blt(&r, nullptr, nullptr, kBltColorFill, &fx)) return false;
        }
    }
    return true;
}

// Copies the current states into the pipeline, which keeps its own snapshot. A state changed
// afterwards has no effect on triangles until this runs again.
void Raster::ConfigurePixels() {
    PixelState ps;
    ps.target = target_;
    ps.zbuffer = zbuffer_;
    ps.scissor = {static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
                  static_cast<int32_t>(viewport_.x + viewport_.width), static_cast<int32_t>(viewport_.y + viewport_.height)};
    const uint32_t* rs = renderStates_;
    ps.cull = rs[kRsCullMode];
    ps.zEnable = rs[kRsZEnable] != 0;
    ps.zWrite = rs[kRsZWriteEnable] != 0;
    ps.zFunc = rs[kRsZFunc];
    ps.alphaTest = rs[kRsAlphaTestEnable] != 0;
    ps.alphaFunc = rs[kRsAlphaFunc];
    // Only the low 8 bits count, matching 8-bit alpha: 0x180 acts as 0x80.
    ps.alphaRef = rs[kRsAlphaRef] & 0xFF;
    ps.blend = rs[kRsAlphaBlendEnable] != 0;
    ps.srcBlend = rs[kRsSrcBlend];
    ps.destBlend = rs[kRsDestBlend];
    ps.flat = rs[kRsShadeMode] == kShadeFlat;
    ps.specular = rs[kRsSpecularEnable] != 0;
    const uint32_t* t = stageStates_[0];
    // Without a texture, or with stage 0 switched off, the diffuse colour and alpha pass through.
    ps.texture = t[kTssColorOp] != kTopDisable ? textures_[0] : nullptr;
    ps.colorOp = t[kTssColorOp];
    ps.colorArg1 = t[kTssColorArg1];
    ps.colorArg2 = t[kTssColorArg2];
    ps.alphaOp = t[kTssAlphaOp];
    ps.alphaArg1 = t[kTssAlphaArg1];
    ps.alphaArg2 = t[kTssAlphaArg2];
    ps.addressU = t[kTssAddressU];
    ps.addressV = t[kTssAddressV];
    ps.magFilter = t[kTssMagFilter];
    ps.minFilter = t[kTssMinFilter];
    ps.mipFilter = t[kTssMipFilter];
    // The state holds the bits of a float, so they are copied and not converted: 0x3F800000 means
    // a bias of 1.0, not about a billion.
    std::memcpy(&ps.lodBias, &t[kTssMipMapLodBias], 4);
    // An infinite bias would reach the pipeline's conversion of the mip level to int, which is
    // undefined for such a value.
    if (!std::isfinite(ps.lodBias)) ps.lodBias = 0;
    // Comes last because Configure chooses the span loops from the complete state.
    pipeline_.Configure(ps);
}
