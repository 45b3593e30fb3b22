// The art of the game's windows in the sample folder: the cursor sheet with every shape and both
// drag frames, the message-box sheets with their bodies, labelled buttons in their looks and the
// words of every kind's message, and the three icon banks with an icon for every sample item and
// martial skill showing its name.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "platform/CodePage.h"
#include "tools/formats/BitFileWriter.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/formats/ImageBlockWriter.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleIcons.h"
#include "tools/sampledata/SampleMenuArt.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/CMenuManager.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

constexpr uint32_t kBody = 0x30405A, kBodyEdge = 0xC0C8D8, kMessageText = 0xF0E8C0, kField = 0x101820;

void Panel(SampleCanvas& c, const Rect& r, uint32_t fill, uint32_t edge) {
    c.Panel(r.left, r.top, r.right, r.bottom, fill, edge);
}

// The words of one message, a string a line. '@' stands where a label of the box lies on that line:
// the words before it end at the label's left edge, the words after it start at its right edge.
using MessageWords = std::vector<std::string>;

// The box's labels that carry a text for the open kind, as rectangles on the message image.
std::vector<Rect> LabelHoles(const CMsgBoxBase& box, uint8_t first, uint8_t count) {
    std::vector<Rect> holes;
    const int32_t dx = box.messagePos.left, dy = box.messagePos.top;
    for (uint8_t i = first; i < first + count; ++i) {
        const UIControl& k = box.controls[i];
        if (k.tooltip[0] == 0) continue;
        holes.push_back({k.rect.left - dx, k.rect.top - dy, k.rect.right - dx, k.rect.bottom - dy});
    }
    std::sort(holes.begin(), holes.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
    return holes;
}

// The message image of the open kind at its source rectangle, on the body's colour; each line a band
// of equal height, a label belonging to the line whose band holds its middle.
void Message(SampleCanvas& c, const CMsgBoxBase& box, const MessageWords& lines, const std::vector<Rect>& holes,
             uint32_t fill = kBody) {
    const Rect& r = box.messageSrc;
    const int height = r.bottom - r.top, n = int(lines.size());
    // A message may reach past the box it is shown on: what lies on or outside its border stays the
    // key colour, and the words keep a margin inside the box.
    constexpr int kMargin = 4;
    const int dx = int(box.messagePos.left) - int(r.left), dy = int(box.messagePos.top) - int(r.top);
    c.Fill(std::max(r.left, box.boxRect.left + 1 - dx), std::max(r.top, box.boxRect.top + 1 - dy),
           std::min(r.right, box.boxRect.right - 1 - dx), std::min(r.bottom, box.boxRect.bottom - 1 - dy), fill);
    const int first = std::max(0, int(box.boxRect.left - box.messagePos.left) + kMargin);
    const int width = std::min(int(r.right - r.left), int(box.boxRect.right - box.messagePos.left) - kMargin);
    constexpr int kGap = 3;   // between a label and the words beside it
    for (int line = 0; line < n; ++line) {
        const int top = r.top + height * line / n, bottom = r.top + height * (line + 1) / n;
        std::vector<Rect> here;
        for (const Rect& h : holes)
            if (r.top + (h.top + h.bottom) / 2 >= top && r.top + (h.top + h.bottom) / 2 < bottom) here.push_back(h);
        const std::string& words = lines[size_t(line)];
        if (here.empty()) {
            c.Text(r.left + first, top, r.left + width, bottom, words, kMessageText);
            continue;
        }
        // Part k runs from the right edge of label k - 1 to the left edge of label k.
        size_t from = 0;
        for (size_t k = 0; from <= words.size(); ++k) {
            size_t to = words.find('@', from);
            if (to == std::string::npos) to = words.size();
            const std::string part = words.substr(from, to - from);
            from = to + 1;
            if (part.empty()) continue;
            const int left = k == 0 ? first : std::max(first, int(here[std::min(k, here.size()) - 1].right) + kGap);
            const int right = k < here.size() ? std::min(width, int(here[k].left) - kGap) : width;
            c.Text(r.left + left, top, r.left + right, bottom, part, kMessageText, k == 0 ? SampleAlign::kRight : SampleAlign::kLeft);
        }
    }
}

// What a button says: words, or an arrow where words is null.
struct ButtonLabel {
    const char* words;
    SampleArrow arrow = SampleArrow::kLeft;
};
const ButtonLabel kOkCancel[] = {{"확인"}, {"취소"}};
const ButtonLabel kComboButtons[] = {{"확인"}, {"취소"}, {nullptr, SampleArrow::kLeft}, {nullptr, SampleArrow::kRight}};

void Look(SampleCanvas& c, const Rect& r, const ButtonLabel& label, SampleButtonLook look) {
    if (r.right <= r.left) return;
    if (label.words) c.Button(r.left, r.top, r.right, r.bottom, label.words, look);
    else c.ArrowButton(r.left, r.top, r.right, r.bottom, label.arrow, look);
}

// Every look of the box's first buttons that lies on the given sheet, with their labels.
void Buttons(SampleCanvas& c, const CMsgBoxBase& box, uint8_t sheet, const ButtonLabel* labels, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        const UIControl& k = box.controls[i];
        if (!k.ownRects || k.sheet != sheet) continue;
        Look(c, k.srcNormal, labels[i], SampleButtonLook::kNormal);
        Look(c, k.srcHover, labels[i], SampleButtonLook::kHover);
        Look(c, k.srcPressed, labels[i], SampleButtonLook::kPressed);
    }
}

// The buttons without a normal look of their own, drawn at rest into the body where the box shows them.
void ButtonsAtRest(SampleCanvas& c, const CMsgBoxBase& box, const ButtonLabel* labels, uint8_t count) {
    const int32_t dx = box.bodySrc.left - box.boxRect.left, dy = box.bodySrc.top - box.boxRect.top;
    for (uint8_t i = 0; i < count; ++i) {
        const UIControl& k = box.controls[i];
        if (k.srcNormal.right > k.srcNormal.left) continue;
        Look(c, {k.rect.left + dx, k.rect.top + dy, k.rect.right + dx, k.rect.bottom + dy}, labels[i], SampleButtonLook::kNormal);
    }
}

template <class Box>
void Prepare(Box& box) {
    box.controls.reset(new UIControl[box.controlCount]());
}

// A box laid out as its Create does, its body with the buttons at rest and their other looks drawn
// on its first sheet.
template <class Box>
void LayOut(Box& box, SampleCanvas& sheet, const ButtonLabel* labels, uint8_t count) {
    Prepare(box);
    box.LayOutControls();
    Panel(sheet, box.bodySrc, kBody, kBodyEdge);
    ButtonsAtRest(sheet, box, labels, count);
    Buttons(sheet, box, 0, labels, count);
}

// The arrow at the sheet's place of a shape: a wedge widening downwards, then a short stem; its tip
// is the top-left corner.
void Arrow(SampleCanvas& c, const Rect& r, uint32_t fill, uint32_t edge) {
    const int height = r.bottom - r.top;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < r.right - r.left; ++x) {
            const bool wedge = y < 17 && x <= y * 2 / 3;
            const bool stem = y >= 12 && x >= (y - 12) / 2 + 3 && x <= (y - 12) / 2 + 6;
            if (!wedge && !stem) continue;
            const bool border = x == 0 || (wedge && x == y * 2 / 3) || y == 16 || (stem && !wedge);
            c.Put(r.left + x, r.top + y, border ? edge : fill);
        }
}

// A stroke from (x0, y0) to (x1, y1), `width` pixels across.
void Stroke(SampleCanvas& c, int left, int top, float x0, float y0, float x1, float y1, int width, uint32_t colour) {
    const int steps = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int x = int(x0 + (x1 - x0) * t + 0.5f) - width / 2, y = int(y0 + (y1 - y0) * t + 0.5f) - width / 2;
        c.Fill(left + x, top + y, left + x + width, top + y + width, colour);
    }
}

// The pointer's arrow, small, at a frame's corner: the shapes point where the plain arrow does.
void SmallArrow(SampleCanvas& c, int left, int top) { Arrow(c, {left, top, left + 12, top + 20}, 0xF8F8F0, 0x202020); }

// Over a monster (the still shape): a sword, its point at the pointer's tip, to attack.
void SwordShape(SampleCanvas& c, const Rect& r) {
    const int x = r.left, y = r.top;
    Stroke(c, x, y, 2, 2, 14, 14, 4, 0x202830);      // the blade's dark edge
    Stroke(c, x, y, 1, 1, 14, 14, 2, 0xE8F0F8);      // the blade
    c.Put(x, y, 0xE8F0F8);
    Stroke(c, x, y, 10, 18, 18, 10, 3, 0xD0A030);    // the guard across the blade
    Stroke(c, x, y, 15, 15, 19, 19, 3, 0x804020);    // the grip
    c.Fill(x + 19, y + 19, x + 22, y + 22, 0xD0A030);   // the pommel
    Stroke(c, x, y, 3, 3, 11, 11, 1, 0xC02020);      // a red edge along the blade: a blow
}

// Over the npc (animation A, 10 frames): the arrow and a speech balloon whose dots come one by one,
// to talk.
void TalkFrame(SampleCanvas& c, const Rect& r, int frame) {
    SmallArrow(c, r.left, r.top);
    const Rect balloon{r.left + 14, r.top + 1, r.right - 1, r.top + 15};
    c.Panel(balloon.left, balloon.top, balloon.right, balloon.bottom, 0xF8F8F0, 0x202020);
    for (int k = 0; k < 4; ++k) {   // the tail, towards the arrow
        const uint32_t colour = k == 3 ? 0x202020 : 0xF8F8F0;
        c.Fill(balloon.left + 2 + k, balloon.bottom - 1 + k, balloon.left + 5, balloon.bottom + k, colour);
    }
    const int dots = 1 + frame * 3 / CMouseCursor::kFramesA;
    for (int d = 0; d < dots; ++d) {
        const int left = balloon.left + 6 + 7 * d;
        c.Fill(left, balloon.top + 6, left + 3, balloon.top + 9, 0x304060);
    }
}

// Over a ground item (animation B, 18 frames drawn): the arrow and a pouch that a gold coin drops
// into, to pick up.
void PickUpFrame(SampleCanvas& c, const Rect& r, int frame) {
    SmallArrow(c, r.left, r.top);
    const int x = r.left, y = r.top;
    const int coinTop = 2 + frame * 14 / 17;   // falls from the top into the pouch's mouth
    if (coinTop < 16) {
        c.Panel(x + 20, y + coinTop, x + 27, y + coinTop + 7, 0xF0C030, 0x806010);
        c.Put(x + 23, y + coinTop + 3, 0x806010);
    }
    // The pouch: a gathered neck over a round belly, tied with a gold cord.
    for (int row = 0; row < 16; ++row) {
        const int half = row < 4 ? 3 : std::min(8, 4 + row - 3) - std::max(0, row - 12);
        const bool edge = row == 0 || row == 15;
        c.Fill(x + 24 - half - 1, y + 18 + row, x + 24 + half + 1, y + 19 + row, 0x402810);
        if (!edge) c.Fill(x + 24 - half, y + 18 + row, x + 24 + half, y + 19 + row, row < 4 ? 0x7A4A20 : 0x9A6A3A);
    }
    c.Fill(x + 19, y + 21, x + 29, y + 23, 0xD0A030);
}

SampleCanvas CursorSheet() {
    CMouseCursor cursor;
    cursor.LayOutShapes();
    SampleCanvas c(640, 480);
    Arrow(c, cursor.defaultRect, 0xF8F8F0, 0x202020);
    // The game scene's three shapes over the world, each with its tip where the arrow has it.
    SwordShape(c, cursor.staticRect);
    for (int k = 0; k < CMouseCursor::kFramesA; ++k) TalkFrame(c, cursor.framesA[k], k);
    for (int k = 0; k < 18; ++k) PickUpFrame(c, cursor.framesB[k], k);
    const Rect& d = cursor.dragFrameRect;
    c.Frame(d.left, d.top, d.right, d.bottom, 0xF0E060);
    const Rect& u = cursor.upgradeFrameRect;
    c.Frame(u.left, u.top, u.right, u.bottom, 0x60F0A0);
    // The in-world quit question takes its buttons' hovered and pressed looks from this sheet.
    c.Button(26, 330, 69, 348, "확인", SampleButtonLook::kHover);
    c.Button(25, 291, 68, 309, "확인", SampleButtonLook::kPressed);
    c.Button(70, 330, 113, 348, "취소", SampleButtonLook::kHover);
    c.Button(69, 291, 112, 309, "취소", SampleButtonLook::kPressed);
    return c;
}

// The message of every kind of the message box, 0 to 20.
const MessageWords kOkMessages[MSGBoxOkText::kLastKind + 1] = {
    {"문파 이름을 입력하세요."},
    {"문파 이름에 빈칸은 쓸 수 없습니다."},
    {"이미 있는 문파 이름입니다."},
    {"그런 이름의 문파가 없습니다."},
    {"@ 문파에 가입을 신청했습니다."},
    {"문파에 가입 신청을", "할 수 없습니다."},
    {"@ 문파에", "가입되었습니다."},
    {"문파를 세울 조건이 되지 않습니다."},
    {"서버가 접속을 끊었습니다.", "10초 뒤 게임을 마칩니다."},
    {"게임 서버에 들어갈 수 없습니다.", "10초 뒤 게임을 마칩니다."},
    {"강화할 수 없는 물건입니다."},
    {"모든 옵션이 이미 최고 단계입니다."},
    {"옵션은 네 개까지만 붙일 수 있습니다."},
    {"가방에 빈자리가 없습니다."},
    {"강화하는 중에는", "다른 물건을 쓸 수 없습니다."},
    {"강화에 성공했습니다.", "옵션 단계가 올랐습니다."},
    {"강화에 성공했습니다.", "새 옵션이 붙었습니다."},
    {"강화에 실패했습니다.", "옵션 단계는 그대로입니다."},
    {"강화에 실패했습니다.", "옵션이 붙지 않았습니다."},
    {"올릴 수 있는 옵션이 없습니다."},
    {"강화할 옵션을 고르세요."},
};

// The question of every kind of the question box, 1 to 19.
const MessageWords kQuestions[MSGBoxOkCencelText::kLastKind + 1] = {
    {},
    {"@님의 @직위를", "해제하시겠습니까?"},
    {"@님을 문파에서", "추방하시겠습니까?"},
    {"찾은 문파에 가입을", "신청하시겠습니까?"},
    {"문주 자리를 넘깁니다.", "@님에게 넘기시겠습니까?"},
    {"문파를 해산하시겠습니까?"},
    {"정말 해산합니까?", "되돌릴 수 없습니다."},
    {"@님을 내보내시겠습니까?"},
    {"@님의 가입을 받을까요?"},
    {"@님의 가입을 거절할까요?"},
    {"@을(를) 읽고", "무공을 익히시겠습니까?"},
    {"@을(를) 익힐까요?", "비급은 사라집니다."},
    {"이 물건을 사용하시겠습니까?", "사용하면 되돌릴 수 없습니다."},
    {"문파를 탈퇴하시겠습니까?"},
    {"정말 탈퇴합니까?", "직위와 기여가 사라집니다."},
    {"이 물건을 사용하시겠습니까?"},
    {"관전 모드를 마치시겠습니까?"},
    {"옵션 단계를 올리시겠습니까?"},
    {"새 옵션을 붙이시겠습니까?"},
    {"물건들을 파시겠습니까?"},
};

const MessageWords kComboMessages[2] = {{"@님의 @직위를", "아래 직위로 바꿉니다."}, {"문주 자리를 넘겨받을", "사람을 고르세요."}};
const MessageWords kInputMessages[3] = {{"이름을 입력하세요."}, {"수량을 입력하세요."},
                                        {"캐릭터를 삭제하려면 아래 칸에", "'삭제'라고 입력하고 확인을 누르세요."}};

// Image 27 (kinds 0 to 9) and image 30 (kinds 10 to 20) of the message box; both bodies hold the
// OK button at rest.
void OkSheets(SampleCanvas& first, SampleCanvas& second) {
    MSGBoxOkText box;
    const ButtonLabel ok[] = {{"확인"}};
    LayOut(box, first, ok, 1);
    Panel(second, box.bodySrc, kBody, kBodyEdge);
    ButtonsAtRest(second, box, ok, 1);
    for (uint8_t kind = 0; kind <= MSGBoxOkText::kLastKind; ++kind) {
        box.Open(kind, "@");
        Message(kind >= 10 ? second : first, box, kOkMessages[kind], LabelHoles(box, 1, 1));
    }
}

// Image 23 (every kind but 15 and 16) and image 18 (kinds 15 and 16) of the question box.
void QuestionSheets(SampleCanvas& first, SampleCanvas& second) {
    MSGBoxOkCencelText box;
    LayOut(box, first, kOkCancel, 2);
    for (uint8_t kind = 1; kind <= MSGBoxOkCencelText::kLastKind; ++kind) {
        box.Open(kind, "@", "@");
        Message(kind == 15 || kind == 16 ? second : first, box, kQuestions[kind], LabelHoles(box, 2, 2));
    }
}

SampleCanvas ComboSheet() {
    SampleCanvas c(640, 480);
    MSGBoxOkCencelCombo box;
    Prepare(box);
    // Kind 0 has labels 4 to 6, kind 1 labels 4 and 5; those below the message show the choice, on a
    // field of their own in the body.
    const uint8_t kLabels[2] = {3, 2};
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind, 0, "@ @");
        Panel(c, box.bodySrc, kBody, kBodyEdge);
        ButtonsAtRest(c, box, kComboButtons, 4);
        const int32_t dx = box.bodySrc.left - box.boxRect.left, dy = box.bodySrc.top - box.boxRect.top;
        const int32_t below = box.messagePos.top + box.messageSrc.bottom - box.messageSrc.top;
        for (uint8_t i = 4; i < 4 + kLabels[kind]; ++i) {
            const Rect& r = box.controls[i].rect;
            if (r.top >= below) Panel(c, {r.left + dx - 1, r.top + dy - 1, r.right + dx + 1, r.bottom + dy + 1}, kField, kBodyEdge);
        }
    }
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind, 0, "@ @");
        Buttons(c, box, 0, kComboButtons, 4);
        Message(c, box, kComboMessages[kind], LabelHoles(box, 4, 3));
    }
    return c;
}

// Image 25 for kinds 0 and 1, start-screen image 2 for the delete check (kind 2).
void InputSheets(SampleCanvas& first, SampleCanvas& check) {
    MSGBoxOkCencelInput box;
    LayOut(box, first, kOkCancel, 2);
    const Rect& field = box.controls[2].rect;
    const int32_t dx = box.bodySrc.left - box.boxRect.left, dy = box.bodySrc.top - box.boxRect.top;
    Panel(first, {field.left + dx, field.top + dy, field.right + dx, field.bottom + dy}, kField, kBodyEdge);
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind);
        Message(first, box, kInputMessages[kind], {});
    }
    // The delete check's body and backdrop are the character screens' dialogs' (already on the sheet).
    box.Open(MSGBoxOkCencelInput::kDeleteCheck);
    Message(check, box, kInputMessages[MSGBoxOkCencelInput::kDeleteCheck], {},
            check.At(box.bodySrc.left + 2, box.bodySrc.top + 2));
    Panel(check, box.controls[2].srcNormal, kField, kBodyEdge);
    Buttons(check, box, 1, kOkCancel, 2);
}

std::vector<uint8_t> Bmp(const SampleCanvas& c) { return WriteBmp24(c.Width(), c.Height(), c.Pixels()); }

// An icon of the bank, as a block of the image archive.
std::vector<uint8_t> Icon(int size, const std::string& name, uint32_t hue, bool& fit) {
    const SampleCanvas c = SampleIcon(size, name, hue);
    fit &= c.WordsFit("icon of " + name);
    std::vector<uint16_t> pixels(c.Pixels().size());
    std::transform(c.Pixels().begin(), c.Pixels().end(), pixels.begin(), [](uint32_t rgb) {
        return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
    });
    return EncodeImageBlock(uint16_t(size), uint16_t(size), pixels, BlockEncoding::kRunLength);
}

// One icon a number, 1 to the highest number a record names (entry n - 1 is icon n); each shows the
// name of the first record with that number. Names are the tables' code-page bytes.
struct IconOwner {
    std::string name;   // UTF-8
    uint32_t hue = 0x505050;
};

std::vector<uint8_t> Bank(int size, const std::vector<IconOwner>& owners, bool& fit) {
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t n = 1; n < owners.size(); ++n) blocks.push_back(Icon(size, owners[n].name, owners[n].hue, fit));
    return WriteBitFile(blocks);
}

uint32_t HueOfKind(unsigned kind) {
    constexpr uint32_t kHues[] = {0x7A6A20, 0x8A3030, 0x305A8A, 0x6A4A2A, 0x4A5A6A, 0x3A6A4A, 0x5A4A2A, 0x6A3A6A,
                                  0x2A6A6A, 0x804020, 0x406080, 0x608040};
    return kHues[kind % std::size(kHues)];
}

// Owners by icon number: the first record naming each number, as `owner` describes it.
template <class Record, class Owner>
std::vector<IconOwner> IconOwners(const std::vector<Record>& records, Owner owner) {
    std::vector<IconOwner> owners;
    for (const Record& r : records) {
        if (r.iconNumber == 0) continue;
        if (owners.size() <= r.iconNumber) owners.resize(r.iconNumber + 1u);
        if (owners[r.iconNumber].name.empty()) owners[r.iconNumber] = owner(r);
    }
    return owners;
}

std::vector<IconOwner> ItemIcons(const SampleTables& tables) {
    return IconOwners(tables.items, [](const ItemRecord& r) {
        return IconOwner{platform::codepage::ToUtf8(r.name, platform::codepage::kCp949), HueOfKind(r.kind)};
    });
}

std::vector<IconOwner> SkillIcons(const SampleTables& tables) {
    return IconOwners(tables.moogongSkills, [](const MoogongSkillRecord& r) {
        return IconOwner{platform::codepage::ToUtf8(r.name, platform::codepage::kCp949), HueOfKind(r.type) ^ 0x102030};
    });
}

bool WriteWindowArt(const std::string& gameDir) {
    const ResourcePaths& paths = DefaultResourcePaths();
    SampleCanvas okFirst(640, 480), okSecond(640, 480), textFirst(640, 480), textSecond(640, 480),
        inputFirst(640, 480), check = SampleExternMenuArt(int(kDeleteCheckImage));
    // The delete check's sheet is the character screens' dialog sheet: their pieces first.
    OkSheets(okFirst, okSecond);
    QuestionSheets(textFirst, textSecond);
    InputSheets(inputFirst, check);
    const SampleCanvas combo = ComboSheet();
    ModalKind = 0;   // laying out opened the boxes
    const SampleTables tables = MakeSampleTables();
    const std::vector<IconOwner> itemIcons = ItemIcons(tables), skillIcons = SkillIcons(tables);
    const auto& menu = paths.gameMenuImages;
    bool iconsFit = true;
    const std::vector<uint8_t> items = Bank(kSampleIconSize, itemIcons, iconsFit),
                               fullItems = Bank(kSampleFullIconSize, itemIcons, iconsFit),
                               skills = Bank(kSampleIconSize, skillIcons, iconsFit);
    const bool fit = iconsFit && okFirst.WordsFit("message box, sheet 0") && okSecond.WordsFit("message box, sheet 1") &&
                     textFirst.WordsFit("question box, sheet 0") && textSecond.WordsFit("question box, sheet 1") &&
                     inputFirst.WordsFit("input box") && check.WordsFit("delete check") &&
                     combo.WordsFit("choice box");
    return fit && WriteGameFile(gameDir, menu[kCursorSheetImage], Bmp(CursorSheet())) &&
           WriteGameFile(gameDir, menu[MSGBoxOkText::kOkImage], Bmp(okFirst)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkText::kItemImage], Bmp(okSecond)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelText::kQuestionImage], Bmp(textFirst)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelText::kUseImage], Bmp(textSecond)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelCombo::kArtImage], Bmp(combo)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelInput::kArtImage], Bmp(inputFirst)) &&
           WriteGameFile(gameDir, paths.externMenuImages[kDeleteCheckImage], Bmp(check)) &&
           WriteGameFile(gameDir, CMenuManager::kItemIconBank, items) &&
           WriteGameFile(gameDir, CMenuManager::kItemFullIconBank, fullItems) &&
           WriteGameFile(gameDir, CMenuManager::kSkillIconBank, skills);
}

const bool kRegistered = RegisterSampleWriter("window-art", WriteWindowArt);

}  // namespace

bool IsWindowArtImage(size_t gameMenuImage) {
    return std::find(std::begin(kWindowArtImages), std::end(kWindowArtImages), gameMenuImage) !=
               std::end(kWindowArtImages) ||
           std::find(std::begin(kInventoryArtImages), std::end(kInventoryArtImages), gameMenuImage) !=
               std::end(kInventoryArtImages);
}
