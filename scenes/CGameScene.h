#pragma once
// The scene of game state 3, the world: reconnects to the game server, loads the region behind the
// loading screen, enters the world and from then on drains the game server's packets, updates and
// draws the world and keeps the game clock and the status line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "effects/CEffectWorld.h"
#include "effects/CSceneEffects.h"
#include "effects/CSnow.h"
#include "effects/HSEffectMgr.h"
#include "gfx/CTexArchive.h"
#include "platform/Text.h"
#include "scenes/CScene.h"
#include "scenes/PacketCatalogue.h"
#include "ui/CNoticeBox.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CSceneFlags.h"
#include "windows/items/CCompass.h"
#include "windows/items/CSystemMenuLink.h"
#include "world/CDropItemList.h"
#include "world/CObjectManager.h"
#include "world/CPathGrid.h"
#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

class ByteReader;
class CCharacter;
class CHSEffectInstance;
class CNetPacket;
class CSubProcLoading;
struct MoogongSkillRecord;
class Surface;

// The game's calendar: advanced 12 game seconds every 2 real seconds.
struct GameClock {
    uint8_t second = 0, minute = 0, hour = 0, day = 0, month = 0;
    uint16_t year = 0;
};

// The scene is also the characters' link to it, the effects' view of its world, the windows' link to
// it and the system window's way out of the world.
class CGameScene : public CScene, public CSceneLink, public CEffectWorld, public CGameSceneLink, public CSystemMenuLink {
public:
    static constexpr int kMaxPacketsPerFrame = 50;
    static constexpr uint16_t kClientVersion = 1005;
    static constexpr int32_t kNoPendingClick = -5000;
    static constexpr int kBarImage = 5;    // game-menu image with the health-bar frame and fill
    static constexpr int kMarkImage = 2;   // game-menu image with the player-killing marks
    // The damage digits on the interface sheet of the bar: two rows of ten images, the digits 1..9
    // then 0, pieces 32..41 (a hit of another kind) above 42..51 (an ordinary hit).
    static constexpr uint8_t kFirstDamageDigit = 32, kDamageDigitCount = 20;
    static constexpr int kDamageDigitLeft = 400, kDamageDigitTop = 150, kDamageDigitWidth = 8, kDamageDigitHeight = 9;
    static Rect DamageDigitRect(uint8_t piece);   // on the sheet; piece outside 32..51: empty

    CGameScene();
    ~CGameScene() override;
    CGameScene(const CGameScene&) = delete;
    CGameScene& operator=(const CGameScene&) = delete;

    int  Init() override;
    void Release() override;
    void Draw() override;
    void Update() override;
    void ProcessPackets() override;
    void OnKeyDown(uintptr_t virtualKey) override;

    void SendEnterGameRequest();   // 0x3E9: version, the record's name, the map, the ticket
    int  SetupLight();
    int  SetupMaterial();
    void HandleCameraKeys();
    void AdvanceClock();
    void DrawHudText();

    // Takes the enter-game reply's calendar; false (and the clock unchanged) when a field is outside
    // its range: month 1..12, a day of that month, hour 0..23, minute and second 0..59.
    bool SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);
    static uint8_t DaysInMonth(uint8_t month);   // February always 28; 0 outside 1..12

    // Runs one payload through the table as the dispatcher does; true when it ends the frame's loop.
    bool DispatchPacket(const CNetPacket& packet);
    // The received row whose handler or window takes this payload; null when the dispatcher drops
    // it (no such row, a row handled elsewhere, or a payload shorter than the row's minimum).
    static const PacketRow* AcceptedRow(const CNetPacket& packet);

    // The link's answers this scene gives: the region, its picking, notices, readiness, the label
    // art and font, and the local player (other players come with the object lists).
    const CWorldMap* Map() override { return &map; }
    Vector3* UnprojectScreenPoint(Vector3* out, int x, int y) override { return map.UnprojectScreenPoint(out, x, y); }
    Vector3* ViewToGridCell(Vector3* out, float x, float y, float z) override { return map.ViewToGridCell(out, x, y, z); }
    void ShowNotice(int textLine) override { Notice(textLine); }
    void ShowNoticeText(const char* text) override { notices.SetText(text, 0, nullptr); }
    void SetReady(uint32_t r) override { ready = r; }
    std::unique_ptr<CLoadProgress> NewLoadingScreen() override;
    void DrawDigits(int32_t x, int32_t y, int32_t value, uint8_t style) override;
    Surface* BarImage() override { return barImage; }
    Surface* MarkImage() override { return markImage; }
    platform::text::Font LabelFont() override { return hudFont; }
    CCharacter* FindAnyCharacter(uint16_t id) override;
    CCharacter* FindAnyCharacterAt(int tileX, int tileZ) override;
    uint8_t CurrentMenu() override { return menus.currentMenu; }
    void OpenMenu(uint8_t id) override { menus.OpenMenu(id); }
    bool PartyMemberLife(uint16_t id, int32_t& hp, int32_t& hpMax) override;
    void SendTradeStep(uint8_t step) override { menus.tradeMenu.SendTradeStep(step); }
    uint8_t GameOption(int k) override;
    std::string GuildRankText(uint8_t rank) override;
    platform::text::Colour GuildRankColour(uint8_t rank) override;

    // Scripted effects through the scene's front end; a started one is aimed by its handle.
    EffectHandle StartEffect(uint8_t number, uint16_t owner, int32_t tileX, int32_t tileZ) override;
    void AimEffect(EffectHandle effect, int32_t tileX, int32_t tileZ) override;
    void SetEffectTargetOf(EffectHandle effect, uint16_t target, uint8_t kind) override;
    void StopOwnerEffects(uint16_t owner) override { effects.StopOwnerEffects(owner); }
    void OnOwnerUpdate(uint16_t owner) override { effects.OnOwnerUpdate(owner); }
    // The scene effects the characters draw through.
    int EffectFrameCount(SceneEffect effect, int schoolIndex) override { return sceneEffects.FrameCount(effect, schoolIndex); }
    void DrawShadow(float x, float z, bool small) override { sceneEffects.DrawShadow(x, z, small); }
    void DrawEffect(SceneEffect effect, int frame, int schoolIndex, const Vector3& at) override {
        sceneEffects.Draw(effect, frame, schoolIndex, at);
    }
    void AttachShells(CNxdMesh& body) override { sceneEffects.AttachShells(body); }
    void DetachShells(CNxdMesh& body) override { sceneEffects.DetachShells(body); }
    void SetShellBlend(bool on) override { CSceneEffects::SetShellBlend(on); }

    // The effects' view of the world: the local player and the characters by id, the monsters of
    // the live list (a dead one reported down).
    uint16_t LocalPlayerId() override;
    bool LocalPlayerPosition(Vector3& world) override;
    bool FindCharacter(uint16_t id, EffectActor& out) override;
    bool FindMonster(uint16_t id, EffectActor& out) override;

    // What the windows and message boxes ask of the scene.
    CSceneFlags* SceneFlags() override { return &flags; }
    CNoticeBox* Notices() override { return &notices; }
    CharacterRecord* PlayerRecord() override;
    uint8_t ChosenSlot() override;
    uint16_t PlayerId() override;
    void ToggleFrameRate() override { showFrames = showFrames ? 0 : 1; }
    // The system window's return switches to the select state.
    void SetGameState(int state) override;

    // The window a packet type belongs to, or null: the dispatcher's window rows.
    CUIWindow* WindowForPacket(uint16_t type);

    CCharacter* FindCharacterAt(int tileX, int tileZ) override;
    bool MonsterAt(int tileX, int tileZ) override;
    bool CharacterAt(int tileX, int tileZ) override;
    bool ItemAt(int tileX, int tileZ) override;
    void PickUpItemsHere() override;
    CObjectManager* Objects() override { return &objects; }
    CDropItemList* GroundItems() override { return &groundItems; }
    CCharacter* Player() override { return rulesPlayer; }
    // The system window's bare requests clear it.
    uint32_t* InGameFlag() override { return &inGame; }
    EffectHandle StartGlow(uint16_t owner, int32_t tileX, int32_t tileZ, float offsetX, float offsetZ) override;
    void StopGlow(EffectHandle glow) override;
    Surface* ObjectTexture(ObjectTextures set, uint16_t number) override;
    StepTarget TargetAfterStep() override;
    void ClickTargetMonster() override;
    void UseSkillOnTargetCharacter() override;
    bool NpcTargetTile(Vector3& tile) override;
    void TalkToNpc() override;
    void BeforeNpcTalk() override;

    // Map change, screenshot and the render position of sounds.
    void ChangeMap(uint8_t mapNumber);   // 0 reloads the current map and tells the server
    void SaveScreenshot() override;
    Vector3 WorldToRender(const Vector3& world) const;   // kept as part of the scene's interface; nothing calls it today

    // The world mouse: the hover, the click and the walk fallback.
    void PickTarget(const Vector3& point);
    int IsPickable(uint32_t left, uint32_t ctrl, const Vector3& point);
    void HandleClick(uint32_t left, uint32_t ctrl, uint32_t right, uint32_t dbl, const Vector3& point);
    // From target tile a toward tile b, the first tile walkable and free; a when none is.
    Vector3* LastFreeCellOnLine(Vector3* out, const Vector3& a, const Vector3& b);
    // After the hover: the click at once, or deferred while a player killer attacks.
    void UpdateWorldMouse();   // the mouse's world point, the hover, then the click
    void UpdateWorldClick(uint32_t left, uint32_t ctrl, uint32_t right, uint32_t dbl, const Vector3& point);

    CWorldMap map;
    CMenuManager menus;
    CObjectManager objects;
    CDropItemList groundItems;
    CNoticeBox notices;
    CMouseCursor cursor;
    CPathGrid grid;
    CCompass compass;
    CSnow snow;
    CSceneEffects sceneEffects;
    HSEffectMgr effects;
    CSceneFlags flags;
    Surface* barImage = nullptr;         // game-menu image 5; owned by the resource cache
    Surface* markImage = nullptr;        // game-menu image 2; owned by the resource cache
    platform::text::Font hudFont = platform::text::kNoFont;
    GameClock clock;
    uint32_t showFrames = 0;             // 1 shows the frames-per-second text
    std::unique_ptr<CSubProcLoading> loading;
    CTexArchive npcTextures;
    CTexArchive mobTextures;
    CTexArchive itemTextures;
    uint32_t ready = 0;                  // 0 until the server placed the player
    uint32_t inGame = 0;                 // 1 from the end of Init until the return or quit request went out
    CCharacter* rulesPlayer = nullptr;   // the local player from Init to Release: the bag rules act on it

    // The deferred world click.
    int32_t pendingClickTimer = kNoPendingClick;
    Vector3 pendingClickPoint;
    uint32_t pendingLeft = 0, pendingCtrl = 0, pendingDouble = 0, pendingRight = 0, pendingTick = 0;

    static float ClockAccumulator;      // real seconds towards the next clock step

private:
    void Notice(int textLine);
    // The equipment durability that several bodies end with: slot 1..10 with a worn item of some
    // durability takes the u16 that follows; any other slot reads nothing more.
    void UpdateDurability(uint8_t slot, ByteReader& in);

    bool OnEnterGame(ByteReader& in);
    bool OnPlacement(ByteReader& in);
    bool OnChangeMap(ByteReader& in);
    bool OnServerNotice(ByteReader& in);
    bool OnExpNotice(ByteReader& in);
    bool OnRestrict(ByteReader& in);
    bool OnUnrestrict(ByteReader& in);
    bool OnReset(ByteReader& in);
    bool OnGuildName(ByteReader& in);
    bool OnGuildLists(ByteReader& in);
    bool OnGuildMemberLevel(ByteReader& in);
    bool OnGuildMemberOnline(ByteReader& in);
    bool OnGuildMemberOffline(ByteReader& in);
    bool OnGuildWarning(ByteReader& in);
    bool OnFameOf(ByteReader& in);
    bool OnPkValueOf(ByteReader& in);
    bool OnSkillEffect(ByteReader& in);
    bool OnSkillHit(ByteReader& in);
    bool OnAreaSkillHits(ByteReader& in);
    bool OnEffectAim(ByteReader& in);
    bool OnPotionAura(ByteReader& in);
    bool OnLife(ByteReader& in);
    bool OnLifeAndPk(ByteReader& in);
    bool OnLifeHit(ByteReader& in);
    bool OnExperience(ByteReader& in);
    bool OnExperienceAndFame(ByteReader& in);
    bool OnPkAndFame(ByteReader& in);
    bool OnSkillSlot(ByteReader& in);
    bool OnEnergy(ByteReader& in);
    bool OnStamina(ByteReader& in);
    bool OnDerivedStats(ByteReader& in);
    bool OnLevel(ByteReader& in);
    bool OnSystemNotice(ByteReader& in);
    bool OnOptions(ByteReader& in);
    bool OnSnow(ByteReader& in);
    void ApplyHit(uint16_t skill, uint8_t targetKind, uint16_t targetId);

    // The world's objects (CGameSceneObjects.cpp).
    bool OnCharacterAppear(ByteReader& in);
    bool OnCharacterLeave(ByteReader& in);
    bool OnCharacterMove(ByteReader& in);
    bool OnCharacterStand(ByteReader& in);
    bool OnCharacterAttack(ByteReader& in);
    bool OnCharacterDying(ByteReader& in);
    bool OnCharacterCombat(ByteReader& in);
    bool OnCharacterGesture(ByteReader& in);
    bool OnCharacterRestStart(ByteReader& in);
    bool OnCharacterRestEnd(ByteReader& in);
    bool RestAction(ByteReader& in, uint32_t action);
    bool OnStance(ByteReader& in);
    bool OnPkModeOf(ByteReader& in);
    bool OnDirectionOf(ByteReader& in);
    bool OnStanceFade(ByteReader& in);
    bool OnNpcAppear(ByteReader& in);
    bool OnNpcLeave(ByteReader& in);
    bool OnNpcTalk(ByteReader& in);
    bool OnNpcPkNotice(ByteReader& in);
    bool OnNpcFineNotice(ByteReader& in);
    bool OnNpcIdle(ByteReader& in);
    bool OnNpcWalk(ByteReader& in);
    bool OnMonsterAppear(ByteReader& in);
    bool OnMonsterLeave(ByteReader& in);
    bool OnMonsterIdle(ByteReader& in);
    bool OnMonsterStep(ByteReader& in);
    bool OnMonsterAttack(ByteReader& in);
    bool OnMonsterDeath(ByteReader& in);
    bool OnMonsterHit(ByteReader& in);
    bool OnGroundItemAppear(ByteReader& in);
    bool OnGroundItemLeave(ByteReader& in);

    // The world mouse's lookups at the point's tile (CGameSceneWorld.cpp).
    struct WorldPick {
        Vector3 tile, world;
        CMonster* monster = nullptr;
        CNpc* npc = nullptr;
        CDropItem* item = nullptr;
        CCharacter* character = nullptr;
    };
    WorldPick LookUp(const Vector3& point);
    void GroundPlaneTile(const Vector3& point, Vector3& tile) const;
    void WalkToward(const Vector3& tile);
    void ClearPendingClick();
    void StartHitEffect(const MoogongSkillRecord& skill, const CCharacter& target);

    friend struct PacketCatalogueRows;   // the packet catalogue's rows name the handlers above
};

// The one game scene while the world is shown: set by its constructor, cleared by its destructor.
extern CGameScene* GameScene;
