/*
 * Counts the thresholds a fame value reaches to get its grade, and looks a grade's starting fame
 * up in the same table.
 */
#include "world/TitleGrade.h"

namespace {

// Must stay ascending: TitleGradeFloor takes entry grade - 1 as the start of that grade.
constexpr uint32_t kTitleThresholds[] = {993,       11063,     80373,     320008,    1001348,
                                         14132968,  22703119,  39414931,  101502056, 188888956,
                                         323140256, 518607956, 775802843};

}  // namespace

uint8_t GetTitleGrade(uint32_t fame) {
    uint8_t grade = 0;
    for (uint32_t threshold : kTitleThresholds)
        if (fame >= threshold) ++grade;
    return grade;
}

uint32_t TitleGradeFloor(uint8_t grade) {
    constexpr uint8_t kGrades = sizeof kTitleThresholds / sizeof kTitleThresholds[0];
    if (grade == 0) return 0;
    return kTitleThresholds[(grade > kGrades ? kGrades : grade) - 1];
}
