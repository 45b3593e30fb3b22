// The select scene over the sample game folder and the loopback login side: everything it loads is
// there (no box), and the stage with the two sample characters and the ring is drawn beside the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CSelectScene.h"
#include "support/LookedAtScreens.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "support/Silhouette.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/sampledata/SampleModels.h"
#include "tools/sampledata/SampleTables.h"

namespace {

std::vector<uint16_t> Screen() {
    std::vector<uint16_t> out(640 * 480);
    int pitch = 0;
    const uint8_t* p = BackBuffer->Lock(&pitch);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) out[size_t(y) * 640 + x] = reinterpret_cast<const uint16_t*>(p + y * pitch)[x];
    BackBuffer->Unlock();
    return out;
}

class SelectSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PutSampleData(dir.Path()));
        platform::registry::SetFilePath(dir.HostPath("registry"));
        ResourceCache.SetPaths(DefaultResourcePaths());
        ASSERT_EQ(device.Init(1, nullptr, 640, 480), 1);
        ASSERT_TRUE(TableMgr.LoadAll());
        BuildColorTables("etc\\pal.kxb");
        ASSERT_TRUE(login.Listen(0));
        ASSERT_TRUE(game.Listen(0));
        responder = std::make_unique<LoginResponder>(dir.HostPath(LoginResponder::kAccountFile), game.Port());
        ASSERT_TRUE(responder->Load());
        serverSide = std::thread([&] { responder->Serve(login, game, stop); });
        ASSERT_EQ(NetClient.Connect(nullptr, "127.0.0.1", login.Port()), 1);
        SelectedSlot = 0;
        SelectSubScreen = 0;
    }
    void TearDown() override {
        stop = true;
        if (serverSide.joinable()) serverSide.join();
        NetClient.Close();
        FreeCharacterTextureArchives();
        FreeColorTables();
        TableMgr.FreeAll();
        ResourceCache.FreeMenuImages();
        ResourceCache.SetPaths(DefaultResourcePaths());
        platform::registry::SetFilePath("");
        device.Release();
        SelectedSlot = 0;
        SelectSubScreen = 0;
        ModalKind = kModalNone;
    }

    // Reads what the server sent until a packet is queued, then lets the scene take it. The server
    // answers from its own thread, which a loaded machine may hold back for a long while.
    static void Pump(CSelectScene& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (NetClient.PacketCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            platform::messagequeue::Message m;
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) NetClient.OnReadable();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        scene.ProcessPackets();
    }
    // A press and a release over (x, y), as two frames of the mouse.
    static void Click(CUIWindow& window, int x, int y) {
        window.OnMouse(x, y, kMouseLeftDown);
        window.OnMouse(x, y, kMouseLeftUp);
        window.OnMouse(x, y, 0);
    }

    MessageBoxes boxes;
    ScratchDir dir;
    CGraphicsDevice device;
    LoopbackServer login, game;
    std::unique_ptr<LoginResponder> responder;
    std::atomic<bool> stop{false};
    std::thread serverSide;
};

TEST_F(SelectSample, SampleFolderShowsTheStageWithoutABox) {
    {
        CSelectScene scene;
        scene.Init();
        Pump(scene);
        ASSERT_EQ(scene.selectWindow.openId, CCharSelectMenu::kListArrived);
        ASSERT_NE(scene.previews[0], nullptr);
        ASSERT_NE(scene.previews[2], nullptr);
        EXPECT_NE(scene.previews[0]->look.body.Materials().size(), 0u);

        Camera.ApplyView();   // as DrawFrame does before the scene draws
        scene.Draw();
        const std::vector<uint16_t> withStage = Screen();
        scene.DeletePreview(0);
        scene.DeletePreview(2);
        Camera.ApplyView();   // as DrawFrame does before the scene draws
        scene.Draw();
        const std::vector<uint16_t> withoutCharacters = Screen();
        scene.selectWindow.openId = 0xFF;
        Camera.ApplyView();   // as DrawFrame does before the scene draws
        scene.Draw();
        const std::vector<uint16_t> background = Screen();

        int stage = 0, characters = 0, panel = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const size_t i = size_t(y) * 640 + x;
                stage += withoutCharacters[i] != background[i];
                characters += withStage[i] != withoutCharacters[i];
                panel += x < 190 && withStage[i] != background[i];
            }
        EXPECT_GT(stage, 5000) << "the pedestals";
        EXPECT_GT(characters, 500) << "the two characters and the ring";
        EXPECT_GT(panel, 0) << "the information panel of the selected character";
    }
    // Coming back to selection keeps the character and weapon archives of the first visit.
    const CTexArchive* characters = CharacterTextures.get();
    const CTexArchive* weapons = WeaponTextures.get();
    ASSERT_NE(characters, nullptr);
    {
        CSelectScene again;
        again.Init();
        EXPECT_EQ(CharacterTextures.get(), characters);
        EXPECT_EQ(WeaponTextures.get(), weapons);
    }
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{});
}

// A character created in the free slot with the mouse (name, check, create) is listed by the login
// server at the next visit.
TEST_F(SelectSample, ACreatedCharacterIsThereAtTheNextVisit) {
    uint32_t now = 100000;
    platform::sys::SetTickCountHook([&] { return now; });
    {
        CSelectScene scene;
        scene.Init();
        Pump(scene);
        ASSERT_EQ(scene.slots[1].slotNumber, 0);
        SelectedSlot = 1;
        Click(scene.selectWindow, 60, 345);   // create
        ASSERT_EQ(SelectSubScreen, 1);
        CCharCreateMenu& w = scene.createWindow;
        for (int i = 0; i < 12 && w.sliding; ++i) {
            now += 51;
            w.OnMouse(600, 470, 0);
        }
        ASSERT_EQ(w.sliding, 0u);
        Click(w, 60, 130);   // the name field
        ASSERT_EQ(ImeInput.fieldId, kPlainEntryField);
        ImeInput.SetActive(true, 12, "Maehwa");   // as if typed
        w.OnMouse(600, 470, 0);
        EXPECT_EQ(scene.slots[1].record.Name(), "Maehwa");
        Click(w, 100, 150);   // check
        Pump(scene);
        EXPECT_EQ(w.messageDialog.kind, 1) << "the name is free";
        EXPECT_EQ(ModalKind, kModalText);
        Click(w, 300, 244);   // its OK
        EXPECT_EQ(ModalKind, kModalNone);
        Click(w, 240, 120);   // school 1 is chosen already; school 3 then
        Click(w, 244, 162);
        EXPECT_EQ(scene.slots[1].record.school, 3);
        Click(w, 80, 355);    // create
        Pump(scene);
        EXPECT_EQ(SelectSubScreen, 0);
        EXPECT_EQ(scene.slots[1].slotNumber, 2);
        EXPECT_STREQ(scene.slots[1].serverAddress, "127.0.0.1");
    }
    platform::sys::SetTickCountHook({});
    CSelectScene again;
    again.Init();
    Pump(again);
    EXPECT_EQ(again.slots[1].slotNumber, 2);
    EXPECT_EQ(again.slots[1].record.Name(), "Maehwa");
    EXPECT_EQ(again.slots[1].record.school, 3);
    EXPECT_EQ(again.slots[1].record.bag[1].itemId, kSampleWoodenSword);
    EXPECT_EQ(again.slots[0].record.Name(), InSampleCodePage(LoginResponder::kFirstSampleName));
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{});
}

// Deletion as a player does it: Delete, the check word in the text box, OK, then the question's OK;
// the slot is empty at the next visit.
TEST_F(SelectSample, ACharacterDeletedWithTheCheckWordIsGoneAtTheNextVisit) {
    {
        CSelectScene scene;
        scene.Init();
        Pump(scene);
        ASSERT_EQ(scene.slots[0].record.Name(), InSampleCodePage(LoginResponder::kFirstSampleName));
        SelectedSlot = 0;
        CCharSelectMenu& w = scene.selectWindow;
        Click(w, 60, 362);   // delete
        ASSERT_EQ(ModalKind, kModalInput);
        Click(w, 200, 244);   // the text field
        ASSERT_EQ(ImeInput.fieldId, kPlainEntryField);
        ImeInput.SetActive(true, 7, LoginResponder::kCheckWord);   // as if typed
        w.OnMouse(600, 470, 0);
        Click(w, 360, 244);   // the box's OK sends the check
        Pump(scene);
        ASSERT_EQ(ModalKind, kModalConfirm) << "the check word opens the question";
        EXPECT_EQ(w.confirmDialog.kind, CConfirmDialog::kDeleteKind);
        Click(w, 280, 244);   // its OK
        Pump(scene);
        EXPECT_EQ(scene.slots[0].slotNumber, 0);
        EXPECT_EQ(w.messageDialog.kind, 3);
        Click(w, 300, 244);
        EXPECT_EQ(ModalKind, kModalNone);
    }
    CSelectScene again;
    again.Init();
    Pump(again);
    EXPECT_EQ(again.slots[0].slotNumber, 0);
    EXPECT_EQ(again.slots[2].record.Name(), InSampleCodePage(LoginResponder::kSecondSampleName));
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{});
}

// The selected character plays the gesture of the slot in front; over its frames it keeps standing on
// its pedestal, a person as wide as one and not a line. Its silhouette is what its body adds to the
// stage: the stage drawn with the body and with the body shrunk to a point, the ring held at the
// same turn in both.
struct GestureFrameCase {
    const char* name;
    uint8_t frame;
};
const GestureFrameCase kGestureFrames[] = {
    {"a quarter turn lays the figure on its side", 8},
    {"half a turn stands it on its head", 16},
    {"three quarters lay it on its other side", 24},
    {"an eighth of a turn leans it over", 4},
};

TEST_F(SelectSample, TheSelectedCharacterStandsUprightThroughItsGesture) {
    CSelectScene scene;
    scene.Init();
    Pump(scene);
    ASSERT_EQ(scene.selectWindow.openId, CCharSelectMenu::kListArrived);
    ASSERT_EQ(SelectedSlot, 0);
    CCharPreview* front = scene.previews[0].get();
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(SampleCharMotion(front->motion - 1), SampleMotion::kGesture) << "motion " << front->motion;
    // The body's own silhouette: the staff the first character holds reaches far out in the gesture.
    front->look.record.equipment[6] = ItemSlot{};
    front->look.ChangePart(6);
    auto draw = [&](uint8_t frame, float scale) {
        RingAngle = 0;
        RingFrame = 0;
        front->drawFrame = frame;
        front->scale[0] = front->scale[1] = front->scale[2] = scale;
        Camera.ApplyView();   // as DrawFrame does before the scene draws
        scene.Draw();
        return Screen();
    };
    auto silhouette = [&](uint8_t frame) {
        const std::vector<uint16_t> with = draw(frame, 1.0f);
        SaveForLooking(with, 640, 480, "select-stage-gesture-" + std::to_string(frame));
        return Difference(with, draw(frame, 0.0f));
    };
    const Silhouette start = silhouette(0);
    ASSERT_GT(start.Tall(), 2 * start.Wide()) << "standing at the start: " << start.Wide() << " x " << start.Tall();
    const int slack = start.Tall() / 10;
    int widest = start.Wide();
    for (const GestureFrameCase& c : kGestureFrames) {
        const Silhouette body = silhouette(c.frame);
        ASSERT_GE(body.right, body.left) << c.name << ": the body is drawn";
        EXPECT_GT(body.Tall(), 2 * body.Wide()) << c.name << ": " << body.Wide() << " x " << body.Tall() << " pixels";
        // On its feet where it stood, its head as high as before.
        EXPECT_NEAR(body.bottom, start.bottom, slack) << c.name;
        EXPECT_NEAR(body.top, start.top, slack) << c.name;
        widest = std::max(widest, body.Wide());
    }
    // A person, not a line: seen from the front at least a quarter as wide as it stands tall.
    EXPECT_GE(widest * 4, start.Tall()) << "at its widest " << widest << " x " << start.Tall() << " pixels";
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{});
}

struct ArtCase {
    const char* name;
    int image, x, y;   // a point inside the piece (its border counts)
};

// Every piece the character screens cut from the menu art is there in the sample folder, on a sheet
// of the key colour elsewhere.
TEST_F(SelectSample, CharacterScreenArtIsWhereTheWindowsCutIt) {
    const ArtCase cases[] = {
        {"select panel", 4, 5, 5}, {"quit hover", 4, 506, 332}, {"quit pressed", 4, 509, 429},
        {"tray", 4, 306, 152}, {"turn hover", 4, 274, 246}, {"start pressed", 4, 389, 322},
        {"body type 2 mark", 4, 299, 317}, {"body type 1 mark", 4, 313, 317}, {"school 3 label", 4, 219, 203},
        {"first fame title", 4, 222, 320}, {"last fame title", 4, 222, 463}, {"appearance hover", 4, 385, 23},
        {"creation panel", 3, 5, 5}, {"name check hover", 3, 402, 399}, {"school 3 hover", 3, 579, 57},
        {"back pressed", 3, 482, 91}, {"dialog body", 2, 134, 180}, {"dialog OK hover", 2, 496, 45},
        {"dialog Cancel pressed", 2, 569, 63}, {"question 3", 2, 135, 371}, {"delete check question", 2, 135, 296},
        {"message 0", 0, 18, 253}, {"message 4", 0, 331, 328}, {"message 7", 0, 15, 18}, {"question 0", 0, 331, 288},
        {"digit 8", 5, 481 + 4, 441 + 4}, {"message 1", 5, 29, 339}, {"message 6", 5, 29, 299},
        {"question 1", 5, 29, 320}, {"the loading bar beside them", 5, 50, 399},
    };
    for (const ArtCase& c : cases) {
        Surface* sheet = ResourceCache.GetExternMenuImage(c.image);
        ASSERT_NE(sheet, nullptr) << c.name;
        int pitch = 0;
        const uint8_t* p = sheet->Lock(&pitch);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(reinterpret_cast<const uint16_t*>(p + size_t(c.y) * pitch)[c.x], 0) << c.name;
        EXPECT_EQ(reinterpret_cast<const uint16_t*>(p + size_t(475) * pitch)[635], 0) << c.name << ": key colour";
        sheet->Unlock();
    }
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{});
}

}  // namespace
