#include "world/TitleGrade.h"

namespace {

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
