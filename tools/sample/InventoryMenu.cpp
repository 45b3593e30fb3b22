// The inventory's art in the sample folder: game-menu image 2 with the window's background, its
// buttons, thumb and tints beside the world's label marks, and image 8 with the upgrade flash beside
// the system window's first page; both sheets are shared. The system window's buttons go onto
// image 3 and its second page onto image 16, which other windows share, once the plain frames of
// "models" are down.
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMenuArt.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CSystemMenu.h"

namespace {

using Look = SampleButtonLook;

constexpr int kSheetWidth = 640, kSheetHeight = 512;
constexpr uint32_t kBody = 0x283848, kEdge = 0xB0B8C8, kWell = 0x101820, kTitle = 0xFFF0B0;
constexpr int32_t kWindowLeft = 453;
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};

// The window's background with a well under every slot, the scroll track and the titles.
void Background(SampleCanvas& c, const Rect& r) {
    c.Panel(r.left, r.top, r.right, r.bottom, kBody, kEdge);
    const auto& controls = CInventoryMenu::ControlRects();
    for (uint8_t k = CInventoryMenu::kFirstEquipControl; k <= CInventoryMenu::kLastBagControl; ++k)
        SampleSlotWell(c, SampleOnBackground(r, kWindowLeft, 0, controls[k]));
    const Rect& thumb = controls[CInventoryMenu::kThumb];
    c.Fill(r.left + thumb.left - kWindowLeft + 4, r.top + CInventoryMenu::kTrackTop - CInventoryMenu::kThumbHeight,
           r.left + thumb.left - kWindowLeft + 7, r.top + CInventoryMenu::kTrackBottom, kWell);
    const Rect& close = controls[CInventoryMenu::kClose];
    const Rect& firstEquip = controls[CInventoryMenu::kFirstEquipControl];
    const Rect& firstBag = controls[CInventoryMenu::kFirstBagControl];
    SampleLabel(c, r, kWindowLeft, 0, {kWindowLeft + 8, close.top, close.left - 4, close.bottom}, "소지품",
                SampleAlign::kCentre, kTitle);
    SampleLabel(c, r, kWindowLeft, 0, {firstEquip.left, firstEquip.top - 15, firstEquip.left + 60, firstEquip.top - 2},
                "장비", SampleAlign::kLeft);
    SampleLabel(c, r, kWindowLeft, 0, {firstBag.left, firstBag.top - 15, firstBag.left + 60, firstBag.top - 2}, "가방",
                SampleAlign::kLeft);
}

// A tint under an icon: a frame of the colour, the middle left for the icon.
void Tint(SampleCanvas& c, const Rect& r, uint32_t colour) {
    for (int w = 0; w < 3; ++w) c.Frame(r.left + w, r.top + w, r.right - w, r.bottom - w, colour);
}

void InventoryPieces(SampleCanvas& own, SampleCanvas& flash) {
    const auto& pieces = CInventoryMenu::PieceTable();
    const auto& controls = CInventoryMenu::ControlRects();
    Background(own, pieces[CInventoryMenu::kBackground].rect);
    for (int look = 0; look < 3; ++look) {
        const Look l = kThreeLooks[look];
        SampleArrowLook(own, pieces[size_t(1 + look)].rect, controls[CInventoryMenu::kScrollUp], true, l);
        SampleArrowLook(own, pieces[size_t(4 + look)].rect, controls[CInventoryMenu::kScrollDown], false, l);
        SampleLook(own, pieces[size_t(8 + look)].rect, controls[CInventoryMenu::kClose], "×", kThreeLooks[look]);
    }
    const Rect& thumb = pieces[CInventoryMenu::kThumbPiece].rect;
    own.Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, 0xA0A8B0, 0xF0F0F0);
    Tint(own, pieces[CInventoryMenu::kUnusableTint].rect, 0xC03030);
    Tint(own, pieces[CInventoryMenu::kWornTint].rect, 0xE0A020);
    Tint(own, pieces[13].rect, 0x6080A0);
    Tint(own, pieces[CInventoryMenu::kGlowTint].rect, 0x40C0F0);
    for (int p = CInventoryMenu::kFirstFlash; p <= CInventoryMenu::kLastFlash; ++p) {
        // A flash frame: a ring that narrows and brightens with the frame.
        const Rect& r = pieces[size_t(p)].rect;
        const int inset = p - CInventoryMenu::kFirstFlash;
        const uint32_t colour = 0x406080 + uint32_t(inset) * 0x080808;
        for (int w = 0; w < 3; ++w) flash.Frame(r.left + inset + w, r.top + inset + w, r.right - inset - w, r.bottom - inset - w, colour);
    }
}

// The system window: the words of its buttons and the look each piece stands for.
constexpr uint8_t kOptionOfButton[16] = {0, 1, 3, 4, 6, 5, 2, 7, 11, 8, 12, 9, 13, 10, 15, 16};
const char* const kOptionWords[17] = {"도움말",  "배경 음악", "말풍선",   "이름 보기", "내 생명력", "피해 숫자",
                                      "문파 이름", "일반 대화", "외침",     "지역",     "천하",     "전음",
                                      "조 대화",  "문파 대화", "",         "교환 허용", "조 초대"};
const char* const kTabWords[2] = {"게임 설정", "소리 설정"};
constexpr const char* kHelpWord = "도움말";
constexpr const char* kReturnWord = "선택 화면";
constexpr const char* kQuitWord = "게임 종료";

// The buttons that show the background where they have no piece: their normal look is painted on
// the page, so piece 1 stays empty.
void PageButtons(SampleCanvas& c, const Rect& page, uint8_t pageNumber) {
    const auto& rects = CSystemMenu::ControlRects();
    const auto& pieces = CSystemMenu::PieceTable();
    auto on = [&](uint8_t control, const std::string& words, Look look) {
        // As wide as the pieces the button shows over it.
        const Rect r = SampleShownPart(SampleOnBackground(page, kWindowLeft, 0, rects[control]), pieces[1].rect);
        c.Button(r.left, r.top, r.right, r.bottom, words, look);
    };
    on(1, kTabWords[0], Look::kNormal);
    on(2, kTabWords[1], Look::kNormal);
    on(3, kHelpWord, Look::kNormal);
    on(4, kReturnWord, Look::kNormal);
    on(5, kQuitWord, Look::kNormal);
    if (pageNumber == 1) {
        for (uint8_t b = CSystemMenu::kFirstOptionButton; b <= CSystemMenu::kLastOptionButton; ++b)
            on(b, kOptionWords[kOptionOfButton[b - CSystemMenu::kFirstOptionButton]], Look::kNormal);
        return;
    }
    on(CSystemMenu::kStepDown, "-", Look::kNormal);
    on(CSystemMenu::kStepUp, "+", Look::kNormal);
    // The slider's track under the thumb's seven steps, and the word over it.
    const Rect track = SampleOnBackground(page, kWindowLeft, 0, {CSystemMenu::kThumbLeftOfStep[0], 155,
                                                                CSystemMenu::kThumbLeftOfStep[6] + CSystemMenu::kThumbWidth, 158});
    c.Panel(track.left, track.top, track.right, track.bottom, kWell, kEdge);
    SampleLabel(c, page, kWindowLeft, 0, {463, 128, 606, 146}, "음량");
}

void SystemPage(SampleCanvas& c, const Rect& page, uint8_t pageNumber) {
    c.Panel(page.left, page.top, page.right, page.bottom, kBody, kEdge);
    SampleLabel(c, page, kWindowLeft, 0, {463, 4, 586, 20}, "시스템", SampleAlign::kCentre, kTitle);
    PageButtons(c, page, pageNumber);
}

// Pieces 2..36 but the second page: the close button, the shown tabs, the hover and pressed looks of
// the plain buttons, the on looks of the options, the thumb and the slider's steps.
void SystemButtons(SampleCanvas& c) {
    const auto& t = CSystemMenu::PieceTable();
    const auto& rects = CSystemMenu::ControlRects();
    auto look = [&](int piece, uint8_t control, const std::string& words, Look l) {
        SampleLook(c, t[size_t(piece)].rect, rects[control], words, l);
    };
    const Rect& off = t[1].rect;
    c.Fill(off.left, off.top, off.right, off.bottom, 0);
    for (int l = 0; l < 3; ++l) look(2 + l, 0, "×", kThreeLooks[l]);
    look(5, 1, kTabWords[0], Look::kHover);
    look(6, 1, kTabWords[0], Look::kPressed);
    look(7, 2, kTabWords[1], Look::kHover);
    look(8, 2, kTabWords[1], Look::kPressed);
    const char* const plain[3] = {kHelpWord, kReturnWord, kQuitWord};
    for (int b = 0; b < 3; ++b) {
        look(9 + 2 * b, uint8_t(3 + b), plain[b], Look::kHover);
        look(10 + 2 * b, uint8_t(3 + b), plain[b], Look::kPressed);
    }
    // An option that is on shows its button pressed in.
    for (uint8_t b = CSystemMenu::kFirstOptionButton; b <= CSystemMenu::kLastOptionButton; ++b)
        look(15 + b - CSystemMenu::kFirstOptionButton, b, kOptionWords[kOptionOfButton[b - CSystemMenu::kFirstOptionButton]],
             Look::kPressed);
    const Rect& thumb = SampleShownPart(t[32].rect, rects[CSystemMenu::kThumb]);
    c.Fill(t[32].rect.left, t[32].rect.top, t[32].rect.right, t[32].rect.bottom, 0);
    c.Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, 0xE0C060, 0xFFFFFF);
    look(33, CSystemMenu::kStepDown, "-", Look::kHover);
    look(34, CSystemMenu::kStepDown, "-", Look::kPressed);
    look(35, CSystemMenu::kStepUp, "+", Look::kHover);
    look(36, CSystemMenu::kStepUp, "+", Look::kPressed);
}

bool WriteInventoryArt(const std::string& gameDir) {
    // The window's pieces lie on its sheets 0 and 3 only.
    SampleCanvas own(kSheetWidth, kSheetHeight), flash(kSheetWidth, kSheetHeight);
    const std::vector<uint32_t> labels = SampleLabelSheet();
    for (int y = 0; y < kSampleLabelSheetHeight; ++y)
        for (int x = 0; x < kSampleLabelSheetWidth; ++x) own.Put(x, y, labels[size_t(y) * kSampleLabelSheetWidth + x]);
    InventoryPieces(own, flash);
    // The system window's first page lies on the flash's sheet (its sheet 0 is game-menu image 8).
    SystemPage(flash, CSystemMenu::PieceTable()[0].rect, 1);
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    return SaveSampleSheet(gameDir, menu[size_t(CInventoryMenu::kSheetImages[0])], own) &&
           SaveSampleSheet(gameDir, menu[size_t(CInventoryMenu::kSheetImages[3])], flash);
}

bool WriteSystemArt(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    const std::string& buttons = menu[size_t(CSystemMenu::kSheetImages[1])];
    const std::string& second = menu[size_t(CSystemMenu::kSheetImages[2])];
    SampleCanvas b = OpenSampleSheet(gameDir, buttons, 640, 480), p = OpenSampleSheet(gameDir, second, 640, 480);
    SystemButtons(b);
    SystemPage(p, CSystemMenu::PieceTable()[31].rect, 2);
    return SaveSampleSheet(gameDir, buttons, b) && SaveSampleSheet(gameDir, second, p);
}

const bool kRegistered = RegisterSampleWriter("inventory-art", WriteInventoryArt);
// After "models", which leaves plain frames on the shared images.
const bool kSystemRegistered = RegisterSampleWriter("system-window", WriteSystemArt);

}  // namespace
