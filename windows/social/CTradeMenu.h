#pragma once
// The trade window's step request. A stand-in until the trade window is built: it records the steps
// asked of it and sends nothing.
#include <cstdint>
#include <vector>

class CTradeMenu {
public:
    void SendTradeStep(uint8_t step) { steps.push_back(step); }

    std::vector<uint8_t> steps;
};
