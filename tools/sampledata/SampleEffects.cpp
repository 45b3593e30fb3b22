/*
 * Builds the sample effect scripts in memory and returns them as paths with their file bytes.
 * Small helpers make textures, keys and elements; the Make functions join them into effects and a
 * scene whose nodes run an effect by name; SampleEffectScripts serialises each file once and lists
 * it under its paths. Parts refer to each other by name, so a renamed texture, model, motion, bone
 * or effect has to change wherever it is used. Each element gets one key for every frame of its
 * length: full keys where values are set, AddEwsKeyRun's fillers elsewhere.
 */
#include "tools/sampledata/SampleEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/formats/BmpWriter.h"
#include "tools/formats/TargaWriter.h"

namespace {

// A soft round spot of one hue on black, 8 x 8.
std::vector<uint32_t> Spot(uint32_t colour) {
    std::vector<uint32_t> p(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The centre is pixel (4, 4), not the middle of the square, so row 0 and column 0 are
            // a full radius away and come out black. Two pixels from the centre k is 0.5, and
            // 0xFFC040 becomes 127, 96, 32.
            const float d = std::sqrt(float((x - 4) * (x - 4) + (y - 4) * (y - 4))) / 4.0f;
            const float k = d >= 1 ? 0 : 1 - d;
            const uint32_t r = uint32_t(float((colour >> 16) & 0xFF) * k), g = uint32_t(float((colour >> 8) & 0xFF) * k),
                           b = uint32_t(float(colour & 0xFF) * k);
            p[size_t(y) * 8 + x] = r << 16 | g << 8 | b;
        }
    return p;
}

// The image type has to agree with the bytes: 2 goes with the bitmap written here, 4 with the
// Targa file of AlphaSpot.
EwsTextureFile Bmp(const std::string& name, uint32_t colour, uint8_t mode = 0) {
    EwsTextureFile t;
    t.name = name;
    t.imageType = 2;
    t.image = WriteBmp24(8, 8, Spot(colour));
    t.playMode = mode;
    return t;
}

// A spot that carries its brightness as alpha: a Targa file of 32 bits, for what blends by alpha.
EwsTextureFile AlphaSpot(const std::string& name, uint32_t colour) {
    std::vector<uint32_t> rgba;
    // The colour moves up a byte and the largest of its channels becomes the alpha: 0xFFC040 turns
    // into 0xFFC040FF, and a black pixel is fully transparent.
    for (uint32_t p : Spot(colour))
        rgba.push_back(p << 8 | std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    EwsTextureFile t;
    t.name = name;
    t.imageType = 4;
    TargaOptions options;
    options.depth = 32;
    t.image = WriteTarga(8, 8, rgba, options);
    return t;
}

EwsTextureFile Spark() { return AlphaSpot("spark.tga", 0xFFC050); }
EwsTextureFile Ember() { return AlphaSpot("ember.tga", 0xFF9040); }

// Play mode 2 goes with the scroll speed set here; the other callers pass 1 for the environment
// map and 3 for a frame sequence.
EwsTextureFile Scrolling() {
    EwsTextureFile t = Bmp("trail.bmp", 0x60A0FF, 2);
    t.scrollU = 0.5f;
    return t;
}

// The kinds used below are 0 for a node, 1 a skeleton, 2 a billboard, 3 a mesh, 4 an emitter, 5 a
// trail and 6 an anchor. The keys of an element have to carry the same kind.
EwsElementFile Element(uint32_t kind, const std::string& name, uint32_t frames) {
    EwsElementFile e;
    e.kind = kind;
    e.name = name;
    e.frameCount = frames;
    return e;
}

// The blade: two bones 40 units apart along y and one quad between them, textured by the
// environment map.
EwsModelFile Blade() {
    EwsModelFile m;
    m.name = "blade";
    m.bones = {{-1, "Grip", {0, 0, 0}, {0, 0, 0}}, {0, "Tip", {0, 40, 0}, {0, 0, 0}}};
    EwsSubMeshFile s;
    s.texture = "env.bmp";
    // The first number of each corner is its bone: the two at y 0 go with Grip, the two at y 40
    // with Tip, so the quad turns with the swing.
    s.positions = {{0, -4, 0, 0}, {0, 4, 0, 0}, {1, -4, 40, 0}, {1, 4, 40, 0}};
    s.normals = {{0, 0, 0, -1}};
    s.texCoords = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    s.renderVertices = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    // Two triangles that share the edge between corners 1 and 2, both wound the same way round.
    s.indices = {0, 2, 1, 1, 2, 3};
    m.subMeshes.push_back(s);
    return m;
}

// The swing: the grip turns a radian about z over ten frames; the tip keeps its offset.
EwsMotionFile Swing() {
    EwsMotionFile m;
    m.name = "swing";
    m.frameCount = 10;
    // The numbers index m.tracks, with -1 for no track: Grip takes track 0, the turn, and Tip
    // takes track 1, the offset. Reordering the tracks below means changing them here.
    m.joints = {{"Grip", -1, 0}, {"Tip", 1, -1}};
    EwsTrackFile turn, offset;
    turn.order = 1;
    for (uint32_t f = 0; f < m.frameCount; ++f) {
        // Ten frames have nine steps between them, so dividing by 9 puts the full radian exactly
        // on the last frame.
        turn.vectors.push_back({0, 0, float(f) / 9.0f});
        offset.vectors.push_back({0, 40, 0});
    }
    m.tracks = {turn, offset};
    return m;
}

EwsBoneFile Bone(int32_t parent, const std::string& name, float y) {
    EwsBoneFile b;
    b.parent = parent;
    b.name = name;
    b.offset = {0, y, 0};
    // The bone's height is held twice, as offset and in the matrix; the two have to stay equal.
    b.local._42 = y;
    return b;
}

// A node over `frames` frames that runs its effect from sub-effect frame 0 to `last` and then holds.
EwsElementFile Node(const std::string& name, const std::string& effect, uint32_t frames, uint16_t last) {
    EwsElementFile n = Element(0, name, frames);
    n.effect = effect;
    n.keys.push_back(EwsKey(0, 0));
    // For 20 frames and `last` 9 this gives a key at 0, fillers of state 3 for 1 to 8, a key at 9
    // and fillers of state 2 for 10 to 19. `last` must be at least 1, as last - 1 would wrap round
    // in the unsigned argument.
    AddEwsKeyRun(n, 1, last - 1, 3);
    EwsKeyFile end = EwsKey(0, last);
    end.subFrame = last;
    n.keys.push_back(end);
    AddEwsKeyRun(n, last + 1, frames - 1, 2);
    return n;
}

// The size is set on the first and last frame only, equal in height and width, and the frames
// between are fillers. It needs at least two frames, or both keys would fall on frame 0.
EwsElementFile Billboard(const std::string& name, const std::string& texture, uint8_t anchor, int32_t from,
                         int32_t to, uint32_t frames) {
    EwsElementFile b = Element(2, name, frames);
    b.anchor = anchor;
    EwsKeyFile first = EwsKey(2, 0), last = EwsKey(2, frames - 1);
    first.name = last.name = texture;
    first.halfHeight = first.halfWidth = from;
    last.halfHeight = last.halfWidth = to;
    b.keys.push_back(first);
    AddEwsKeyRun(b, 1, frames - 2, 3);
    b.keys.push_back(last);
    return b;
}

// How an emitter's sparks look and move, in the particle key's units: sizes are half widths in world
// units, the speed is units a second, the spread a fraction of pi off the up axis, lives in seconds.
// The particles draw in their texture's colour; the key's colours say the same to a script's reader.
struct Sparks {
    const char* texture;
    std::array<float, 3> startColour, endColour;
    float startSize, endSize, sizeRange, speed, spread, life, lifeRange;
    float height;   // of the emitter over its parent
};
// The hit's burst: hot sparks thrown up and out from the shins, shrinking as they fly.
constexpr Sparks kBurstSparks{"ember.tga", {1.0f, 0.8f, 0.4f}, {1.0f, 0.35f, 0.1f},
                              14, 2, 6, 480, 0.5f, 0.3f, 0.3f, 120};
// The caster's sparks round the swing.
constexpr Sparks kCastSparks{"spark.tga", {1.0f, 0.85f, 0.5f}, {1.0f, 0.5f, 0.2f},
                             10, 2, 4, 300, 0.6f, 0.3f, 0.3f, 150};
// A bolt's sparks, shed all round as it flies and left behind.
constexpr Sparks kBoltSparks{"spark.tga", {1.0f, 0.85f, 0.5f}, {1.0f, 0.5f, 0.2f},
                             10, 1, 4, 120, 1.0f, 0.25f, 0.25f, 0};
// The glow's gold motes, rising off the ground.
constexpr Sparks kGlowMotes{"spark.tga", {1.0f, 0.85f, 0.4f}, {1.0f, 0.6f, 0.2f},
                            12, 1, 4, 240, 0.35f, 0.5f, 0.5f, 20};
constexpr float kColourRange = 0.1f;

// Each colour fills three slots in a row from its starting index. Slots not named here keep the
// key's defaults.
EwsKeyFile EmitterKey(uint32_t frame, uint32_t rate, const Sparks& look) {
    EwsKeyFile k = EwsKey(4, frame);
    std::array<float, 28>& e = k.emitter;
    for (size_t c = 0; c < 3; ++c) {
        e[kEmitStartColour + c] = look.startColour[c];
        e[kEmitEndColour + c] = look.endColour[c];
        e[kEmitColourRange + c] = kColourRange;
    }
    e[kEmitStartSize] = look.startSize;
    e[kEmitEndSize] = look.endSize;
    e[kEmitSizeRange] = look.sizeRange;
    e[kEmitSpeed] = look.speed;
    e[kEmitSpread] = look.spread;
    e[kEmitLife] = look.life;
    e[kEmitLifeRange] = look.lifeRange;
    k.rate = rate;
    return k;
}

// Only the rate differs between the two end keys: 60 to 0 dies away, 40 to 40 is steady. The
// texture named by the look must be among the file's textures.
EwsElementFile Emitter(const std::string& name, uint32_t from, uint32_t to, uint32_t frames, const Sparks& look) {
    EwsElementFile p = Element(4, name, frames);
    p.resource = look.texture;
    p.local._42 = look.height;
    p.keys.push_back(EmitterKey(0, from, look));
    AddEwsKeyRun(p, 1, frames - 2, 3);
    p.keys.push_back(EmitterKey(frames - 1, to, look));
    return p;
}

EwsElementFile Trail(const std::string& name, uint32_t frames) {
    EwsElementFile t = Element(5, name, frames);
    t.resource = "trail.bmp";
    t.segments = 8;
    EwsKeyFile k = EwsKey(5, 0);
    k.axis = {0, 1, 0};
    k.width = 30;
    t.keys.push_back(k);
    // A trail has a single full key, so every later frame is a filler of state 2, after the last
    // key.
    AddEwsKeyRun(t, 1, frames - 1, 2);
    return t;
}

EwsContainerFile Scene(std::vector<EwsElementFile> nodes) {
    EwsContainerFile s;
    s.scene = true;
    s.name = "Scene1";
    s.elements = std::move(nodes);
    return s;
}

EwsContainerFile Effect(const std::string& name, std::vector<EwsElementFile> elements) {
    EwsContainerFile e;
    e.name = name;
    e.elements = std::move(elements);
    return e;
}

}  // namespace

EwsKeyFile EwsKey(uint32_t kind, uint32_t frame, uint8_t state) {
    EwsKeyFile k;
    k.kind = kind;
    k.frame = frame;
    k.state = state;
    return k;
}

// Both ends are inclusive and frames past the element's length are dropped. A run whose first lies
// beyond its last adds nothing, which Node relies on when its effect lasts to the final frame.
void AddEwsKeyRun(EwsElementFile& element, uint32_t first, uint32_t last, uint8_t state) {
    for (uint32_t f = first; f <= last && f < element.frameCount; ++f) element.keys.push_back(EwsKey(element.kind, f, state));
}

EwsFile MakeCasterEws() {
    EwsFile file;
    file.textures = {Bmp("glow.bmp", 0xFFC040), Spark(), Bmp("env.bmp", 0xC0C0FF, 1), Scrolling()};
    file.models = {Blade()};
    file.motions = {Swing()};

    EwsElementFile skeleton = Element(1, "Skeleton", 10);
    skeleton.skeletonName = "rig";
    skeleton.bones = {Bone(-1, "Grip", 0), Bone(0, "Tip", 40)};
    // The tie between the skeleton and its two children is written three times: here, as each
    // child's parent, and in the effect's links. All three have to agree.
    skeleton.children = {"Blade", "Trail"};
    // Every frame has a full key naming its own motion frame, so the pose needs no fillers. The
    // ten frames match the length of Swing.
    for (uint32_t f = 0; f < 10; ++f) {
        EwsKeyFile k = EwsKey(1, f);
        k.name = "swing";
        k.motionFrame = int32_t(f);
        skeleton.keys.push_back(k);
    }
    EwsElementFile blade = Element(3, "Blade", 10);
    blade.resource = "blade";
    blade.parent = "Skeleton";
    blade.keys.push_back(EwsKey(3, 0));
    AddEwsKeyRun(blade, 1, 8, 3);
    EwsKeyFile fade = EwsKey(3, 9);
    fade.alpha = 0;
    blade.keys.push_back(fade);
    EwsElementFile trail = Trail("Trail", 10);
    trail.parent = "Skeleton";
    trail.attachment = "Tip";
    EwsElementFile anchor = Element(6, "Anchor", 10);
    anchor.keys.push_back(EwsKey(6, 0));
    AddEwsKeyRun(anchor, 1, 9, 2);
    // The elements are copied into the effect, so parents, attachments and keys have to be set
    // before this point.
    EwsContainerFile cast =
        Effect("Cast", {skeleton, blade, trail, Emitter("Spark", 20, 5, 10, kCastSparks), anchor});
    cast.links = {{"Skeleton", "Blade"}, {"Skeleton", "Trail"}};

    // Cast and Glow are 10 frames long, so the nodes run sub-effect frames 0 to 9 and hold through
    // the rest of their 20.
    EwsElementFile root = Node("CastNode", "Cast", 20, 9);
    root.children = {"TipGlow"};
    EwsElementFile tip = Node("TipGlow", "Glow", 20, 9);
    tip.parent = "CastNode";
    // Tip is a bone of the skeleton inside Cast, the effect that the parent node runs, so the glow
    // hangs on the end of the blade.
    tip.attachment = "Tip";
    EwsContainerFile scene = Scene({root, tip});
    scene.links = {{"CastNode", "TipGlow"}};
    file.containers = {cast, Effect("Glow", {Billboard("Halo", "glow.bmp", 0, 20, 40, 10)}), scene};
    return file;
}

EwsFile MakeFlyingEws() {
    EwsFile file;
    file.textures = {Bmp("glow.bmp", 0xFFC040), Spark()};
    EwsElementFile flight = Element(0, "Flight", 21);
    flight.effect = "Bolt";
    flight.flight = 1;
    flight.flightStart = 5;
    EwsKeyFile from = EwsKey(0, 0), to = EwsKey(0, 20);
    from.position = {0, 100, 0};
    // The node covers 2000 units along z between frames 0 and 20, 100 a frame on average. Its
    // sub-frame runs to 20 as well, in step with the 21 frames of the Bolt effect.
    to.position = {0, 100, 2000};
    to.subFrame = 20;
    flight.keys.push_back(from);
    AddEwsKeyRun(flight, 1, 19, 3);
    flight.keys.push_back(to);
    file.containers = {
        Effect("Bolt", {Billboard("Core", "glow.bmp", 0, 30, 30, 21), Emitter("Sparks", 40, 40, 21, kBoltSparks)}),
        Scene({flight})};
    return file;
}

EwsFile MakeHitEws() {
    EwsFile file;
    EwsTextureFile burst = Bmp("burst.bmp", 0xFFFFFF, 3);
    // The sequence names its pictures, so the three must also stand as textures of their own in
    // the file. One pass takes 3 * 0.05 = 0.15.
    burst.frames = {"burst1.bmp", "burst2.bmp", "burst3.bmp"};
    burst.frameTime = 0.05f;
    file.textures = {Bmp("burst1.bmp", 0xFF4020), Bmp("burst2.bmp", 0xFF8040), Bmp("burst3.bmp", 0xFFC080), burst,
                     Ember()};
    file.containers = {
        Effect("Burst", {Billboard("Flash", "burst.bmp", 4, 10, 80, 12), Emitter("Debris", 60, 0, 12, kBurstSparks)}),
        Scene({Node("Hit", "Burst", 12, 11)})};
    return file;
}

EwsFile MakeGlowEws() {
    EwsFile file;
    // The shine blends by alpha, so its spot carries its brightness as alpha: no square round it.
    file.textures = {AlphaSpot("shine.tga", 0xFFC040), Spark()};
    EwsElementFile shine = Billboard("Shine", "shine.tga", 0, 25, 25, 20);
    // Billboard makes each key separately, so the blend mode has to be put on all of them, the
    // fillers included.
    for (EwsKeyFile& k : shine.keys) k.blendMode = 1;
    file.containers = {Effect("Sparkle", {Emitter("Pop", 40, 40, 20, kGlowMotes), shine}),
                       Scene({Node("Glow", "Sparkle", 20, 19)})};
    return file;
}

EwsFile MakePotionEws(PotionKind kind) {
    struct Look {
        const char* texture;
        uint32_t colour;
    };
    const Look kLooks[] = {{"potion_life.tga", 0xFF4040}, {"potion_mp.tga", 0x4080FF}, {"potion_st.tga", 0x40FF80}};
    // The enum value is the index, so the table has to keep the order of PotionKind: life, mp, st.
    const Look& look = kLooks[size_t(kind)];
    constexpr uint32_t kFrames = 40;
    constexpr float kTurns = 2, kRadius = 220, kHeight = 80;
    EwsFile file;
    file.textures = {AlphaSpot(look.texture, look.colour)};

    // A column of light that rises from the owner's feet.
    EwsElementFile rise = Billboard("Rise", look.texture, 4, 110, 110, kFrames);
    // Billboard set both half sizes to 110. Only the height is replaced, on the first and last
    // key, so the column grows from 120 to 320 and its width stays.
    rise.keys.front().halfHeight = 120;
    rise.keys.back().halfHeight = 320;
    // A ribbon on a circle about the owner: the node below turns it.
    EwsElementFile ring = Trail("Ring", kFrames);
    // Trail names trail.bmp, which this file doesn't hold; the ring takes the potion's own texture
    // instead.
    ring.resource = look.texture;
    ring.segments = 10;
    ring.keys.front().width = 220;
    ring.local._41 = kRadius;
    ring.local._42 = kHeight;

    EwsElementFile node = Element(0, "Aura", kFrames);
    node.effect = "Aura";
    node.keys.push_back(EwsKey(0, 0));
    AddEwsKeyRun(node, 1, kFrames - 2, 3);
    EwsKeyFile end = EwsKey(0, kFrames - 1);
    // Two turns are about 12.57 radians round the y axis, spread over 39 steps or some 18.5
    // degrees a frame. A whole number of turns ends the ring where it began.
    end.rotation = {0, kTurns * 6.2831853f, 0};
    end.subFrame = uint16_t(kFrames - 1);
    node.keys.push_back(end);
    file.containers = {Effect("Aura", {rise, ring}), Scene({node})};
    return file;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleEffectScripts() {
    const std::string dir = "save2/HighSkill/SecondEffect/";
    const char* kCasters[] = {"ef_0jn_at_bx_sg04", "ef_0jn_at_bx_sg04_heal", "ef_0sa_at_bx_sg04",
                              "ef_0sa_at_bx_sg04_heal", "ef_0ma_at_rd_sg04", "ef_0ma_at_rd_sg04_heal",
                              "ef_0jn_at_sw_sg01", "ef_0jn_at_bx_sg01", "ef_0jn_at_rd_sg01",
                              "ef_0sa_at_sw_sg01", "ef_0sa_at_bx_sg01", "ef_0sa_at_rd_sg01",
                              "ef_0ma_at_sw_sg01", "ef_0ma_at_bx_sg01", "ef_0ma_at_rd_sg01"};
    const char* kFlying[] = {"ef_0jn_at_sw_sg02", "ef_0jn_at_bx_sg02", "ef_0jn_at_rd_sg02",
                             "ef_0sa_at_sw_sg02", "ef_0sa_at_bx_sg02", "ef_0sa_at_rd_sg02",
                             "ef_0ma_at_sw_sg02", "ef_0ma_at_bx_sg02", "ef_0ma_at_rd_sg02"};
    const std::vector<uint8_t> caster = WriteEws(MakeCasterEws()), flying = WriteEws(MakeFlyingEws()),
                               hit = WriteEws(MakeHitEws()), glow = WriteEws(MakeGlowEws()),
                               life = WriteEws(MakePotionEws(PotionKind::kLife)),
                               mp = WriteEws(MakePotionEws(PotionKind::kMp)), st = WriteEws(MakePotionEws(PotionKind::kSt));
    // The order of the list is the effect number, so an entry added or moved shifts all that
    // follow: 15 caster paths, 9 flying, 8 hits, then the firecracker, the item glow and three
    // potions, 37 in all.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const char* n : kCasters) out.push_back({dir + n + ".ews", caster});
    for (const char* n : kFlying) out.push_back({dir + n + ".ews", flying});
    for (int i = 1; i <= 8; ++i) out.push_back({dir + "HitEff/ef_ex" + std::to_string(i) + ".ews", hit});
    out.push_back({dir + "FirecrackerEff/ef_000_nr_bx_fe27.ews", glow});
    out.push_back({dir + "ItemEff/itemeffect.ews", glow});
    out.push_back({dir + "PotionEff/ef_potion_life.ews", life});
    out.push_back({dir + "PotionEff/ef_potion_mp.ews", mp});
    out.push_back({dir + "PotionEff/ef_potion_st.ews", st});
    return out;
}
