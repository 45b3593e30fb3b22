// The vertex stage of the device: the draw calls, transform and lighting, clipping and projection;
// the triangles then go to the pixel pipeline.
#include "platform/raster/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::raster;

namespace {

// In a viewport at x 0 and 640 wide, x may run from (1 - 8) * 320 = -2240 to (1 + 8) * 320 = 2880,
// so a triangle that merely crosses the screen edge is not cut into more triangles.
constexpr float kGuard = 8.0f;   // x and y are clipped at 8 viewports' half-widths; the rest is scissored

// Clip-plane bits.
constexpr uint8_t kClipNear = 1, kClipFar = 2, kClipLeft = 4, kClipRight = 8, kClipBottom = 16, kClipTop = 32;

// With row vectors the left matrix acts first: Multiply(world_, view_) takes a point through the
// world and then the view.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// The 3x3 that carries normals: the inverse transpose of the upper-left 3x3.
void NormalMatrix(const Matrix& m, float out[3][3]) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float co[3][3] = {{e * i - f * h, f * g - d * i, d * h - e * g},
                            {c * h - b * i, a * i - c * g, b * g - a * h},
                            {b * f - c * e, c * d - a * f, a * e - b * d}};
    // Expansion along the first row reuses the cofactors, whose signs are already in the table. A
    // uniform scale of 2 has 4 on the cofactor diagonal and det 8, which gives 0.5 there.
    const float det = a * co[0][0] + b * co[0][1] + c * co[0][2];
    // A matrix that flattens space has det 0; the result is then all zeros instead of infinities.
    const float inv = det != 0 ? 1.0f / det : 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out[r][k] = co[r][k] * inv;   // (M^-1)^T = cofactors / det
}

float ReadFloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

ColorValue FromArgb(uint32_t c) {
    return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, (c >> 24) / 255.0f};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// Byte offsets of the fields inside one vertex, -1 for a field the format lacks. Decode sets only
// the offsets it finds, so it has to run on a fresh Layout, or old offsets would survive.
struct Raster::Layout {
    uint32_t fvf, stride;
    int normal = -1, diffuse = -1, specular = -1, tex = -1;
    bool rhw = false;
    bool Decode(uint32_t format) {
        fvf = format;
        stride = RasterVertexBuffer::StrideOf(format);
        if (stride == 0) return false;
        rhw = (format & 0xE) == kFvfXyzRhw;
        // Walks the fields in the order StrideOf adds them up; the two must change together. For
        // 0x1E2 the position ends at 12, the reserved word is skipped, diffuse is at 16, specular
        // at 20 and the texture coordinates at 24.
        int at = rhw ? 16 : 12;
        if (format & kFvfNormal) { normal = at; at += 12; }
        if (format & kFvfReserved1) at += 4;
        if (format & kFvfDiffuse) { diffuse = at; at += 4; }
        if (format & kFvfSpecular) { specular = at; at += 4; }
        if ((format >> 8) & 0xF) tex = at;
        return true;
    }
};

// Without indices the vertex count doubles as the index count, and Draw numbers the vertices 0, 1,
// 2 and so on. The last parameter is ignored.
bool Raster::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount, uint32_t) {
    return Draw(type, fvf, static_cast<const uint8_t*>(vertices), vertexCount, nullptr, vertexCount);
}

bool Raster::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t indexCount, uint32_t) {
    if (!indices) return false;
    return Draw(type, fvf, static_cast<const uint8_t*>(vertices), vertexCount, indices, indexCount);
}

bool Raster::DrawIndexedPrimitiveVB(uint32_t type, const RasterVertexBuffer& vb, uint32_t start, uint32_t count,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t) {
    // start is tested first so that the subtraction cannot wrap below zero. With 100 vertices,
    // start 90 and count 20, the test 20 > 10 refuses the draw. A locked buffer is refused because
    // its contents may be half written.
    if (!indices || vb.IsLocked() || start > vb.Count() || count > vb.Count() - start) return false;
    return Draw(type, vb.Fvf(), vb.Data() + static_cast<size_t>(start) * vb.Stride(), count, indices, indexCount);
}

bool Raster::Draw(uint32_t type, uint32_t fvf, const uint8_t* vertices, uint32_t vertexCount, const uint16_t* indices,
                  uint32_t indexCount) {
    if (!inScene_ || !target_ || !vertices || vertexCount > 65536) return false;
    if (type != kTriangleList && type != kTriangleStrip && type != kTriangleFan) return false;
    Layout layout;
    if (!layout.Decode(fvf)) return false;
    ConfigurePixels();
    if (type == kTriangleList && !indices) {
        // Every triangle has vertices of its own: they are transformed a few dozen triangles at a
        // time, so that they are still in the cache when the triangles are drawn.
        shared_ = false;
        constexpr uint32_t kChunk = 3 * 64;
        for (uint32_t first = 0; first + 2 < vertexCount; first += kChunk) {
            // Rounds down to whole triangles: of 200 vertices the first chunk takes 192 and the
            // second 8 / 3 * 3 = 6, which leaves the last 2 undrawn.
            const uint32_t n = std::min(kChunk, (vertexCount - first) / 3 * 3);
            if (!ProcessVertices(layout, vertices + static_cast<size_t>(first) * layout.stride, n)) return false;
            // ProcessVertices fills the arrays from slot 0 for each chunk, so these indices are
            // relative to the chunk, and its triangles must be drawn before the next chunk
            // overwrites them.
            for (uint32_t i = 0; i < n; i += 3) DrawTriangle(i, i + 1, i + 2, i);
        }
        return true;
    }
    if (!ProcessVertices(layout, vertices, vertexCount)) return false;
    // A vertex of an indexed mesh, strip or fan serves several triangles: each is projected once.
    shared_ = true;
    if (projected_.size() < vertexCount) projected_.resize(vertexCount);
    // Vertices outside a plane are skipped, since their w may be zero or negative. Their stale
    // entries in projected_ do no harm: DrawTriangle reads the array only when all three outcodes
    // are 0.
    for (uint32_t i = 0; i < vertexCount; ++i)
        if (outcodes_[i] == 0) projected_[i] = Project(clipped_[i]);

    const auto index = [&](uint32_t i) -> uint32_t { return indices ? indices[i] : i; };
    const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t flat) {
        // An index at or above vertexCount would reach past this draw's vertices, or into
        // leftovers of a bigger earlier draw. Such a triangle is dropped and the rest go on.
        if (a < vertexCount && b < vertexCount && c < vertexCount) DrawTriangle(a, b, c, flat);
    };
    if (type == kTriangleList) {
        for (uint32_t i = 0; i + 2 < indexCount; i += 3)
            triangle(index(i), index(i + 1), index(i + 2), index(i));
    } else if (type == kTriangleStrip) {
        // Every second triangle is taken in reverse, so that the whole strip keeps one winding.
        for (uint32_t i = 0; i + 2 < indexCount; ++i) {
            // Without indices, i = 1 draws 2, 1, 3 and still takes the flat colour from vertex 1,
            // just as the even case takes it from its own vertex i.
            if (i & 1) triangle(index(i + 1), index(i), index(i + 2), index(i));
            else triangle(index(i), index(i + 1), index(i + 2), index(i));
        }
    } else {
        // The triangles are 0 1 2, 0 2 3 and so on. Vertex 0 belongs to all of them, so the flat
        // colour comes from the second vertex; otherwise the whole fan would have one colour.
        for (uint32_t i = 1; i + 1 < indexCount; ++i) triangle(index(0), index(i), index(i + 1), index(i));
    }
    return true;
}

bool Raster::ProcessVertices(const Layout& layout, const uint8_t* vertices, uint32_t count) {
    // Grown only: a draw reads no more than its own count, and shrinking would refill them next draw.
    if (clipped_.size() < count) clipped_.resize(count);
    if (outcodes_.size() < count) outcodes_.resize(count);
    // Project reads this flag later, so it has to match the vertices now held in clipped_.
    pretransformed_ = layout.rhw;
    const bool lighting = renderStates_[kRsLighting] != 0 && !layout.rhw;
    const bool colorVertex = renderStates_[kRsColorVertex] != 0;
    const bool specularOn = renderStates_[kRsSpecularEnable] != 0;
    // The high half of this state selects generated coordinates and the low half one of the
    // vertex's own sets: 0x30001 means reflection, with set 1.
    const uint32_t tci = stageStates_[0][kTssTexCoordIndex];
    const bool reflection = (tci & 0xFFFF0000u) == kTciCameraSpaceReflectionVector && !layout.rhw;
    const bool texTransform = stageStates_[0][kTssTextureTransformFlags] == kTtffCount2 && !layout.rhw;
    const uint32_t texSet = tci & 0xFFFF;
    // A set the format lacks leaves u and v at 0 rather than reading past the vertex.
    const bool hasTexSet = layout.tex >= 0 && texSet < ((layout.fvf >> 8) & 0xF);

    const Matrix wv = Multiply(world_, view_);
    const Matrix wvp = Multiply(wv, projection_);
    float nm[3][3];
    NormalMatrix(wv, nm);
    const bool normalize = renderStates_[kRsNormalizeNormals] != 0;

    // Lights in camera space, pointing from the surface towards the light.
    std::vector<CamLight>& lights = camLights_;
    lights.clear();
    if (lighting) {
        for (const LightSlot& slot : lights_) {
            if (!slot.enabled) continue;
            const Vector3& d = slot.light.direction;
            float c[3];
            for (int k = 0; k < 3; ++k) c[k] = -(d.x * view_.m[0][k] + d.y * view_.m[1][k] + d.z * view_.m[2][k]);
            const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            // A zero direction stays zero; that light then adds its ambient part but no diffuse or
            // specular.
            if (len > 0)
                for (float& x : c) x /= len;
            lights.push_back({{c[0], c[1], c[2]}, slot.light.diffuse, slot.light.specular, slot.light.ambient});
        }
    }
    const ColorValue globalAmbient = FromArgb(renderStates_[kRsAmbient]);

    // What no vertex changes, read once: the loop stores outcodes through a byte pointer, after which
    // every member and every escaped local would be read again.
    const size_t stride = layout.stride;
    const int diffuseAt = layout.diffuse, specularAt = layout.specular, normalAt = layout.normal;
    const int texAt = hasTexSet ? layout.tex + static_cast<int>(texSet) * 8 : -1;
    const bool rhw = layout.rhw;
    const bool localViewer = lighting && specularOn && renderStates_[kRsLocalViewer] != 0;
    const bool needCam = localViewer || reflection;
    const bool needNormal = (lighting || reflection) && normalAt >= 0;
    const Matrix toClip = wvp, toCam = wv, texMatrix = texture0_;
    const Material material = material_;
    // Where a material colour comes from: 0 the material, 1 the vertex's diffuse, 2 its specular.
    const auto sourceOf = [&](uint32_t state) {
        // With vertex colours switched off the material supplies everything, and a request for a
        // colour the format lacks falls back to the material too.
        const uint32_t src = colorVertex ? renderStates_[state] : kMcsMaterial;
        if (src == kMcsColor1 && diffuseAt >= 0) return 1;
        if (src == kMcsColor2 && specularAt >= 0) return 2;
        return 0;
    };
    const int dmFrom = sourceOf(kRsDiffuseMaterialSource), amFrom = sourceOf(kRsAmbientMaterialSource),
              smFrom = sourceOf(kRsSpecularMaterialSource), emFrom = sourceOf(kRsEmissiveMaterialSource);
    const CamLight* const lightList = lights.data();
    const size_t lightCount = lights.size();
    ClipVertex* const outs = clipped_.data();
    uint8_t* const codes = outcodes_.data();

    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = vertices + static_cast<size_t>(i) * stride;
        ClipVertex out;
        uint8_t code = 0;
        const float px = ReadFloat(p), py = ReadFloat(p + 4), pz = ReadFloat(p + 8);
        const uint32_t vd = diffuseAt >= 0 ? ReadU32(p + diffuseAt) : 0xFFFFFFFFu;
        const uint32_t vs = specularAt >= 0 ? ReadU32(p + specularAt) : 0;
        float u = 0, v = 0;
        if (texAt >= 0) {
            u = ReadFloat(p + texAt);
            v = ReadFloat(p + texAt + 4);
        }
        if (rhw) {
            out.x = px; out.y = py; out.z = pz;
            out.w = ReadFloat(p + 12);   // rhw, kept as is for projection
        } else {
            float c[4];
            for (int k = 0; k < 4; ++k) c[k] = px * toClip.m[0][k] + py * toClip.m[1][k] + pz * toClip.m[2][k] + toClip.m[3][k];
            out.x = c[0]; out.y = c[1]; out.z = c[2]; out.w = c[3];
            // Tested before the divide by w, which would flip the signs of a vertex behind the
            // eye. A vertex with no bit set has 0 <= z <= w, so its w is not negative.
            if (c[2] < 0) code |= kClipNear;
            if (c[2] > c[3]) code |= kClipFar;
            if (c[0] < -kGuard * c[3]) code |= kClipLeft;
            if (c[0] > kGuard * c[3]) code |= kClipRight;
            if (c[1] < -kGuard * c[3]) code |= kClipBottom;
            if (c[1] > kGuard * c[3]) code |= kClipTop;
        }

        float n[3] = {0, 0, 0};
        float cam[3] = {0, 0, 0};
        if (needCam)
            for (int k = 0; k < 3; ++k) cam[k] = px * toCam.m[0][k] + py * toCam.m[1][k] + pz * toCam.m[2][k] + toCam.m[3][k];
        if (needNormal) {
            const float nx = ReadFloat(p + normalAt), ny = ReadFloat(p + normalAt + 4), nz = ReadFloat(p + normalAt + 8);
            for (int k = 0; k < 3; ++k) n[k] = nx * nm[k][0] + ny * nm[k][1] + nz * nm[k][2];
            if (normalize || reflection) {
                const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                if (len > 0)
                    for (float& x : n) x /= len;
            }
        }

        if (lighting) {
            const auto source = [&](int from, const ColorValue& m) {
                return from == 1 ? FromArgb(vd) : from == 2 ? FromArgb(vs) : m;
            };
            const ColorValue dm = source(dmFrom, material.diffuse);
            const ColorValue am = source(amFrom, material.ambient);
            const ColorValue em = source(emFrom, material.emissive);
            float col[3] = {em.r + am.r * globalAmbient.r, em.g + am.g * globalAmbient.g, em.b + am.b * globalAmbient.b};
            float spec[3] = {0, 0, 0};
            // This fixed direction treats the eye as infinitely far away. It also stands in for a
            // vertex that lies exactly at the eye, where no direction can be computed.
            float view[3] = {0, 0, -1};
            if (localViewer) {
                const float len = std::sqrt(cam[0] * cam[0] + cam[1] * cam[1] + cam[2] * cam[2]);
                if (len > 0)
                    for (int k = 0; k < 3; ++k) view[k] = -cam[k] / len;
            }
            for (size_t li = 0; li < lightCount; ++li) {
                const CamLight& l = lightList[li];
                const float ndl = std::max(0.0f, n[0] * l.dir[0] + n[1] * l.dir[1] + n[2] * l.dir[2]);
                col[0] += am.r * l.ambient.r + dm.r * l.diffuse.r * ndl;
                col[1] += am.g * l.ambient.g + dm.g * l.diffuse.g * ndl;
                col[2] += am.b * l.ambient.b + dm.b * l.diffuse.b * ndl;
                if (specularOn && ndl > 0) {
                    const ColorValue sm = source(smFrom, material.specular);
                    float h[3] = {l.dir[0] + view[0], l.dir[1] + view[1], l.dir[2] + view[2]};
                    const float len = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
                    const float ndh = len > 0 ? std::max(0.0f, (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / len) : 0.0f;
                    // The test keeps a base of 0 away from pow, where a power of 0 would turn it
                    // into full brightness. With ndh 0.5 and power 2, f is 0.25.
                    const float f = ndh > 0 ? std::pow(ndh, material.power) : 0.0f;
                    spec[0] += sm.r * l.specular.r * f;
                    spec[1] += sm.g * l.specular.g * f;
                    spec[2] += sm.b * l.specular.b * f;
                }
            }
            for (int k = 0; k < 3; ++k) {
                // The sum over several lights may pass 1 and is cut here, per vertex, before any
                // interpolation: 0.7 + 0.6 = 1.3 becomes 255, not 331.5.
                out.color[k] = Clamp01(col[k]) * 255.0f;
                out.spec[k] = specularOn ? Clamp01(spec[k]) * 255.0f : 0.0f;
            }
            out.color[3] = Clamp01(dm.a) * 255.0f;
        } else {
            // A channel c as c / 255 * 255 comes back exactly, so the bytes convert straight.
            const auto channel = [](uint32_t c, int shift) { return static_cast<float>((c >> shift) & 255); };
            out.color[0] = channel(vd, 16); out.color[1] = channel(vd, 8); out.color[2] = channel(vd, 0); out.color[3] = channel(vd, 24);
            out.spec[0] = channel(vs, 16); out.spec[1] = channel(vs, 8); out.spec[2] = channel(vs, 0);
        }

        // The 1 in third place makes the third row of the texture matrix the translation for plain
        // coordinates. Reflection fills three components and puts its 1 in fourth place, so there
        // the fourth row translates.
        float in[4] = {u, v, 1, 0};
        if (reflection) {
            // R = 2 (E.N) N - E, E the unit vector from the vertex towards the eye.
            float e[3] = {0, 0, -1};
            const float len = std::sqrt(cam[0] * cam[0] + cam[1] * cam[1] + cam[2] * cam[2]);
            if (len > 0)
                for (int k = 0; k < 3; ++k) e[k] = -cam[k] / len;
            const float en = e[0] * n[0] + e[1] * n[1] + e[2] * n[2];
            for (int k = 0; k < 3; ++k) in[k] = 2 * en * n[k] - e[k];
            in[3] = 1;
            u = in[0];
            v = in[1];
        }
        if (texTransform) {
            u = in[0] * texMatrix.m[0][0] + in[1] * texMatrix.m[1][0] + in[2] * texMatrix.m[2][0] + in[3] * texMatrix.m[3][0];
            v = in[0] * texMatrix.m[0][1] + in[1] * texMatrix.m[1][1] + in[2] * texMatrix.m[2][1] + in[3] * texMatrix.m[3][1];
        }
        out.u = u;
        out.v = v;
        outs[i] = out;
        codes[i] = code;
    }
    return true;
}

Raster::ClipVertex Raster::Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    // Mixing happens in clip space, before the divide by w, where positions and attributes vary
    // linearly along an edge. After projection the same t would give a wrong texture coordinate at
    // the cut.
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    ClipVertex r;
    r.x = mix(a.x, b.x); r.y = mix(a.y, b.y); r.z = mix(a.z, b.z); r.w = mix(a.w, b.w);
    r.u = mix(a.u, b.u); r.v = mix(a.v, b.v);
    for (int k = 0; k < 4; ++k) r.color[k] = mix(a.color[k], b.color[k]);
    for (int k = 0; k < 3; ++k) r.spec[k] = mix(a.spec[k], b.spec[k]);
    return r;
}

ScreenVertex Raster::Project(const ClipVertex& c) const {
    ScreenVertex s;
    const bool perspective = renderStates_[kRsTexturePerspective] != 0;
    if (pretransformed_) {
        s.x = c.x;
        s.y = c.y;
        s.z = c.z;
        // The vertex brings its own 1/w in c.w. With perspective off a positive value becomes 1,
        // while a zero or negative one is passed on unchanged.
        s.q = perspective ? c.w : (c.w > 0 ? 1.0f : c.w);
    } else {
        const float q = 1.0f / c.w;
        // The range -1 to 1 spans the viewport, and y is subtracted because screen rows grow
        // downwards. In a 640 by 480 viewport at 0, 0, c.x * q = 0.5 lands at 1.5 * 320 = 480 and
        // c.y * q = 0.5 at 0.5 * 240 = 120.
        s.x = viewport_.x + (1.0f + c.x * q) * viewport_.width * 0.5f;
        s.y = viewport_.y + (1.0f - c.y * q) * viewport_.height * 0.5f;
        s.z = viewport_.minZ + c.z * q * (viewport_.maxZ - viewport_.minZ);
        s.q = perspective ? q : 1.0f;
    }
    s.u = c.u;
    s.v = c.v;
    std::memcpy(s.color, c.color, sizeof s.color);
    std::memcpy(s.spec, c.spec, sizeof s.spec);
    return s;
}

void Raster::DrawTriangle(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t flatIndex) {
    const uint8_t c0 = outcodes_[i0], c1 = outcodes_[i1], c2 = outcodes_[i2];
    if (c0 & c1 & c2) return;   // wholly outside one plane
    ScreenVertex flat{};
    // Taken from the original vertex before clipping, so that all pieces of a cut triangle share
    // one flat colour, even when that vertex itself is cut off.
    std::memcpy(flat.color, clipped_[flatIndex].color, sizeof flat.color);
    std::memcpy(flat.spec, clipped_[flatIndex].spec, sizeof flat.spec);
    if ((c0 | c1 | c2) == 0) {
        if (shared_) pipeline_.DrawTriangle(projected_[i0], projected_[i1], projected_[i2], flat);
        else pipeline_.DrawTriangle(Project(clipped_[i0]), Project(clipped_[i1]), Project(clipped_[i2]), flat);
        return;
    }
    // Sutherland-Hodgman against each plane that some vertex is outside of; a triangle gains at
    // most one vertex per plane.
    ClipVertex bufA[12], bufB[12];
    // Six planes make at most 3 + 6 = 9 vertices, which fits the 12 slots. The two buffers trade
    // places after each plane, so one plane's output is the next one's input.
    ClipVertex* in = bufA;
    ClipVertex* out = bufB;
    int n = 3;
    in[0] = clipped_[i0];
    in[1] = clipped_[i1];
    in[2] = clipped_[i2];
    const uint8_t planes = c0 | c1 | c2;
    for (int plane = 0; plane < 6; ++plane) {
        if (!(planes & (1 << plane))) continue;
        // A signed distance, 0 or more on the inside. The case number is the bit number of the
        // kClip constants, and each case must agree with the outcode test in ProcessVertices.
        const auto dist = [plane](const ClipVertex& v) {
            switch (plane) {
            case 0: return v.z;
            case 1: return v.w - v.z;
            case 2: return v.x + kGuard * v.w;
            case 3: return kGuard * v.w - v.x;
            case 4: return v.y + kGuard * v.w;
            default: return kGuard * v.w - v.y;
            }
        };
        int m = 0;
        for (int k = 0; k < n; ++k) {
            const ClipVertex& a = in[k];
            const ClipVertex& b = in[(k + 1) % n];
            const float da = dist(a), db = dist(b);
            if (da >= 0) out[m++] = a;
            // One end is inside and the other outside, so da and db cannot be equal and the
            // divisor is not 0. With da = 3 and db = -1, t is 0.75, three quarters of the way from
            // a to b.
            if ((da >= 0) != (db >= 0)) {
                const float t = da / (da - db);
                out[m++] = Lerp(a, b, t);
            }
        }
        std::swap(in, out);
        n = m;
        if (n < 3) return;
    }
    ScreenVertex s[12];
    for (int k = 0; k < n; ++k) s[k] = Project(in[k]);
    // The clipped outline is convex, so a fan from its first vertex covers it and keeps the
    // winding: 5 vertices give 3 triangles.
    for (int k = 1; k + 1 < n; ++k) pipeline_.DrawTriangle(s[0], s[k], s[k + 1], flat);
}
