#pragma once
// The warehouse window (window id 28). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CWarehouseMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 28;

    CWarehouseMenu();
    void Open();   // writes the id into openId
    void DepositTypedAmount(uint32_t count);    // inert until the warehouse is built
    void WithdrawTypedAmount(uint32_t count);   // inert until the warehouse is built
};
