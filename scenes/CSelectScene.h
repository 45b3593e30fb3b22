#pragma once
// Game state 1: asks the login server for the account's characters, shows the three slots as a
// carousel of 3D previews on a stage, hosts the select and creation windows, and drains every packet
// of the login server, routing the answers of creation, deletion and the delete check.
#include <cstdint>
#include <memory>

#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "scenes/CCharCreateMenu.h"
#include "scenes/CCharPreview.h"
#include "scenes/CCharSelectMenu.h"
#include "scenes/CCursorTrail.h"
#include "scenes/CScene.h"
#include "scenes/CharacterSlot.h"
#include "sound/CSfxVoice.h"

class CNetPacket;
class Surface;

class CSelectScene : public CScene {
public:
    static constexpr int kBackgroundImage = 1;   // "menu\externmenu2\emu05.kxb"
    static constexpr int kCursorImage = 12;      // the cursor sheet of the game-menu art
    static constexpr size_t kEntrySize = 2022;   // one character-list entry
    static constexpr float kCarouselRadius = 700;          // the slots stand on this circle about the stage
    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr uint8_t kIdleMotion = 1, kFrontMotion = 32;   // the previews' motion slots

    CSelectScene() = default;
    ~CSelectScene() override;

    int  Init() override;
    void Release() override;
    void Draw() override;
    void Update() override;
    void ProcessPackets() override;
    void OnKeyDown(uintptr_t virtualKey) override;

    // Turns the camera about the stage; `stageAngle` stays in 0 .. 2 pi.
    void TurnStage(float radians);
    void MoveCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);
    void DeletePreview(int slot);
    void SetPreviewMotion(int slot, uint8_t motionSlot);
    void SwitchMusic(int from, int to);
    void SumEquipmentBonus(CharacterSlot& slot);

    // Part of Draw, the stage in the right-hand part of the screen (before the window).
    void DrawSelectStage(uint8_t turning);
    void DrawCreateStage();

    CCharSelectMenu selectWindow;
    CCharCreateMenu createWindow;
    CCursorTrail cursorTrail;
    Surface* background = nullptr;    // owned by the resource cache
    Surface* cursorImage = nullptr;   // owned by the resource cache
    CObjArchive stageMeshes;
    CTexArchive stageTextures;
    uint8_t carouselSteps = 0;
    float stageAngle = 0;
    int32_t carouselDirection = 0;
    std::unique_ptr<CCharPreview> previews[3];
    CharacterSlot slots[3];
    CSfxVoice music[2];

private:
    void HandlePacket(const CNetPacket& packet);
    void OnCharacterList(const uint8_t* body, uint32_t length);
    void SelectStoredSlot();
    void DrawCursor();
    void DrawStageGroup(int group, int texture);
};

// The second name colour of the top fame tiers as a GDI colour (red in the low byte); below the
// first tier nothing is written. Non-zero when *colour is non-zero afterwards.
int FameSecondColor(uint32_t fame, uint32_t* colour);

extern int8_t SelectedSlot;       // 0..2, the slot in front of the carousel
extern uint8_t SelectSubScreen;   // 0 select, 1 creation
extern uint8_t ChosenSlot;        // the slot that was started
extern float CarouselAngle;       // degrees the running carousel turn has come, 0 .. +-120
extern float CreateTurnTimer;     // seconds since the last turn on the creation sub-screen
extern int RingAngle;             // degrees, 0..359
extern int RingFrame;
