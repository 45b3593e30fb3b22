/*
 * Stands in for the scene while characters are tested. Constructing it registers it as the scene
 * link and as the receiver of outgoing frames; from then on actions asked of the scene become text
 * lines in calls, frames become hex strings in sent, and effect draws are kept in draws. Queries
 * are answered from public fields that a test sets beforehand. Destroying it removes both
 * registrations.
 */
#pragma once
// A scene link for the character tests: answers from its fields, records every call as a line,
// and captures what goes out on the connection as the payloads' bytes in hex.
#include <array>
#include <cstdio>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/raster/Raster.h"
#include "world/CLoadProgress.h"
#include "world/CSceneLink.h"

// Use one at a time: a second would take over the link and the sink, and whichever went first
// would clear them for both.
class SceneRecorder : public CSceneLink {
public:
    // A loading screen that notes what it showed and when it went.
    class Loading : public CLoadProgress {
    public:
        // Keeps a reference, so the recorder must outlive the loading screens it hands out.
        explicit Loading(SceneRecorder& s) : m_scene(s) {}
        ~Loading() override { m_scene.calls.push_back("loading gone"); }
        void SetProgress(float f) override {
            char line[32];
            // One decimal, so a step of 0.7f is recorded as "loading 0.7".
            std::snprintf(line, sizeof line, "loading %.1f", double(f));
            m_scene.calls.push_back(line);
        }

    private:
        SceneRecorder& m_scene;
    };

    SceneRecorder() {
        SetSceneLink(this);
        NetClient.SetOutgoingSink([this](const uint8_t* frame, size_t n) {
            std::string hex;
            // Skips 4 bytes of head and 2 of tail: a frame of 9 bytes leaves bytes 4, 5 and 6.
            // Adding 2 to i, rather than taking 2 from n, keeps a very short frame from wrapping
            // the unsigned size. A frame without payload still adds an empty string.
            for (size_t i = 4; i + 2 < n; ++i) {   // the payload between head and tail
                // Just enough for a space, two digits and the closing zero.
                char b[4];
                std::snprintf(b, sizeof b, hex.empty() ? "%02X" : " %02X", frame[i]);
                hex += b;
            }
            sent.push_back(hex);
        });
    }
    ~SceneRecorder() override {
        SetSceneLink(nullptr);
        // The sink holds this recorder's address, so it must be taken away before the recorder is
        // gone.
        NetClient.SetOutgoingSink(nullptr);
    }

    bool MonsterAt(int x, int z) override { return monsterTile && x == monsterX && z == monsterZ; }
    bool ItemAt(int, int) override { return itemHere; }
    void PickUpItemsHere() override { calls.push_back("pick up"); }
    uint8_t CurrentMenu() override { return menu; }
    void OpenMenu(uint8_t id) override { calls.push_back("open menu " + std::to_string(id)); }
    void ShowNotice(int line) override { calls.push_back("notice " + std::to_string(line)); }
    void ShowNoticeText(const char* text) override { calls.push_back(std::string("notice text ") + text); }
    void SetReady(uint32_t r) override { calls.push_back("ready " + std::to_string(r)); }
    std::unique_ptr<CLoadProgress> NewLoadingScreen() override { return std::make_unique<Loading>(*this); }
    EffectHandle StartEffect(uint8_t n, uint16_t owner, int32_t x, int32_t z) override {
        calls.push_back("effect " + std::to_string(n) + " of " + std::to_string(owner) + " at " + std::to_string(x) +
                        "," + std::to_string(z));
        // Counted up before it is returned, so the first handle is 1 and 0 stays free to mean no
        // effect; the two calls below record nothing for handle 0.
        return ++effectsStarted;
    }
    void AimEffect(EffectHandle e, int32_t x, int32_t z) override {
        if (e) calls.push_back("aim effect " + std::to_string(e) + " at " + std::to_string(x) + "," + std::to_string(z));
    }
    void SetEffectTargetOf(EffectHandle e, uint16_t target, uint8_t kind) override {
        if (e) calls.push_back("effect " + std::to_string(e) + " targets " + std::to_string(target) + " of kind " +
                               std::to_string(kind));
    }
    void StopOwnerEffects(uint16_t owner) override { calls.push_back("stop effects of " + std::to_string(owner)); }
    void SendTradeStep(uint8_t step) override { calls.push_back("trade step " + std::to_string(step)); }
    int EffectFrameCount(SceneEffect e, int) override { return e == SceneEffect::kBlood ? 10 : 20; }
    void DrawEffect(SceneEffect e, int frame, int, const Vector3& at) override {
        // Without a device the matrix stays the identity and the draw is recorded with translation
        // 0, 0. Otherwise x and z come from the matrix's fourth row, where the translation stands.
        platform::raster::Matrix world = platform::raster::Matrix::Identity();
        if (D3DDevice) D3DDevice->GetTransform(platform::raster::kTransformWorld, &world);
        draws.push_back({e, frame, at, world.m[3][0], world.m[3][2]});
    }
    // A number outside 0 to 16 reads as 0 instead of indexing past the array.
    uint8_t GameOption(int k) override { return k >= 0 && k < 17 ? options[size_t(k)] : 0; }
    std::string GuildRankText(uint8_t rank) override { return rank ? "R" + std::to_string(rank) : ""; }
    bool PartyMemberLife(uint16_t id, int32_t& hp, int32_t& hpMax) override {
        // For any other id the two outputs keep what the caller had in them. partyId starts at 0,
        // so until a test sets it, id 0 is the one that matches.
        if (id != partyId) return false;
        hp = partyHp;
        hpMax = partyHpMax;
        return true;
    }
    Vector3* UnprojectScreenPoint(Vector3* out, int, int) override {
        *out = underCursor;
        return out;
    }
    // Render x is world x and render z world z here: the region's origin is (0, 0) with z mirrored.
    Vector3* ViewToGridCell(Vector3* out, float x, float, float z) override {
        *out = Vector3{float(int(double(x) * double(0.0025f))), 0.0f, float(int(double(-z) * double(0.0025f)))};
        // The cell is cut toward zero, with z negated first: x = 1000 and z = -1000 both give 2.
        // The float 0.0025f lies slightly below 1/400, so x = 800 gives 1.
        return out;
    }
    const CWorldMap* Map() override { return map; }
    Surface* BarImage() override { return barImage; }
    Surface* MarkImage() override { return markImage; }
    platform::text::Font LabelFont() override { return font; }

    struct Draw {
        SceneEffect effect;
        int frame;
        Vector3 at;                  // the position handed over
        // Kept beside the position so that a test can compare what was passed with where the
        // device would have drawn.
        float worldX, worldZ;        // the world translation the device held for the draw
    };
    std::vector<std::string> calls;
    std::vector<std::string> sent;
    std::vector<Draw> draws;
    uint8_t menu = 0;
    EffectHandle effectsStarted = 0;   // the handle of the last effect started
    bool itemHere = false;
    bool monsterTile = false;
    int monsterX = 0, monsterZ = 0;
    std::array<uint8_t, 17> options{};
    uint16_t partyId = 0;
    int32_t partyHp = 0, partyHpMax = 0;
    Vector3 underCursor;
    // Not owned, like the two images below: a test that sets one keeps it alive while it is used.
    const CWorldMap* map = nullptr;   // the shown region: none, origin (0, 0)
    Surface* barImage = nullptr;
    Surface* markImage = nullptr;
    platform::text::Font font = platform::text::kNoFont;
};
