#pragma once
// The region map window (window id 17). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CMapMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 17;

    CMapMenu();
    void Open();   // writes the id into openId
};
