// The words, looks and digits of the sample folder's window art, drawn as the game draws them: a
// label's ink is the writer's colour exactly, so it is found by colour inside the rectangle the
// writer placed it in, whatever glyphs the system's face gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "input/CImeInput.h"
#include "net/PacketTypes.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/FieldInk.h"
#include "tools/samplebase/SampleCatalogue.h"
#include "tools/samplebase/SampleNpcPages.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleTables.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/SampleArtFixture.h"
#include "windows/base/CConfirmDialog.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CMoogongExMenu.h"
#include "windows/items/CNpcMenu.h"
#include "windows/items/CQuickSlotBar.h"
#include "windows/social/CChatWindow.h"
#include "world/CMyCharacter.h"

namespace {

// The mean of an RGB565 pixel's three channels, 0..255.
int Brightness(uint32_t p) { return int((p >> 11) * 255 / 31 + ((p >> 5) & 63) * 255 / 63 + (p & 31) * 255 / 31) / 3; }

uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

constexpr uint32_t kButtonLabel = 0xFFFFFF;   // the normal look's word

class SampleWindowWords : public SampleArtFixture {
protected:
    void SetUp() override {
        SampleArtFixture::SetUp();
        LocalPlayer = std::make_unique<CMyCharacter>();
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        LocalPlayer.reset();
        SampleArtFixture::TearDown();
    }
    int Ink(const Rect& r, uint32_t rgb) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) == Rgb565(rgb);
        return n;
    }
    std::vector<uint32_t> Picture(const Rect& r) {
        std::vector<uint32_t> p;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) p.push_back(Px(BackBuffer, x, y));
        return p;
    }
    // The pictures of a control in its normal, hovered and pressed states, each drawn alone.
    std::vector<std::vector<uint32_t>> Looks(CUIWindow& w, uint8_t control) {
        std::vector<std::vector<uint32_t>> looks;
        for (uint8_t state : {kControlNormal, kControlHovered, kControlPressed}) {
            Fill(BackBuffer, 0);
            w.controls[control].state = state;
            w.DrawControl(control);
            looks.push_back(Picture(w.controls[control].rect));
        }
        w.controls[control].state = kControlNormal;
        return looks;
    }
    // The dialog created, opened with the kind and drawn on a cleared back buffer.
    static void ShowAlone(CConfirmDialog& dialog, uint8_t kind) {
        dialog.Create();
        dialog.Show(kind);
        Fill(BackBuffer, 0);
        dialog.Draw();
    }
    static void ExpectAllDiffer(const std::vector<std::vector<uint32_t>>& looks, const char* what) {
        for (size_t a = 0; a < looks.size(); ++a)
            for (size_t b = a + 1; b < looks.size(); ++b) EXPECT_NE(looks[a], looks[b]) << what << ": looks " << a << ", " << b;
    }
};

TEST_F(SampleWindowWords, TheInformationBoxOverABagItemShowsItsLabelsAndNumbers) {
    CInfoBoxMenu& box = menus.infoBoxMenu;
    ItemSlot& sword = scene.record.bag[1];
    sword = {};
    sword.itemId = kSampleWoodenSword;   // the sample bag's wooden sword: a weapon (kind 7), worn
    sword.count = 1;
    sword.durability = 10;
    struct Case {
        const char* name;
        uint32_t price;
        bool priceLine;
    };
    const Case cases[] = {{"a priced sword shows its price line", 1234, true},
                          {"an unpriced sword shows no price line", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.Close();
        Fill(BackBuffer, 0);
        box.ShowItem(300, 0, &sword, c.price);
        box.Draw();
        const int32_t x = box.drawX, y = box.drawY;
        // The first requirement line (the school, which a weapon always shows) and the properties:
        // the damage range, the durability, then the price.
        EXPECT_GT(Ink({x + 62, y + 56, x + 110, y + 70}, kSampleLabelColour), 0) << "the school's label";
        EXPECT_GT(Ink({x + 9, y + 175, x + 57, y + 189}, kSampleLabelColour), 0) << "the damage's label";
        EXPECT_GT(Ink({x + 120, y + 175, x + 168, y + 189}, kSampleValueColour), 0) << "the damage's digits";
        EXPECT_GT(Ink({x + 9, y + 189, x + 57, y + 203}, kSampleLabelColour), 0) << "the durability's label";
        EXPECT_GT(Ink({x + 120, y + 189, x + 168, y + 203}, kSampleValueColour), 0) << "the durability's digits";
        const int priceLabel = Ink({x + 9, y + 203, x + 57, y + 217}, kSampleLabelColour);
        const int priceDigits = Ink({x + 120, y + 203, x + 168, y + 217}, kSampleValueColour);
        EXPECT_EQ(priceLabel > 0, c.priceLine);
        EXPECT_EQ(priceDigits > 0, c.priceLine);
    }
}

// The equipment controls' tooltips, in the sample folder's scripts of both languages, name the place
// of the kind each control's slot takes: slots 1..10 hold kinds 1..9 and 9 again, and the table of
// places names each kind once. A row's kind is the one a double click sends to that control.
TEST_F(SampleWindowWords, EquipmentTooltipsNameThePlaceOfWhatTheSlotHolds) {
    struct Case {
        const char* name;
        uint8_t control, kind;
    };
    const Case cases[] = {
        {"control 1 takes the head scarf", 1, 6}, {"control 2 takes the pendant", 2, 8},
        {"control 3 takes the upper garment", 3, 2}, {"control 4 takes the lower garment", 4, 3},
        {"control 5 takes the shoes", 5, 5},       {"control 6 takes the weapon", 6, 7},
        {"control 7 takes the wrist guards", 7, 4}, {"control 8 takes the first ring", 8, 9},
        {"control 9 takes the second ring", 9, 9},
    };
    struct Language {
        const char* path;
        platform::codepage::CodePage cp;
        bool chinese;
    };
    const Language languages[] = {{CTextScript::kKoreanPath, platform::codepage::kCp949, false},
                                  {CTextScript::kChinesePath, platform::codepage::kGbk, true}};
    std::unique_ptr<CTextScript> lineNumbers = std::move(TextScript);
    for (const Language& language : languages) {
        SCOPED_TRACE(language.path);
        TextScript = std::make_unique<CTextScript>();
        ASSERT_EQ(TextScript->LoadFile(language.path), 1);
        CInventoryMenu inventory;
        inventory.SetManager(&menus);
        inventory.Create();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const uint8_t slot = CInventoryMenu::kSlotOfControl[c.control];
            EXPECT_EQ(SampleKindOfEquipmentSlot(slot), c.kind) << "slot " << int(slot);
            const SamplePlaceName place = SampleEquipmentPlace(c.kind);
            const std::string expected =
                platform::codepage::FromUtf8(language.chinese ? place.chinese : place.korean, language.cp);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(std::string(inventory.controls[c.control].tooltip), expected);
        }
        inventory.Release();
    }
    // Every worn kind has a place of its own.
    std::set<std::string> places;
    for (uint8_t kind = 2; kind <= 9; ++kind) places.insert(SampleEquipmentPlace(kind).korean);
    EXPECT_EQ(places.size(), 8u);
    TextScript = std::move(lineNumbers);
}

// The information box hides what lies under it: the status line's clock under its name line, the
// inventory's left edge beside its value column. Each view is drawn over grounds that differ and
// shows the same pixels over all of them.
TEST_F(SampleWindowWords, TheInformationBoxShowsTheSameOverWhateverLiesUnderIt) {
    CInfoBoxMenu& box = menus.infoBoxMenu;
    ItemSlot& sword = scene.record.bag[1];
    sword = {};
    sword.itemId = kSampleWoodenSword;
    sword.count = 1;
    sword.durability = 45;
    const std::string clock = platform::codepage::FromUtf8("무림력 1년 3월 12일 14시 30분", platform::codepage::kCp949);
    struct Ground {
        const char* name;
        std::function<void()> draw;
    };
    const Ground grounds[] = {
        {"black", [] { Fill(BackBuffer, 0); }},
        {"white", [] { Fill(BackBuffer, 0xFFFF); }},
        {"the clock and the open inventory",
         [&] {
             Fill(BackBuffer, Rgb565(0x407030));
             menus.systemMenu.DrawTextToWorkSurface(233, 3, clock.c_str(), 0xE5F1F8);
             menus.inventoryMenu.Draw();
         }},
    };
    struct View {
        const char* name;
        std::function<void()> show;
    };
    const View views[] = {
        {"a bag item", [&] { box.ShowItem(300, 0, &sword, 1234); }},
        {"a martial skill", [&] { box.ShowMoogong(300, 0, 1, 1); }},
    };
    menus.OpenMenu(CInventoryMenu::kId);
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        std::vector<std::vector<uint32_t>> pictures;
        for (const Ground& g : grounds) {
            SCOPED_TRACE(g.name);
            box.Close();
            g.draw();
            v.show();
            box.Draw();
            const Rect shown{box.drawX, box.drawY, box.drawX + 177, box.drawY + 359};
            pictures.push_back(Picture(shown));
            EXPECT_EQ(pictures.back(), pictures.front()) << "what lies under the box shows through";
        }
    }
    menus.CloseMenu(CInventoryMenu::kId);
}

// The chat input line (67, 466)-(459, 478) is as high as the face its words are drawn in. A line
// typed with a syllable still being composed and the caret, drawn as the window draws them, stands
// on the line's fill: every pixel next to their ink within the line is the fill, so no border of the
// line's art runs through or against the words.
TEST_F(SampleWindowWords, TheChatInputHoldsItsWordsClearOfItsArt) {
    platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    ASSERT_TRUE(ImeInput.Init(nullptr));
    CChatWindow& chat = menus.chatWindow;
    ImeInput.SetActive(true, 64, platform::codepage::FromUtf8("Wgjy| 한글로 쓴 말", platform::codepage::kCp949).c_str());
    ComposeInEntry("한");
    chat.OnMouse(0, 0, 0);   // places the entry on the input line
    const FieldInk words = EntryInkInField(
        [&] {
            Fill(BackBuffer, Rgb565(0x407030));
            chat.Draw();
        },
        chat.controls[CChatWindow::kInputLine].rect, 0);
    EXPECT_GT(words.ink, 100) << "the words and the caret";
    EXPECT_EQ(words.crowded, 0) << "pixels of the line's art beside the words that are not its fill";
    ComposeInEntry("");
    ImeInput.SetActive(false, 0xFF, nullptr);
    ImeInput.Release();
}

// The NPC's pages in the sample tables are written in lines broken at their spaces, each short enough
// for the dialog's text area, so the window's word break (which also breaks between syllables) breaks
// them nowhere else: the lines it lays out are the page's own, and together they are its words. Drawn
// as the window draws a page, the words keep clear of the well's border at the area's left.
TEST_F(SampleWindowWords, NpcPagesBreakAtTheirSpacesAndKeepOffTheWellsEdge) {
    CNpcMenu& npc = menus.npcMenu;
    const Rect& area = npc.controls[CNpcMenu::kTextArea].rect;
    const std::vector<SampleNpcPage>& pages = SampleNpcPages();
    for (uint16_t page = 1; page <= pages.size(); ++page) {
        SCOPED_TRACE(page);
        const DialogTextRecord* record = TableMgr.GetDialogText(page - 1);
        ASSERT_NE(record, nullptr);
        const std::string& text = record->text;
        std::vector<std::string> lines;
        for (size_t from = 0; from <= text.size();) {
            const size_t to = std::min(text.find('\n', from), text.size());
            lines.push_back(text.substr(from, to - from));
            from = to + 1;
        }
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "a line \"" << line << "\"";
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, platform::codepage::FromUtf8(pages[page - 1].text, platform::codepage::kCp949))
            << "the lines hold the page's words, broken only at spaces";
        platform::text::Rect laid{area.left, area.top, area.right, area.bottom};
        platform::text::DeviceContext measure;
        measure.font = npc.font;
        const uint32_t flags = platform::text::DT_CALCRECT | platform::text::DT_WORDBREAK | platform::text::DT_EDITCONTROL;
        const int height = platform::text::DrawText(measure, text.c_str(), -1, &laid, flags);
        EXPECT_EQ(height, int(lines.size()) * 12) << "the window breaks the page only where its lines end";
        EXPECT_LE(int(lines.size()) * 12, area.bottom - area.top) << "every line shows";

        menus.OpenMenu(CNpcMenu::kId);
        npc.dialogId = page;
        npc.OnMouse(0, 0, 0);
        Fill(BackBuffer, 0);
        npc.Draw();
        EXPECT_GT(Ink(area, 0xF8F0E0), 100) << "the page's words";   // GDI colour 0xE0F0F8
        const uint32_t well = Px(BackBuffer, area.right - 1, area.bottom - 1);
        int edge = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left - 3; x < area.left; ++x) edge += Px(BackBuffer, x, y) != well;
        EXPECT_EQ(edge, 0) << "pixels of the well's edge within 3 pixels left of the words";
        menus.CloseMenu(CNpcMenu::kId);
    }
}

// A quick slot's count stands in its 10 x 5 label at the slot's lower left, from x 0, the screen's
// edge, over the item's icon. Its digits read there as figures on a plain plate: each digit's cell of
// 4 x 5 holds its figure's pixels ('#') in one colour and the rest in another, far apart, the cell's
// first column plain, so the first figure stands off the screen's edge.
TEST_F(SampleWindowWords, QuickSlotCountsReadInTheirLabels) {
    CQuickSlotBar& bar = menus.quickSlotBar;
    struct Case {
        const char* name;
        uint8_t kind;
        uint16_t itemId;
        uint32_t count;
        std::vector<std::string> label;
    };
    const Case cases[] = {
        {"twelve potions in the bag", kQuickSlotBag, kSamplePotion, 12,
         {"..#..###", ".##....#", "..#..###", "..#..#..", ".###.###"}},
        {"five herbs in the bag", kQuickSlotBag, kSampleHerbs, 5, {".###", ".#..", ".###", "...#", ".###"}},
        {"a worn sword, whose count is 0", kQuickSlotEquipped, kSampleSword, 1, {".###", ".#.#", ".#.#", ".#.#", ".###"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemSlot& slot = c.kind == kQuickSlotBag ? LocalPlayer->record.bag[0] : LocalPlayer->record.equipment[6];
        slot = {};
        slot.itemId = c.itemId;
        slot.count = c.count;
        bar.SetEntry(0, c.kind, c.kind == kQuickSlotBag ? 1 : 7);
        Fill(BackBuffer, 0);
        bar.Draw();
        const Rect& label = bar.controls[3].rect;
        ASSERT_EQ(label.left, 0);
        const uint32_t ground = Px(BackBuffer, label.left, label.top);
        const uint32_t figure = Px(BackBuffer, label.left + 2, label.bottom - 1);   // every figure's bottom row
        EXPECT_GE(std::abs(Brightness(figure) - Brightness(ground)), 128) << "the figures stand out from their plate";
        std::vector<std::string> seen;
        for (int32_t y = label.top; y < label.bottom; ++y) {
            std::string row;
            for (int32_t x = label.left; x < label.left + int32_t(c.label[0].size()); ++x) {
                const uint32_t p = Px(BackBuffer, x, y);
                row += p == figure ? '#' : p == ground ? '.' : '?';
            }
            seen.push_back(row);
        }
        EXPECT_EQ(seen, c.label);
        slot = {};
    }
}

// A skill's name plate reads as the skill's name in the tables: inside its border, the plate's ink is
// the ink of that name laid out alone as plates lay names (mojibake, a stand-in or another skill's
// name ink otherwise).
TEST_F(SampleWindowWords, SkillPlatesShowTheNamesTheTablesGiveTheSkills) {
    struct Case {
        const char* name;
        CUIWindow* window;
        uint8_t piece;
        uint16_t skill;
    };
    const Case cases[] = {
        {"the martial-skill window's first plate", &menus.moogongMenu, CMoogongMenu::kFirstPlatePiece, 1},
        {"a plate whose name takes two lines", &menus.moogongMenu, CMoogongMenu::kFirstPlatePiece + 20, 21},
        {"the martial-skill window's last plate", &menus.moogongMenu,
         CMoogongMenu::kFirstPlatePiece + CMoogongMenu::kLastPlateSkill - 1, CMoogongMenu::kLastPlateSkill},
        {"the special skills' window's first plate", &menus.moogongExMenu, MoogongIconIndex(73), 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoogongSkillRecord* skill = TableMgr.GetMoogongSkill(c.skill - 1);
        const Rect* src = c.window->GetPieceRect(c.piece);
        Surface* sheet = c.window->GetPieceSheet(c.piece);
        ASSERT_TRUE(skill && src && sheet);
        const std::string name = platform::codepage::ToUtf8(skill->name, platform::codepage::kCp949);
        ASSERT_FALSE(name.empty());
        Fill(BackBuffer, 0);
        BltFastToBackBuffer(0, 0, sheet, src, kBltFastKeyedWait);
        const int w = src->right - src->left - 2, h = src->bottom - src->top - 2;
        SampleCanvas alone(w, h);
        SamplePlateName(alone, {0, 0, w, h}, name, 0xFFFFFF);
        const uint32_t ground = Px(BackBuffer, 1, 1);
        int ink = 0, astray = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inked = Px(BackBuffer, 1 + x, 1 + y) != ground;
                ink += inked;
                astray += inked != (alone.At(x, y) != 0);
            }
        EXPECT_GT(ink, 10) << "words on the plate";
        EXPECT_EQ(astray, 0) << "pixels where the plate's ink and \"" << name << "\" differ";
    }
}

// The confirm dialog's questions on the sample sheets: words where the question stands, and buttons
// with words that look otherwise under the pointer. The in-world quit question is a dialog of its
// body alone (its question and its buttons at rest are the body's art), its question left of the part
// of the body that delete question 3 shares on the sheet; question 3's own words keep right of it.
TEST_F(SampleWindowWords, ConfirmQuestionsShowTheirWordsAndButtons) {
    struct Case {
        const char* name;
        uint8_t kind;
        Rect words;
    };
    const Case cases[] = {
        {"the world's quit question", CConfirmDialog::kWorldQuitKind, {207, 150, 313, 176}},
        {"the select window's quit question", CConfirmDialog::kQuitKind, {172, 199, 445, 216}},
        {"the delete question after the check word", CConfirmDialog::kDeleteKind, {278, 186, 463, 232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfirmDialog dialog;
        ShowAlone(dialog, c.kind);
        const uint32_t body = Px(BackBuffer, dialog.boxRect.left + 2, dialog.boxRect.bottom - 3);
        auto inkOf = [&](const Rect& r) {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) != body;
            return n;
        };
        EXPECT_GT(inkOf(c.words), 40) << "the question's words";
        for (uint8_t b = 0; b < 2; ++b) {
            const Rect& r = dialog.controls[b].rect;
            EXPECT_GT(inkOf({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}), 8) << "button " << int(b) << "'s word";
            const std::vector<uint32_t> rest = Picture(r);
            dialog.controls[b].state = kControlHovered;
            Fill(BackBuffer, 0);
            dialog.Draw();
            EXPECT_NE(Picture(r), rest) << "button " << int(b) << " hovered";
            dialog.controls[b].state = kControlNormal;
        }
        dialog.Release();
        ModalKind = 0;
    }
}

// The in-world quit question's body (24, 375)-(254, 438) and delete question 3 (133, 369)-(441, 415)
// are cut from one sheet and share its rectangle (133, 375)-(254, 415). Drawn as the dialogs draw
// them at rest, every pixel of it is the plain colour of the box's body in both: neither the quit
// question's words nor the top of its Cancel show beside question 3's words, and nothing of question
// 3 shows in the quit question.
TEST_F(SampleWindowWords, TheQuitAndDeleteQuestionsShareOnlyPlainBodyOnTheirSheet) {
    constexpr Rect kShared{133, 375, 254, 415};
    struct Case {
        const char* name;
        uint8_t kind;
    };
    const Case cases[] = {{"the world's quit question", CConfirmDialog::kWorldQuitKind},
                          {"delete question 3", CConfirmDialog::kDeleteKind}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfirmDialog dialog;
        ShowAlone(dialog, c.kind);
        // Where the sheet's shared rectangle lands on the screen: the body's place for the quit
        // question, the question image's for question 3.
        const bool quit = c.kind == CConfirmDialog::kWorldQuitKind;
        const Rect& from = quit ? dialog.bodySrc : dialog.messageSrc;
        const Rect& to = quit ? dialog.boxRect : dialog.messagePos;
        const int32_t dx = to.left - from.left, dy = to.top - from.top;
        // The body's colour: the one most of the box shows.
        std::map<uint32_t, int> colours;
        const Rect& box = dialog.boxRect;
        for (int32_t y = box.top; y < box.bottom; ++y)
            for (int32_t x = box.left; x < box.right; ++x) ++colours[Px(BackBuffer, x, y)];
        const uint32_t body = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                                  return a.second < b.second;
                              })->first;
        EXPECT_NE(body, 0u) << "a body of the box's own";
        int astray = 0;
        for (int32_t y = kShared.top; y < kShared.bottom; ++y)
            for (int32_t x = kShared.left; x < kShared.right; ++x) {
                const uint32_t p = Px(BackBuffer, x + dx, y + dy);
                if (p != body && astray++ < 3) ADD_FAILURE() << "sheet pixel (" << x << ", " << y << ") is not plain body";
            }
        EXPECT_EQ(astray, 0) << "pixels of the shared rectangle that are not plain body";
        dialog.Release();
        ModalKind = 0;
    }
}

// A window's title stands in its own strip: ink there, and a plain gap between it and the piece
// below it (the quick-slot bar's first well).
TEST_F(SampleWindowWords, TitlesKeepClearOfThePiecesBelowThem) {
    struct Case {
        const char* name;
        CUIWindow* window;
        Rect title, gap;
    };
    const Case cases[] = {
        {"the quick-slot bar's title above its first well", &menus.quickSlotBar, {0, 86, 41, 96}, {1, 96, 29, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(BackBuffer, 0);
        c.window->Draw();
        const uint32_t ground = Px(BackBuffer, c.gap.left, c.gap.top);
        int title = 0, gap = 0;
        for (int y = c.title.top; y < c.title.bottom; ++y)
            for (int x = c.title.left; x < c.title.right; ++x) title += Px(BackBuffer, x, y) != ground;
        for (int y = c.gap.top; y < c.gap.bottom; ++y)
            for (int x = c.gap.left; x < c.gap.right; ++x) gap += Px(BackBuffer, x, y) != ground;
        EXPECT_GT(title, 20) << "the title's words";
        EXPECT_EQ(gap, 0) << "the title runs into the piece below";
    }
}

TEST_F(SampleWindowWords, TheSystemWindowsButtonsCarryTheirWordsOnBothPages) {
    CSystemMenu& system = menus.systemMenu;
    menus.OpenMenu(CSystemMenu::kId);
    struct Case {
        const char* name;
        uint8_t page;
        std::vector<uint8_t> controls;
    };
    const Case cases[] = {
        {"page 1: tabs, help, return, quit and the sixteen options", 1,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"page 2: tabs, help, return, quit and the volume steps", 2, {1, 2, 3, 4, 5, 23, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.controls[c.page].state = kControlClicked;   // the page's tab, clicked
        system.OnControlClick(c.page);
        system.controls[c.page].state = kControlNormal;
        Fill(BackBuffer, 0);
        system.Draw();
        for (uint8_t control : c.controls) {
            const Rect& r = system.controls[control].rect;
            // The shown tab is lit: its word takes the hovered look's colour.
            const bool shownTab = control == c.page;
            EXPECT_GT(Ink(r, shownTab ? 0xFFF08C : kButtonLabel), 0) << "control " << int(control);
        }
    }
}

// Pressed differs from normal everywhere; hovered too where the window gives the button a hover
// piece of its own (some show the normal piece while hovered).
TEST_F(SampleWindowWords, ButtonsShowADifferentLookWhenHoveredAndPressed) {
    menus.OpenMenu(CSystemMenu::kId);
    menus.systemMenu.page = 1;
    struct Case {
        const char* name;
        CUIWindow* window;
        uint8_t control;
        bool ownHover;
    };
    const Case cases[] = {
        {"the system window's quit button", &menus.systemMenu, 5, true},
        {"the system window's close button at the screen's right edge", &menus.systemMenu, 0, true},
        {"the system window's volume step up at the screen's right edge", &menus.systemMenu, CSystemMenu::kStepUp, true},
        {"the menu bar's inventory button", &menus.menuBar, 0, true},
        {"the menu bar's system button", &menus.menuBar, 8, true},
        {"the inventory's scroll-up button", &menus.inventoryMenu, CInventoryMenu::kScrollUp, true},
        {"the skill panel's combat toggle", &menus.activeMoogongPanel, CActiveMoogongPanel::kCombatControl, true},
        {"the skill panel's running toggle", &menus.activeMoogongPanel, CActiveMoogongPanel::kRunControl, true},
        {"the NPC shop's OK", &menus.npcMenu, CNpcMenu::kOk, true},
        {"the NPC shop's cancel", &menus.npcMenu, CNpcMenu::kCancel, true},
        {"the martial-skill window's close button", &menus.moogongMenu, 0, true},
        {"the party window's invite button", &menus.partyMenu, 3, false},
        {"the trade window's cancel", &menus.tradeMenu, CTradeMenu::kCancel, true},
        {"the guild name dialog's send button", &menus.guildNameMenu, 3, false},
        {"the guild management's hand-over button", &menus.guildManageMenu, CGuildManageMenu::kHandOver, true},
        {"the guild directory's close button", &menus.guildDirectoryMenu, CGuildDirectoryMenu::kClose, true},
        {"the warehouse's confirm", &menus.warehouseMenu, CWarehouseMenu::kConfirm, true},
        {"the service dialog's first choice", &menus.npcServiceDialog, CNpcServiceDialog::kFirstChoice, true},
        {"the upgrade window's confirm", &menus.itemUpgradeMenu, CItemUpgradeMenu::kConfirm, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint32_t>> looks = Looks(*c.window, c.control);
        EXPECT_NE(looks[0], looks[2]) << "normal and pressed";
        EXPECT_NE(looks[1], looks[2]) << "hovered and pressed";
        if (c.ownHover) {
            EXPECT_NE(looks[0], looks[1]) << "normal and hovered";
        }
    }
}

// A window opened as the game opens it shows each button's word in its normal look, whether the
// button's piece carries it or, for buttons that share one look, the background under it.
TEST_F(SampleWindowWords, OpenedWindowsShowTheWordsOfTheirButtons) {
    scene.record.bag[4] = {};
    scene.record.bag[4].itemId = 39;
    scene.record.bag[4].count = 1;
    struct Case {
        const char* name;
        CUIWindow* window;
        std::function<void()> open;
        std::vector<uint8_t> controls;
    };
    const Case cases[] = {
        {"party: both tabs and the five commands", &menus.partyMenu, [&] { menus.OpenMenu(CPartyMenu::kId); },
         {1, 2, 3, 4, 5, 6, 7}},
        {"trade: both sides, confirm and cancel", &menus.tradeMenu,
         [&] {
             menus.tradeMenu.StartTrade();
             menus.OpenMenu(CTradeMenu::kId);
         },
         {CTradeMenu::kOwnState, CTradeMenu::kPartnerState, CTradeMenu::kConfirm, CTradeMenu::kCancel}},
        {"guild name: send and close", &menus.guildNameMenu,
         [&] {
             menus.guildNameMenu.purpose = CGuildNameMenu::kCreate;
             menus.OpenMenu(CGuildNameMenu::kId);
         },
         {3, 4}},
        {"guild directory: the six headers", &menus.guildDirectoryMenu, [&] { menus.OpenMenu(CGuildDirectoryMenu::kId); },
         {0, 1, 2, 3, 4, 5}},
        {"guild management: the tab, the headers, hand-over and disband", &menus.guildManageMenu,
         [&] { menus.OpenMenu(CGuildManageMenu::kId); },
         {CGuildManageMenu::kApplicantsTab, CGuildManageMenu::kNameHeader, CGuildManageMenu::kRankHeader,
          CGuildManageMenu::kHandOver, CGuildManageMenu::kDisband}},
        {"warehouse: confirm and cancel", &menus.warehouseMenu,
         [&] {
             menus.warehouseMenu.mode = CWarehouseMenu::kDeposit;
             const uint8_t stored[] = {3, 0, 0};
             menus.warehouseMenu.OnPacket(packet::kWarehouseItems, stored, sizeof stored);
         },
         {CWarehouseMenu::kConfirm, CWarehouseMenu::kCancel}},
        {"service: both choices", &menus.npcServiceDialog, [] {},
         {CNpcServiceDialog::kFirstChoice, CNpcServiceDialog::kSecondChoice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Fill(BackBuffer, 0);
        c.window->Draw();
        for (uint8_t control : c.controls)
            EXPECT_GT(Ink(c.window->controls[control].rect, kButtonLabel), 0) << "control " << int(control);
        menus.CloseMenu(menus.currentMenu);
        menus.currentMenu = 0;
    }
}

TEST_F(SampleWindowWords, TheMenuBarsButtonsEachCarryAWordOfTheirOwn) {
    std::vector<std::vector<uint32_t>> words;
    for (uint8_t c = 0; c < CMenuBar::kControlCount; ++c) {
        Fill(BackBuffer, 0);
        menus.menuBar.DrawControl(c);
        const Rect& r = menus.menuBar.controls[c].rect;
        EXPECT_GT(Ink(r, kButtonLabel), 0) << "button " << int(c);
        words.push_back(Picture(r));
    }
    ExpectAllDiffer(words, "the bar's buttons");
}

TEST_F(SampleWindowWords, TheCombatAndRunningTogglesShowWhichWayTheyStand) {
    CActiveMoogongPanel& panel = menus.activeMoogongPanel;
    struct Case {
        const char* name;
        uint8_t control;
    };
    const Case cases[] = {{"combat", CActiveMoogongPanel::kCombatControl}, {"running", CActiveMoogongPanel::kRunControl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint32_t>> states;
        for (uint8_t on : {0, 1}) {
            LocalPlayer->combatMode = c.control == CActiveMoogongPanel::kCombatControl ? on : 0;
            LocalPlayer->runFlag = c.control == CActiveMoogongPanel::kRunControl ? on : 0;
            panel.OnMouse(0, 0, 0);
            Fill(BackBuffer, 0);
            panel.DrawControl(c.control);
            EXPECT_GT(Ink(panel.controls[c.control].rect, kButtonLabel), 0) << "on " << int(on);
            states.push_back(Picture(panel.controls[c.control].rect));
        }
        EXPECT_NE(states[0], states[1]) << "off and on tell themselves apart";
    }
}

// Digit pieces: each of the ten shows a mark of its own, drawn in the value colour.
TEST_F(SampleWindowWords, DigitPiecesShowTenDifferentDigits) {
    struct Case {
        const char* name;
        CUIWindow* window;
        uint8_t first;
    };
    const Case cases[] = {
        {"the information box", &menus.infoBoxMenu, CInfoBoxMenu::kDigitBase},
        {"the status window's large digits", &menus.statusMenu, CStatusMenu::kLargeDigits},
        {"the status window's small digits", &menus.statusMenu, CStatusMenu::kSmallDigits},
        {"the skill panel's level", &menus.activeMoogongPanel, 20},
        {"the NPC shop's counts", &menus.npcMenu, 23},
        {"the NPC shop's money", &menus.npcMenu, 33},
        {"the quick-slot bar's counts", &menus.quickSlotBar, CQuickSlotBar::kFirstDigitPiece},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint32_t>> digits;
        for (uint8_t d = 0; d < 10; ++d) {
            const uint8_t piece = uint8_t(c.first + d);
            const Rect* src = c.window->GetPieceRect(piece);
            Surface* sheet = c.window->GetPieceSheet(piece);
            ASSERT_TRUE(src && sheet) << "piece " << int(piece);
            Fill(BackBuffer, 0);
            BltFastToBackBuffer(0, 0, sheet, src, kBltFastKeyedWait);
            const Rect at{0, 0, src->right - src->left, src->bottom - src->top};
            EXPECT_GT(Ink(at, kSampleValueColour), 0) << "digit piece " << int(piece);
            digits.push_back(Picture(at));
        }
        ExpectAllDiffer(digits, c.name);
    }
}

}  // namespace
