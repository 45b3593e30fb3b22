// The art of the menu bar, the status window, the death dialog, the help book, the region map and
// the compass in the sample folder: each piece at the place its window's table gives, buttons in
// their looks with their words, labels beside the values they name, digits showing their digit;
// the nine help pages, the four region pictures as Targa files drawn to the map marker's scale,
// and the compass picture with its dial and needle.
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/formats/TargaWriter.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMenuArt.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/CMenuBar.h"
#include "windows/items/CCompass.h"
#include "windows/items/CDeathDialog.h"
#include "windows/items/CHelpMenu.h"
#include "windows/items/CMapMenu.h"
#include "windows/items/CStatusMenu.h"

namespace {

using Look = SampleButtonLook;

constexpr uint32_t kEdge = 0xE0E0E0, kText = 0xFFFFFF, kBackground = 0x283848, kTitle = 0xFFF0B0, kMark = 0xFFD060;
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};
constexpr int32_t kWindowLeft = 453;

struct Sheets {
    std::string gameDir;
    const std::vector<std::string>& paths;
    bool ok = true;

    SampleCanvas Open(int image, int w, int h) { return OpenSampleSheet(gameDir, paths[size_t(image)], w, h); }
    void Save(int image, const SampleCanvas& c) { ok &= SaveSampleSheet(gameDir, paths[size_t(image)], c); }
};

// The bar's buttons are narrower than two syllables: their words stand one syllable a line.
const std::vector<std::string> kMenuWords[CMenuBar::kControlCount] = {
    {"가", "방"}, {"상", "태"}, {"무", "공"}, {"조"}, {"문", "파"}, {"단", "축"}, {"대", "화"}, {"초", "식"}, {"설", "정"}};

void MenuBar(Sheets& s) {
    SampleCanvas c = s.Open(CMenuBar::kSheetImage, 1024, 480);
    const auto& t = CMenuBar::PieceTable();
    const Rect& bg = t[0].rect;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
    c.Text(bg.left + 1, bg.top + 8, bg.right - 1, bg.top + 32, "메뉴", kTitle);
    for (int b = 0; b < CMenuBar::kControlCount; ++b)
        for (int look = 0; look < 3; ++look)
            SampleLookLines(c, t[size_t(3 * b + look + 1)].rect, CMenuBar::ButtonRect(uint8_t(b)), kMenuWords[b],
                            kThreeLooks[look]);
    s.Save(CMenuBar::kSheetImage, c);
}

// The status window's labels: the words, and where they stand in window coordinates (before the
// window is moved right); each ends at the right of the value or mark it names.
struct Label {
    const char* words;
    Rect at;
    SampleAlign align;
};
constexpr Label kStatusLabels[] = {
    {"상태", {540, 2, 612, 15}, SampleAlign::kCentre},
    {"이름", {466, 16, 504, 28}, SampleAlign::kRight},
    {"체형", {466, 29, 504, 43}, SampleAlign::kRight},
    {"문파", {526, 30, 565, 42}, SampleAlign::kRight},
    {"칭호", {466, 53, 522, 65}, SampleAlign::kRight},
    {"명성", {466, 66, 516, 79}, SampleAlign::kRight},
    {"%", {578, 81, 590, 93}, SampleAlign::kLeft},
    {"레벨", {466, 101, 520, 113}, SampleAlign::kRight},
    {"경험치", {466, 122, 534, 134}, SampleAlign::kRight},
    {"다음 레벨", {466, 136, 534, 148}, SampleAlign::kRight},
    {"남은 점수", {466, 165, 532, 177}, SampleAlign::kRight},
    {"힘", {462, 186, 504, 198}, SampleAlign::kRight},
    {"민첩", {462, 200, 504, 212}, SampleAlign::kRight},
    {"지혜", {462, 214, 504, 226}, SampleAlign::kRight},
    {"내공", {462, 228, 504, 240}, SampleAlign::kRight},
    {"체력", {462, 242, 504, 254}, SampleAlign::kRight},
    {"생명", {462, 288, 504, 302}, SampleAlign::kRight},
    {"/", {538, 288, 551, 302}, SampleAlign::kCentre},
    {"내력", {462, 302, 504, 316}, SampleAlign::kRight},
    {"/", {538, 302, 551, 316}, SampleAlign::kCentre},
    {"명중", {462, 316, 504, 330}, SampleAlign::kRight},
    {"회피", {462, 330, 504, 344}, SampleAlign::kRight},
};
const char* const kSchoolWords[3] = {"소림", "무당", "화산"};
const char* const kMarkWords[2] = {"여", "남"};   // pieces 4 and 5: the mark of values 2 and 1

void Status(Sheets& s) {
    const auto& t = CStatusMenu::PieceTable();
    SampleCanvas sheets[2] = {s.Open(CStatusMenu::kSheetImages[0], 1024, 480),
                              s.Open(CStatusMenu::kSheetImages[1], 1024, 240)};
    auto sheetOf = [&](int p) -> SampleCanvas& { return sheets[t[size_t(p)].sheet]; };
    auto rectOf = [&](int p) -> const Rect& { return t[size_t(p)].rect; };
    const Rect& bg = rectOf(0);
    sheetOf(0).Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
    for (const Label& l : kStatusLabels) SampleLabel(sheetOf(0), bg, kWindowLeft, 0, l.at, l.words, l.align);
    const Rect close{617, 5, 634, 22};
    for (int look = 0; look < 3; ++look) SampleLook(sheetOf(1 + look), rectOf(1 + look), close, "×", kThreeLooks[look]);
    for (int m = 0; m < 2; ++m) {
        const Rect& r = rectOf(4 + m);
        sheetOf(4 + m).Text(r.left, r.top, r.right, r.bottom, kMarkWords[m], kMark);
    }
    // Raise buttons 6..20: hover and pressed looks in pairs, then the five normal looks.
    for (int p = 6; p <= 20; ++p) {
        const Look look = p >= 16 ? Look::kNormal : (p - 6) % 2 == 0 ? Look::kHover : Look::kPressed;
        const Rect& r = rectOf(p);
        sheetOf(p).Button(r.left, r.top, r.right, r.bottom, "+", look);
    }
    SampleDigits(sheetOf(CStatusMenu::kLargeDigits), &t[CStatusMenu::kLargeDigits]);
    SampleDigits(sheetOf(CStatusMenu::kSmallDigits), &t[CStatusMenu::kSmallDigits]);
    for (int i = 0; i < 3; ++i) {
        const Rect& r = rectOf(32 + i);
        sheetOf(32 + i).Text(r.left, r.top, r.right, r.bottom, kSchoolWords[i], kMark);
    }
    // The title emblems by grade, whole: in the smaller face where the 46 pixels do not hold the usual.
    for (int grade = 0; grade < 14; ++grade) {
        const int p = grade <= 8 ? 35 + grade : 56 + grade - 9;
        const Rect& r = rectOf(p);
        const char* title = SampleFameTitle(grade);
        const int face = SampleCanvas::TextWidth(title) <= r.right - r.left ? 12 : 10;
        sheetOf(p).Text(r.left, r.top, r.right, r.bottom, title, kMark, SampleAlign::kCentre, face);
    }
    const Rect& frame = rectOf(CStatusMenu::kFramePiece);
    sheetOf(CStatusMenu::kFramePiece).Frame(frame.left, frame.top + 1, frame.right - 1, frame.bottom - 1, 0x8090A0);
    const Rect& fame = rectOf(CStatusMenu::kFameGaugePiece);
    sheetOf(CStatusMenu::kFameGaugePiece).Fill(fame.left, fame.top, fame.right, fame.bottom, 0xF0C040);
    s.Save(CStatusMenu::kSheetImages[0], sheets[0]);
    s.Save(CStatusMenu::kSheetImages[1], sheets[1]);
}

void Death(Sheets& s) {
    SampleCanvas c = s.Open(CDeathDialog::kSheetImage, 1024, 480);
    const auto& t = CDeathDialog::PieceTable();
    const Rect& bg = t[0].rect;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBackground, kEdge);
    SampleLabel(c, bg, kWindowLeft, 0, {463, 120, 630, 136}, "쓰러졌습니다.", SampleAlign::kCentre, kTitle);
    SampleLabel(c, bg, kWindowLeft, 0, {463, 140, 630, 156}, "어떻게 하시겠습니까?");
    const char* const words[2] = {"이 자리에서 부활", "캐릭터 선택으로"};
    for (int p = 1; p < CDeathDialog::kPieceCount; ++p) {
        const int button = (p - 1) / 3;
        SampleLook(c, t[size_t(p)].rect, CDeathDialog::ControlRects()[size_t(button)], words[button],
                   kThreeLooks[(p - 1) % 3]);
    }
    s.Save(CDeathDialog::kSheetImage, c);
}

// The help book's pages: a title and the lines a player reads on it.
struct HelpPage {
    const char* title;
    std::vector<const char*> lines;
};
const HelpPage kHelpPages[CHelpMenu::kPageCount] = {
    {"기본 조작", {"땅을 누르면 그곳으로 걸어갑니다.", "R 키로 달리기와 걷기를 바꿉니다.", "Tab 키로 지역 지도를 엽니다."}},
    {"사냥", {"B 키로 전투 모드를 켜고 끕니다.", "전투 모드에서 괴물을 누르면 공격합니다.", "떨어진 물건은 누르면 줍습니다."}},
    {"무공", {"3 키로 무공창을 엽니다.", "무공을 초식 칸에 끌어 놓으면 씁니다.", "G 키로 주 무공을 비웁니다."}},
    {"단축키", {"1 소지품  2 상태  3 무공  4 조", "A S D F, Z X C V 로 퀵슬롯을 씁니다.", "9 또는 Esc 로 시스템 창을 엽니다."}},
    {"대화", {"Enter 로 대화를 시작하고 보냅니다.", "/전음 이름 으로 귓속말을 보냅니다.", "/조 와 /문파 로 동료에게 말합니다."}},
    {"교환", {"다른 사람을 누르고 교환을 청합니다.", "물건과 돈을 올리고 확인을 누릅니다.", "둘 다 확인하면 교환이 끝납니다."}},
    {"이동", {"마을의 안내인이 다른 지역으로 보냅니다.", "귀환 두루마리로 마을에 돌아옵니다."}},
    {"감정 표현", {"/인사 /절 /박수 /웃음", "/울음 /화남 /춤 /앉기"}},
    {"지역 지도", {"Tab 키로 지도를 열고 닫습니다.", "붉은 점이 내가 선 자리입니다."}},
};

void HelpPages(Sheets& s) {
    for (int page = 0; page < CHelpMenu::kPageCount; ++page) {
        SampleCanvas c(640, 480, 0x182028);
        c.Frame(0, 0, 640, 480, kEdge);
        c.Frame(3, 3, 637, 477, 0x506070);
        const HelpPage& h = kHelpPages[page];
        c.Text(0, 40, 640, 64, "도움말 " + std::to_string(page + 1) + " / 9 - " + h.title, kTitle);
        c.Fill(120, 70, 520, 71, 0x506070);
        for (size_t i = 0; i < h.lines.size(); ++i)
            c.Text(120, 100 + int(i) * 28, 600, 124 + int(i) * 28, h.lines[i], 0xE0E8F0, SampleAlign::kLeft);
        c.Text(0, 440, 640, 460, "← →  쪽 넘기기     Esc  닫기", 0xA0B0C0);
        s.Save(CHelpMenu::kFirstImage + page, c);
    }
}

const char* const kRegionNames[CMapMenu::kRegionCount] = {"소림사", "무당산", "화산", "중원"};

// A region picture: grid lines every 100 tiles where the marker stands for them, the region's number.
void RegionPictures(Sheets& s) {
    for (int region = 1; region <= CMapMenu::kRegionCount; ++region) {
        const int w = CMapMenu::kPictureWidth, h = CMapMenu::kPictureHeight;
        const int offX = region == 4 ? 51 : 16, offY = region == 4 ? 55 : 13;
        SampleCanvas c(w, h, 0x204020 + uint32_t(region) * 0x100010);
        for (int tile = 100; tile <= 700; tile += 100) {
            const int x = (tile - 30) * 225 / 700 + offX - 2, y = (tile - 30) * 225 / 700 + offY - 2;
            c.Fill(x, 0, x + 1, h, 0x80A080);
            c.Fill(0, y, w, y + 1, 0x80A080);
        }
        c.Frame(0, 0, w, h, kEdge);
        c.Text(0, 4, w, 20, kRegionNames[region - 1], kText);
        std::vector<uint32_t> rgba(c.Pixels().size());
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = c.Pixels()[i] << 8 | 0xFF;
        s.ok &= WriteGameFile(s.gameDir, s.paths[size_t(CMapMenu::kFirstRegionImage + region - 1)],
                              WriteTarga(uint16_t(w), uint16_t(h), rgba, TargaOptions{}));
    }
}

void Marker(Sheets& s) {
    SampleCanvas c = s.Open(CMapMenu::kMarkerImage, 64, 200);
    const Rect& r = CMapMenu::kMarkerSource;
    c.Panel(r.left, r.top, r.right, r.bottom, 0xF02020, 0xFFFFFF);
    c.Put(r.left + 4, r.top + 4, 0xFFFF00);
    s.Save(CMapMenu::kMarkerImage, c);
}

// The compass picture: a round dial with its north tick, and a needle pointing up from the centre.
void CompassPicture(Sheets& s) {
    SampleCanvas c = s.Open(8, 80, 150);
    const int dx = CCompass::kDialLeft, dy = CCompass::kDialTop;
    for (int y = 0; y < CCompass::kDialH; ++y)
        for (int x = 0; x < CCompass::kDialW; ++x) {
            const int ex = x - CCompass::kDialW / 2, ey = y - CCompass::kDialH / 2;
            const int d = ex * ex * 23 * 23 + ey * ey * 29 * 29;   // inside the ellipse of the dial
            if (d <= 23 * 23 * 29 * 29) c.Put(dx + x, dy + y, d >= 20 * 20 * 29 * 29 ? 0xC0A060 : 0x304050);
        }
    c.Fill(dx + 28, dy + 1, dx + 30, dy + 5, 0xF0F0F0);
    c.Text(dx + 23, dy + 5, dx + 35, dy + 17, "북", 0xF0F0F0);
    const int nx = CCompass::kNeedleLeft, ny = CCompass::kNeedleTop, half = CCompass::kNeedleHalf;
    for (int y = 2; y <= half; ++y) {
        const int width = (y - 2) / 6 + 1;
        c.Fill(nx + half - width + 1, ny + y, nx + half + width, ny + y + 1, y < 10 ? 0xF03030 : 0xE0E0E0);
    }
    s.Save(8, c);
}

bool WriteHudWindows(const std::string& gameDir) {
    Sheets s{gameDir, DefaultResourcePaths().gameMenuImages};
    MenuBar(s);
    Status(s);
    Death(s);
    HelpPages(s);
    RegionPictures(s);
    Marker(s);
    CompassPicture(s);
    return s.ok;
}

const bool kRegistered = RegisterSampleWriter("windows-hud", WriteHudWindows);

}  // namespace
