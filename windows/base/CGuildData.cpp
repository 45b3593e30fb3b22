/*
 * Keeps a guild's members and applicants in two lists served by the same file-local helpers, so a
 * change to Find, Sort or Differ affects both. OnGuildLists fills the lists from a packet, and the
 * level and online packets change single members found by name. The lists own their records;
 * sorting moves only the owning pointers, so a pointer handed out stays valid until its record is
 * removed or its list cleared. The rank codes and candidate rows are separate optional tables,
 * absent until allocated or set.
 */
#include "windows/base/CGuildData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace {

using List = std::vector<std::unique_ptr<GuildMember>>;

size_t NameLength(const char* name) { return strnlen(name, GuildMember::kNameSize); }

// The first match in list order wins, and case counts here although sorting folds it. Entries are
// dereferenced unchecked, which relies on the Add methods dropping null records.
GuildMember* Find(List& list, const char* name) {
    if (!name || !name[0]) return nullptr;
    const std::string_view wanted(name, NameLength(name));
    for (auto& m : list)
        if (GuildNameEquals(m->name, wanted)) return m.get();
    return nullptr;
}

// Takes out one entry at most, the first match. Erasing it frees the record, so pointers to it end
// here.
int Remove(List& list, const char* name) {
    GuildMember* m = Find(list, name);
    if (!m) return 0;
    list.erase(std::find_if(list.begin(), list.end(), [m](const auto& p) { return p.get() == m; }));
    return 1;
}

GuildMember* At(List& list, uint8_t index) { return index < list.size() ? list[index].get() : nullptr; }

int Fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// -1, 0 or 1: ASCII letters folded, every byte unsigned, the first difference decides.
int CompareNames(const GuildMember& a, const GuildMember& b) {
    for (size_t i = 0; i < GuildMember::kNameSize; ++i) {
        const int x = Fold(uint8_t(a.name[i])), y = Fold(uint8_t(b.name[i]));
        if (x != y) return x < y ? -1 : 1;
        // Both names ended together. "Bob" against "bobby" does not get here: the fourth byte is 0
        // against 'b', giving -1.
        if (x == 0) return 0;
    }
    return 0;
}

int CompareField(uint8_t a, uint8_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Order 1 of each key: name A to Z, rank highest first, school lowest first, level highest first.
int Compare(uint8_t key, const GuildMember& a, const GuildMember& b) {
    switch (key) {
    case 0: return CompareNames(a, b);
    // Negated to put high values first: rank 13 against 1 compares as 1, returned as -1, so 13
    // leads.
    case 1: return -CompareField(a.rank, b.rank);
    case 2: return CompareField(a.school, b.school);
    default: return -CompareField(a.level, b.level);
    }
}

// An unknown order returns 1 but leaves the list as it is; 0 is for an unknown key. The sort is
// stable, so sorting by name and then by rank keeps names in order within each rank.
int Sort(List& list, uint8_t key, uint8_t order) {
    if (key > 3) return 0;
    if (order != 1 && order != 2) return 1;
    const int sign = order == 1 ? 1 : -1;
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return sign * Compare(key, *a, *b) < 0; });
    return 1;
}

// Returns 1 as soon as one record departs from the first. Key 0, the name, is not compared and
// gives 0, as does an empty list.
int Differ(const List& list, uint8_t key) {
    if (list.empty() || key < 1 || key > 3) return 0;
    auto field = [key](const GuildMember& m) { return key == 1 ? m.rank : key == 2 ? m.school : m.level; };
    const uint8_t first = field(*list.front());
    for (const auto& m : list)
        if (field(*m) != first) return 1;
    return 0;
}

}  // namespace

bool GuildNameEquals(const char* a, std::string_view b) {
    if (!a) return false;
    b = b.substr(0, std::min(b.size(), GuildMember::kNameSize));
    // find gives npos when there is no NUL, and min then keeps the whole view.
    b = b.substr(0, std::min(b.size(), b.find('\0')));
    return std::string_view(a, NameLength(a)) == b;
}

GuildMember GuildMember::Read(ByteReader& in) {
    GuildMember m;
    in.Bytes(m.name, sizeof m.name);
    m.rank = in.U8();
    m.school = in.U8();
    m.level = in.U8();
    m.reserved = in.U8();
    m.online = in.U16();
    // A failed read may have filled part of the record, so it is reset whole.
    if (!in.Ok()) m = GuildMember{};
    return m;
}

size_t CGuildData::AddMember(std::unique_ptr<GuildMember> member) {
    if (member) members.push_back(std::move(member));
    return members.size();
}

int CGuildData::RemoveMember(const char* name) { return Remove(members, name); }
GuildMember* CGuildData::FindMember(const char* name) { return Find(members, name); }
GuildMember* CGuildData::GetMember(uint8_t index) { return At(members, index); }

GuildMember* CGuildData::FindMemberByRank(uint8_t rank) {
    for (auto& m : members)
        if (m->rank == rank) return m.get();
    return nullptr;
}

int CGuildData::SortMembers(uint8_t key, uint8_t order) { return Sort(members, key, order); }
int CGuildData::MembersDiffer(uint8_t key) const { return Differ(members, key); }

uint32_t CGuildData::CountOnline() const {
    return uint32_t(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->online != 0; }));
}

void CGuildData::AddApplicant(std::unique_ptr<GuildMember> applicant) {
    if (applicant) applicants.push_back(std::move(applicant));
}

int CGuildData::RemoveApplicant(const char* name) { return Remove(applicants, name); }
GuildMember* CGuildData::FindApplicant(const char* name) { return Find(applicants, name); }
GuildMember* CGuildData::GetApplicant(uint8_t index) { return At(applicants, index); }
int CGuildData::SortApplicants(uint8_t key, uint8_t order) { return Sort(applicants, key, order); }
int CGuildData::ApplicantsDiffer(uint8_t key) const { return Differ(applicants, key); }

void CGuildData::AllocRows(uint8_t n) {
    // With more rows than members the call does nothing, and a table made earlier stays.
    if (n <= members.size()) rows = std::vector<GuildCandidateRow>(n);
}

void CGuildData::SetRow(uint8_t i, const GuildCandidateRow* row) {
    // A row past the table, or without one, is never written.
    if (row && rows && i < rows->size()) (*rows)[i] = *row;
}

const GuildCandidateRow* CGuildData::GetRow(uint8_t i) const {
    if (!rows || rows->empty()) return nullptr;
    // An index past the end falls back to row 0, so a non-null result does not prove the index was
    // valid.
    return &(*rows)[i < rows->size() ? i : 0];
}

void CGuildData::SetRankCode(uint8_t i, uint8_t rank) {
    if (rankCodes && i < rankCodes->size()) (*rankCodes)[i] = rank;
}

const uint8_t* CGuildData::GetRankCode(uint8_t i) const {
    if (!rankCodes || rankCodes->empty()) return nullptr;
    return &(*rankCodes)[i < rankCodes->size() ? i : 0];
}

bool CGuildData::OnGuildLists(ByteReader& in) {
    // Every record is read before any is kept: a short list is dropped whole.
    std::vector<GuildMember> read[2];
    for (auto& list : read) {
        const uint8_t n = in.U8();
        // The count is checked against the bytes left before reading: 3 records need 60. Nothing
        // has been added yet, so returning here leaves both lists untouched.
        if (!in.Ok() || size_t(n) * GuildMember::kSize > in.Remaining()) return false;
        for (uint8_t i = 0; i < n; ++i) list.push_back(GuildMember::Read(in));
    }
    if (!in.Ok()) return false;
    for (const GuildMember& m : read[0]) AddMember(std::make_unique<GuildMember>(m));
    for (const GuildMember& m : read[1]) AddApplicant(std::make_unique<GuildMember>(m));
    return true;
}

namespace {

// The 14-byte name, then the value; the member of that name takes it, a name not listed nothing.
template <class Value>
bool UpdateNamed(List& members, ByteReader& in, Value read, void (*apply)(GuildMember&, decltype(read(in)))) {
    char name[GuildMember::kNameSize];
    in.Bytes(name, sizeof name);
    const auto value = read(in);
    if (!in.Ok()) return false;
    // The wire name may fill all 14 bytes without a NUL, so it is copied to a string before Find.
    // An unlisted name still returns true, as the body was complete.
    if (GuildMember* m = Find(members, std::string(name, strnlen(name, sizeof name)).c_str())) apply(*m, value);
    return true;
}

}  // namespace

bool CGuildData::OnMemberLevel(ByteReader& in) {
    return UpdateNamed(members, in, [](ByteReader& r) { return r.U8(); }, [](GuildMember& m, uint8_t v) { m.level = v; });
}

bool CGuildData::OnMemberOnline(ByteReader& in) {
    return UpdateNamed(members, in, [](ByteReader& r) { return r.U16(); }, [](GuildMember& m, uint16_t v) { m.online = v; });
}

void CGuildData::OnMemberOffline(std::string_view name) {
    // A view need not end in a NUL, so the cut name is copied to give Find a terminated one.
    const std::string cut(name.substr(0, std::min(name.size(), GuildMember::kNameSize)));
    if (GuildMember* m = Find(members, cut.c_str())) m->online = 0;
}

std::vector<uint8_t> GuildNameRequest(uint16_t type, const char* name, const uint8_t* value) {
    ByteWriter out;
    out.U16(type);
    // Reads at most 14 bytes, so an unterminated name field is accepted. The result is 16 bytes,
    // or 17 with a value.
    out.FixedString(name ? std::string(name, strnlen(name, 14)) : std::string(), 14);
    if (value) out.U8(*value);
    return out.Data();
}
