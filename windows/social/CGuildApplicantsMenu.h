#pragma once
// The guild applicants window (window id 25). A member of the menu manager; until its own working is
// built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildApplicantsMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 25;

    CGuildApplicantsMenu();
    void Open();   // writes the id into openId

    bool SendAccept(const char* name);   // false for an empty name or a request in flight
    bool SendRefuse(const char* name);
};
