#pragma once
// The player-to-player trade window (window id 20). A member of the menu manager; until its own
// working is built it shows nothing and takes no input, and its step request records the steps asked
// of it and sends nothing.
#include <cstdint>
#include <vector>

#include "ui/CUIWindow.h"

class CTradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 20;

    CTradeMenu();
    void Open();   // writes the id into openId

    void SendTradeStep(uint8_t step) { steps.push_back(step); }   // 3 cancels the trade
    void OnTradeAnswerTyped(const char* text);   // the typed yes/no; inert until the trade window is built
    void OnAmountTyped(uint32_t count);          // inert until the trade window is built

    void TickRequestTimeout() {}   // the menu bar's per-frame call

    std::vector<uint8_t> steps;
};
