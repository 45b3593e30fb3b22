// The art of the warehouse, the paid-service dialog and the item upgrade window in the sample folder:
// each window's pieces on its own sheet (game-menu images 28, 29 and 31). Backgrounds carry the
// wells of their cells and the words of what they hold; buttons their words in their looks, the
// words of buttons whose normal look is shared lying on the background under an empty piece; the
// page buttons their page, the option rows their option's name, digits their digit.
#include <array>
#include <string>
#include <utility>

#include "data/ResourcePaths.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/items/CItemUpgradeMenu.h"
#include "windows/items/CNpcServiceDialog.h"
#include "windows/items/CWarehouseMenu.h"

namespace {

using Look = SampleButtonLook;

constexpr uint32_t kBackground = 0x283848, kEdge = 0xC0C8D8, kWell = 0x101820, kTitle = 0xFFF0B0, kThumb = 0xA0A8B0,
                   kPicture = 0x407050, kBlocked = 0x9C9C9C;

void Face(SampleCanvas& c, const Rect& bg, int32_t left, int32_t top, const Rect& control, const char* words) {
    const Rect r = SampleOnBackground(bg, left, top, control);
    c.Button(r.left, r.top, r.right, r.bottom, words, Look::kNormal);
}
void Blank(SampleCanvas& c, const Rect& r) { c.Fill(r.left, r.top, r.right, r.bottom, 0); }

// Two buttons whose normal look is the one empty piece 1: their words on the background in the
// normal look, their own hover and pressed pieces from `firstLook` on, and the close button 2..4.
struct SharedButton {
    uint8_t control;
    const char* words;
    int firstLook;
};
template <size_t P, size_t C>
void SharedNormalButtons(SampleCanvas& c, const std::array<ImagePiece, P>& t, const std::array<Rect, C>& rects,
                         int32_t left, int32_t top, uint8_t close, const SharedButton (&buttons)[2]) {
    const Look three[3] = {Look::kNormal, Look::kHover, Look::kPressed};
    for (const SharedButton& b : buttons) {
        Face(c, t[0].rect, left, top, rects[b.control], b.words);
        for (int l = 0; l < 2; ++l) SampleLook(c, t[size_t(b.firstLook + l)].rect, rects[b.control], b.words, three[l + 1]);
    }
    Blank(c, t[1].rect);
    for (int l = 0; l < 3; ++l) SampleLook(c, t[size_t(2 + l)].rect, rects[close], "×", three[l]);
}

// The warehouse: the store's fifty cells and the bag's sixteen with their wells and titles; confirm
// and cancel share their normal piece (1), so their words lie on the background.
SampleCanvas WarehouseSheet() {
    using W = CWarehouseMenu;
    const auto& t = W::PieceTable();
    const auto& rects = W::ControlRects();
    SampleCanvas c(640, 480);
    const Rect& bg = t[0].rect;
    const int32_t left = 281, top = 0;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
    for (uint8_t k = W::kFirstStoreCell; k <= W::kLastBagCell; k += 2)
        SampleSlotWell(c, SampleOnBackground(bg, left, top, rects[k]));
    const Rect& firstBag = rects[W::kFirstBagCell];
    SampleLabel(c, bg, left, top, {289, 2, 560, 15}, "창고", SampleAlign::kLeft, kTitle);
    SampleLabel(c, bg, left, top, {firstBag.left, firstBag.top - 15, firstBag.left + 100, firstBag.top - 2}, "가방",
                SampleAlign::kLeft, kTitle);
    SharedNormalButtons(c, t, rects, left, top, W::kClose, {{W::kConfirm, "확인", 5}, {W::kCancel, "취소", 7}});
    for (int l = 0; l < 2; ++l) {
        const Look look = l ? Look::kPressed : Look::kNormal;
        SampleArrowLook(c, t[size_t(9 + l)].rect, rects[W::kScrollUp], true, look);
        SampleArrowLook(c, t[size_t(11 + l)].rect, rects[W::kScrollDown], false, look);
    }
    c.Panel(t[13].rect.left, t[13].rect.top, t[13].rect.right, t[13].rect.bottom, kThumb, 0xF0F0F0);
    SampleDigits(c, &t[W::kDigitBase]);
    // Page buttons 1..10, then the current page's button of each, lit.
    for (int page = 1; page <= 10; ++page) {
        const Rect& control = rects[size_t(W::kFirstPageButton + page - 1)];
        SampleLook(c, t[size_t(23 + page)].rect, control, std::to_string(page), Look::kNormal);
        SampleLook(c, t[size_t(33 + page)].rect, control, std::to_string(page), Look::kHover);
    }
    return c;
}

// The service dialog: the description's and value's wells, the two choices' words under their
// shared empty normal piece, and the pictures of the two services.
SampleCanvas ServiceSheet() {
    using S = CNpcServiceDialog;
    const auto& t = S::PieceTable();
    const auto& rects = S::ControlRects();
    SampleCanvas c(640, 480);
    const Rect& bg = t[0].rect;
    const int32_t left = 453, top = 0;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
    SampleLabel(c, bg, left, top, {463, 4, 586, 20}, "봉사", SampleAlign::kCentre, kTitle);
    for (uint8_t k : {S::kDescription, S::kValue}) {
        const Rect r = SampleOnBackground(bg, left, top, rects[k]);
        c.Panel(r.left - 2, r.top - 1, r.right + 2, r.bottom + 1, kWell, 0x505868);
    }
    SampleLabel(c, bg, left, top, {463, 272, 520, 288}, "비용", SampleAlign::kLeft);
    SharedNormalButtons(c, t, rects, left, top, S::kClose, {{S::kFirstChoice, "수락", 5}, {S::kSecondChoice, "거절", 7}});
    const std::pair<int, const char*> pictures[2] = {{S::kPictureB, "치료"}, {S::kPictureA, "수련"}};
    for (const auto& [p, words] : pictures) {
        const Rect& r = t[size_t(p)].rect;
        c.Panel(r.left, r.top, r.right, r.bottom, kPicture, 0xE0D090);
        c.Text(r.left, r.top, r.right, r.bottom, words, kTitle);
    }
    return c;
}

// The upgrade window: both modes' backgrounds, the rows' boxes, confirm and cancel (whose pressed
// look 9 is also a row's disabled box: a frame over the background's word), the arrows, the thumb,
// the option names of the rows, plain and blocked, and the rate's digits.
SampleCanvas UpgradeSheet() {
    using U = CItemUpgradeMenu;
    const auto& t = U::PieceTable();
    const auto& rects = U::ControlRects();
    SampleCanvas c(640, 480);
    const int32_t left = 208, top = 64;
    const char* const titles[2] = {"옵션 추가", "옵션 강화"};
    for (int mode = 0; mode < 2; ++mode) {
        const Rect& bg = t[size_t(mode)].rect;
        c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
        SampleLabel(c, bg, left, top, {218, 70, 414, 86}, titles[mode], SampleAlign::kCentre, kTitle);
        SampleLabel(c, bg, left, top, {240, 200, 298, 212}, "확률", SampleAlign::kLeft);
        SampleLabel(c, bg, left, top, {362, 200, 380, 212}, "%", SampleAlign::kLeft);
        Face(c, bg, left, top, rects[U::kCancel], "취소");
    }
    const Rect& box = t[U::kDeselectedPiece].rect;
    c.Panel(box.left, box.top, box.right, box.bottom, kWell, kEdge);
    const Rect& ticked = t[U::kSelectedPiece].rect;
    c.Panel(ticked.left, ticked.top, ticked.right, ticked.bottom, kWell, kEdge);
    c.Fill(ticked.left + 3, ticked.top + 3, ticked.right - 3, ticked.bottom - 3, 0x60E080);
    const Look three[3] = {Look::kNormal, Look::kHover, Look::kPressed};
    for (int l = 0; l < 3; ++l) {
        SampleLook(c, t[size_t(4 + l)].rect, rects[U::kConfirm], "확인", three[l]);
        SampleArrowLook(c, t[size_t(10 + l)].rect, rects[U::kScrollUp], true, three[l]);
        SampleArrowLook(c, t[size_t(13 + l)].rect, rects[U::kScrollDown], false, three[l]);
    }
    for (int l = 0; l < 2; ++l) SampleLook(c, t[size_t(7 + l)].rect, rects[U::kCancel], "취소", three[l]);
    SampleFrameLook(c, t[U::kDisabledPiece].rect, rects[U::kCancel], Look::kPressed);
    c.Panel(t[16].rect.left, t[16].rect.top, t[16].rect.right, t[16].rect.bottom, kThumb, 0xF0F0F0);
    for (int row = 0; row < U::kRowCount; ++row) {
        const Rect& plain = t[size_t(U::kLabelPiece + row)].rect;
        const Rect& blocked = t[size_t(U::kBlockedLabelPiece + row)].rect;
        c.Text(plain.left, plain.top, plain.right, plain.bottom, SampleOptionName(OptionTypeOfRow(row)), kSampleLabelColour,
               SampleAlign::kLeft);
        c.Text(blocked.left, blocked.top, blocked.right, blocked.bottom, SampleOptionName(OptionTypeOfRow(row)), kBlocked,
               SampleAlign::kLeft);
    }
    SampleDigits(c, &t[U::kDigitBase]);
    return c;
}

bool WriteStoreWindows(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    auto put = [&](int image, const SampleCanvas& c) { return SaveSampleSheet(gameDir, menu[size_t(image)], c); };
    return put(CWarehouseMenu::kSheetImages[0], WarehouseSheet()) && put(CNpcServiceDialog::kSheetImages[0], ServiceSheet()) &&
           put(CItemUpgradeMenu::kSheetImages[2], UpgradeSheet());
}

// Runs after the plain frames of "models", which it replaces for these three images.
const bool kRegistered = RegisterSampleWriter("store-windows", WriteStoreWindows);

}  // namespace
