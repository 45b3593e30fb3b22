// The social windows' art in the sample folder: the party window's own sheet (game-menu image 26);
// the trade window, the guild name dialog and the guild directory painted onto the sheets they
// share with other windows (images 2, 3, 5 and 16) and the directory's own (image 19); the guild
// member list on the question box's second sheet (18) and its own (20), and the applicants window
// on its own (22). Backgrounds carry a well under every slot and field and the words of what they
// hold; buttons their words in their looks, where several buttons share one look its word lies on
// the background under a frame; digits show their digit.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

namespace {

using Look = SampleButtonLook;

constexpr uint32_t kBody = 0x2A3A4C, kEdge = 0xB0B8C8, kList = 0x141C24, kTitle = 0xFFF0B0;
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};
constexpr int32_t kWindowLeft = 453;

// Buttons on a background at their controls' places, in one look with their words.
struct Face {
    uint8_t control;
    const char* words;
};
template <size_t N>
void Faces(SampleCanvas& c, const Rect& bg, int32_t left, int32_t top, const std::array<Rect, N>& rects,
           std::initializer_list<Face> faces, Look look, int32_t width = 0) {
    for (const Face& f : faces) {
        Rect r = SampleOnBackground(bg, left, top, rects[f.control]);
        if (width) r.right = std::min(r.right, r.left + width);
        c.Button(r.left, r.top, r.right, r.bottom, f.words, look);
    }
}

// The party window's own sheet: the list's columns, the tabs and commands with their words in the
// pressed look under the one pressed piece all of them share, then each button's own normal look.
const Face kPartyFaces[] = {{1, "조"}, {2, "문파원"}, {3, "초대"}, {4, "추방"}, {5, "조 해체"}, {6, "조 대화"}, {7, "조 탈퇴"}};

SampleCanvas PartySheet() {
    SampleCanvas c(320, 400);
    const auto& pieces = CPartyMenu::PieceTable();
    const auto& rects = CPartyMenu::ControlRects();
    const Rect& bg = pieces[0].rect;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBody, kEdge);
    SampleLabel(c, bg, kWindowLeft, 0, {463, 5, 586, 22}, "조", SampleAlign::kCentre, kTitle);
    // The list's columns, in window coordinates moved onto the background.
    for (int column : {11, 12}) {
        const Rect& r = rects[size_t(column)];
        c.Panel(r.left - kWindowLeft, r.top, r.right - kWindowLeft, r.bottom, kList, kEdge);
    }
    for (const Face& f : kPartyFaces) Faces(c, bg, kWindowLeft, 0, rects, {f}, Look::kPressed, 56);
    for (int l = 0; l < 3; ++l) SampleLook(c, pieces[size_t(1 + l)].rect, rects[0], "×", kThreeLooks[l]);
    // Normal (and hovered) looks: 4 and 5 the tabs, 7..11 the commands; 6 is spare.
    SampleLook(c, pieces[4].rect, rects[1], kPartyFaces[0].words, Look::kNormal);
    SampleLook(c, pieces[5].rect, rects[2], kPartyFaces[1].words, Look::kNormal);
    for (int b = 0; b < 5; ++b) SampleLook(c, pieces[size_t(7 + b)].rect, rects[size_t(3 + b)], kPartyFaces[2 + b].words, Look::kNormal);
    SampleFrameLook(c, pieces[12].rect, rects[3], Look::kPressed);
    return c;
}

constexpr uint32_t kTradeBody = 0x2C3E50, kNameBody = 0x34304C, kDirectoryBody = 0x263A34, kWell = 0x101820,
                   kThumbLook = 0xA0A8B0, kReady = 0x40C060, kHasItems = 0xE0A030;

// The sheets of one window as earlier writers left them, each saved back once painted.
struct SharedSheets {
    const std::string& gameDir;
    std::vector<std::string> paths;
    std::vector<SampleCanvas> canvases;

    template <size_t N>
    SharedSheets(const std::string& dir, const int (&images)[N]) : gameDir(dir) {
        for (int image : images) {
            paths.push_back(DefaultResourcePaths().gameMenuImages[size_t(image)]);
            canvases.push_back(OpenSampleSheet(gameDir, paths.back(), 640, 480));
        }
    }
    SampleCanvas& Of(const ImagePiece& piece) { return canvases[piece.sheet]; }
    bool Save() const {
        bool ok = true;
        for (size_t s = 0; s < paths.size(); ++s) ok = ok && SaveSampleSheet(gameDir, paths[s], canvases[s]);
        return ok;
    }
};

void Digits(SampleCanvas& c, const ImagePiece* first) { SampleDigits(c, first); }

// A background piece with a well under each listed control; `window` is where the window's
// rectangle starts, so that control rectangles land on the piece.
template <size_t N>
void Background(SampleCanvas& c, const Rect& piece, uint32_t fill, int32_t windowLeft, int32_t windowTop,
                const std::array<Rect, N>& controls, std::initializer_list<int> wells) {
    c.Panel(piece.left, piece.top, piece.right, piece.bottom, fill, kEdge);
    for (int k : wells) {
        const Rect& r = controls[size_t(k)];
        const int32_t x = piece.left + r.left - windowLeft, y = piece.top + r.top - windowTop;
        c.Panel(x - 1, y - 1, x + r.right - r.left + 1, y + r.bottom - r.top + 1, kWell, kEdge);
    }
}

// A side's state: a frame of its colour around the side's word, which the background holds.
void StateLook(SampleCanvas& c, const Rect& piece, uint32_t colour) {
    c.Fill(piece.left, piece.top, piece.right, piece.bottom, 0);
    for (int w = 0; w < 2; ++w) c.Frame(piece.left + w, piece.top + w, piece.right - w, piece.bottom - w, colour);
}

// The trade window: the side states, confirm and cancel share their looks (1..4), so their words
// lie on the background under frame looks; close, the arrows and cancel's normal look are whole.
bool TradeArt(const std::string& gameDir) {
    using T = CTradeMenu;
    SharedSheets s(gameDir, T::kSheetImages);
    const auto& pieces = T::PieceTable();
    const auto& rects = T::ControlRects();
    const Rect& bg = pieces[0].rect;
    SampleCanvas& body = s.Of(pieces[0]);
    Background(body, bg, kTradeBody, kWindowLeft, 0, rects, {T::kOwnMoney, T::kPartnerMoney});
    for (int k : {3, 5, 7, 9, 12, 14, 16, 18, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53})
        SampleSlotWell(body, SampleOnBackground(bg, kWindowLeft, 0, rects[size_t(k)]));
    SampleLabel(body, bg, kWindowLeft, 0, {466, 4, 586, 20}, "교환", SampleAlign::kCentre, kTitle);
    Faces(body, bg, kWindowLeft, 0, rects, {{T::kOwnState, "나"}, {T::kPartnerState, "상대"}, {T::kConfirm, "확인"},
                                            {T::kCancel, "취소"}}, Look::kNormal);
    // The money fields are 11 pixels high: their word in the face's smaller size, clear of the field's edge.
    for (uint8_t money : {T::kOwnMoney, T::kPartnerMoney}) {
        const Rect r = SampleOnBackground(bg, kWindowLeft, 0, rects[money]);
        body.Text(r.left + 2, r.top, r.right, r.bottom, "돈", kSampleLabelColour, SampleAlign::kLeft, 10);
    }
    SampleLabel(body, bg, kWindowLeft, 0, {458, 174, 590, 188}, "가방", SampleAlign::kLeft);
    auto piece = [&](int p) -> const ImagePiece& { return pieces[size_t(p)]; };
    StateLook(s.Of(piece(1)), piece(1).rect, kReady);
    SampleFrameLook(s.Of(piece(2)), piece(2).rect, rects[T::kConfirm], Look::kDisabled);
    SampleFrameLook(s.Of(piece(3)), piece(3).rect, rects[T::kConfirm], Look::kHover);
    SampleFrameLook(s.Of(piece(4)), piece(4).rect, rects[T::kConfirm], Look::kPressed);
    StateLook(s.Of(piece(9)), piece(9).rect, kHasItems);
    StateLook(s.Of(piece(10)), piece(10).rect, kHasItems);
    const Look closeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};
    const int closePieces[3] = {5, 12, 13}, upPieces[3] = {7, 14, 15}, downPieces[3] = {8, 16, 17};
    for (int l = 0; l < 3; ++l) {
        SampleLook(s.Of(piece(closePieces[l])), piece(closePieces[l]).rect, rects[0], "×", closeLooks[l]);
        SampleArrowLook(s.Of(piece(upPieces[l])), piece(upPieces[l]).rect, rects[T::kScrollUp], true, closeLooks[l]);
        SampleArrowLook(s.Of(piece(downPieces[l])), piece(downPieces[l]).rect, rects[T::kScrollDown], false, closeLooks[l]);
    }
    SampleLook(s.Of(piece(6)), piece(6).rect, rects[T::kCancel], "취소", Look::kNormal);
    const Rect& thumb = piece(11).rect;
    s.Of(piece(11)).Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, kThumbLook, 0xF0F0F0);
    for (int base : {T::kDigitPiece, T::kMoneyDigitPiece}) Digits(s.Of(piece(base)), &pieces[size_t(base)]);
    return s.Save();
}

// The guild name dialog: its body with the instruction's and the name's wells and its title; close
// (1, 2), send (3, 4) and the close button (5, 6), normal and pressed.
bool GuildNameArt(const std::string& gameDir) {
    using G = CGuildNameMenu;
    SharedSheets s(gameDir, G::kSheetImages);
    const auto& pieces = G::PieceTable();
    const auto& rects = G::ControlRects();
    const ImagePiece& body = pieces[G::kBody];
    Background(s.Of(body), body.rect, kNameBody, kWindowLeft, 0, rects, {1, 2});
    SampleLabel(s.Of(body), body.rect, kWindowLeft, 0, {463, 4, 586, 20}, "문파", SampleAlign::kCentre, kTitle);
    SampleLabel(s.Of(body), body.rect, kWindowLeft, 0, {466, 204, 607, 218}, "문파 이름", SampleAlign::kLeft);
    const std::pair<uint8_t, const char*> buttons[3] = {{0, "×"}, {3, "확인"}, {4, "닫기"}};
    for (int b = 0; b < 3; ++b)
        for (int l = 0; l < 2; ++l) {
            const ImagePiece& p = pieces[size_t(1 + 2 * b + l)];
            SampleLook(s.Of(p), p.rect, rects[buttons[b].first], buttons[b].second, l ? Look::kPressed : Look::kNormal);
        }
    return s.Save();
}

// The guild directory: the column headers' words on the body under the small sort marks their
// looks are, the close button, the arrows and the thumb.
const char* const kDirectoryColumns[6] = {"문파 이름", "문주", "칭호", "순위", "인원", "모집"};

bool DirectoryArt(const std::string& gameDir) {
    using D = CGuildDirectoryMenu;
    SharedSheets s(gameDir, D::kSheetImages);
    const auto& pieces = D::PieceTable();
    const auto& rects = D::ControlRects();
    const ImagePiece& body = pieces[D::kBody];
    SampleCanvas& c = s.Of(body);
    const Rect& first = rects[0];
    // The controls are laid out for the window at its own left and top before it is centred.
    const int32_t left = first.left - 10, top = first.top - 20;
    Background(c, body.rect, kDirectoryBody, left, top, rects, {10, 11, 12, 13, 14, 15});
    SampleLabel(c, body.rect, left, top, {left + 10, top + 4, rects[D::kClose].left - 4, top + 20}, "문파 목록",
                SampleAlign::kCentre, kTitle);
    for (uint8_t h = 0; h < 6; ++h) {
        const Rect r = SampleOnBackground(body.rect, left, top, rects[h]);
        c.Button(r.left, r.top, r.right, r.bottom, kDirectoryColumns[h], Look::kNormal);
    }
    auto piece = [&](int p) -> const ImagePiece& { return pieces[size_t(p)]; };
    for (int l = 0; l < 3; ++l) {
        SampleLook(s.Of(piece(D::kCloseLook + l)), piece(D::kCloseLook + l).rect, rects[D::kClose], "×", kThreeLooks[l]);
        SampleArrowLook(s.Of(piece(D::kHeaderLook + l)), piece(D::kHeaderLook + l).rect, {0, 0, 16, 16}, false, kThreeLooks[l]);
    }
    for (int l = 0; l < 2; ++l) {
        const Look look = l ? Look::kPressed : Look::kNormal;
        SampleArrowLook(s.Of(piece(D::kUpLook + l)), piece(D::kUpLook + l).rect, rects[D::kScrollUp], true, look);
        SampleArrowLook(s.Of(piece(D::kDownLook + l)), piece(D::kDownLook + l).rect, rects[D::kScrollDown], false, look);
    }
    const Rect& thumb = piece(D::kThumbLook).rect;
    s.Of(piece(D::kThumbLook)).Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, kThumbLook, kEdge);
    return s.Save();
}

bool WriteSocialWindows(const std::string& gameDir) {
    const SampleCanvas sheet = PartySheet();
    const std::string& party = DefaultResourcePaths().gameMenuImages[size_t(CPartyMenu::kSheetImages[0])];
    return SaveSampleSheet(gameDir, party, sheet) &&
           TradeArt(gameDir) && GuildNameArt(gameDir) && DirectoryArt(gameDir);
}

const bool kRegistered = RegisterSampleWriter("social-windows", WriteSocialWindows);

// The member list: each view's background with its labels and, for the two lists, their ground
// over every row the view shows; the tabs' words under the guild tab's look, which is also the
// party tab's pressed look; the arrows, the thumb and the two commands.
bool GuildMemberListArt(const std::string& gameDir) {
    using M = CGuildMembersMenu;
    SharedSheets s(gameDir, M::kSheetImages);
    const auto& pieces = M::PieceTable();
    const auto& rects = M::ControlRects();
    for (uint8_t view = M::kNoView; view <= M::kMembersView; ++view) {
        const Rect& bg = pieces[view].rect;
        SampleCanvas& c = s.canvases[pieces[view].sheet];
        c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBody, kEdge);
        SampleLabel(c, bg, kWindowLeft, 0, {463, 5, 586, 22}, "문파원", SampleAlign::kCentre, kTitle);
        Faces(c, bg, kWindowLeft, 0, rects, {{M::kPartyTab, "조"}, {M::kGuildTab, "문파원"}}, Look::kPressed);
        if (view == M::kNoView) continue;
        SampleLabel(c, bg, kWindowLeft, 0, {463, 86, 518, 102}, "문주", SampleAlign::kLeft);
        SampleLabel(c, bg, kWindowLeft, 0, {463, 106, 518, 122}, "부문주", SampleAlign::kLeft);
        if (view == M::kMembersView)
            SampleLabel(c, bg, kWindowLeft, 0, {463, 126, 518, 142}, "내 직위", SampleAlign::kLeft);
        // The window writes each row's words from the top of its place, a line of the face high: the
        // list's ground reaches a few pixels above the first row's words and below the last's.
        const uint8_t names = view == M::kOfficersView ? M::kOfficersNames : M::kMembersNames;
        const int shown = view == M::kOfficersView ? M::kOfficersRows : M::kMembersRows;
        const Rect& first = rects[names];
        constexpr int32_t kMargin = 4, kLine = 12;
        c.Panel(bg.left + first.left - kWindowLeft, bg.top + first.top - kMargin,
                bg.left + rects[size_t(names + 1)].right - kWindowLeft,
                bg.top + first.top + (shown - 1) * M::kRowHeight + kLine + kMargin, kList, kEdge);
    }
    auto piece = [&](int p) -> const ImagePiece& { return pieces[size_t(p)]; };
    for (int l = 0; l < 3; ++l) SampleLook(s.Of(piece(3 + l)), piece(3 + l).rect, rects[M::kClose], "×", kThreeLooks[l]);
    SampleLook(s.Of(piece(6)), piece(6).rect, rects[M::kPartyTab], "조", Look::kNormal);
    SampleFrameLook(s.Of(piece(7)), piece(7).rect, rects[M::kGuildTab], Look::kHover);
    for (int l = 0; l < 2; ++l) {
        const Look look = l ? Look::kPressed : Look::kNormal;
        SampleArrowLook(s.Of(piece(8 + l)), piece(8 + l).rect, rects[M::kOfficersUp], true, look);
        SampleArrowLook(s.Of(piece(10 + l)), piece(10 + l).rect, rects[M::kOfficersDown], false, look);
        SampleLook(s.Of(piece(13 + l)), piece(13 + l).rect, rects[M::kManage], "문파 관리", look);
        SampleLook(s.Of(piece(15 + l)), piece(15 + l).rect, rects[M::kLeave], "문파 탈퇴", look);
    }
    const Rect& thumb = piece(12).rect;
    s.Of(piece(12)).Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, kThumbLook, kEdge);
    return s.Save();
}

// The applicants window: its body and title, the tabs, the three column headers in both their
// looks, the arrows, the thumb and each row's accept and refuse buttons.
bool GuildApplicantsArt(const std::string& gameDir) {
    using A = CGuildApplicantsMenu;
    SharedSheets s(gameDir, A::kSheetImages);
    const auto& pieces = A::PieceTable();
    const auto& rects = A::ControlRects();
    const Rect& body = pieces[0].rect;
    SampleCanvas& c = s.canvases[0];
    const int32_t left = 58, top = 44;   // the window's corner before it is centred
    c.Panel(body.left, body.top, body.right, body.bottom, kBody, kEdge);
    // Piece 5 is both this window's tab and the management tab pressed: a frame over their words.
    Faces(c, body, left, top, rects, {{A::kManageTab, "문파 관리"}, {A::kOwnTab, "입문 신청"}}, Look::kPressed);
    auto piece = [&](int p) -> const ImagePiece& { return pieces[size_t(p)]; };
    auto look = [&](int p, uint8_t control, const char* words, Look l) {
        SampleLook(s.Of(piece(p)), piece(p).rect, rects[control], words, l);
    };
    for (int l = 0; l < 3; ++l) look(1 + l, A::kClose, "×", kThreeLooks[l]);
    look(4, A::kManageTab, "문파 관리", Look::kNormal);
    SampleFrameLook(s.Of(piece(5)), piece(5).rect, rects[A::kOwnTab], Look::kHover);
    const char* const headers[3] = {"이름", "문파", "레벨"};
    for (int h = 0; h < 3; ++h)
        for (int l = 0; l < 2; ++l) look(6 + 2 * h + l, uint8_t(A::kNameHeader + h), headers[h], l ? Look::kPressed : Look::kNormal);
    for (int l = 0; l < 2; ++l) {
        const Look arrow = l ? Look::kPressed : Look::kNormal;
        SampleArrowLook(s.Of(piece(12 + l)), piece(12 + l).rect, rects[A::kScrollUp], true, arrow);
        SampleArrowLook(s.Of(piece(14 + l)), piece(14 + l).rect, rects[A::kScrollDown], false, arrow);
        look(17 + l, uint8_t(A::kFirstRow + 3), "허락", arrow);
        look(19 + l, uint8_t(A::kFirstRow + 4), "거절", arrow);
    }
    const Rect& thumb = piece(16).rect;
    s.Of(piece(16)).Panel(thumb.left, thumb.top, thumb.right, thumb.bottom, kThumbLook, kEdge);
    return s.Save();
}

// After "window-art", which writes the question box's sheets whole.
const bool kGuildListsRegistered = RegisterSampleWriter(
    "windows-social-guild", [](const std::string& gameDir) { return GuildMemberListArt(gameDir) && GuildApplicantsArt(gameDir); });

}  // namespace
