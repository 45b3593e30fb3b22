// Where the world's sounds play: the characters' frame and weapon sounds and the monsters' sound
// frames, placed relative to the camera, on the dummy device with its mix run by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundEffects.h"
#include "sound/SoundFileTable.h"
#include "tools/formats/WaveWriter.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CCharacter.h"
#include "world/CMonster.h"
#include "world/MapWithOrigin.h"
#include "world/SceneRecorder.h"

namespace {

constexpr uint16_t kHitSound = 69, kGrowlSound = 162;
constexpr int16_t kHitLevel = 8000, kGrowlLevel = 16000;   // told apart by their level

// A second of one constant mono sample at the sound's table entry (sound n is entry n + 1).
void WriteConstantSound(const ScratchDir& dir, uint16_t sound, int16_t level) {
    WaveSpec spec;
    spec.channels = 1;
    spec.sampleRate = platform::audio::kDeviceRate;
    spec.samples = Pcm16Bytes(std::vector<int16_t>(platform::audio::kDeviceRate, level));
    std::string name = SoundFileTable()[size_t(sound) + 1];
    for (char& c : name)
        if (c == '\\') c = '/';
    ASSERT_TRUE(WriteWaveFile(dir.HostPath(name), spec)) << name;
}

class SoundAtActors : public ::testing::Test {
protected:
    void TearDown() override {
        SoundMgr.reset();
        TableMgr.FreeAll();
        Camera = CCamera{};
        platform::frametime::ResetFrameTimeForTests();
    }
    // The region with its origin, the two sounds beside it, the tables and a fresh sound manager.
    void Start(const SampleTables& tables, int32_t originX, int32_t originZ) {
        SoundMgr.reset();
        region.reset();   // a scratch folder going restores the game folder: the old one goes first
        region = std::make_unique<MapWithOrigin>(originX, originZ);
        ASSERT_TRUE(region->ok);
        ASSERT_EQ(region->map.OriginX(), originX);
        ASSERT_EQ(region->map.OriginZ(), originZ);
        scene.map = &region->map;
        WriteConstantSound(region->dir, kHitSound, kHitLevel);
        WriteConstantSound(region->dir, kGrowlSound, kGrowlLevel);
        TableMgr.FreeAll();
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(tables)));
        SoundMgr = std::make_unique<CSoundMgr>();
        ASSERT_TRUE(SoundMgr->Init(nullptr, 10000000, uint32_t(kSoundFileCount), SoundFileTable()));
        platform::audio::SetPausedForTests(true);
        FrameSeconds = 0.05f;   // one animation frame an update
    }
    // The one voice playing; null when none or more than one is.
    static const CSfxVoice* OnlyVoice() {
        const CSfxVoice* only = nullptr;
        for (int s = 0; s < CSoundMgr::kVoiceSlots; ++s) {
            const CSfxVoice* v = SoundMgr->VoiceInSlot(s);
            if (!v) continue;
            if (only) return nullptr;
            only = v;
        }
        return only;
    }
    static bool NoVoice() { return SoundMgr->FreeSlotCount() == size_t(CSoundMgr::kVoiceSlots); }
    // Updates an actor until a sound starts; false after 40 updates (two seconds) of silence.
    template <typename Actor>
    static bool UpdateUntilHeard(Actor& a) {
        for (int i = 0; i < 40 && NoVoice(); ++i) a.Update();
        return !NoVoice();
    }
    std::unique_ptr<CMonster> Monster(uint16_t x, uint16_t z) {
        const std::vector<uint8_t> packet = MonsterAppearPacket(7, 1, x, z, 50, 1);
        ByteReader in(packet.data(), packet.size());
        in.Skip(4);   // the type and the id, as the dispatcher reads them
        return CMonster::CreateFromPacket(in);
    }

    SceneRecorder scene;
    std::unique_ptr<MapWithOrigin> region;
};

enum class Caller { kFrameSound, kWeaponSound, kMonsterSoundFrame, kAtListener };

struct PlaceCase {
    const char* name;
    Caller caller;
    Vector3 world;
    int32_t originX, originZ;
    Vector3 eye;
    Vector3 heard;   // what the sound manager is handed
};

// x: (x - origin x - eye x) x 0.002; y: (2916 - eye y) x 0.002; z: (-(z - origin z) - eye z) x 0.002.
const PlaceCase kPlaceCases[] = {
    {"a character's frame sound: the origin taken off, z mirrored, relative to the eye", Caller::kFrameSound,
     {10400.5f, 37, 9800}, 2000, 1000, {11215, 3005, -11640}, {-5.629f, -0.178f, 5.68f}},
    {"only the height differs: the same place, every sound at the height 2916", Caller::kFrameSound,
     {10400.5f, 500, 9800}, 2000, 1000, {11215, 3005, -11640}, {-5.629f, -0.178f, 5.68f}},
    {"a character's weapon sound, under an eye lower than 2916", Caller::kWeaponSound, {5000, 0, 20000}, 0,
     12000, {4000, 2416, -3000}, {2.0f, 1.0f, -10.0f}},
    {"a monster's sound frame", Caller::kMonsterSoundFrame, {14200, 120, 6600}, 3000, 3000, {11215, 3005, -11640},
     {-0.03f, -0.178f, 16.08f}},
    {"a sound without a place stays on the listener", Caller::kAtListener, {14200, 120, 6600}, 3000, 3000,
     {11215, 3005, -11640}, {0, 0, 0}},
};

TEST_F(SoundAtActors, EachCallerHandsOverTheCameraRelativePosition) {
    SampleTables tables = MakeSampleTables();
    for (auto* motions : {&tables.charAni, &tables.mobAni})
        for (AniRecord& a : *motions) {
            a.soundFrames = {};
            a.soundNumbers = {};
            a.soundFrames[0] = 2;   // shown frame 1
            a.soundNumbers[0] = kHitSound;
        }
    for (const PlaceCase& c : kPlaceCases) {
        Start(tables, c.originX, c.originZ);
        Camera.eye = c.eye;
        CCharacter character;
        character.record.kind = 1;
        character.kindRecord = TableMgr.GetChar(0);
        character.worldPos = c.world;
        std::unique_ptr<CMonster> monster = Monster(30, 30);
        ASSERT_TRUE(monster) << c.name;
        monster->worldPos = c.world;
        switch (c.caller) {
        case Caller::kFrameSound:
            character.SetAction(1);
            EXPECT_TRUE(UpdateUntilHeard(character)) << c.name;
            break;
        case Caller::kWeaponSound: character.PlayWeaponSound(kHitSound, 0); break;
        case Caller::kMonsterSoundFrame: EXPECT_TRUE(UpdateUntilHeard(*monster)) << c.name; break;
        case Caller::kAtListener: PlaySoundEffect(kHitSound); break;
        }
        const CSfxVoice* voice = OnlyVoice();
        ASSERT_NE(voice, nullptr) << c.name;
        const platform::audio::Vec3 at = voice->GetPosition();
        EXPECT_FLOAT_EQ(at.x, c.heard.x) << c.name;
        EXPECT_FLOAT_EQ(at.y, c.heard.y) << c.name;
        EXPECT_FLOAT_EQ(at.z, c.heard.z) << c.name;
    }
}

// The sample camera as the game scene sets it, the followed player at render (9000, -9000), and a
// monster of the sample some two tiles up the screen and one to the right of it: its attack growls
// at the hit frame as loud as a player hears it, not a thousandth of that.
TEST_F(SoundAtActors, AMonstersGrowlBesideThePlayerIsHeardFromItsSide) {
    Start(MakeSampleTables(), 3485, 4060);
    Camera.SetEyeXYZ(11215, 3005, -11640);
    Camera.target = Vector3{9000, 500, -9000};
    Camera.UpdateAngles();
    SoundMgr->SetListenerOrientation(Camera.target.x - Camera.eye.x, Camera.target.y - Camera.eye.y,
                                     Camera.target.z - Camera.eye.z, 0, 1, 0, 0);
    // Tile (30, 30) is world (12200, 12200): render (8715, -8140), sound (-5, -0.178, 7).
    std::unique_ptr<CMonster> monster = Monster(30, 30);
    ASSERT_TRUE(monster);
    monster->SetAction(kMonsterAttacking);
    ASSERT_TRUE(UpdateUntilHeard(*monster));
    const int hitFrame = TableMgr.GetMobAni(monster->motion - 1)->hitFrames[0] - 1;
    EXPECT_EQ(monster->wholeFrame, hitFrame) << "the growl comes with the blow";

    // 8.604 from the listener: 1/8.604 of the level on the right. Right of the listener is
    // up x front = (2640, 0, 2215); the sound's share of it, 2305 / (8.604 x 3446.1) = 0.0777, takes
    // half that off the left: 1859.6 and 1787.3 of the growl's 16000.
    std::vector<int16_t> out(2);
    platform::audio::Render(out.data(), 1);
    EXPECT_NEAR(out[0], 1787, 1) << "left";
    EXPECT_NEAR(out[1], 1860, 1) << "right";
    EXPECT_GT(out[1], out[0]) << "from the right";
}

}  // namespace
