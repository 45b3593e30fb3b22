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

    // 0x644's fame: a new title grade shows the title change as a notice.
    void SetFame(int32_t value);
    // May the player start skill s now (notices say why not); may an attack with it go on.
    bool CanUseSkill(uint16_t s) const;
    bool CanContinueSkill(uint16_t s) const;

private:
    void ShowNotice(int textLine) const;
    void SendPkMode() const;
};

// May character a attack character b, by a's player-killing mode and b's mode and PK value.
bool IsCharacterHostile(const CCharacter& a, const CCharacter& b);

extern std::unique_ptr<CMyCharacter> LocalPlayer;
