#pragma once
// The title grade of a fame value: how many of the ascending title thresholds it reaches.
#include <cstdint>

// 0..13. Fame is compared unsigned: a value with the top bit set is past every threshold.
uint8_t GetTitleGrade(uint32_t fame);
// The fame at which a grade begins: 0 for grade 0; for a grade above 13 the last threshold.
uint32_t TitleGradeFloor(uint8_t grade);
