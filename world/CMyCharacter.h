#pragma once
// The player's own character: the target, the region and game server, the conversation state, the
// player-killing mode with its 30-second transitions and the derived values of the status window.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Vector3.h"
#include "world/CCharacter.h"

class CMyCharacter : public CCharacter {
public:
    static constexpr uint32_t kPkTransitionMs = 30000;
    static constexpr int kPkLevel = 30;              // the lowest level that may turn player killing on

    CMyCharacter();
    ~CMyCharacter() override;

    void Update() override;

    // Request 1 (key W) or 2 (key K).
    void SetPkMode(int request);
    // Ends a 30-second transition once it has run (the tick difference taken unsigned).
    void UpdatePkTimer();

    int32_t targetId = -1;                 // monster or character attacked or approached; -1 none
    std::string gameServerAddress;         // dotted IPv4 text, at most 16 characters
    uint16_t gameServerPort = 0;
    int32_t pickedKind = -1;               // under the mouse: school - 1 of a character, 3 a monster
    uint16_t npcTargetId = 0;
    uint8_t npcTalkState = 0;
    uint16_t dialogId = 0;
    uint32_t pkModeTick = 0;               // when a transition began; 0 when none runs
    std::array<uint16_t, 8> derivedStats{};
    Vector3 groundTarget;
    uint8_t clickMode = 0;                 // 1 after a left click, 2 after a right click

    int32_t AttackTargetId() const override { return targetId; }
    void SetAttackTargetId(int32_t id) override { targetId = id; }
    Vector3 GroundTarget() const override { return groundTarget; }

    // The combat key: standing it changes stance through action 9, walking it tells the server.
    void ToggleCombatMode();
    // Faces a tile without moving; the server is told of a new direction.
    void TurnToward(const Vector3& tile);
    // An attack with the active (k = 0) or stance (k = 1) slot's skill, or a plain one.
    void StartAttack(int k);
    // The click reactions on characters and the ground.
    void ClickCharacter(CCharacter* x);
    void UseSkillOnCharacter(const Vector3& tile);
    void AttackPosition(const Vector3& tile);
    void TalkToNpc(uint16_t npcId);
    int IsWithinSixTiles(const Vector3& tile) const;
    // The tile n tiles against direction d from a tile: the tile in front of a target, on our side.
    static Vector3 OffsetInDirection(uint8_t d, Vector3 tile, int n);

    // 0x644's fame: a new title grade shows the title change as a notice.
    void SetFame(int32_t value);

private:
    void ShowNotice(int textLine) const;
    void SendPkMode() const;
    // Walks to the tile n steps before a target tile on the player's side.
    void ApproachTile(const Vector3& target, int n);
};

// May character a attack character b, by a's player-killing mode and b's mode and PK value.
bool IsCharacterHostile(const CCharacter& a, const CCharacter& b);

extern std::unique_ptr<CMyCharacter> LocalPlayer;
