#pragma once
// The scene link over the stand-ins of the effects and windows not built yet: it gives the
// characters the region, the label art, a font and the recorded effect objects, keeps the menu,
// notice and readiness calls as a record, and answers every object query with nothing. The game
// scene takes its place once it holds the object lists, the ground items and the windows.
#include <cstdint>
#include <string>
#include <vector>

#include "effects/CBloodEffect.h"
#include "effects/CCharShadow.h"
#include "effects/CEffectWorld.h"
#include "effects/CHSBanEffect.h"
#include "effects/CHSBoEffect.h"
#include "effects/CHSDrawEffect.h"
#include "effects/CHSGsEffect.h"
#include "effects/CHoSinEffect.h"
#include "effects/CLevelUpEffect.h"
#include "effects/CMugongEffect.h"
#include "effects/CPickEffect.h"
#include "effects/HSEffectMgr.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"
#include "world/CSceneLink.h"

// It is also the effects' view of the world: the local player and the characters by id.
class CStandInSceneLink : public CSceneLink, public CEffectWorld {
public:
    static constexpr int kBarImage = 5;    // game-menu image with the health-bar frame and fill
    static constexpr int kMarkImage = 2;   // game-menu image with the player-killing marks

    explicit CStandInSceneLink(const CWorldMap* map = nullptr) : m_map(map) { effects.SetWorld(this); }
    ~CStandInSceneLink() override;
    CStandInSceneLink(const CStandInSceneLink&) = delete;
    CStandInSceneLink& operator=(const CStandInSceneLink&) = delete;

    const CWorldMap* Map() override { return m_map; }
    Vector3* UnprojectScreenPoint(Vector3* out, int x, int y) override;
    Vector3* ViewToGridCell(Vector3* out, float x, float y, float z) override;
    void SetMap(const CWorldMap* map) { m_map = map; }

    uint8_t CurrentMenu() override { return currentMenu; }
    void OpenMenu(uint8_t id) override;
    void ShowNotice(int textLine) override { notices.push_back(textLine); }
    void SetReady(uint32_t r) override { ready = r; }

    bool StartEffect(uint8_t number, uint16_t owner, int32_t tileX, int32_t tileZ) override;
    void SetEffectTarget(uint16_t owner, int32_t tileX, int32_t tileZ) override;
    void SetEffectTargetId(uint16_t owner, uint16_t target, uint8_t kind) override {
        effects.SetEffectTargetId(owner, target, kind);
    }
    void StopOwnerEffects(uint16_t owner) override { effects.StopOwnerEffects(owner); }
    void OnOwnerUpdate(uint16_t owner) override { effects.OnOwnerUpdate(owner); }

    int EffectFrameCount(SceneEffect effect, int schoolIndex) override;
    void DrawShadow(float x, float z, bool small) override;
    void DrawEffect(SceneEffect effect, int frame, int schoolIndex, const Vector3& at) override;
    void AttachShells(CNxdMesh& body) override { ban.AttachParts(body); }
    void DetachShells(CNxdMesh& body) override { ban.DetachParts(body); }
    void SetShellBlend(bool on) override { CHSBanEffect::SetBlendState(on); }

    uint8_t GameOption(int k) override;
    std::string GuildRankText(uint8_t rank) override;
    text::Colour GuildRankColour(uint8_t rank) override;
    bool PartyMemberLife(uint16_t id, int32_t& hp, int32_t& hpMax) override;
    void SendTradeStep(uint8_t step) override { trade.SendTradeStep(step); }

    // The effects' world; the game scene adds the monsters of its object lists.
    uint16_t LocalPlayerId() override;
    bool LocalPlayerPosition(Vector3& world) override;
    bool FindCharacter(uint16_t id, EffectActor& out) override;

    Surface* BarImage() override;
    Surface* MarkImage() override;
    text::Font LabelFont() override;

    // The scene's effect objects in its member order, and the windows' stand-ins.
    CBloodEffect blood;
    CMugongEffect mugong;
    CLevelUpEffect levelUp;
    CCharShadow shadow;
    CHoSinEffect hoSin;
    CHSDrawEffect hsDraw;
    CHSGsEffect hsGs;
    CHSBoEffect hsBo;
    CHSBanEffect ban;
    HSEffectMgr effects;
    CPickEffect pick;   // the local player's marker; the world cannot hold an effect
    CPartyMenu party;
    CTradeMenu trade;

    uint8_t currentMenu = 0;
    std::vector<uint8_t> openedMenus;
    std::vector<int> notices;
    uint32_t ready = 1;

private:
    const CWorldMap* m_map = nullptr;
    text::Font m_font = text::kNoFont;
};
