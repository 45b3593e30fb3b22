/*
 * Holds the guild lists, looks entries up in them and builds the requests that carry a name.
 * Lookups hand back pointers into the lists, so a caller must not keep one after its list is
 * replaced or freed.
 */
#include "windows/social/CGuildData.h"

#include <cstring>
#include <string>

#include "data/CTextScript.h"
#include "platform/ByteReader.h"

namespace {

// Leaves out untouched when the line is missing; strncpy writes no NUL when it cuts, so the last
// byte is set by hand.
void CopyLine(int line, char* out, size_t size) {
    const char* text = TextScript ? TextScript->GetLine(line) : nullptr;
    if (!text || !out || size == 0) return;
    std::strncpy(out, text, size - 1);
    out[size - 1] = 0;
}

}  // namespace

size_t CGuildData::AddMember(std::unique_ptr<GuildMember> member) {
    if (member) members.push_back(std::move(member));
    return members.size();
}

void CGuildData::AddApplicant(std::unique_ptr<GuildMember> applicant) {
    if (applicant) applicants.push_back(std::move(applicant));
}

GuildMember* CGuildData::FindMember(const char* name) {
    if (!name || !name[0]) return nullptr;
    for (auto& m : members)
        if (std::strncmp(m->name, name, sizeof m->name) == 0) return m.get();
    return nullptr;
}

const uint8_t* CGuildData::GetRankCode(uint8_t i) const {
    if (!rankCodes || rankCodes->empty()) return nullptr;
    return &(*rankCodes)[i < rankCodes->size() ? i : 0];
}

const GuildCandidateRow* CGuildData::GetRow(uint8_t i) const {
    if (!rows || rows->empty()) return nullptr;
    return &(*rows)[i < rows->size() ? i : 0];
}

void GetTitleText(uint8_t grade, char* out, size_t size) {
    if (grade >= 1 && grade <= 9) CopyLine(20 + grade, out, size);
    else if (grade >= 10 && grade <= 14) CopyLine(552 + grade, out, size);
}

std::vector<uint8_t> GuildNameRequest(uint16_t type, const char* name, const uint8_t* value) {
    ByteWriter out;
    out.U16(type);
    out.FixedString(name ? std::string(name, strnlen(name, 14)) : std::string(), 14);
    if (value) out.U8(*value);
    return out.Data();
}
