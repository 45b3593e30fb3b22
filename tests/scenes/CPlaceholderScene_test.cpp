/*
 * Fills the back buffer with a colour, lets the placeholder scene draw, and counts the pixels that
 * aren't black.
 */
#include "scenes/CPlaceholderScene.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"

namespace {

TEST(PlaceholderScene, DrawsABlackFrameOverWhateverCameBefore) {
    auto device = std::make_unique<CGameGraphicsDevice>();
    ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
    BltFx picture;   // the last scene's picture
    // Any nonzero value works: a Draw that did nothing would leave all 307200 pixels lit.
    picture.fillColor = 0x1234;
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill, &picture);
    CPlaceholderScene scene(1);
    scene.Draw();
    int pitch = 0;
    uint8_t* p = BackBuffer->Lock(&pitch);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += reinterpret_cast<uint16_t*>(p + y * pitch)[x] != 0;
    BackBuffer->Unlock();
    EXPECT_EQ(lit, 0);
}

}  // namespace
