/*
 * Shows one of nine pictures through a single control that covers the whole screen. The page
 * number is also the piece number, so each change of page must be followed by ShowPage before Draw
 * can show it.
 */
#include "windows/items/CHelpMenu.h"

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "windows/base/CMsgBoxBase.h"

CHelpMenu::CHelpMenu() {
    openId = 0;
    controlCount = 1;
    pieceCount = kPageCount;
}

platform::text::Font CHelpMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    for (int p = 0; p < kPageCount; ++p) {
        UseGameMenuSheet(uint8_t(p), kFirstImage + p);
        if (pieces) pieces[p] = {uint8_t(p), {0, 0, 640, 480}};
    }
    rect = {0, 0, int32_t(ScreenWidth), int32_t(ScreenHeight)};
    if (controls) {
        controls[0].rect = rect;
        controls[0].state = kControlNormal;
    }
    page = 0;
    ShowPage();
    return f;
}

void CHelpMenu::ShowPage() {
    // All three looks are the same piece, so pointing at or pressing the book changes nothing.
    SetPieceNormal(0, uint8_t(page));
    SetPieceHover(0, uint8_t(page));
    SetPiecePressed(0, uint8_t(page));
}

void CHelpMenu::Open() {
    openId = kId;
    page = 0;
    ShowPage();
    shown = 1;
}

void CHelpMenu::Close() {
    openId = 0;
    page = 0;
    ShowPage();
    shown = 0;
}

void CHelpMenu::TurnPage(int32_t forward) {
    // page is unsigned, so 0 is tested before the subtraction; page 8 goes on to 0 and 0 back to
    // 8.
    if (forward) page = page >= kPageCount - 1 ? 0 : page + 1;
    else page = page == 0 ? kPageCount - 1 : page - 1;
    ShowPage();
}

void CHelpMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    // Clicks only land here, so that nothing under the book reacts; the book itself ignores them.
    CUIWindow::OnMouse(x, y, flags);
}

void CHelpMenu::Draw() { DrawControl(0); }
