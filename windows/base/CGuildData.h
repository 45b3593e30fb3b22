#pragma once
// The player's own guild as the server describes it: members and applicants, and the two short
// tables the rank choice box steps through (the rank codes that may be given and the candidates for
// the mastership), filled from the management window's answers and freed when the box closes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class ByteReader;

// 20 bytes, the same on the wire (0x76f, 0x771, 0x772).
struct GuildMember {
    static constexpr size_t kSize = 20, kNameSize = 14;

    char name[kNameSize] = {};   // NUL-terminated unless all 14 bytes are used
    uint8_t rank = 0;            // GuildRank: 1 member, 2..11 posts, 12 vice-master, 13 master
    uint8_t school = 0;          // 1..3
    uint8_t level = 0;
    uint8_t reserved = 0;
    uint16_t online = 0;         // 0 offline, any other value online, kept as it came

    // Reads 20 bytes; a short input fails the reader and gives an empty record.
    static GuildMember Read(ByteReader& in);
};

// 15 bytes, the same on the wire (0x77d).
struct GuildCandidateRow {
    uint8_t titleGrade = 0;
    char name[14] = {};
};

constexpr uint8_t kGuildMaster = 13, kGuildViceMaster = 12, kGuildMemberRank = 1;

class CGuildData {
public:
    virtual ~CGuildData() = default;

    // The member list; the applicant list has the same operations under the applicant names.
    size_t AddMember(std::unique_ptr<GuildMember> member);   // the new count
    int RemoveMember(const char* name);                      // 1 removed, 0 none
    void ClearMembers() { members.clear(); }
    GuildMember* FindMember(const char* name);               // null for a null or empty name
    GuildMember* GetMember(uint8_t index);                   // null at or past the count
    GuildMember* FindMemberByRank(uint8_t rank);             // 13 finds the master
    int SortMembers(uint8_t key, uint8_t order);             // 0 for a key outside 0..3
    int MembersDiffer(uint8_t key) const;                    // key 1 rank, 2 school, 3 level
    uint32_t CountOnline() const;
    uint32_t MemberCount() const { return uint32_t(members.size()); }

    void AddApplicant(std::unique_ptr<GuildMember> applicant);
    int RemoveApplicant(const char* name);
    void ClearApplicants() { applicants.clear(); }
    GuildMember* FindApplicant(const char* name);
    GuildMember* GetApplicant(uint8_t index);   // kept as part of the guild data's interface; nothing calls it today
    int SortApplicants(uint8_t key, uint8_t order);
    int ApplicantsDiffer(uint8_t key) const;    // kept as part of the guild data's interface; nothing calls it today

    // Candidate rows: made only when n is not above the member count.
    void AllocRows(uint8_t n);
    void SetRow(uint8_t i, const GuildCandidateRow* row);   // nothing without a table or past it
    const GuildCandidateRow* GetRow(uint8_t i) const;       // past the count: row 0; null without rows
    void FreeRows() { rows.reset(); }
    size_t RowCount() const { return rows ? rows->size() : 0; }

    void AllocRankCodes(uint8_t n) { rankCodes = std::vector<uint8_t>(n, 0); }
    void SetRankCode(uint8_t i, uint8_t rank);
    const uint8_t* GetRankCode(uint8_t i) const;            // past the count: code 0; null without codes
    void FreeRankCodes() { rankCodes.reset(); }
    size_t RankCodeCount() const { return rankCodes ? rankCodes->size() : 0; }
    void SetRankCodes(std::vector<uint8_t> codes) { rankCodes = std::move(codes); }

    // The dispatcher's guild packets (bodies after the type); false when the body was refused.
    bool OnGuildLists(ByteReader& in);     // 0x76f: appends both lists, nothing when short
    bool OnMemberLevel(ByteReader& in);    // 0x77f
    bool OnMemberOnline(ByteReader& in);   // 0x78b
    void OnMemberOffline(std::string_view name);   // 0x78c: the whole body is the name

    std::vector<std::unique_ptr<GuildMember>> members, applicants;
    std::optional<std::vector<uint8_t>> rankCodes;
    std::optional<std::vector<GuildCandidateRow>> rows;
};

// Name equality of the guild lists: exact, over at most 14 bytes, up to a NUL.
bool GuildNameEquals(const char* a, std::string_view b);

// [u16 type][the name in 14 bytes, cut or padded][u8 value when given]: the guild windows' requests.
std::vector<uint8_t> GuildNameRequest(uint16_t type, const char* name, const uint8_t* value);
