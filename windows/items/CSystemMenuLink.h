#pragma once
// What the system window asks of the game scene and the menu manager above it: the in-game flag,
// the slot and name of the character played, the drags and the inventory's request guard, the
// other menus, the message box of the server's notice and the switch of game state. The owner
// fills it in; the defaults do nothing.
#include <cstdint>
#include <string>

class CSystemMenuLink {
public:
    virtual ~CSystemMenuLink() = default;

    virtual uint32_t* InGameFlag() { return nullptr; }
    virtual uint32_t ChosenSlot() { return 0; }
    virtual std::string PlayerName() { return {}; }
    virtual void BlockInventoryRequests() {}   // the inventory's request-pending mark set
    virtual void CancelDrags() {}              // the active drag ended and the saved one cleared
    virtual void OpenMenu(uint8_t /*id*/) {}
    virtual void CloseMenu(uint8_t /*id*/) {}
    virtual void ShowHelpText(int32_t /*x*/, int32_t /*y*/, const char* /*text*/) {}
    virtual void OpenOkText(uint8_t /*kind*/) {}
    virtual void SetGameState(int /*state*/) {}
};
