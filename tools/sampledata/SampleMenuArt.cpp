#include "tools/sampledata/SampleMenuArt.h"

#include <cstddef>
#include <utility>

#include "tools/sampledata/SampleCanvas.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kPanel = 0x18202C, kEdge = 0x6C8A9C, kRow = 0x303848, kWhite = 0xF8F8F0, kStrip = 0x202838,
                   kLabel = 0xD8C890, kTitle = 0xF0D870, kMessageText = 0xF0E8C0, kField = 0x080808,
                   kButtonWord = 0xFFFFFF;   // a button's word in its normal look

struct Box {
    int left, top, right, bottom;
};

void Piece(SampleCanvas& c, Box b, uint32_t fill, uint32_t edge) { c.Panel(b.left, b.top, b.right, b.bottom, fill, edge); }

void Words(SampleCanvas& c, Box b, const std::string& words, uint32_t colour, SampleAlign align = SampleAlign::kLeft) {
    c.Text(b.left, b.top, b.right, b.bottom, words, colour, align);
}

// A message or question of the character screens' dialogs: its lines on the dialog body's colour.
void Message(SampleCanvas& c, Box b, const std::vector<std::string>& lines) {
    c.Fill(b.left, b.top, b.right, b.bottom, kStrip);
    c.Lines(b.left, b.top, b.right, b.bottom, lines, kMessageText);
}

// The looks of one button, each with its label; a look left empty is not drawn (the normal look of
// some buttons is part of the panel under them).
struct Looks {
    Box normal, hover, pressed;
};

void Button(SampleCanvas& c, const Looks& b, const std::string& label) {
    const std::pair<Box, SampleButtonLook> looks[] = {
        {b.normal, SampleButtonLook::kNormal}, {b.hover, SampleButtonLook::kHover}, {b.pressed, SampleButtonLook::kPressed}};
    for (const auto& [r, look] : looks)
        if (r.right > r.left) c.Button(r.left, r.top, r.right, r.bottom, label, look);
}

void ArrowButton(SampleCanvas& c, const Looks& b, SampleArrow direction) {
    const std::pair<Box, SampleButtonLook> looks[] = {
        {b.normal, SampleButtonLook::kNormal}, {b.hover, SampleButtonLook::kHover}, {b.pressed, SampleButtonLook::kPressed}};
    for (const auto& [r, look] : looks)
        if (r.right > r.left) c.ArrowButton(r.left, r.top, r.right, r.bottom, direction, look);
}

constexpr Box kNone{0, 0, 0, 0};

// A digit of a 5 x 7 face, one dot a pixel, for the 9 x 9 cells of the panel's numbers.
void Digit(SampleCanvas& c, int x, int y, int d, uint32_t colour) {
    static const char* kFace[10][7] = {
        {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
        {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
        {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
        {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
        {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
        {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
        {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
        {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
        {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
        {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
    };
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
            if (kFace[d][r][k] == '1') c.Put(x + k, y + r, colour);
}

// The information panel's rows: the label left of the place the window writes the value at.
struct PanelRow {
    int top;
    const char* label;
};
constexpr PanelRow kPanelRows[] = {{115, "이름"}, {130, "체형"}, {145, "문파"}, {160, "칭호"}, {175, "레벨"},
                                   {190, "생명"}, {205, "내력"}, {246, "힘"},   {261, "내공"}, {276, "민첩"},
                                   {291, "체력"}, {306, "지혜"}};

// The schools, short and whole.
const char* const kSchoolShort[3] = {"소림", "무당", "화산"};
const char* const kSchoolNames[3] = {"소림사", "무당산", "화산"};
const uint32_t kSchoolColours[3] = {0xC05030, 0x3090C0, 0x50B050};

// Image 4: the select window's panel with its labels and three buttons, the tray with the turn and
// start buttons, their hover and pressed looks, the body-type marks, school labels and the fame title
// strips; also the creation window's three appearance buttons.
void SelectSheet(SampleCanvas& c) {
    Piece(c, {0, 0, 190, 480}, kPanel, kEdge);
    Words(c, {20, 90, 170, 108}, "캐릭터 정보", kTitle, SampleAlign::kCentre);
    Words(c, {20, 225, 170, 241}, "능력치", kTitle, SampleAlign::kCentre);
    for (const PanelRow& r : kPanelRows) {
        c.Fill(20, r.top - 3, 157, r.top - 2, kRow);
        Words(c, {22, r.top - 1, 54, r.top + 12}, r.label, kLabel);
    }
    c.Fill(20, 220, 157, 221, kRow);
    c.Fill(20, 320, 157, 321, kRow);
    for (int top : {190, 205}) Words(c, {97, top - 1, 107, top + 12}, "/", kLabel, SampleAlign::kCentre);
    Button(c, {{48, 385, 132, 400}, {504, 330, 588, 345}, {507, 427, 591, 442}}, "게임 종료");
    Button(c, {{48, 339, 132, 354}, {504, 298, 588, 313}, {507, 395, 591, 410}}, "캐릭터 생성");
    Button(c, {{48, 355, 132, 370}, {504, 314, 588, 329}, {507, 411, 591, 426}}, "캐릭터 삭제");
    // The tray at (304, 150) is drawn at (363, 412): the turn and start buttons sit in it.
    Piece(c, {304, 150, 422, 177}, kPanel, kEdge);
    ArrowButton(c, {{315, 153, 332, 170}, {272, 244, 289, 261}, {272, 262, 289, 279}}, SampleArrow::kLeft);
    Button(c, {{337, 151, 385, 172}, {387, 298, 435, 319}, {387, 320, 435, 341}}, "시작");
    ArrowButton(c, {{389, 153, 406, 170}, {290, 244, 307, 261}, {290, 262, 307, 279}}, SampleArrow::kRight);
    // The body-type marks (13 x 18, drawn at y 126) and the school labels (32 x 16, drawn at y 145)
    // stand between the name (down to y 127) and the fame title (from y 161): each keeps its first or
    // last rows keyed, so that a row or two of the panel stays clear between it and the words.
    Piece(c, {297, 317, 310, 333}, 0xA04050, kWhite);   // body type 2
    Words(c, {297, 317, 310, 333}, "여", kWhite, SampleAlign::kCentre);
    Piece(c, {311, 317, 324, 333}, 0x3060A0, kWhite);   // body type 1
    Words(c, {311, 317, 324, 333}, "남", kWhite, SampleAlign::kCentre);
    for (int s = 0; s < 3; ++s) {
        Piece(c, {217, 167 + 17 * s, 249, 181 + 17 * s}, kSchoolColours[s], kWhite);
        Words(c, {217, 167 + 17 * s, 249, 181 + 17 * s}, kSchoolShort[s], kWhite, SampleAlign::kCentre);
    }
    for (int t = 0; t < 14; ++t) {
        const Box strip{220, 318 + 11 * t, 274, 328 + 11 * t};
        c.Fill(strip.left, strip.top, strip.right, strip.bottom, t % 2 ? 0x302010 : 0x281C0C);
        c.Text(strip.left, strip.top, strip.right, strip.bottom, SampleFameTitle(t), 0xF0D890, SampleAlign::kCentre,
               10);
    }
    // The creation window's appearance buttons (their normal look is part of its panel).
    Button(c, {kNone, {383, 21, 412, 50}, {567, 21, 596, 50}}, "머리");
    Button(c, {kNone, {318, 81, 347, 110}, {502, 81, 531, 110}}, "얼굴");
    Button(c, {kNone, {383, 81, 412, 110}, {567, 81, 596, 110}}, "옷");
}

// Image 3: the creation window's panel with its labels and the normal looks of its controls, and
// their other looks.
void CreateSheet(SampleCanvas& c) {
    Piece(c, {0, 0, 370, 480}, kPanel, kEdge);
    Words(c, {20, 60, 350, 78}, "캐릭터 만들기", kTitle, SampleAlign::kCentre);
    Words(c, {22, 124, 53, 137}, "이름", kLabel);
    // The name field (53, 124)-(169, 136) is as high as the 12-pixel face, which inks its rows 1 to
    // 11: the frame stands round it with a row and a column clear, the field's fill under the words.
    Piece(c, {51, 123, 171, 138}, kField, kEdge);
    Button(c, {{80, 138, 141, 163}, {400, 397, 461, 422}, {400, 423, 461, 448}}, "이름 확인");
    Words(c, {60, 186, 156, 202}, "외모", kTitle, SampleAlign::kCentre);
    Button(c, {{93, 205, 122, 234}, kNone, kNone}, "머리");
    Button(c, {{75, 242, 104, 271}, kNone, kNone}, "얼굴");
    Button(c, {{112, 242, 141, 271}, kNone, kNone}, "옷");
    Words(c, {60, 290, 160, 306}, "체형", kTitle, SampleAlign::kCentre);
    Button(c, {{83, 308, 109, 335}, {405, 232, 432, 259}, {405, 260, 432, 287}}, "여");
    Button(c, {{110, 308, 137, 335}, {433, 232, 460, 259}, {433, 260, 460, 287}}, "남");
    Words(c, {200, 94, 330, 110}, "문파", kTitle);
    // The school buttons: an empty box at rest; the window draws the chosen school's button in its
    // hover look, which is therefore the box marked, a bright square in a bright frame.
    const Looks schools[3] = {{{238, 114, 252, 128}, {577, 25, 591, 38}, kNone},
                              {{238, 135, 252, 149}, {577, 40, 591, 53}, kNone},
                              {{238, 156, 252, 170}, {577, 55, 591, 68}, kNone}};
    for (int s = 0; s < 3; ++s) {
        const Box& rest = schools[s].normal;
        const Box& marked = schools[s].hover;
        Piece(c, rest, kField, kEdge);
        Piece(c, marked, kField, kTitle);
        c.Fill(marked.left + 3, marked.top + 3, marked.right - 3, marked.bottom - 3, kTitle);
        Words(c, {256, rest.top, 340, rest.bottom}, kSchoolNames[s], kSchoolColours[s] | 0x404040);
    }
    Words(c, {195, 230, 290, 246}, "능력치", kTitle, SampleAlign::kCentre);
    const PanelRow stats[] = {{249, "힘"}, {267, "내공"}, {286, "민첩"}, {304, "체력"}, {322, "지혜"}};
    for (const PanelRow& r : stats) {
        c.Fill(195, r.top - 2, 290, r.top - 1, kRow);
        Words(c, {197, r.top, 225, r.top + 12}, r.label, kLabel);
    }
    Button(c, {{58, 343, 108, 367}, {401, 65, 451, 89}, {401, 90, 451, 114}}, "생성");
    Button(c, {{112, 343, 162, 367}, {480, 64, 530, 88}, {480, 89, 530, 113}}, "뒤로");
}

// The in-world quit question's body (24, 375)-(254, 438) carries its question and its buttons at rest
// (OK at +67, Cancel at +120, 31 down, 43 by 18): a whole dialog. Delete question 3 (133, 369)-(441, 415)
// shares the body's upper right (x 133 to 254, y 375 to 415), which stays plain body in both: the
// quit question stands left of it and its buttons at rest are their words in the rows below it, and
// the body has no border, which would run through it; the delete question's lines keep right of it.
void WorldQuitAndDeleteQuestion(SampleCanvas& c) {
    constexpr Box body{24, 375, 254, 438}, question{133, 369, 441, 415};
    c.Fill(question.left, question.top, question.right, question.bottom, kStrip);
    c.Fill(body.left, body.top, body.right, body.bottom, kStrip);
    c.Lines(body.left + 2, body.top + 3, question.left - 2, body.top + 29, {"게임을 종료", "하시겠습니까?"}, kMessageText);
    // The face's 10-pixel size inks the nine rows from the top of its line, which end on the buttons' last row.
    for (const auto& [at, word] : {std::pair{67, "확인"}, std::pair{120, "취소"}})
        c.Text(body.left + at, question.bottom, body.left + at + 43, question.bottom + 10, word, kButtonWord,
               SampleAlign::kCentre, 10);
    c.Lines(body.right + 2, question.top, question.right, question.bottom, {"정말 삭제할까요?", "되돌릴 수 없습니다."},
            kMessageText);
}

// Image 2: the dialogs' body, backdrop, OK and Cancel and delete question 3. The delete check's
// pieces share the sheet and come with the message boxes' art.
void DialogSheet(SampleCanvas& c) {
    Piece(c, {132, 178, 487, 264}, kStrip, kEdge);
    c.Fill(20, 15, 373, 99, 0x101018);
    Button(c, {{511, 298, 556, 315}, {494, 43, 539, 61}, {494, 62, 539, 80}}, "확인");
    Button(c, {{579, 298, 624, 315}, {567, 42, 612, 60}, {567, 61, 612, 79}}, "취소");
    WorldQuitAndDeleteQuestion(c);
}

// Image 0: messages 0, 2, 3, 4, 5, 7 and question 0.
void MessageSheet(SampleCanvas& c) {
    Message(c, {16, 251, 289, 269}, {"이름을 입력하세요."});
    Message(c, {329, 306, 602, 324}, {"이미 있는 이름이거나 지금은 할 수 없습니다."});
    Message(c, {329, 266, 602, 284}, {"캐릭터를 삭제했습니다."});
    Message(c, {329, 326, 602, 344}, {"요청을 처리하지 못했습니다."});
    Message(c, {16, 231, 289, 249}, {"이름은 한글 2~6자, 영문 4~12자입니다."});
    Message(c, {13, 16, 296, 52}, {"확인 글자가 틀렸습니다.", "'삭제'를 정확히 입력하세요."});
    Message(c, {329, 286, 602, 304}, {"캐릭터를 삭제하시겠습니까?"});
}

// Image 5: the digits of the panel's numbers, messages 1 and 6 and question 1.
void DigitSheet(SampleCanvas& c) {
    for (int d = 0; d < 10; ++d) Digit(c, 401 + 10 * d + 2, 441 + 1, d, 0xF0E0B0);
    Message(c, {27, 337, 300, 355}, {"쓸 수 있는 이름입니다."});
    Message(c, {27, 297, 300, 315}, {"빈 자리입니다. 캐릭터를 만드세요."});
    Message(c, {27, 318, 300, 335}, {"게임을 종료하시겠습니까?"});
}

}  // namespace

const char* SampleFameTitle(int grade) {
    static const char* const kTitles[14] = {"무명소졸", "강호초출", "후기지수", "일류고수", "절정고수",
                                            "초절정",   "화경고수", "현경고수", "생사경",   "무림명숙",
                                            "일대종사", "천하제일", "무신",     "무황"};
    return grade >= 0 && grade < 14 ? kTitles[grade] : "";
}

SampleCanvas SampleExternMenuArt(int image) {
    SampleCanvas c(kW, kH);
    switch (image) {
    case 0: MessageSheet(c); break;
    case 2: DialogSheet(c); break;
    case 3: CreateSheet(c); break;
    case 4: SelectSheet(c); break;
    case 5: DigitSheet(c); break;
    default: return SampleCanvas(0, 0);
    }
    return c;
}

// The label sheet of the world's overlay: the health bar's frame and fill and the four
// player-killing marks at the places the characters cut them from.
std::vector<uint32_t> SampleLabelSheet() {
    constexpr int w = kSampleLabelSheetWidth, h = kSampleLabelSheetHeight;
    std::vector<uint32_t> p(size_t(w) * h, 0);
    auto box = [&](int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) p[size_t(y) * w + x] = c;
    };
    box(572, 210, 614, 216, 0x202020);   // bar frame: a dark case with a grey track
    box(573, 211, 613, 215, 0x808080);
    box(572, 90, 611, 93, 0xE02020);     // bar fill, red
    struct Mark { int x, y; uint32_t colour; };
    const Mark kMarks[] = {{327, 23, 0xFF9020}, {287, 23, 0xFF2020}, {327, 75, 0xB040FF}, {287, 75, 0xFFE040}};
    for (const Mark& m : kMarks) {
        box(m.x, m.y, m.x + 16, m.y + 16, 0x101010);
        box(m.x + 3, m.y + 3, m.x + 13, m.y + 13, m.colour);
    }
    return p;
}

void PutSampleDigitRow(std::vector<uint32_t>& sheet, int sheetWidth, int left, int top, int cellWidth, uint32_t colour) {
    const int height = int(sheet.size()) / sheetWidth;
    SampleCanvas c(sheetWidth, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < sheetWidth; ++x) c.Put(x, y, sheet[size_t(y) * size_t(sheetWidth) + size_t(x)]);
    for (int k = 0; k < 10; ++k) Digit(c, left + k * cellWidth + 1, top + 1, (k + 1) % 10, colour);
    sheet = c.Pixels();
}
