/*
 * Feeds server packets and clicks to the NPC service dialog and checks what it shows, sends and
 * reports. The fixture paints every picture piece in a colour of its own, so one back-buffer pixel
 * tells which piece was drawn there. Packets go in through Answer and clicks through ClickControl;
 * results are read from the dialog's fields, the list of sent packets and the notice line. The
 * service field has to be set before the draw or click that depends on it.
 */
#include "windows/items/CNpcServiceDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/WindowsFixture.h"

namespace {

// Starts at 0x0800 so that even piece 0 differs from 0, which is both the sheet's transparent
// colour and the cleared back buffer.
uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

class Service : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        art = CreateOffscreenSurface(640, 480, 0);
        ASSERT_TRUE(art);
        Fill(art.get(), 0);
        for (int p = 0; p < CNpcServiceDialog::kPieceCount; ++p) {
            const ImagePiece& piece = CNpcServiceDialog::PieceTable()[size_t(p)];
            BltFx fx;
            fx.fillColor = PieceColour(p);
            art->Blt(&piece.rect, nullptr, nullptr, kBltColorFill, &fx);
        }
        SetSurfaceColorKey(art.get(), 0);
        dialog.sheets[0] = art.get();
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        // The dialog holds a plain pointer to the sheet, so it is cleared before the surface is
        // freed and before the base fixture is torn down.
        dialog.sheets[0] = nullptr;
        art.reset();
        WindowsFixture::TearDown();
    }
    void Answer(uint16_t type, const std::vector<uint8_t>& body) {
        dialog.OnPacket(type, body.data(), uint32_t(body.size()));
    }
    // Five bytes: result 0, then the 32-bit value. The body {0, 1, 2} used below has the result
    // but only two of the four value bytes.
    static std::vector<uint8_t> Agreed(uint32_t value) {
        ByteWriter out;
        out.U8(0);
        out.U32(value);
        return out.Data();
    }
    // The pixels of a rectangle of the back buffer, row by row.
    std::vector<uint32_t> Area(const Rect& r) {
        std::vector<uint32_t> v;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) v.push_back(Px(BackBuffer, x, y));
        return v;
    }

    std::unique_ptr<Surface> art;
    CNpcServiceDialog& dialog = menus.npcServiceDialog;
};

TEST_F(Service, AgreementShowsTheUnsignedValueAndThePicture) {
    dialog.service = CNpcServiceDialog::kServiceB;
    // The number is above 2147483647, so a signed reading would give 4000000000 - 4294967296 =
    // -294967296, the text ruled out at the end.
    Answer(packet::kServiceBRequest, Agreed(4000000000u));
    ASSERT_EQ(dialog.openId, CNpcServiceDialog::kId);
    EXPECT_EQ(menus.currentMenu, CNpcServiceDialog::kId);
    EXPECT_EQ(dialog.ValueText(), "4000000000");
    dialog.Draw();
    const Rect& picture = dialog.controls[CNpcServiceDialog::kPicture].rect;
    EXPECT_EQ(Px(BackBuffer, picture.left, picture.top), PieceColour(9));
    // Offsets 111 and 79 are the last column and row of a 112 by 80 picture, so the two corners
    // together show that it is neither cut nor shifted.
    EXPECT_EQ(Px(BackBuffer, picture.left + 111, picture.top + 79), PieceColour(9));
    const Rect value = dialog.controls[CNpcServiceDialog::kValue].rect;
    // Copied before byHand runs, because byHand clears the back buffer and draws over it.
    const std::vector<uint32_t> shown = Area(value);

    // The same picture drawn by hand: the background, then the unsigned number, not a negative one.
    auto byHand = [&](const char* text) {
        Fill(BackBuffer, 0);
        BltFastToBackBuffer(dialog.rect.left, dialog.rect.top, art.get(), &CNpcServiceDialog::PieceTable()[0].rect,
                            kBltFastKeyedWait);
        dialog.DrawTextGdi(text, &value, CNpcServiceDialog::kValueColour, 1, nullptr);
        return Area(value);
    };
    // With empty text only the background is left. Without this baseline, a font that draws
    // nothing would still let the equality check below pass.
    const std::vector<uint32_t> background = byHand("");
    EXPECT_NE(byHand("4000000000"), background) << "the font draws";
    EXPECT_EQ(shown, byHand("4000000000"));
    EXPECT_NE(shown, byHand("-294967296"));
}

TEST_F(Service, AnswersAndTheirNotices) {
    struct AnswerCase { const char* name; uint16_t type; std::vector<uint8_t> body; bool open; std::string notice; };
    const AnswerCase cases[] = {
        {"agreement opens", packet::kServiceARequest, Agreed(1500), true, ""},
        {"agreement without its value opens nothing", packet::kServiceARequest, {0, 1, 2}, false, ""},
        {"an empty answer does nothing", packet::kServiceBRequest, {}, false, ""},
        {"result 1", packet::kServiceBRequest, {1}, false, "line 111"},
        {"result 2 shows its second line last", packet::kServiceARequest, {2}, false, "line 113"},
        {"result 3", packet::kServiceARequest, {3}, false, "line 114"},
        {"result 9 says nothing", packet::kServiceARequest, {9}, false, ""},
    };
    for (const AnswerCase& c : cases) {
        dialog.openId = 0;
        menus.currentMenu = 0;
        // Each case starts with a request marked as pending, so the first check shows that even an
        // empty or short answer releases it.
        dialog.requestPending = 1;
        scene.notices.timedLine[0].text[0] = '\0';
        Answer(c.type, c.body);
        EXPECT_EQ(dialog.requestPending, 0u) << c.name;
        EXPECT_EQ(dialog.openId == CNpcServiceDialog::kId, c.open) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
    }
    // The 1500 came from the first case; the short agreement after it did not overwrite it with
    // its two stray bytes.
    EXPECT_EQ(dialog.value, 1500u);
}

TEST_F(Service, ChoicesGoOutEachTimeAndTheAnswerCloses) {
    dialog.service = CNpcServiceDialog::kServiceA;
    Answer(packet::kServiceARequest, Agreed(20));
    sent.clear();
    dialog.ClickControl(CNpcServiceDialog::kFirstChoice);
    // The same choice goes out again with no answer in between, so a choice is not held back by
    // the one before it.
    dialog.ClickControl(CNpcServiceDialog::kFirstChoice);
    dialog.service = CNpcServiceDialog::kServiceB;
    dialog.ClickControl(CNpcServiceDialog::kSecondChoice);
    // This service number sends nothing for a choice: four clicks, three packets.
    dialog.service = 0x102;
    dialog.ClickControl(CNpcServiceDialog::kSecondChoice);
    ASSERT_EQ(sent.size(), 3u);
    // Packet type 0x793 with its low byte first, then the number of the choice.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x93, 0x07, 1}));
    EXPECT_EQ(sent[1], sent[0]);
    EXPECT_EQ(sent[2], (std::vector<uint8_t>{0x94, 0x07, 2}));

    struct CloseCase { const char* name; uint16_t type; uint8_t result; std::string notice; };
    const CloseCase cases[] = {
        {"0x793 result 0: closed quietly", packet::kServiceAChoice, 0, ""},
        {"0x793 result 1", packet::kServiceAChoice, 1, "line 115"},
        {"0x794 result 1: two lines", packet::kServiceBChoice, 1, "line 117"},
        {"0x794 result 2", packet::kServiceBChoice, 2, "line 118"},
    };
    for (const CloseCase& c : cases) {
        // The window is opened anew for each case, since the previous answer closed it.
        menus.currentMenu = 0;
        menus.OpenMenu(CNpcServiceDialog::kId);
        scene.notices.timedLine[0].text[0] = '\0';
        Answer(c.type, {c.result});
        EXPECT_EQ(dialog.openId, 0) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
    }
}

}  // namespace
