#pragma once
// The guild lists: members and applicants, and the two lists the choice box steps through (the
// rank codes and the handover candidates), filled from the guild windows' answers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct GuildMember {
    char name[14] = {};
    uint8_t unused14[2] = {};
    uint8_t level = 0;      // from 0x77F
    uint8_t unused17 = 0;
    uint16_t online = 0;    // 0x78B sets it, 0x78C clears it
};

struct GuildCandidateRow {
    uint8_t titleGrade = 0;
    char name[14] = {};
};

class CGuildData {
public:
    size_t AddMember(std::unique_ptr<GuildMember> member);   // the new count
    void AddApplicant(std::unique_ptr<GuildMember> applicant);
    GuildMember* FindMember(const char* name);   // the first of that name; null for an empty name

    // Entry i; an index at or past the count reads entry 0. Null while no list, or an empty one, is held.
    const uint8_t* GetRankCode(uint8_t i) const;
    const GuildCandidateRow* GetRow(uint8_t i) const;
    size_t RankCodeCount() const { return rankCodes ? rankCodes->size() : 0; }
    size_t RowCount() const { return rows ? rows->size() : 0; }
    void SetRankCodes(std::vector<uint8_t> codes) { rankCodes = std::move(codes); }
    void SetRows(std::vector<GuildCandidateRow> list) { rows = std::move(list); }
    void FreeRankCodes() { rankCodes.reset(); }
    void FreeRows() { rows.reset(); }

    std::vector<std::unique_ptr<GuildMember>> members, applicants;
    std::optional<std::vector<uint8_t>> rankCodes;
    std::optional<std::vector<GuildCandidateRow>> rows;
};

// [u16 type][the name in 14 bytes, cut or padded][u8 value when given]: the guild windows' requests.
std::vector<uint8_t> GuildNameRequest(uint16_t type, const char* name, const uint8_t* value);

// The title of grade 1..14: lines 20 + grade for 1..9, 552 + grade for 10..14.
void GetTitleText(uint8_t grade, char* out, size_t size);
