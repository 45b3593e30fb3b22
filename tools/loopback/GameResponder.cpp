/*
 * Runs the game side of the loopback server: it reads a client's frames, finds the part that
 * answers each one, and sends the replies. ServeFrames hands a frame to Answer, which passes it to
 * AnswerPlaced and saves the account if the player's record changed. AnswerPlaced tries the
 * status, store, item, guild, social, chat and world answerers in a fixed order and handles the
 * entry itself. An entry copies the chosen character into m_player, the working record the
 * answerers share. The map's population is sent after the entry's answer has gone out, and a
 * script runs once after that.
 */
#include "tools/loopback/GameResponder.h"

#include <chrono>
#include <cstdio>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/samplebase/SampleSpawn.h"

namespace {

constexpr uint16_t kEnterType = 0x3E9, kOptionsType = 0x740;
constexpr uint16_t kReturnType = 0x3EA, kQuitType = 0x3F0;   // out of the world: answered with the bare type
constexpr uint16_t kClientVersion = 1005;
constexpr uint8_t kEnterRefused = 0, kEntered = 1;
constexpr int kOptionCount = 17;
constexpr int kHoverHelpOption = 0, kBalloonOption = 2, kNameOption = 3, kOwnLifeOption = 4;
constexpr int kFirstChatOption = 7, kLastChatOption = 13;   // say, the channels, whispers, party, guild

// Zero-filled to 19 bytes, the length EnterReply produces: 2 + 1 + 2 + 2 + 2 + 2 + 5 + 3.
std::vector<uint8_t> Refused() {
    ByteWriter out;
    out.U16(kEnterType);
    out.U8(kEnterRefused);
    out.Data().resize(19, 0);
    return out.Data();
}

}  // namespace

// One byte per option, on for 0, 2, 3, 4 and 7 to 13, then a quick slot count of 0. That count
// must stay the last byte, because the entry removes it to append the kept slots.
std::vector<uint8_t> GameResponder::OptionsReply() {
    ByteWriter out;
    out.U16(kOptionsType);
    for (int i = 0; i < kOptionCount; ++i)
        out.U8(i == kHoverHelpOption || i == kBalloonOption || i == kNameOption || i == kOwnLifeOption ||
                       (i >= kFirstChatOption && i <= kLastChatOption)
                   ? 1
                   : 0);
    out.U8(0);   // no quick slots
    return out.Data();
}

// The object id is the base plus the account slot, the same sum AnswerPlaced passes to the social
// and chat answers, so the client recognises itself in them.
std::vector<uint8_t> GameResponder::EnterReply(const LoginResponder::Entry& entry) {
    const SampleCell spawn = SampleSpawnTile(entry.map);
    ByteWriter out;
    out.U16(kEnterType);
    out.U8(kEntered);
    out.U16(uint16_t(kPlayerIdBase + entry.slot));
    out.U16(uint16_t(spawn.x));
    out.U16(uint16_t(spawn.z));
    out.U16(kYear);
    for (uint8_t v : {kMonth, kDay, kHour, uint8_t(0), uint8_t(0)}) out.U8(v);
    out.U8(0);            // no stance
    out.U8(kSnowOff);
    out.U8(GameWorld::kSnowShown);   // the snow a weather packet starts falls in view
    return out.Data();
}

GameResponder::Packets GameResponder::Answer(const std::vector<uint8_t>& request) {
    // Before an entry there is no player record to compare; the entry saves its own guild change.
    if (!m_placed) return AnswerPlaced(request);
    // Copies, because the answerers change m_player in place. A change to a field not compared
    // here does not cause a save by itself, but goes along with the next one, since the whole
    // record is stored.
    const auto bag = m_player.bag;
    const auto equipment = m_player.equipment;
    const auto storage = m_player.storage;
    const auto guildName = m_player.guildName;
    const uint8_t guildRank = m_player.guildRank;
    const uint32_t experience = m_player.experience;
    Packets answers = AnswerPlaced(request);
    if (m_player.bag != bag || m_player.equipment != equipment || m_player.storage != storage ||
        m_player.guildName != guildName || m_player.guildRank != guildRank || m_player.experience != experience)
        KeepPlayer();
    return answers;
}

// Puts the working record back into the account entry of the placed slot and saves the account.
// m_placedSlot must already belong to m_player, or another character's entry would be overwritten.
void GameResponder::KeepPlayer() {
    std::vector<LoginResponder::Entry> entries = m_account.Entries();
    for (LoginResponder::Entry& e : entries)
        if (e.slot == m_placedSlot) e.record = m_player;
    m_account.SetEntries(std::move(entries));
    m_account.Save();
}

// Tries the answerers in turn; the first that claims the request ends the search. Status and chat
// return an optional, so an empty list from them still counts as an answer, whereas an empty list
// from the store means the search goes on.
GameResponder::Packets GameResponder::AnswerPlaced(const std::vector<uint8_t>& request) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kOptionsType) {
        // Asked before the entry names the character: answered with its quick slots once placed.
        m_optionsAsked = true;
        return {};
    }
    if (type == kReturnType || type == kQuitType) {
        if (type == kReturnType) m_placed = false;   // the next entry places the chosen character anew
        return {{uint8_t(type), uint8_t(type >> 8)}};
    }
    // A quick slot change is kept under the character's slot and needs no reply.
    if (m_quickSlots.Take(request, m_placedSlot)) return {};
    if (type == StatusAnswers::kRevive && m_world.Populated()) {
        // The reset stands the player up where it fell and the client clears the world: it is shown again.
        const SampleCell at = m_world.PlayerTile();
        // The tile must be set before the status answers, since it was last set at the entry's
        // spawn and the player may have walked since. The world's objects follow the reset, which
        // would otherwise clear them.
        m_status.tileX = uint16_t(at.x);
        m_status.tileZ = uint16_t(at.z);
        Packets out = m_status.Answer(request).value_or(Packets{});
        for (auto& p : m_world.ShowAgain()) out.push_back(std::move(p));
        return out;
    }
    if (auto status = m_status.Answer(request)) return *status;
    if (Packets stored = m_store.Answer(request, m_player); !stored.empty()) return stored;
    // Item requests, like the guild's below, get nothing while no character is placed.
    if (ItemAnswers::Handles(type)) return m_placed ? ItemAnswers::Answer(request, m_player) : Packets{};
    if (type == 0x44F) {   // an attack names the skill slot it uses
        in.U8();
        in.U8();
        const uint8_t slot = in.U8();
        // The skill is looked up in the account's entry. A slot past the list or an empty one
        // leaves the last skill as it was.
        for (const LoginResponder::Entry& e : m_account.Entries())
            if (in.Ok() && e.slot == m_placedSlot && slot < e.record.moogong.size() && e.record.moogong[slot])
                m_lastSkill = e.record.moogong[slot];
        return {};
    }
    if (type == 0x45A) {   // the target of the attack
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        // Kind and id share one key: kind 1 with id 5 gives 0x10005. The skill is kept per target,
        // so a later hit report names the one used on that target even after another attack has
        // changed m_lastSkill.
        if (in.Ok()) m_targetSkill[uint32_t(kind) << 16 | id] = m_lastSkill;
        // The world works on m_player directly, so the gain is the difference across its answer: 3
        // points before and 8 after add 5 to the status side's own count.
        const uint16_t points = m_player.freeStatPoints;
        Packets out = m_world.Answer(request, Now());   // the world answers the hit
        // The points a kill's level brings, to be spent through the status answers.
        m_status.freePoints = uint16_t(m_status.freePoints + (m_player.freeStatPoints - points));
        return out;
    }
    if (type == kHitReport) {
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        if (!in.Ok()) return {};
        return {HitAnswer(kind, id)};
    }
    if (GuildAnswers::Handles(type)) return m_placed ? m_guild.Answer(request, m_player) : Packets{};
    if (SocialAnswers::Handles(type))
        return m_social.Answer(request, m_placed ? &m_player : nullptr, uint16_t(kPlayerIdBase + m_placedSlot),
                               GameWorld::kOtherPlayerId, InSampleCodePage(GameWorld::kOtherPlayerName));
    // Chat needs the character's name, so it is asked through the entry of the placed slot.
    // Without a value the request goes on to the world.
    for (const LoginResponder::Entry& e : m_account.Entries())
        if (e.slot == m_placedSlot)
            if (auto chat = m_chat.Answer(request, e.record.Name(), uint16_t(kPlayerIdBase + e.slot))) return *chat;
    // Whatever is neither claimed above nor an entry belongs to the world.
    if (type != kEnterType) return m_world.Answer(request, Now());
    const uint16_t version = in.U16();
    const std::string name = in.FixedString(CharacterRecord::kNameSize);
    const uint16_t map = in.U16();
    in.U32();   // the ticket: any is taken here
    if (!in.Ok() || version != kClientVersion) return {Refused()};
    for (const LoginResponder::Entry& e : m_account.Entries()) {
        // Name and map must both match an entry; if none does, the loop ends in a refusal.
        if (e.record.Name() != name || e.map != map) continue;
        m_placed = true;
        m_populateMap = e.map;   // the world follows the answer
        m_placedSlot = e.slot;
        // The same spawn tile that EnterReply sends, so the status side and the client start from
        // one place.
        const SampleCell spawn = SampleSpawnTile(e.map);
        m_status.Place(e.record, uint16_t(spawn.x), uint16_t(spawn.z));
        m_player = e.record;
        // The world gets the address of the working record, so its changes land where Answer
        // compares them.
        m_world.SetPlayer(&m_player);
        // The account's characters are seated in the guild once, not again on later entries.
        if (!m_guildSeated) {
            for (const LoginResponder::Entry& other : m_account.Entries()) m_guild.Seat(other.record);
            m_guildSeated = true;
        }
        const Packets guild = m_guild.Place(m_player);
        // Placing may change the guild name or rank. It is saved here because on a first entry
        // Answer makes no comparison: m_placed was still false when it began.
        if (m_player.guildName != e.record.guildName || m_player.guildRank != e.record.guildRank) KeepPlayer();
        Packets answers{EnterReply(e)};
        if (m_optionsAsked) {
            // Cleared so that a later entry sends the options only if they are asked for again.
            m_optionsAsked = false;
            std::vector<uint8_t> options = OptionsReply();
            options.pop_back();   // the kept quick slots in place of the empty list
            m_quickSlots.AppendList(options, e.slot);
            answers.push_back(options);
        }
        answers.insert(answers.end(), guild.begin(), guild.end());   // the lists once the scene holds the player
        return answers;
    }
    return {Refused()};
}

// A target with no recorded attack gets the last skill used.
std::vector<uint8_t> GameResponder::HitAnswer(uint8_t kind, uint16_t id) const {
    auto it = m_targetSkill.find(uint32_t(kind) << 16 | id);
    ByteWriter out;
    out.U16(kHitReport);
    out.U16(it != m_targetSkill.end() ? it->second : m_lastSkill);
    out.U8(kind);
    out.U16(id);
    return out.Data();
}

// Gives the log line for moves, attacks and hits. The buffer starts zeroed, so another type or a
// packet cut short gives an empty string, which ServeFrames does not log.
std::string GameResponder::Describe(const std::vector<uint8_t>& request) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    char line[96] = {};
    if (type == 0x44D) {
        // Declarators in one declaration are evaluated left to right, so the reads keep the
        // packet's order; as arguments of one call they would have no fixed order.
        const uint16_t x = in.U16(), z = in.U16(), toX = in.U16(), toZ = in.U16();
        if (in.Ok()) std::snprintf(line, sizeof line, "move %u,%u to %u,%u", x, z, toX, toZ);
    } else if (type == 0x44F) {
        in.U8();
        const uint8_t mode = in.U8(), slot = in.U8();
        if (in.Ok()) std::snprintf(line, sizeof line, "attack mode %u slot %u", mode, slot);
    } else if (type == 0x45A) {
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        if (in.Ok()) std::snprintf(line, sizeof line, "hit kind %u id %u", kind, id);
    } else if (type == kHitReport) {
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        if (in.Ok()) std::snprintf(line, sizeof line, "hit report kind %u id %u", kind, id);
    } else if (type == 0x44C) {
        std::snprintf(line, sizeof line, "attack ends");
    }
    return line;
}

// A clock that was set replaces the steady one. Milliseconds are cut to 32 bits and wrap after
// about 49.7 days, so times should be compared by difference.
uint32_t GameResponder::Now() const {
    if (m_clock) return m_clock();
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Works through the waiting frames, then lets the world tick once. It returns when no frame is
// ready or the client has gone, so the caller must keep calling it.
void GameResponder::ServeFrames(LoopbackServer& game) {
    LoopbackServer::Frame f;
    while (game.HasClient() && game.ReadFrame(f, 10)) {
        if (m_log) {
            const std::string line = Describe(f.payload);
            if (!line.empty()) m_log(line);
        }
        for (const auto& answer : Answer(f.payload)) game.SendPayload(answer);
        // Sent after the entry's answer, since the client needs its scene before objects appear in
        // it. Map 0 means nothing is pending.
        if (m_populateMap) {
            for (const auto& p : m_world.Populate(m_populateMap, Now())) game.SendPayload(p);
            m_populateMap = 0;
        }
        if (m_placed && !m_scriptRun && !m_script.empty()) {
            // Set before the run, so a failed script is reported once and not tried again on the
            // next frame or entry.
            m_scriptRun = true;
            std::string error;
            if (!game.RunScript(m_script, &error)) std::fprintf(stderr, "game script failed: %s\n", error.c_str());
        }
    }
    // Asked again because the client may have left during the loop.
    if (game.HasClient())
        for (const auto& p : m_world.Tick(Now())) game.SendPayload(p);
}
