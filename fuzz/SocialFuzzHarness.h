#pragma once
// What the social window targets share: the sample tables, a text script of numbered lines, a
// headless graphics device, a scene with the player's record and two listed characters, and one
// menu manager made once (its fonts are slow to make) and cleared before each input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzWindowsSetup.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "ui/CNoticeBox.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CharacterRecord.h"

namespace socialfuzz {

class FuzzScene : public CGameSceneLink {
public:
    CNoticeBox* Notices() override { return &notices; }
    CharacterRecord* PlayerRecord() override { return &record; }
    uint16_t PlayerId() override { return 1; }
    CObjectManager* Objects() override { return &objects; }

    CNoticeBox notices;
    CharacterRecord record;
    CObjectManager objects;
};

// Characters 2 and 3 are listed, so that requests and answers from them find a name.
inline constexpr uint16_t kListedIds[] = {2, 3};

inline bool Setup() { return LoadFuzzTablesAndText() && MakeFuzzGraphicsDevice(); }

inline FuzzScene& Scene() {
    static FuzzScene scene;
    return scene;
}

inline CMenuManager& Menus() {
    static CMenuManager& menus = []() -> CMenuManager& {
        for (uint16_t id : kListedIds) {
            auto c = std::make_unique<CCharacter>();
            c->id = id;
            c->record.SetName("Other" + std::to_string(id));
            Scene().objects.AddCharacter(std::move(c));
        }
        static CMenuManager m;
        m.Init(&Scene());
        return m;
    }();
    return menus;
}

// Every input starts from the same bag (money, then stacks and single pieces of the sample items),
// no window open, no drag, no prompt and no trade, the requests going nowhere; null when the set-up
// failed.
inline CMenuManager* StartInput() {
    static const bool ready = Setup();
    if (!ready) return nullptr;
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    CMenuManager& menus = Menus();
    CharacterRecord& record = Scene().record;
    record.bag[0] = ItemSlot{};
    record.bag[0].itemId = ItemSlot::kMoneyId;
    record.bag[0].count = 5000;
    for (size_t i = 1; i < record.bag.size(); ++i) {
        record.bag[i] = ItemSlot{};
        record.bag[i].itemId = uint16_t(1 + i % 12);
        record.bag[i].count = uint32_t(1 + i % 3);
    }
    menus.CloseMenu(menus.currentMenu);
    menus.CancelDrag();
    menus.ClearSavedDrag();
    menus.promptPurpose = kNoPrompt;
    menus.tradeMenu.Clear();
    menus.tradeMenu.requestPending = 0;
    for (uint16_t id : kListedIds)
        if (CCharacter* c = Scene().objects.FindCharacter(id)) c->tradeCooldown = 0.0f;
    return &menus;
}

inline void EndInput() {
    ImeInput.SetActive(false, 0xFF, nullptr);
    NetClient.SetOutgoingSink(nullptr);
}

// One of the player's own steps in the trade and party windows, its operands read from `in`: a
// click, a drag dropped on a control, a typed amount, a double click, a typed answer, or a frame.
inline void Act(CMenuManager& menus, uint8_t action, ByteReader& in) {
    CTradeMenu& trade = menus.tradeMenu;
    const uint8_t a = in.U8(), b = in.U8();
    switch (action % 6) {
    case 0:
        trade.controls[a % CTradeMenu::kControlCount].state = kControlClicked;
        trade.OnControlClick(a % CTradeMenu::kControlCount);
        break;
    case 1:
        menus.CancelDrag();
        menus.BeginDrag(CTradeMenu::kId, a % CTradeMenu::kControlCount);
        trade.controls[b % CTradeMenu::kControlCount].state = kControlClicked;
        trade.OnControlClick(b % CTradeMenu::kControlCount);
        break;
    case 2: trade.OnAmountTyped(uint32_t(a) | uint32_t(b) << 8 | uint32_t(in.U16()) << 16); break;
    case 3: trade.OnControlDoubleClick(a % CTradeMenu::kControlCount); break;
    case 4: {
        const char typed[2] = {char(a), 0};
        trade.OnTradeAnswerTyped(typed);
        menus.partyMenu.AnswerInvitation(typed);
        break;
    }
    default:
        FrameSeconds = float(a) / 8.0f;
        trade.TickRequestTimeout();
        menus.partyMenu.TickInvitation();
        trade.Draw();
        menus.partyMenu.Draw();
        break;
    }
}

}  // namespace socialfuzz
