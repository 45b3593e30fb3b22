#include "tools/loopback/LoginResponder.h"

#include <algorithm>

#include "data/ItemRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Files.h"
#include "tools/loopback/GameResponder.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCatalogue.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

constexpr uint16_t kListType = 0x0008, kNameCheckType = 0x000B, kCreateType = 0x000C, kDeleteType = 0x000F,
                   kDeleteCheckType = 0x0010;
constexpr size_t kNameLength = 14;
constexpr size_t kCreateRequestSize = 2026, kRecordInCreate = 24;
constexpr uint8_t kReasonNameTaken = 3, kReasonSlotTaken = 4, kReasonMalformed = 0;

// Reads the same layout as the list answer's body; any entry off the rules refuses the file whole.
bool ParseEntries(const std::vector<uint8_t>& bytes, std::vector<LoginResponder::Entry>& out) {
    ByteReader in(bytes.data(), bytes.size());
    uint8_t n = in.U8();
    std::vector<LoginResponder::Entry> entries;
    for (uint8_t i = 0; in.Ok() && i < n; ++i) {
        LoginResponder::Entry e;
        e.slot = in.U16();
        e.map = in.U16();
        in.Skip(16 + 2);   // address and port: the running server's own are sent
        e.record = CharacterRecord::Parse(in);
        in.Skip(LoginResponder::kEntrySize - 22 - CharacterRecord::kSize);
        entries.push_back(e);
    }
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

void LoginResponder::GiveSampleInventory(CharacterRecord& r) {
    struct Held { uint16_t id; uint32_t count; uint16_t durability; };
    const Held bag[] = {{ItemSlot::kMoneyId, 20000, 0}, {kSampleWoodenSword, 1, 40}, {SampleEquipmentId(6), 1, 12},
                        {SampleEquipmentId(2), 1, 100}, {kSamplePotion, 10, 0}, {kSampleHerbs, 20, 0},
                        {13, 2, 0}, {12, 1, 0}, {SampleEquipmentId(3), 1, 100}};
    const Held storage[] = {{kSamplePotion, 5, 0}, {kSampleTrousers, 1, 100}};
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

void LoginResponder::DeriveMaxima(CharacterRecord& r) {
    // The options of the worn pieces by type: 10 and 12 add to the stats the maxima grow from, 13
    // to 15 to the maxima themselves.
    auto options = [&](int type) {
        int32_t sum = 0;
        for (const ItemSlot& s : r.equipment) sum += ItemAnswers::Attribute(s, uint8_t(type));
        return sum;
    };
    const int32_t v = r.stats[2] + options(10), w = r.stats[4] + options(12);
    const int32_t life = 18 + options(13), energy = 7 + options(14), stamina = 9 + options(15);
    switch (r.school) {
    case 3:
        r.hpMax = life + int32_t(3.5 * v);
        r.energyMax = int16_t(energy + int32_t(2.5 * w));
        r.staminaMax = int16_t(stamina + 2 * v);
        break;
    case 2:
        r.hpMax = life + 3 * v;
        r.energyMax = int16_t(energy + 3 * w);
        r.staminaMax = int16_t(stamina + int32_t(2.5 * v));
        break;
    default:
        r.hpMax = life + int32_t(2.5 * v);
        r.energyMax = int16_t(energy + int32_t(3.5 * w));
        r.staminaMax = int16_t(stamina + int32_t(1.5 * v));
        break;
    }
    r.hp = std::min(r.hp, r.hpMax);
    r.energy = std::min(r.energy, r.energyMax);
    r.stamina = std::min(r.stamina, r.staminaMax);
}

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
    DeriveMaxima(r);
    r.hp = r.hpMax;
    r.energy = r.energyMax;
    r.stamina = r.staminaMax;
    // Palette rows of the body, the upper and lower parts and part 5, so the previews are told apart.
    r.tint = {bodyType, uint8_t(2 + school), uint8_t(5 + school), 0, 0, uint8_t(9 + bodyType)};
    return r;
}

namespace {

// Puts a piece on in the equipment slot of its kind, unworn.
void Wear(CharacterRecord& r, uint16_t itemId, uint8_t lifeOption = 0) {
    const ItemRecord* item = ItemAnswers::Record(itemId);
    if (!item || item->kind < 2 || item->kind > 9) return;
    ItemSlot& s = r.equipment[item->kind - 1u];
    s.itemId = itemId;
    s.count = 1;
    s.durability = item->maxDurability;
    if (lifeOption == 0) return;
    s.optionType[0] = 13;
    s.optionLevel[0] = lifeOption;
}

// The first sample skill of the types asked for that a character of this level may learn and, when
// a weapon type is given, that asks for that weapon; 0 when there is none.
uint16_t FirstSkill(uint8_t fromType, uint8_t toType, uint8_t level, uint8_t weaponType = 0) {
    const std::vector<MoogongSkillRecord>& skills = LoopbackCatalogue().skills;
    for (size_t i = 0; i < skills.size(); ++i) {
        const MoogongSkillRecord& k = skills[i];
        if (k.type >= fromType && k.type <= toType && k.minLevel <= level && (!weaponType || k.weaponType == weaponType))
            return uint16_t(i + 1);
    }
    return 0;
}

}  // namespace

std::vector<LoginResponder::Entry> LoginResponder::SampleCharacters() {
    Entry first, second;
    first.slot = 0;
    first.map = 1;
    first.record = MakeRecord(1, 1, InSampleCodePage(kFirstSampleName), 12);
    first.record.gmFlag = 1;   // a game master, so the chat line's GM commands can be tried
    first.record.freeStatPoints = 3;   // the status window has points to raise
    first.record.fame = 50000;
    first.record.SetGuildName(InSampleCodePage(GuildAnswers::kSampleGuild));   // its master: members, posts and applicants
    first.record.guildRank = GuildAnswers::kMaster;
    // Armed with a staff of a life option, its school's staff art to attack with and a resting art in
    // the stance slot (cast on oneself it rests, with its glow, while the inner energy is short); then
    // skills the martial-skill windows treat apart: a stance of type 9, special skills of types 15 and 14.
    Wear(first.record, kSampleStaff, 2);
    Wear(first.record, SampleEquipmentId(2));
    const uint8_t staffType = ItemAnswers::Record(kSampleStaff)->weaponType;
    const uint16_t skills[] = {FirstSkill(1, 7, 12, staffType), FirstSkill(8, 8, 12), FirstSkill(9, 9, 12)};
    for (size_t k = 0; k < std::size(skills); ++k) first.record.moogong[k + 1] = skills[k];
    first.record.moogong[14] = 79;
    first.record.moogong[15] = 78;
    first.record.activeMoogongSlot = skills[0] ? 1 : 0;
    first.record.stanceMoogongSlot = skills[1] ? 2 : 0;
    DeriveMaxima(first.record);
    first.record.hp = first.record.hpMax;
    first.record.energy = int16_t(first.record.energyMax * 3 / 4);
    first.record.stamina = first.record.staminaMax;
    second.slot = 2;
    second.map = 2;
    second.record = MakeRecord(2, 2, InSampleCodePage(kSecondSampleName), 35);
    for (uint8_t kind : {2, 3, 5}) Wear(second.record, SampleEquipmentId(kind));
    for (Entry* e : {&first, &second}) GiveSampleInventory(e->record);
    return {first, second};
}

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

bool LoginResponder::Load() {
    std::vector<uint8_t> bytes;
    if (platform::files::ReadHostFile(m_hostPath, bytes) && ParseEntries(bytes, m_entries)) return true;
    m_entries = SampleCharacters();
    return Save();
}

bool LoginResponder::Save() const {
    std::vector<uint8_t> bytes = ListBody(m_entries, m_gamePort);
    return platform::files::WriteHostFileAtomic(m_hostPath, bytes.data(), bytes.size());
}

const LoginResponder::Entry* LoginResponder::FindSlot(int slot) const {
    for (const Entry& e : m_entries)
        if (e.slot == slot) return &e;
    return nullptr;
}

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

std::vector<uint8_t> LoginResponder::NameCheckReply(const std::vector<uint8_t>& request) const {
    ByteReader in(request.data(), request.size());
    in.Skip(2);
    std::string name = in.FixedString(kNameLength);
    if (!in.Ok() || name.empty()) return Reply(kNameCheckType, {0, kReasonMalformed});
    for (const Entry& e : m_entries)
        if (e.record.Name() == name) return Reply(kNameCheckType, {0, kReasonNameTaken});
    return Reply(kNameCheckType, {1, 0});
}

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
    const Entry removed = *it;
    const auto at = m_entries.erase(it);
    if (!Save()) {   // the file would bring the character back: keep it and say no
        m_entries.insert(at, removed);
        return Reply(kDeleteType, {0, kReasonMalformed});
    }
    return Reply(kDeleteType, {1, 0});
}

std::vector<uint8_t> LoginResponder::DeleteCheckReply(const std::vector<uint8_t>& request) const {
    ByteReader in(request.data(), request.size());
    in.Skip(2 + 4);
    std::string text = in.FixedString(kNameLength);
    static const std::string native = InSampleCodePage(kNativeCheckWord);
    const bool accepted = in.Ok() && (text == kCheckWord || text == native);
    return Reply(kDeleteCheckType, {uint8_t(accepted ? 0 : 1)});
}

void LoginResponder::Serve(LoopbackServer& login, LoopbackServer& game, const std::atomic<bool>& stop, GameResponder* gameSide) {
    LoopbackServer::Frame f;
    while (!stop) {
        // An idle side waits a little for its connection, so the loop does not spin.
        login.Accept(login.HasClient() ? 0 : 20);
        game.Accept(game.HasClient() ? 0 : 20);
        while (login.HasClient() && login.ReadFrame(f, 10))
            for (const auto& answer : Answer(f.payload)) login.SendPayload(answer);
        if (gameSide) gameSide->ServeFrames(game);
        else while (game.HasClient() && game.ReadFrame(f, 10)) {}
    }
}
