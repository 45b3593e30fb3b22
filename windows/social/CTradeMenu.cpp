#include "windows/social/CTradeMenu.h"

CTradeMenu::CTradeMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CTradeMenu::Open() { openId = kId; }

void CTradeMenu::OnTradeAnswerTyped(const char*) {}

void CTradeMenu::OnAmountTyped(uint32_t) {}
