// The NPC window's art in the sample folder: its pieces painted onto game-menu images 3, 5 and 10
// over what earlier writers put there (the world labels share image 5): the dialog and shop
// backgrounds with their wells and labels, the buttons in their looks with their words, the mode
// titles naming their trade and the digit pieces showing their digit.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/ResourcePaths.h"
#include "platform/ImageFile.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/items/CNpcMenu.h"

namespace {

using Look = SampleButtonLook;

constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kBack = 0x283848, kEdge = 0xC0C8D8, kWell = 0x101820, kTitle = 0xFFF0B0;
constexpr int32_t kWindowLeft = 453;
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};

// The sheet as an earlier writer left it, grown to 640 x 480; black where there was nothing.
SampleCanvas Existing(const std::string& gameDir, std::string gamePath) {
    SampleCanvas c(kWidth, kHeight);
    for (char& ch : gamePath)
        if (ch == '\\') ch = '/';
    std::ifstream f(gameDir + "/" + gamePath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (auto d = platform::imagefile::DecodeBmp(bytes))
        for (int y = 0; y < d->height && y < kHeight; ++y)
            for (int x = 0; x < d->width && x < kWidth; ++x) c.Put(x, y, d->argb[size_t(y) * d->width + x] & 0xFFFFFF);
    return c;
}

// The dialog view: the name's plate, the page's well and a rule under each of the five choices,
// whose words the window writes over them (a page may offer fewer).
void DialogBackground(SampleCanvas& c, const Rect& bg) {
    const auto& rects = CNpcMenu::ControlRects();
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBack, kEdge);
    const Rect name = SampleOnBackground(bg, kWindowLeft, 0, rects[CNpcMenu::kNameArea]);
    c.Panel(name.left, name.top, name.right, name.bottom, 0x3A3050, 0x8070A0);
    // The page's words start at the text area's left edge: the well reaches a few pixels further,
    // so that they do not stand against its border.
    const Rect text = SampleOnBackground(bg, kWindowLeft, 0, rects[CNpcMenu::kTextArea]);
    c.Panel(text.left - 5, text.top - 4, text.right + 2, text.bottom + 2, kWell, 0x505868);
    for (int i = 0; i < 5; ++i) {
        const Rect r = SampleOnBackground(bg, kWindowLeft, 0, rects[size_t(CNpcMenu::kFirstChoice + i)]);
        c.Fill(r.left + 8, r.bottom - 2, r.right - 8, r.bottom - 1, 0x506888);
    }
}

// The shop view: a well under every cell of both grids, the scroll tracks and the labels of the
// total and the money.
void ShopBackground(SampleCanvas& c, const Rect& bg) {
    const auto& rects = CNpcMenu::ControlRects();
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBack, kEdge);
    for (uint8_t k = CNpcMenu::kFirstCell1; k <= CNpcMenu::kLastCell2; k += 2) {
        if (k > CNpcMenu::kFirstCell1 + 30 && k < CNpcMenu::kFirstCell2) continue;   // the controls between the grids
        SampleSlotWell(c, SampleOnBackground(bg, kWindowLeft, 0, rects[k]));
    }
    for (uint8_t thumb : {CNpcMenu::kThumb1, CNpcMenu::kThumb2}) {
        const Rect t = SampleOnBackground(bg, kWindowLeft, 0, rects[thumb]);
        c.Fill(t.left + 4, t.top, t.right - 4, t.bottom + 103, kWell);   // the thumb's track below it
    }
    const Rect total = SampleOnBackground(bg, kWindowLeft, 0, rects[CNpcMenu::kTotal]);
    c.Panel(total.left, total.top, total.right, total.bottom, kWell, 0x505868);
    const Rect money = SampleOnBackground(bg, kWindowLeft, 0, rects[CNpcMenu::kMoney]);
    c.Panel(money.left, money.top, money.right, money.bottom, kWell, 0x505868);
}

bool WriteNpcMenuArt(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    std::vector<SampleCanvas> sheets;
    for (int image : CNpcMenu::kSheetImages) sheets.push_back(Existing(gameDir, menu[size_t(image)]));
    const auto& pieces = CNpcMenu::PieceTable();
    const auto& rects = CNpcMenu::ControlRects();
    auto sheet = [&](int p) -> SampleCanvas& { return sheets[pieces[size_t(p)].sheet]; };
    auto rect = [&](int p) -> const Rect& { return pieces[size_t(p)].rect; };
    ShopBackground(sheet(0), rect(0));
    DialogBackground(sheet(1), rect(1));
    for (int l = 0; l < 3; ++l) {
        SampleLook(sheet(2 + l), rect(2 + l), rects[CNpcMenu::kClose], "×", kThreeLooks[l]);
        SampleLook(sheet(10 + l), rect(10 + l), rects[CNpcMenu::kOk], "확인", kThreeLooks[l]);
        SampleLook(sheet(13 + l), rect(13 + l), rects[CNpcMenu::kCancel], "취소", kThreeLooks[l]);
        SampleArrowLook(sheet(16 + l), rect(16 + l), rects[CNpcMenu::kUp1], true, kThreeLooks[l]);
        SampleArrowLook(sheet(19 + l), rect(19 + l), rects[CNpcMenu::kDown1], false, kThreeLooks[l]);
    }
    // The mode titles: buy, repair, store-out and sell (store-in shows the OK piece, 10).
    const std::pair<int, const char*> titles[] = {{5, "사기"}, {7, "수리"}, {8, "찾기"}, {9, "팔기"}};
    for (const auto& [p, words] : titles) {
        const Rect& r = rect(p);
        sheet(p).Fill(r.left, r.top, r.right, r.bottom, 0);
        sheet(p).Text(r.left, r.top, r.right, r.bottom, words, kTitle);
    }
    // The money's mark: a round coin with its square hole.
    const Rect& coin = rect(6);
    SampleCanvas& money = sheet(6);
    money.Fill(coin.left, coin.top, coin.right, coin.bottom, 0);
    const int cx2 = coin.left + coin.right - 1, cy2 = coin.top + coin.bottom - 1;   // twice the middle
    const int radius = std::min(coin.right - coin.left, coin.bottom - coin.top);     // twice the radius
    for (int y = coin.top; y < coin.bottom; ++y)
        for (int x = coin.left; x < coin.right; ++x) {
            const int dx = 2 * x - cx2, dy = 2 * y - cy2, d = dx * dx + dy * dy;
            if (d <= radius * radius) money.Put(x, y, d >= (radius - 3) * (radius - 3) ? 0x906010 : 0xE8B830);
        }
    money.Fill(cx2 / 2 - 1, cy2 / 2 - 1, cx2 / 2 + 2, cy2 / 2 + 2, 0x483008);
    const Rect& thumb = rect(22);
    sheet(22).Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, 0xA0A8B0, 0xF0F0F0);
    SampleDigits(sheet(23), &pieces[23]);   // counts
    SampleDigits(sheet(33), &pieces[33]);   // the total and the money
    bool ok = true;
    for (size_t s = 0; s < sheets.size(); ++s)
        ok = ok && SaveSampleSheet(gameDir, menu[size_t(CNpcMenu::kSheetImages[s])], sheets[s]);
    return ok;
}

const bool kRegistered = RegisterSampleWriter("npc-menu", WriteNpcMenuArt);

}  // namespace
