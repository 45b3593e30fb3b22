#pragma once
// What the characters ask of the layers above the world: the game scene with its object lists,
// ground items, notice line, menu manager and the effects it holds, and the windows' few facts
// (options, party, guild texts, trade). The game scene fills it in; until one is set the default
// answers nothing, starts nothing and draws nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Vector3.h"
#include "platform/Text.h"

class CCharacter;
class CLoadProgress;
class CDropItemList;
class CNxdMesh;
class CObjectManager;
class CWorldMap;
class Surface;

// The scene-effect objects the characters draw through, in the game scene's member order.
enum class SceneEffect : uint8_t { kBlood, kMugong, kLevelUp, kHoSin, kHSDraw, kHSGs, kHSBo, kHSBan };

// The game scene's texture archives that monsters, npcs and ground items are drawn with.
enum class ObjectTextures : uint8_t { kMob, kNpc, kItem };

// One started scripted effect: the serial of its instance, 0 for none. A handle kept past the end of
// its instance finds nothing; it never reaches another start's instance.
using EffectHandle = uint32_t;

// What the local player's last step found to aim at again.
enum class StepTarget : uint8_t { kNone, kMonster, kCharacter };

class CSceneLink {
public:
    virtual ~CSceneLink() = default;

    // Object lists and ground items.
    virtual bool MonsterAt(int /*tileX*/, int /*tileZ*/) { return false; }
    virtual bool CharacterAt(int /*tileX*/, int /*tileZ*/) { return false; }
    virtual bool ItemAt(int /*tileX*/, int /*tileZ*/) { return false; }
    // The character with an id, the local player included; the one on a tile, the local player
    // included (Any) or other players only.
    virtual CCharacter* FindAnyCharacter(uint16_t /*id*/) { return nullptr; }
    virtual CCharacter* FindAnyCharacterAt(int /*tileX*/, int /*tileZ*/) { return nullptr; }
    virtual CCharacter* FindCharacterAt(int /*tileX*/, int /*tileZ*/) { return nullptr; }
    virtual void PickUpItemsHere() {}
    // The lists themselves: the other players, npcs and monsters, and the ground items; null without a scene.
    virtual CObjectManager* Objects() { return nullptr; }
    virtual CDropItemList* GroundItems() { return nullptr; }
    // The local player the bag rules act on, from the scene's start to its release; null otherwise.
    virtual CCharacter* Player() { return nullptr; }
    // The in-game flag: 1 from the end of the scene's start until the return or quit request went
    // out, which clears it; null without a scene.
    virtual uint32_t* InGameFlag() { return nullptr; }

    // The local player's targets: what to aim at after a step, and the calls that aim.
    virtual StepTarget TargetAfterStep() { return StepTarget::kNone; }
    virtual void ClickTargetMonster() {}
    virtual void UseSkillOnTargetCharacter() {}
    // The tile of the targeted non-player character; false without one.
    virtual bool NpcTargetTile(Vector3& /*tile*/) { return false; }
    virtual void TalkToNpc() {}
    // Called before a talk request goes out: the NPC window forgets a shop it shows.
    virtual void BeforeNpcTalk() {}

    // The region shown, and the ground under a screen point as the region's picking gives it.
    virtual const CWorldMap* Map() { return nullptr; }
    virtual Vector3* UnprojectScreenPoint(Vector3* /*out*/, int /*x*/, int /*y*/) { return nullptr; }
    virtual Vector3* ViewToGridCell(Vector3* /*out*/, float /*x*/, float /*y*/, float /*z*/) { return nullptr; }

    // Menu manager, notice line, readiness, the loading screen a warp gate shows.
    virtual uint8_t CurrentMenu() { return 0; }
    virtual void OpenMenu(uint8_t /*id*/) {}
    virtual void ShowNotice(int /*textLine*/) {}
    virtual void ShowNoticeText(const char* /*text*/) {}   // a formatted notice on line 0
    virtual void SetReady(uint32_t /*ready*/) {}
    virtual std::unique_ptr<CLoadProgress> NewLoadingScreen();

    // Scripted effects. A start hands back its instance, which the caller aims by the handle: the
    // owner's first effect may be another (an aura). Aiming handle 0 or an ended one does nothing;
    // a target kind is 2 a monster, 3 a character.
    virtual EffectHandle StartEffect(uint8_t /*number*/, uint16_t /*owner*/, int32_t /*tileX*/, int32_t /*tileZ*/) { return 0; }
    virtual void AimEffect(EffectHandle /*effect*/, int32_t /*tileX*/, int32_t /*tileZ*/) {}
    virtual void SetEffectTargetOf(EffectHandle /*effect*/, uint16_t /*target*/, uint8_t /*kind*/) {}
    virtual void StopOwnerEffects(uint16_t /*owner*/) {}
    virtual void OnOwnerUpdate(uint16_t /*owner*/) {}
    // A ground item's looping glow, shifted by the item's offsets; the handle stops exactly that
    // instance (item ids share the owner space with characters and monsters). 0: nothing started.
    virtual EffectHandle StartGlow(uint16_t /*owner*/, int32_t /*tileX*/, int32_t /*tileZ*/, float /*offsetX*/,
                                   float /*offsetZ*/) { return 0; }
    virtual void StopGlow(EffectHandle /*glow*/) {}

    // Scene effects: frame counts the clocks end or loop on, and the draws (render coordinates).
    virtual int EffectFrameCount(SceneEffect /*effect*/, int /*schoolIndex*/) { return 20; }
    virtual void DrawShadow(float /*x*/, float /*z*/, bool /*small*/) {}
    virtual void DrawEffect(SceneEffect /*effect*/, int /*frame*/, int /*schoolIndex*/, const Vector3& /*at*/) {}
    // A damage number in the scene's digit images of a style, its first digit at (x, y).
    virtual void DrawDigits(int32_t /*x*/, int32_t /*y*/, int32_t /*value*/, uint8_t /*style*/) {}
    virtual void AttachShells(CNxdMesh& /*body*/) {}
    virtual void DetachShells(CNxdMesh& /*body*/) {}
    virtual void SetShellBlend(bool /*on*/) {}

    // The windows' facts.
    virtual uint8_t GameOption(int /*k*/) { return 0; }
    virtual std::string GuildRankText(uint8_t /*rank*/) { return {}; }
    virtual platform::text::Colour GuildRankColour(uint8_t /*rank*/) { return 0xFFFFFF; }
    // The life of a party member by character id; false when there is no party or no such member.
    virtual bool PartyMemberLife(uint16_t /*id*/, int32_t& /*hp*/, int32_t& /*hpMax*/) { return false; }
    virtual void SendTradeStep(uint8_t /*step*/) {}

    // The label art and font of the overlay.
    virtual Surface* BarImage() { return nullptr; }
    virtual Surface* MarkImage() { return nullptr; }
    virtual platform::text::Font LabelFont() { return platform::text::kNoFont; }
    // Texture number (1-based) of an archive; null when the archive or the number has none.
    virtual Surface* ObjectTexture(ObjectTextures /*set*/, uint16_t /*number*/) { return nullptr; }
};

// The link the characters use: the one set, or a default that does nothing.
void SetSceneLink(CSceneLink* link);
CSceneLink& SceneLink();
