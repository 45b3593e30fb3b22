#pragma once
// The game side of the loopback server: enters the account's characters into the sample regions,
// answers the options request, logs the moves and attacks it is told of, and runs a script of the
// loopback commands once the player is placed (for the rare and hostile packets).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/loopback/ChatAnswers.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/QuickSlotAnswers.h"
#include "tools/loopback/SocialAnswers.h"
#include "tools/loopback/StatusAnswers.h"
#include "tools/loopback/StoreAnswers.h"

class LoopbackServer;

class GameResponder {
public:
    using Packets = std::vector<std::vector<uint8_t>>;
    static constexpr uint16_t kPlayerIdBase = 100;   // the player of slot s gets id 100 + s
    static constexpr uint16_t kYear = 2026;
    static constexpr uint8_t kMonth = 3, kDay = 1, kHour = 12;
    static constexpr uint8_t kSnowOff = 0;
    static constexpr uint16_t kHitReport = 0x460;
    static constexpr uint16_t kDefaultSkill = 4;   // the sample skill whose cast flies

    // `account`: whose characters may enter; read at every request, so creations count. The item,
    // warehouse and NPC requests all change the one record of the placed character, which goes back
    // into the account at once, so that the account file keeps it.
    // The guilds seat the account's characters at the first placement; '#' lines reach the guilds
    // and the other player.
    explicit GameResponder(LoginResponder& account) : m_account(account) {
        m_chat.SetHashLineTargets({&m_player, &m_guild, &m_social, &m_world, [this] { return Now(); }});
    }

    // The answers to one request payload (type first); none for what the game side only logs.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request);
    // One line for a request worth a line of its own (moves and attacks), else "".
    static std::string Describe(const std::vector<uint8_t>& request);

    // The options answer: balloons, names, the own health bar and every chat channel on; no quick slots.
    static std::vector<uint8_t> OptionsReply();
    // The enter-game answer that places the player of an entry on its map's spawn tile.
    static std::vector<uint8_t> EnterReply(const LoginResponder::Entry& entry);

    // The script to run once, right after the player was placed.
    void SetScript(std::string script) { m_script = std::move(script); m_scriptRun = false; }
    // Answers every frame waiting on `game`; runs the script after a placement.
    void ServeFrames(LoopbackServer& game);

    bool Placed() const { return m_placed; }
    // The quick-slot lists and active slots the characters sent.
    QuickSlotAnswers& QuickSlots() { return m_quickSlots; }
    // The world around the player, populated at the placement.
    GameWorld& World() { return m_world; }
    // The warehouse, the paid services and the item upgrade.
    StoreAnswers& Store() { return m_store; }
    // Milliseconds for the world's schedule; the steady clock unless a test sets one.
    void SetClock(std::function<uint32_t()> clock) { m_clock = std::move(clock); }
    // Where the lines of Describe go.
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

private:
    // The hit of the last skill used on the reported target.
    std::vector<uint8_t> HitAnswer(uint8_t kind, uint16_t id) const;

    Packets AnswerPlaced(const std::vector<uint8_t>& request);
    // The placed character's record into its account entry and the account file.
    void KeepPlayer();

    LoginResponder& m_account;
    int m_placedSlot = -1;
    uint16_t m_lastSkill = kDefaultSkill;
    std::map<uint32_t, uint16_t> m_targetSkill;   // (kind << 16 | id) -> skill
    std::string m_script;
    bool m_scriptRun = false;
    bool m_placed = false;
    std::function<void(const std::string&)> m_log;
    std::function<uint32_t()> m_clock;
    CharacterRecord m_player;   // the placed character: bag, equipment, second store and money
    GameWorld m_world;
    SocialAnswers m_social;
    GuildAnswers m_guild;
    bool m_guildSeated = false;   // the account's characters are in their guilds' rosters
    StoreAnswers m_store;
    ChatAnswers m_chat;
    StatusAnswers m_status;
    QuickSlotAnswers m_quickSlots;
    bool m_optionsAsked = false;   // 0x740 came before the entry
    int m_populateMap = 0;   // a map whose world is still to be shown after a placement
    uint32_t Now() const;
};
