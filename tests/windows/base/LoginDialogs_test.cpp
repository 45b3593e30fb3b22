// The two dialogs of the character screens: their message images by kind, drawn on pixels, the
// buttons that close them, and the delete question's request.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/BackBufferDraw.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/Textures.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "windows/CMenuManager.h"
#include "windows/base/CConfirmDialog.h"
#include "windows/base/CLoginMessageDialog.h"

namespace {

// A sheet of one colour, told apart from the others by its value.
std::unique_ptr<Surface> Plain(uint16_t value) {
    auto s = CreateOffscreenSurface(640, 480, 0);
    BltFx fx;
    fx.fillColor = value;
    s->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx);
    SetSurfaceColorKey(s.get(), 0);
    return s;
}

struct MessageCase {
    const char* name;
    uint8_t kind;
    int sheet;               // the sheet the image comes from
    int srcX, srcY, w, h;    // its source
    int x, y;                // its place
};

class LoginDialogs : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ModalKind = kModalNone;
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) { sent.emplace_back(f + 4, f + n - 2); });
        for (int i = 0; i < 4; ++i) plain[i] = Plain(uint16_t(0x1000 + i));
        where = WhereSheet();
    }
    void TearDown() override {
        NetClient.SetOutgoingSink(nullptr);
        ModalKind = kModalNone;
        GraphicsFixture::TearDown();
    }
    // Sheet i of the dialog is a plain sheet, except the message's own, which tells places.
    void Sheets(CMsgBoxBase& box, int count, int whereSheet) {
        for (int i = 0; i < count; ++i) box.sheets[i] = i == whereSheet ? where.get() : plain[i].get();
    }
    static void Release(CMsgBoxBase& box, int x, int y) {
        box.OnMouse(x, y, 0);
        box.OnMouse(x, y, kMouseLeftUp);
    }

    // The image's corners land at its place, and the row below it is not from the image.
    static void ExpectImage(CMsgBoxBase& d, const MessageCase& c) {
        Fill(BackBuffer, 0);
        d.Draw();
        auto px = [](int x, int y) { return Px(BackBuffer, x, y); };
        EXPECT_EQ(px(c.x, c.y), Where(c.srcX, c.srcY)) << c.name;
        EXPECT_EQ(px(c.x + c.w - 1, c.y + c.h - 1), Where(c.srcX + c.w - 1, c.srcY + c.h - 1)) << c.name;
        EXPECT_NE(px(c.x + c.w - 1, c.y + c.h), Where(c.srcX + c.w - 1, c.srcY + c.h)) << c.name;
    }

    std::unique_ptr<Surface> plain[4], where;
    std::vector<std::vector<uint8_t>> sent;
};

TEST_F(LoginDialogs, MessageImagesByKind) {
    const MessageCase cases[] = {
        {"kind 0 from sheet 2", 0, 2, 16, 251, 273, 18, 172, 199},
        {"kind 1 from sheet 1", 1, 1, 27, 337, 273, 18, 172, 199},
        {"kind 3", 3, 2, 329, 266, 273, 18, 172, 199},
        {"kind 6 from sheet 1", 6, 1, 27, 297, 273, 18, 172, 199},
        {"kind 7 higher and taller", 7, 2, 13, 16, 283, 36, 169, 188},
    };
    for (const MessageCase& c : cases) {
        CLoginMessageDialog d;
        d.Create();
        Sheets(d, 3, c.sheet);
        d.Show(c.kind);
        EXPECT_EQ(ModalKind, kModalText) << c.name;
        ExpectImage(d, c);
        // The body comes from sheet 0 at the box's corner.
        EXPECT_EQ(Px(BackBuffer, 133, 179), c.sheet == 0 ? Where(132, 178) : 0x1000) << c.name;
    }
}

TEST_F(LoginDialogs, MessageClosesOnlyOnARelease) {
    CLoginMessageDialog d;
    d.Create();
    d.Show(2);
    d.OnMouse(300, 240, kMouseLeftDown);
    EXPECT_EQ(ModalKind, kModalText);
    d.OnMouse(100, 100, kMouseLeftUp);
    EXPECT_EQ(ModalKind, kModalText) << "released beside the button";
    Release(d, 300, 240);
    EXPECT_EQ(ModalKind, kModalNone);
    d.Show(9);   // past the table: the previous image stays
    EXPECT_EQ(d.messageSrc.top, 306);
}

class Target : public CDeleteTarget {
public:
    int16_t DeleteSlot() const override { return 2; }
    const char* DeleteName(int16_t) const override { return name; }
    void OnDeleteSent(int16_t slot) override { sentSlot = slot; }
    const char* name = "Seolhwa";
    int16_t sentSlot = -1;
};

TEST_F(LoginDialogs, DeleteQuestionSendsTheSlotAndCancelSendsNothing) {
    LoginTicket = 0x01020304;
    Target target;
    CConfirmDialog d;
    d.Create();
    d.SetOwner(static_cast<CDeleteTarget*>(&target));
    d.Show(CConfirmDialog::kDeleteKind);
    Release(d, 330, 244);   // Cancel
    EXPECT_EQ(ModalKind, kModalNone);
    EXPECT_TRUE(sent.empty());

    d.Show(CConfirmDialog::kDeleteKind);
    Release(d, 280, 244);   // OK
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> expected = {0x0F, 0x00, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 'S', 'e', 'o',
                                           'l',  'h',  'w',  'a',  0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(sent[0], expected);
    EXPECT_EQ(target.sentSlot, 2);

    // While the answer is pending the buttons do nothing; showing the question again revives them.
    ModalKind = kModalConfirm;
    Release(d, 330, 244);
    EXPECT_EQ(ModalKind, kModalConfirm);
    d.Show(CConfirmDialog::kDeleteKind);
    EXPECT_EQ(d.requestPending, 0u);
    Release(d, 330, 244);
    EXPECT_EQ(ModalKind, kModalNone);
}

TEST_F(LoginDialogs, AFullNameIsSentTerminated) {
    Target target;
    target.name = "ABCDEFGHIJKLMN";   // 14 bytes: the field would hold no terminator
    CConfirmDialog d;
    d.Create();
    d.SetOwner(static_cast<CDeleteTarget*>(&target));
    d.Show(0);
    Release(d, 280, 244);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][8])), "ABCDEFGHIJKLM");
}

TEST_F(LoginDialogs, QuestionImagesByKind) {
    const MessageCase cases[] = {
        {"kind 0 from sheet 3", 0, 3, 329, 286, 273, 18, 172, 199},
        {"kind 1 from sheet 1", 1, 1, 27, 318, 273, 17, 172, 199},
        {"kind 3 from sheet 0", 3, 0, 133, 369, 308, 46, 155, 186},
    };
    for (const MessageCase& c : cases) {
        CConfirmDialog d;
        d.Create();
        Sheets(d, 4, c.sheet);
        d.Show(c.kind);
        EXPECT_EQ(ModalKind, kModalConfirm) << c.name;
        ExpectImage(d, c);
    }
}

TEST_F(LoginDialogs, WorldQuitAsksTheServerAndStaysOpen) {
    CMenuManager menus;
    CConfirmDialog d;
    d.Create();
    d.SetManager(&menus);
    d.Show(CConfirmDialog::kWorldQuitKind);
    EXPECT_EQ(d.boxRect.left, 205);
    EXPECT_EQ(d.boxRect.right, 435);
    // The buttons' normal look is part of the body: nothing of sheet 2 before a hover.
    Sheets(d, 4, 2);
    Fill(BackBuffer, 0);
    d.Draw();
    EXPECT_NE(Px(BackBuffer, 272, 178), Where(26, 330));
    d.OnMouse(280, 185, 0);
    Fill(BackBuffer, 0);
    d.Draw();
    EXPECT_EQ(Px(BackBuffer, 272, 178), Where(26, 330));
    d.OnMouse(280, 185, kMouseLeftUp);
    EXPECT_EQ(ModalKind, kModalConfirm);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xF0, 0x03}));
}

}  // namespace
