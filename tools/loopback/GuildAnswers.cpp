/*
 * Keeps the guilds of one run in memory and answers the client's guild requests from them. Place
 * must run when a character enters: it makes the record agree with the rosters and marks the
 * member online. Answer then reads the request and hands it to one method per type, which checks
 * the player's standing through GuildOf, changes the roster and returns the packets. A player's
 * membership is held twice, in the roster and in the character record, and GuildOf wants both, so
 * a method that changes the player's own guild has to write both. Guilds and members are found by
 * name, compared byte for byte in the sample's code page.
 */
#include "tools/loopback/GuildAnswers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/GameWorld.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

constexpr uint16_t kLists = 0x76F, kCreate = 0x770, kApply = 0x771, kAccept = 0x772, kRefuse = 0x773,
                   kSetRank = 0x774, kRemove = 0x776, kDisband = 0x777, kLookUp = 0x77A, kAcceptAnswer = 0x77B,
                   kRankCodes = 0x77C, kCandidates = 0x77D, kDirectory = 0x77E, kWarning = 0x78E, kLeave = 0x795,
                   kPlateGuild = 0x7D7;
// The width of a name field in requests and answers alike; seven two-byte syllables fill it.
constexpr size_t kNameBytes = 14;

// Results the client tells apart.
constexpr uint8_t kCreateRefused = 0, kCreated = 1, kCreateInGuild = 2;
// Zero is the good result here and in the admission, removal and disbanding codes, but the refusal
// in the creation codes. The values cannot be swapped between packets.
constexpr uint8_t kFound = 0, kNotFound = 1;
constexpr uint8_t kApplied = 1, kApplyInGuild = 2, kApplyNoRoom = 3;
constexpr uint8_t kAdmitted = 0, kNotAdmitted = 1;
constexpr uint8_t kApplicantRefused = 0, kApplicantGone = 2;
constexpr uint8_t kReleased = 0, kExpelled = 1, kLeft = 3;
constexpr uint8_t kModeRefused = 4;   // a removal mode the client shows nothing for
constexpr uint8_t kDisbanded = 0, kDisbandRefused = 1;
constexpr uint8_t kDissolveWarning = 3;
// Ranks above kLastPost are out of a vice-master's hands: SetRank and Remove compare against it,
// and Leave refuses anyone above it.
constexpr uint8_t kFirstPost = 2, kLastPost = 11;
constexpr uint16_t kFoundedLimit = 20;
constexpr uint8_t kOtherSchool = 1, kOtherLevel = 30;
constexpr uint8_t kHighestTitle = 14;

std::vector<uint8_t> Type(uint16_t type) { return {uint8_t(type), uint8_t(type >> 8)}; }

// Decides who sees the applicants and who may accept, refuse, rank and remove. Callers pass the
// rank from the roster, not the one in the character record.
bool Officer(uint8_t rank) { return rank == GuildAnswers::kMaster || rank == GuildAnswers::kViceMaster; }

// A name a guild may take: ASCII letters and digits, and two-byte Hangul syllables (a lead byte
// 0xB0..0xF7, a trail byte 0xA1..0xFE, the lead 0xD7 ending at 0xF9).
bool GoodGuildName(const std::string& name) {
    // A lead byte consumes its trail through the ++i in the range test, so B0 A1 passes, while a
    // name ending in B0 is refused. An empty name passes here, which is why Create tests for it
    // separately.
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t lead = uint8_t(name[i]);
        const bool letterOrDigit = (lead >= '0' && lead <= '9') || (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z');
        if (letterOrDigit) continue;
        if (lead < 0xB0 || lead > 0xF7 || ++i == name.size()) return false;
        const uint8_t trail = uint8_t(name[i]);
        if (trail < 0xA1 || trail > 0xFE || (lead == 0xD7 && trail > 0xF9)) return false;
    }
    return true;
}

// The title a level earns: one grade every eight levels, 14 at most.
uint8_t TitleOfLevel(uint8_t level) { return uint8_t(std::min<int>(kHighestTitle, 1 + level / 8)); }

// Writes a 20-byte row. The rank byte is a parameter of its own because Apply sends a result code
// in that place.
void PutMember(ByteWriter& out, const GuildAnswers::Member& m, uint8_t rankByte) {
    out.FixedString(m.name, kNameBytes);
    out.U8(rankByte);
    out.U8(m.school);
    out.U8(m.level);
    out.U8(0);
    out.U16(m.online);
}

std::vector<uint8_t> MemberPacket(uint16_t type, const GuildAnswers::Member& m, uint8_t rankByte) {
    ByteWriter out;
    out.U16(type);
    PutMember(out, m, rankByte);
    return out.Data();
}

// [type][u8 value][name]: the answers that lead with their result.
std::vector<uint8_t> ResultAndName(uint16_t type, uint8_t result, const std::string& name) {
    ByteWriter out;
    out.U16(type);
    out.U8(result);
    out.FixedString(name, kNameBytes);
    return out.Data();
}

// [type][name][u8 value]: the answers that lead with the name.
std::vector<uint8_t> NameAndValue(uint16_t type, const std::string& name, uint8_t value) {
    ByteWriter out;
    out.U16(type);
    out.FixedString(name, kNameBytes);
    out.U8(value);
    return out.Data();
}

// The other player's name plate follows its guild.
std::vector<uint8_t> OtherPlayerPlate(const std::string& guild, uint8_t rank) {
    ByteWriter out;
    out.U16(kPlateGuild);
    out.U16(GameWorld::kOtherPlayerId);
    out.FixedString(guild, kNameBytes);
    out.U8(rank);
    return out.Data();
}

// A snapshot: the roster does not follow later changes of the record until Place copies level and
// school again.
GuildAnswers::Member MemberOf(const CharacterRecord& r, uint8_t rank, uint16_t online) {
    GuildAnswers::Member m;
    m.name = r.Name();
    m.rank = rank;
    m.school = r.school;
    m.level = r.level;
    m.online = online;
    return m;
}

// Serves guilds and members, const or not, since both have a name. It returns the first match, so
// names have to be unique within a list.
template <class List>
auto FindNamed(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.name == name; });
}

GuildAnswers::Member Named(const char* utf8, uint8_t rank, uint8_t school, uint8_t level, uint16_t online) {
    return {InSampleCodePage(utf8), rank, school, level, online};
}

GuildAnswers::Guild SampleGuild() {
    using A = GuildAnswers;
    GuildAnswers::Guild g;
    g.name = InSampleCodePage(A::kSampleGuild);
    // None of these holds the master's rank, so the first character seated here as master keeps
    // that rank.
    g.members = {Named(A::kSunmi, A::kViceMaster, 2, 24, 1), Named(A::kDokgo, 5, 3, 19, 0), Named(A::kHaneul, 3, 1, 15, 1),
                 Named(A::kCheolsu, A::kMember, 2, 9, 1), Named(A::kAreum, A::kMember, 3, 11, 0)};
    g.applicants = {Named(A::kYeonhwa, 0, 2, 8, 1), Named(A::kMugeuk, 0, 3, 15, 0)};
    g.limit = kFoundedLimit;
    g.number = 2;
    g.titleGrade = 2;
    return g;
}

GuildAnswers::Guild GeneratedGuild(size_t i) {
    static const char* const kGiven[] = {"강", "백", "서", "윤", "한", "진"};
    static const char* const kEnd[] = {"호", "림", "산", "웅", "달", "빈"};
    GuildAnswers::Guild g;
    g.name = InSampleCodePage(GuildAnswers::DirectoryGuildName(i));
    // Only the master is a real member; the others are a mere number in unnamed, which counts
    // towards the limit but cannot be found by name.
    g.members = {Named((std::string(kGiven[i % 6]) + kEnd[i / 6 % 6]).c_str(), GuildAnswers::kMaster, uint8_t(1 + i % 3),
                       uint8_t(20 + i), 0)};
    g.number = uint8_t(1 + i % 5);
    g.limit = uint16_t(10 + 5 * g.number);
    // Every ninth is full, so an application can find no room.
    g.unnamed = uint16_t(i % 9 == 4 ? g.limit - 1 : (i * 7) % (g.limit - 1u));
    g.titleGrade = uint8_t(1 + (i * 5) % kHighestTitle);
    g.flag = i % 4 == 0 ? 0 : 1;
    // Makes Apply admit the player directly instead of leaving an application in the list.
    g.admitsAtOnce = true;
    return g;
}

// Applicants are not counted, so a guild may have more of them than places; Accept checks the
// limit again.
uint16_t Headcount(const GuildAnswers::Guild& g) { return uint16_t(g.members.size() + g.unnamed); }

}  // namespace

// Index 7 takes entry 1 of both tables. The names differ for indices 0 to 35 and repeat from 36
// on, and since guilds are looked up by name, a repeated one would hide behind the first.
std::string GuildAnswers::DirectoryGuildName(size_t i) {
    static const char* const kFirst[] = {"청", "흑", "옥", "홍", "백", "금"};
    static const char* const kSecond[] = {"호문", "학파", "검방", "룡회", "권문", "봉문"};
    return std::string(kFirst[i / 6 % 6]) + kSecond[i % 6];
}

GuildAnswers::GuildAnswers() {
    m_guilds.push_back(SampleGuild());
    for (size_t i = 0; i < kDirectoryGuilds; ++i) m_guilds.push_back(GeneratedGuild(i));
}

// The lists, the admission result, the warning and the name plate are not here: those types are
// only sent.
bool GuildAnswers::Handles(uint16_t type) {
    switch (type) {
    case kCreate: case kApply: case kAccept: case kRefuse: case kSetRank: case kRemove: case kDisband:
    case kLookUp: case kRankCodes: case kCandidates: case kDirectory: case kLeave: return true;
    default: return false;
    }
}

const GuildAnswers::Guild* GuildAnswers::FindGuild(const std::string& name) const {
    auto it = FindNamed(m_guilds, name);
    return it == m_guilds.end() ? nullptr : &*it;
}

// The pointer must not be kept across adding or removing a guild, which may move the entries.
GuildAnswers::Guild* GuildAnswers::Find(const std::string& name) {
    auto it = FindNamed(m_guilds, name);
    return it == m_guilds.end() ? nullptr : &*it;
}

// Gives a guild only when the record has a rank, its guild exists and the roster lists the
// character. In the other cases both results are null, so a caller that has tested the guild may
// use self. A record that still names a guild the character was removed from therefore counts as
// guildless.
GuildAnswers::Guild* GuildAnswers::GuildOf(const CharacterRecord& player, Member** self) {
    if (self) *self = nullptr;
    if (player.guildRank == 0) return nullptr;
    Guild* g = Find(player.GuildName());
    if (!g) return nullptr;
    auto m = FindNamed(g->members, player.Name());
    if (m == g->members.end()) return nullptr;
    if (self) *self = &*m;
    return g;
}

void GuildAnswers::Seat(const CharacterRecord& record) {
    const std::string name = record.GuildName();
    if (record.guildRank == 0 || name.empty()) return;
    // A name on the disbanded list is not founded again from a record that still carries it.
    if (std::find(m_disbanded.begin(), m_disbanded.end(), name) != m_disbanded.end()) return;
    Guild* g = Find(name);
    if (!g) {
        // A guild founded in an earlier run: the rosters last for the run, so it comes back with its founder.
        Guild founded;
        founded.name = name;
        founded.limit = kFoundedLimit;
        founded.titleGrade = TitleOfLevel(record.level);
        m_guilds.push_back(founded);
        g = &m_guilds.back();
    }
    // Seating the same character twice changes nothing, so the roster's rank stands.
    if (FindNamed(g->members, record.Name()) != g->members.end()) return;
    // Keeps a guild to one master: a second record that claims the rank is seated as an ordinary
    // member. Everyone starts offline here, and Place marks the one who enters.
    const bool hasMaster = std::any_of(g->members.begin(), g->members.end(), [](const Member& m) { return m.rank == kMaster; });
    g->members.push_back(MemberOf(record, record.guildRank == kMaster && hasMaster ? kMember : record.guildRank, 0));
}

GuildAnswers::Packets GuildAnswers::Place(CharacterRecord& player) {
    // Takes the previously placed character offline before m_online is overwritten; the sample
    // members shown as online are left alone.
    for (Guild& g : m_guilds)
        for (Member& m : g.members)
            if (m.name == m_online) m.online = 0;
    m_online = player.Name();
    // The rosters decide: whatever happened to the character while it was away is in them. Only a
    // guild nobody knows is founded anew around the record that names it.
    auto listing = [&]() -> Guild* {
        for (Guild& g : m_guilds)
            if (FindNamed(g.members, m_online) != g.members.end()) return &g;
        return nullptr;
    };
    Guild* listed = listing();
    // If the guild is known but does not list the character, it lost its seat while away. Seating
    // it again would undo that, so the record is cleared below instead.
    if (!listed && !Find(player.GuildName())) {
        Seat(player);
        listed = listing();
    }
    if (!listed) {
        player.SetGuildName("");
        player.guildRank = 0;
        return {};
    }
    Member& self = *FindNamed(listed->members, m_online);
    // Level and school go from the record to the roster, while guild name and rank go the other
    // way. A character made master by a hand-over while away thus learns its new rank here.
    self.online = 1;
    self.level = player.level;
    self.school = player.school;
    player.SetGuildName(listed->name);
    player.guildRank = self.rank;
    return {Lists(*listed, Officer(self.rank))};
}

std::vector<uint8_t> GuildAnswers::Lists(const Guild& guild, bool officer) {
    ByteWriter out;
    out.U16(kLists);
    // The counts are single bytes, so each list is cut at 255 rows to keep the count and the rows
    // in step. A member who is no officer gets an applicant count of 0, which keeps the layout the
    // same.
    const size_t members = std::min<size_t>(guild.members.size(), 0xFF);
    out.U8(uint8_t(members));
    for (size_t i = 0; i < members; ++i) PutMember(out, guild.members[i], guild.members[i].rank);
    const size_t applicants = officer ? std::min<size_t>(guild.applicants.size(), 0xFF) : 0;
    out.U8(uint8_t(applicants));
    for (size_t i = 0; i < applicants; ++i) PutMember(out, guild.applicants[i], guild.applicants[i].rank);
    return out.Data();
}

GuildAnswers::Packets GuildAnswers::Answer(const std::vector<uint8_t>& request, CharacterRecord& player) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    // These four are answered before the name is read because their methods need nothing more from
    // the request; a read past the end would otherwise turn them away.
    if (type == kRankCodes) return RankCodes(player);
    if (type == kCandidates) return Candidates(player);
    if (type == kDirectory) return Directory();
    if (type == kLeave) return Leave(player);
    const std::string name = in.FixedString(kNameBytes);
    // Only these two types carry a byte after the name, so reading it for the others could make a
    // complete request fail the check below.
    const uint8_t value = type == kSetRank || type == kRemove ? in.U8() : 0;
    if (!in.Ok()) return {};
    switch (type) {
    case kCreate: return Create(name, player);
    case kLookUp: {
        std::vector<uint8_t> found = Type(kLookUp);
        found.push_back(Find(name) ? kFound : kNotFound);
        return {found};
    }
    case kApply: return Apply(name, player);
    case kAccept: return Accept(name, player);
    case kRefuse: return Refuse(name, player);
    case kSetRank: return SetRank(name, value, player);
    case kRemove: return Remove(name, value, player);
    case kDisband: return Disband(name, player);
    default: return {};
    }
}

GuildAnswers::Packets GuildAnswers::Create(const std::string& name, CharacterRecord& player) {
    // Membership is tested before the name, so a player in a guild gets that result even for a bad
    // or taken name.
    if (GuildOf(player)) return {ResultAndName(kCreate, kCreateInGuild, name)};
    if (name.empty() || !GoodGuildName(name) || Find(name))
        return {ResultAndName(kCreate, kCreateRefused, name)};
    Guild g;
    g.name = name;
    g.members = {MemberOf(player, kMaster, 1)};
    g.limit = kFoundedLimit;
    // A founder of level 24 gives the guild grade 1 + 24 / 8 = 4.
    g.titleGrade = TitleOfLevel(player.level);
    m_guilds.push_back(g);
    // Without this Seat would keep refusing the name, although the guild exists again.
    std::erase(m_disbanded, name);
    // Open applications elsewhere are dropped, or an officer there could still admit a character
    // who now has a guild.
    Withdraw(player.Name());
    player.SetGuildName(name);
    player.guildRank = kMaster;
    // The client's lists are empty while it has no guild: the new guild's lists fill them.
    return {ResultAndName(kCreate, kCreated, name), Lists(g, true)};
}

GuildAnswers::Packets GuildAnswers::Apply(const std::string& name, CharacterRecord& player) {
    // The applicant's answer is a member record whose name is the guild's and whose rank is the result.
    Member answer = MemberOf(player, 0, 1);
    answer.name = name;
    if (GuildOf(player)) return {MemberPacket(kApply, answer, kApplyInGuild)};
    Guild* g = Find(name);
    // An unknown guild and a full one get the same answer. The limit includes the unnamed members.
    if (!g || Headcount(*g) >= g->limit) return {MemberPacket(kApply, answer, kApplyNoRoom)};
    if (!g->admitsAtOnce) {
        // Applying again is answered as a success but adds no second row.
        if (FindNamed(g->applicants, player.Name()) == g->applicants.end())
            g->applicants.push_back(MemberOf(player, 0, 1));
        return {MemberPacket(kApply, answer, kApplied)};
    }
    g->members.push_back(MemberOf(player, kMember, 1));
    Withdraw(player.Name());
    // The record has to match the new roster row, or GuildOf would not find the player in its
    // guild.
    player.SetGuildName(g->name);
    player.guildRank = kMember;
    // Admitted at once: while the client's member list is empty the admission names the guild.
    return {MemberPacket(kApply, answer, kApplied), MemberPacket(kAccept, answer, kMember), Lists(*g, false)};
}

GuildAnswers::Packets GuildAnswers::Accept(const std::string& name, CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    if (!g || !Officer(self->rank)) return {ResultAndName(kAcceptAnswer, kNotAdmitted, name)};
    auto a = FindNamed(g->applicants, name);
    if (a == g->applicants.end() || Headcount(*g) >= g->limit) return {ResultAndName(kAcceptAnswer, kNotAdmitted, name)};
    // Copied first, because the erase ends the iterator's validity.
    Member admitted = *a;
    admitted.rank = kMember;
    g->applicants.erase(a);
    // The roster alone is changed. If the admitted name belongs to a character of the account, its
    // own record catches up when Place runs for it.
    g->members.push_back(admitted);
    Packets out{ResultAndName(kAcceptAnswer, kAdmitted, name), MemberPacket(kAccept, admitted, kMember)};
    if (name == InSampleCodePage(GameWorld::kOtherPlayerName)) out.push_back(OtherPlayerPlate(g->name, kMember));
    return out;
}

GuildAnswers::Packets GuildAnswers::Refuse(const std::string& name, CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    // A player without the right to refuse gets the same answer as for an applicant who is no
    // longer there.
    if (!g || !Officer(self->rank)) return {ResultAndName(kRefuse, kApplicantGone, name)};
    auto a = FindNamed(g->applicants, name);
    if (a == g->applicants.end()) return {ResultAndName(kRefuse, kApplicantGone, name)};
    g->applicants.erase(a);
    return {ResultAndName(kRefuse, kApplicantRefused, name)};
}

GuildAnswers::Packets GuildAnswers::SetRank(const std::string& name, uint8_t rank, CharacterRecord& player) {
    // Refused with a name nobody has, which changes nothing on the client but clears its pending mark.
    const Packets refused{NameAndValue(kSetRank, "", 0)};
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    // Nobody changes their own rank; the master steps down only through the hand-over below.
    if (!g || !Officer(self->rank) || name == self->name) return refused;
    auto target = FindNamed(g->members, name);
    if (target == g->members.end() || rank < kMember || rank > kMaster) return refused;
    const bool master = self->rank == kMaster;
    // A vice-master may give and take the posts up to 11, but can neither raise someone above them
    // nor touch a member who stands above them.
    if (!master && (target->rank > kLastPost || rank > kLastPost)) return refused;
    Packets out;
    // There is one vice-master at a time. The former one is lowered first and its packet precedes
    // the new appointment, so the client does not see two. Naming the present holder again lowers
    // nobody.
    if (rank == kViceMaster)
        for (Member& m : g->members)
            if (m.rank == kViceMaster && m.name != name) {
                m.rank = kMember;
                out.push_back(NameAndValue(kSetRank, m.name, kMember));
            }
    target->rank = rank;
    out.push_back(NameAndValue(kSetRank, name, rank));
    // Both pointers are still valid, as no member was added or erased. The player's record is
    // lowered with the roster row, since later checks read the roster and the account keeps the
    // record.
    if (rank == kMaster) {   // the hand-over: the old master becomes an ordinary member
        self->rank = kMember;
        player.guildRank = kMember;
        out.push_back(NameAndValue(kSetRank, self->name, kMember));
    }
    return out;
}

GuildAnswers::Packets GuildAnswers::Remove(const std::string& name, uint8_t mode, CharacterRecord& player) {
    const Packets refused{NameAndValue(kRemove, name, kModeRefused)};
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    // The mode is echoed in the answer, so only 0 and 1 are accepted; 3 is kept for a member's own
    // leaving.
    if (!g || !Officer(self->rank) || name == self->name || (mode != kReleased && mode != kExpelled)) return refused;
    auto target = FindNamed(g->members, name);
    if (target == g->members.end() || (self->rank != kMaster && target->rank > kLastPost)) return refused;
    // The erase may shift the roster, so self and target are not used after it.
    g->members.erase(target);
    Packets out{NameAndValue(kRemove, name, mode)};
    if (name == InSampleCodePage(GameWorld::kOtherPlayerName)) out.push_back(OtherPlayerPlate("", 0));
    return out;
}

GuildAnswers::Packets GuildAnswers::Disband(const std::string& name, CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    std::vector<uint8_t> answer = Type(kDisband);
    if (!g || self->rank != kMaster || name != g->name) {
        answer.push_back(kDisbandRefused);
        return {answer};
    }
    // Looked up before the guild is dropped, because g may not be used afterwards.
    const bool otherWasMember = FindNamed(g->members, InSampleCodePage(GameWorld::kOtherPlayerName)) != g->members.end();
    Drop(g->name);
    player.SetGuildName("");
    player.guildRank = 0;
    answer.push_back(kDisbanded);
    Packets out{answer};
    if (otherWasMember) out.push_back(OtherPlayerPlate("", 0));
    return out;
}

// Goes through every guild, since a character may have applied to several.
void GuildAnswers::Withdraw(const std::string& name) {
    for (Guild& g : m_guilds) std::erase_if(g.applicants, [&](const Member& m) { return m.name == name; });
}

void GuildAnswers::Drop(const std::string& guild) {
    std::erase_if(m_guilds, [&](const Guild& g) { return g.name == guild; });
    m_disbanded.push_back(guild);
}

GuildAnswers::Packets GuildAnswers::Leave(CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    // A master hands the guild over or disbands it; an officer's own leaving is not asked by the client.
    if (!g || self->rank > kLastPost) return {};
    // A copy is needed: self points into the roster that the next line changes, and the answer
    // still uses the name.
    const std::string name = self->name;
    std::erase_if(g->members, [&](const Member& m) { return m.name == name; });
    player.SetGuildName("");
    player.guildRank = 0;
    return {NameAndValue(kRemove, name, kLeft)};
}

GuildAnswers::Packets GuildAnswers::RankCodes(CharacterRecord& player) {
    Member* self = nullptr;
    GuildOf(player, &self);
    ByteWriter out;
    out.U16(kRankCodes);
    // A player without a guild or an office still gets an answer, with a count of 0.
    if (!self || !Officer(self->rank)) {
        out.U8(0);
        return {out.Data()};
    }
    // The master gives every post and the vice-mastership; the vice-master the posts.
    const uint8_t last = self->rank == kMaster ? kViceMaster : kLastPost;
    // Both ends count: a vice-master gets the posts 2 to 11, so 11 - 2 + 1 = 10 codes.
    out.U8(uint8_t(last - kFirstPost + 1));
    for (uint8_t r = kFirstPost; r <= last; ++r) out.U8(r);
    return {out.Data()};
}

GuildAnswers::Packets GuildAnswers::Candidates(CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    ByteWriter out;
    out.U16(kCandidates);
    std::vector<const Member*> rows;
    // Only a master gets rows, and its own name is left out; everyone else gets an empty list.
    if (g && self->rank == kMaster)
        for (const Member& m : g->members)
            if (m.name != self->name) rows.push_back(&m);
    if (rows.size() > 0xFF) rows.resize(0xFF);
    out.U8(uint8_t(rows.size()));
    for (const Member* m : rows) {
        out.U8(TitleOfLevel(m->level));
        out.FixedString(m->name, kNameBytes);
    }
    return {out.Data()};
}

GuildAnswers::Packets GuildAnswers::Directory() const {
    const uint16_t total = uint16_t(std::min<size_t>(m_guilds.size(), 0xFFFF));
    Packets out;
    // Each packet repeats the total and gives its own row count, so the last one may be shorter. A
    // row is 36 bytes, and without guilds no packet is sent at all.
    for (uint16_t first = 0; first < total; first = uint16_t(first + kDirectoryChunk)) {
        const uint16_t n = std::min<uint16_t>(kDirectoryChunk, uint16_t(total - first));
        ByteWriter w;
        w.U16(kDirectory);
        w.U16(total);
        w.U16(n);
        for (uint16_t i = first; i < first + n; ++i) {
            const Guild& g = m_guilds[i];
            auto master = std::find_if(g.members.begin(), g.members.end(), [](const Member& m) { return m.rank == kMaster; });
            w.FixedString(g.name, kNameBytes);
            // A guild without a master, such as the sample guild before one is seated, is listed
            // with an empty name here.
            w.FixedString(master != g.members.end() ? master->name : "", kNameBytes);
            w.U8(g.titleGrade);
            w.U8(g.number);
            w.U16(Headcount(g));
            w.U16(g.limit);
            w.U8(g.flag);
            w.U8(0);
        }
        out.push_back(w.Data());
    }
    return out;
}

GuildAnswers::Packets GuildAnswers::OtherPlayerApplies(const CharacterRecord& player) {
    Member* self = nullptr;
    Guild* g = GuildOf(player, &self);
    const std::string other = InSampleCodePage(GameWorld::kOtherPlayerName);
    // A second application is not announced while the first is open or once the other player is a
    // member.
    if (!g || FindNamed(g->members, other) != g->members.end() || FindNamed(g->applicants, other) != g->applicants.end())
        return {};
    const Member applicant{other, 0, kOtherSchool, kOtherLevel, 1};
    g->applicants.push_back(applicant);
    // The same type also answers the player's own application: there the name is the guild's and
    // the byte a result from 1 to 3, here the name is the applicant's and the byte 0.
    return {MemberPacket(kApply, applicant, 0)};
}

GuildAnswers::Packets GuildAnswers::Warn(const CharacterRecord& player, const std::string& text) {
    if (!GuildOf(player)) return {};
    // Text without a leading number gives 0, and the value is cut to a byte when written, so 256
    // also becomes 0.
    const long kind = text.empty() ? kDissolveWarning : std::strtol(text.c_str(), nullptr, 10);
    ByteWriter out;
    out.U16(kWarning);
    out.U8(uint8_t(kind));
    out.U16(kWarningHours);
    return {out.Data()};
}
