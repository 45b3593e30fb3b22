// The select scene over the sample game folder and the loopback login side: everything it loads is
// there (no box), and the stage with the two sample characters and the ring is drawn beside the panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "net/CNetClient.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "scenes/CSelectScene.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/lib/LoginResponder.h"
#include "tools/lib/LoopbackServer.h"
#include "tools/lib/SampleData.h"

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

TEST(SelectSample, SampleFolderShowsTheStageWithoutABox) {
    MessageBoxes boxes;
    ScratchDir dir;
    ASSERT_TRUE(WriteSampleData(dir.Path()));
    registry::SetFilePath(dir.HostPath("registry"));
    ResourceCache.SetPaths(DefaultResourcePaths());
    CGraphicsDevice device;
    ASSERT_EQ(device.Init(1, nullptr, 640, 480), 1);
    ASSERT_TRUE(TableMgr.LoadAll());
    BuildColorTables("etc\\pal.kxb");

    LoopbackServer login, game;
    ASSERT_TRUE(login.Listen(0));
    ASSERT_TRUE(game.Listen(0));
    LoginResponder responder(dir.HostPath(LoginResponder::kAccountFile), game.Port());
    ASSERT_TRUE(responder.Load());
    std::atomic<bool> stop{false};
    std::thread serverSide([&] { responder.Serve(login, game, stop); });

    ASSERT_EQ(NetClient.Connect(nullptr, "127.0.0.1", login.Port()), 1);
    SelectedSlot = 0;
    {
        CSelectScene scene;
        scene.Init();
        for (int i = 0; i < 600 && NetClient.PacketCount() == 0; ++i) {
            window::Message m;
            while (window::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == net::FD_READ) NetClient.OnReadable();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        scene.ProcessPackets();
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
        EXPECT_EQ(panel, 0);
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

    stop = true;
    serverSide.join();
    NetClient.Close();
    FreeCharacterTextureArchives();
    FreeColorTables();
    TableMgr.FreeAll();
    ResourceCache.FreeMenuImages();
    ResourceCache.SetPaths(DefaultResourcePaths());
    registry::SetFilePath("");
    device.Release();
}

}  // namespace
