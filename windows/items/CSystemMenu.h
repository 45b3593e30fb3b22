#pragma once
// The system window (window id 14): the sixteen option buttons, the sound-volume slider, the help
// button and the two ways out of the world (back to character selection, quit). It owns the game
// options the server keeps and echoes.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/base/CConfirmDialog.h"
#include "windows/items/CSystemMenuLink.h"
#include "windows/items/GameOptions.h"

class CItemMenus;

class CSystemMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 14;
    static constexpr int kControlCount = 25, kPieceCount = 37;
    static constexpr int kSheetImages[3] = {8, 3, 16};   // game-menu images
    static constexpr uint8_t kReturnButton = 4, kQuitButton = 5;   // to character selection, out of the game
    static constexpr uint8_t kFirstOptionButton = 6, kLastOptionButton = 21;
    static constexpr uint8_t kThumb = 22, kStepDown = 23, kStepUp = 24;
    static constexpr uint8_t kServerQuitBox = 8;
    static constexpr int32_t kVolumeOfStep[7] = {-10000, -2500, -2000, -1500, -1000, -500, 0};
    static constexpr int32_t kThumbLeftOfStep[7] = {481, 498, 515, 532, 549, 566, 583};
    static constexpr int32_t kThumbWidth = 6;
    static constexpr const char* kReconnectFailed = "캐릭터의 정보를 불러오는데 실패했습니다.";

    // Where each piece lies on its sheet; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    // The control rectangles, by control.
    static const std::array<Rect, kControlCount>& ControlRects();

    CSystemMenu();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void OnKeyDown(uint32_t) override {}
    uint8_t HitTest(const InputPoint* p) override;
    void Close() override;
    void Open() { openId = kId; }
    // The type alone as a request, through the window's guard (dropped while one is pending); the
    // in-game flag is cleared only when it went out.
    bool SendBareRequest(uint16_t type);

    // Index 0..16: a value of 0 or more, or the toggle of the option for a negative one; stored only
    // when its 0x743 went out. The option's value afterwards; 0 for a larger index.
    uint8_t SetOption(uint8_t index, int32_t value);
    bool SendOption(uint8_t index, uint8_t value);
    // The 17 option bytes at body + *offset; *offset moves past them. False, nothing taken, when the
    // body is too short.
    bool LoadOptionsFromPacket(const uint8_t* body, uint32_t length, uint32_t* offset);
    void OnOptionButton(uint8_t control);
    void UpdateOptionButtons();
    void PollReturnToSelect();
    void SaveSoundVolume();
    static uint8_t VolumeToSliderStep(int32_t volume);

    void SetLink(CSystemMenuLink* l) { link = l ? l : &m_noLink; }

    std::array<uint8_t, kGameOptionCount>& options = GameOptions;
    uint32_t returnRequested = 0;
    uint8_t page = 1;
    uint8_t sliderHeld = 0;
    uint8_t volumeStep = 0;
    CConfirmDialog confirmDialog;
    CSystemMenuLink* link = &m_noLink;

private:
    void DragVolumeSlider();
    void SetTabs();

    CSystemMenuLink m_noLink;
    CItemMenus* itemMenus = nullptr;
};

// A request of only its type through the window's guard; the in-game flag is cleared only when it
// went out. True when it went out.
bool SendBareRequest(CUIWindow* window, uint16_t type, uint32_t* inGameFlag);
