#pragma once
// The scene link as the bag rules see it: the player they act on, the notice box their refusals go
// to and the in-game flag, each null until a test points it somewhere.
#include <cstdint>

#include "ui/CNoticeBox.h"
#include "world/CSceneLink.h"

class BagRulesLink : public CSceneLink {
public:
    BagRulesLink(CCharacter* p = nullptr, CNoticeBox* n = nullptr, uint32_t* flag = nullptr)
        : player(p), notices(n), inGame(flag) {}

    CCharacter* Player() override { return player; }
    void ShowNoticeText(const char* text) override {
        if (notices) notices->SetText(text, 0, nullptr);
    }
    uint32_t* InGameFlag() override { return inGame; }

    CCharacter* player;
    CNoticeBox* notices;
    uint32_t* inGame;
};
