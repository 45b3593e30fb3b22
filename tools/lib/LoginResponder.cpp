/*
 * Plays the login server for a small account kept in one host file: it lists, checks, creates and
 * deletes characters and points the client at the game port. Serve reads frames from the login
 * connection and hands each payload to Answer, which picks a reply builder by the type in the
 * first two bytes. The builders work on m_entries, which Load must fill first, or a create would
 * save over the file from an empty list. The file and the list answer share one layout, written by
 * ListBody and read back by ParseEntries.
 */
#include "tools/lib/LoginResponder.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "tools/lib/GameResponder.h"
#include "tools/lib/GuildAnswers.h"
#include "tools/lib/LoopbackServer.h"

namespace {

constexpr uint16_t kListType = 0x0008, kNameCheckType = 0x000B, kCreateType = 0x000C, kDeleteType = 0x000F,
                   kDeleteCheckType = 0x0010;
constexpr size_t kNameLength = 14;
// The fields before the record add up to its offset: 2 type + 4 skipped + 2 slot + 2 skipped + 14
// name = 24.
constexpr size_t kCreateRequestSize = 2026, kRecordInCreate = 24;
// kReasonMalformed also answers a failed save and a delete of an empty slot, so a body of 0, 0
// does not prove a badly formed request.
constexpr uint8_t kReasonNameTaken = 3, kReasonSlotTaken = 4, kReasonMalformed = 0;

// Reads the same layout as the list answer's body; any entry off the rules refuses the file whole.
bool ParseEntries(const std::vector<uint8_t>& bytes, std::vector<LoginResponder::Entry>& out) {
    ByteReader in(bytes.data(), bytes.size());
    uint8_t n = in.U8();
    std::vector<LoginResponder::Entry> entries;
    // A file cut short stops the loop with a half-read entry in the local list; the test below
    // then refuses it and `out` keeps what it had.
    for (uint8_t i = 0; in.Ok() && i < n; ++i) {
        LoginResponder::Entry e;
        e.slot = in.U16();
        e.map = in.U16();
        in.Skip(16 + 2);   // address and port: the running server's own are sent
        e.record = CharacterRecord::Parse(in);
        // 22 is the slot, map, address and port (2 + 2 + 16 + 2); with the record and this padding
        // an entry takes exactly kEntrySize bytes.
        in.Skip(LoginResponder::kEntrySize - 22 - CharacterRecord::kSize);
        entries.push_back(e);
    }
    // A count of 0 passes, so an account whose characters were all deleted loads as empty and does
    // not get the samples again.
    if (!in.Ok() || n > 3) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].slot > 2) return false;
        for (size_t j = 0; j < i; ++j)
            if (entries[j].slot == entries[i].slot) return false;
    }
    out = std::move(entries);
    return true;
}

// GCC 12 at -O3 reports the type's two bytes as overrun when the body is appended (its bug 107852,
// inside std::vector::insert); the sizes here are exact.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
std::vector<uint8_t> Reply(uint16_t type, std::initializer_list<uint8_t> body) {
    std::vector<uint8_t> r = {uint8_t(type), uint8_t(type >> 8)};
    r.insert(r.end(), body);
    return r;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

// Sets the first nine bag places and the first two of the storage; the places behind them stay as
// they were.
void LoginResponder::GiveSampleInventory(CharacterRecord& r) {
    struct Held { uint16_t id; uint32_t count; uint16_t durability; };
    const Held bag[] = {{ItemSlot::kMoneyId, 20000, 0}, {39, 1, 40}, {5, 1, 12}, {1, 1, 100}, {9, 10, 0},
                        {10002, 20, 0}, {13, 2, 0}, {12, 1, 0}, {2, 1, 100}};
    const Held storage[] = {{9, 5, 0}, {78, 1, 100}};
    auto put = [](ItemSlot& s, const Held& h) {
        s.itemId = h.id;
        s.count = h.count;
        s.durability = h.durability;
    };
    for (size_t i = 0; i < std::size(bag); ++i) put(r.bag[i], bag[i]);
    for (size_t i = 0; i < std::size(storage); ++i) put(r.storage[i], storage[i]);
}

LoginResponder::LoginResponder(std::string hostPath, uint16_t gamePort)
    : m_hostPath(std::move(hostPath)), m_gamePort(gamePort) {}

// The figures that grow come from the level alone: level 12 gives experience 14400 with the next
// level at 16900, fame 12000, stats rising by one from 16, 112 hp, 56 energy and 54 stamina.
CharacterRecord LoginResponder::MakeRecord(uint8_t bodyType, uint8_t school, const std::string& name, uint8_t level) {
    CharacterRecord r;
    r.kind = CharacterKindOf(school, bodyType);
    r.bodyType = bodyType;
    r.school = school;
    r.SetName(name);
    r.level = level;
    r.experience = uint32_t(level) * uint32_t(level) * 100;
    r.nextLevelExperience = uint32_t(level + 1) * uint32_t(level + 1) * 100;
    r.fame = int32_t(level) * 1000;
    for (size_t s = 0; s < r.stats.size(); ++s) r.stats[s] = int16_t(10 + level / 2 + int(s));
    r.hp = r.hpMax = 40 + 6 * level;
    r.energy = r.energyMax = int16_t(20 + 3 * level);
    r.stamina = r.staminaMax = int16_t(30 + 2 * level);
    // Palette rows of the body, the upper and lower parts and part 5, so the previews are told apart.
    r.tint = {bodyType, uint8_t(2 + school), uint8_t(5 + school), 0, 0, uint8_t(9 + bodyType)};
    return r;
}

// Slots 0 and 2 are taken, which leaves slot 1 free for a create request. Skills go one index
// above their slot in moogong: slot 0 to index 1, slot 13 to index 14.
std::vector<LoginResponder::Entry> LoginResponder::SampleCharacters() {
    Entry first, second;
    first.slot = 0;
    first.map = 1;
    first.record = MakeRecord(1, 1, "Hwarang", 12);
    first.record.gmFlag = 1;   // a game master, so the chat line's GM commands can be tried
    first.record.freeStatPoints = 3;   // the status window has points to raise
    first.record.fame = 50000;
    first.record.SetGuildName(GuildAnswers::kSampleGuild);   // its master: members, posts and applicants
    first.record.guildRank = GuildAnswers::kMaster;
    // Ordinary skills of types 7, 9 and 8 in slots 0..2, special skills of types 15 and 14 in 13 and 14.
    for (auto [slot, skill] : {std::pair{0, 1}, {1, 3}, {2, 2}, {13, 79}, {14, 78}})
        first.record.moogong[size_t(slot + 1)] = uint16_t(skill);
    second.slot = 2;
    second.map = 2;
    second.record = MakeRecord(2, 2, "Seolhwa", 35);
    for (Entry* e : {&first, &second}) GiveSampleInventory(e->record);
    return {first, second};
}

// Sorts pointers, so m_entries keeps its own order and no record is copied. Two characters make 1
// + 2 x kEntrySize bytes.
std::vector<uint8_t> LoginResponder::ListBody(const std::vector<Entry>& entries, uint16_t gamePort) {
    std::vector<const Entry*> sorted;
    for (const Entry& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->slot < b->slot; });
    ByteWriter w;
    w.U8(uint8_t(sorted.size()));
    for (const Entry* e : sorted) {
        w.U16(e->slot);
        w.U16(e->map);
        w.FixedString(kGameAddress, 16);
        w.U16(gamePort);
        e->record.Serialize(w);
        w.Data().resize(w.Size() + kEntrySize - 22 - CharacterRecord::kSize, 0);
    }
    return w.Data();
}

// A missing file, or one that ParseEntries refuses, is replaced by the samples, and the result
// then tells whether that save worked. The samples stay in memory even when it did not.
bool LoginResponder::Load() {
    std::vector<uint8_t> bytes;
    if (files::ReadHostFile(m_hostPath, bytes) && ParseEntries(bytes, m_entries)) return true;
    m_entries = SampleCharacters();
    return Save();
}

// Writes the whole account each time, so callers change m_entries first and undo the change when
// this returns false. The port goes into the file but is not read back, so a later start may use
// another one.
bool LoginResponder::Save() const {
    std::vector<uint8_t> bytes = ListBody(m_entries, m_gamePort);
    return files::WriteHostFileAtomic(m_hostPath, bytes.data(), bytes.size());
}

// The pointer goes stale once m_entries grows or shrinks; CreateReply only tests it for null.
const LoginResponder::Entry* LoginResponder::FindSlot(int slot) const {
    for (const Entry& e : m_entries)
        if (e.slot == slot) return &e;
    return nullptr;
}

// The type is little-endian: bytes 0F 00 select kDeleteType. A request under two bytes, or of a
// type not listed here, gets no answer at all.
std::vector<std::vector<uint8_t>> LoginResponder::Answer(const std::vector<uint8_t>& request) {
    if (request.size() < 2) return {};
    switch (uint16_t(request[0] | (request[1] << 8))) {
    case kListType: return {ListReply()};
    case kNameCheckType: return {NameCheckReply(request)};
    case kCreateType: return {CreateReply(request)};
    case kDeleteType: return {DeleteReply(request)};
    case kDeleteCheckType: return {DeleteCheckReply(request)};
    default: return {};
    }
}

std::vector<uint8_t> LoginResponder::ListReply() const {
    std::vector<uint8_t> r = Reply(kListType, {});
    std::vector<uint8_t> body = ListBody(m_entries, m_gamePort);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// The name is not reserved by a good answer, so CreateReply has to compare it with the other
// characters again.
std::vector<uint8_t> LoginResponder::NameCheckReply(const std::vector<uint8_t>& request) const {
    ByteReader in(request.data(), request.size());
    in.Skip(2);
    std::string name = in.FixedString(kNameLength);
    if (!in.Ok() || name.empty()) return Reply(kNameCheckType, {0, kReasonMalformed});
    for (const Entry& e : m_entries)
        if (e.record.Name() == name) return Reply(kNameCheckType, {0, kReasonNameTaken});
    return Reply(kNameCheckType, {1, 0});
}

// The checks run in the order form, slot, name: a request with both a taken slot and a taken name
// gets kReasonSlotTaken. Success has no leading 1 as in the name check and delete replies; its
// body is the game server's 16-byte address and port.
std::vector<uint8_t> LoginResponder::CreateReply(const std::vector<uint8_t>& request) {
    ByteReader in(request.data(), request.size());
    in.Skip(2 + 4);
    int16_t slot = in.I16();
    in.Skip(2);
    std::string name = in.FixedString(kNameLength);
    Entry e;
    in.Seek(kRecordInCreate);
    e.record = CharacterRecord::Parse(in);
    if (!in.Ok() || request.size() < kCreateRequestSize || name.empty())
        return Reply(kCreateType, {0, kReasonMalformed});
    // The same slot rules as in ParseEntries: a slot above 2 or a double one would be saved into a
    // file that the next Load refuses whole.
    if (slot < 0 || slot > 2 || FindSlot(slot)) return Reply(kCreateType, {0, kReasonSlotTaken});
    for (const Entry& other : m_entries)
        if (other.record.Name() == name) return Reply(kCreateType, {0, kReasonNameTaken});
    e.slot = uint16_t(slot);
    e.map = 1;
    m_entries.push_back(e);
    if (!Save()) {   // a character the account file does not keep would vanish on the next start
        m_entries.pop_back();
        return Reply(kCreateType, {0, kReasonMalformed});
    }
    ByteWriter w;
    w.U16(kCreateType);
    w.FixedString(kGameAddress, 16);
    w.U16(m_gamePort);
    return w.Data();
}

std::vector<uint8_t> LoginResponder::DeleteReply(const std::vector<uint8_t>& request) {
    ByteReader in(request.data(), request.size());
    in.Skip(2 + 4);
    int16_t slot = in.I16();
    if (!in.Ok()) return Reply(kDeleteType, {0, kReasonMalformed});
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.slot == slot; });
    if (it == m_entries.end()) return Reply(kDeleteType, {0, kReasonMalformed});
    // Copied before the erase destroys it. The erase returns the place of the entry that followed,
    // so an insert there restores the old order: with A, B, C and B removed, `at` is C and B goes
    // back before it.
    const Entry removed = *it;
    const auto at = m_entries.erase(it);
    if (!Save()) {   // the file would bring the character back: keep it and say no
        m_entries.insert(at, removed);
        return Reply(kDeleteType, {0, kReasonMalformed});
    }
    return Reply(kDeleteType, {1, 0});
}

// Here 0 means accepted and 1 refused, the reverse of the first byte in the name check and delete
// replies. The word counts in either form, kCheckWord or kNativeCheckWord in code page 949; the
// latter is converted once, on the first call.
std::vector<uint8_t> LoginResponder::DeleteCheckReply(const std::vector<uint8_t>& request) const {
    ByteReader in(request.data(), request.size());
    in.Skip(2 + 4);
    std::string text = in.FixedString(kNameLength);
    static const std::string native = codepage::FromUtf8(kNativeCheckWord, codepage::kCp949);
    const bool accepted = in.Ok() && (text == kCheckWord || text == native);
    return Reply(kDeleteCheckType, {uint8_t(accepted ? 0 : 1)});
}

// Serves both connections in turn on the calling thread. `stop` is read only between rounds, so
// the waits and frames of the current round are finished first.
void LoginResponder::Serve(LoopbackServer& login, LoopbackServer& game, const std::atomic<bool>& stop, GameResponder* gameSide) {
    LoopbackServer::Frame f;
    while (!stop) {
        // An idle side waits a little for its connection, so the loop does not spin.
        login.Accept(login.HasClient() ? 0 : 20);
        game.Accept(game.HasClient() ? 0 : 20);
        while (login.HasClient() && login.ReadFrame(f, 10))
            for (const auto& answer : Answer(f.payload)) login.SendPayload(answer);
        // Without a game side the frames are still read, and dropped, so they do not pile up on
        // the connection.
        if (gameSide) gameSide->ServeFrames(game);
        else while (game.HasClient() && game.ReadFrame(f, 10)) {}
    }
}
