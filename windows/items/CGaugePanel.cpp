#include "windows/items/CGaugePanel.h"

CGaugePanel::CGaugePanel() {
    openId = 0;
    controlCount = 4;
    pieceCount = 14;
}
