#pragma once
// The guild's texts (rank, title, school) and the name plate's rank colour.
#include <cstddef>
#include <cstdint>

// Each copies one text-script line into out, cut to outSize, and leaves out as it is for a value
// outside its range. Rank 1..13: line 31 + rank.
void GetGuildRankText(uint8_t rank, char* out, unsigned outSize);
// Grade 1..14: lines 20 + grade for 1..9, 552 + grade for 10..14.
void GetTitleText(uint8_t grade, char* out, size_t size);
// School 1..3: line 44 + school.
void GetSchoolText(uint8_t school, char* out, size_t size);
// The colour of the guild line as 0x00BBGGRR: the vice-master's, the master's, or white.
uint32_t GetGuildRankColour(uint8_t rank);
