/*
 * Checks where the map window puts its player marker, what it draws there and when it picks its
 * picture. The fixture paints one marker piece on a private sheet and clears the back buffer, so a
 * pixel read after Draw tells whether the marker landed there. Place writes the player's region
 * and tile and nothing else; the tests call it before OpenMenu, because the picture is chosen on
 * opening.
 */
#include "windows/items/CMapMenu.h"

#include <gtest/gtest.h>

#include <memory>

#include "world/CMyCharacter.h"
#include "windows/WindowsFixture.h"

namespace {

constexpr uint16_t kMarkerColour = 0xF81F;

class Map : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        LocalPlayer = std::make_unique<CMyCharacter>();
        marker = CreateOffscreenSurface(64, 200, 0);
        ASSERT_TRUE(marker);
        Fill(marker.get(), 0);
        BltFx fx;
        fx.fillColor = kMarkerColour;
        Rect r = CMapMenu::kMarkerSource;
        marker->Blt(&r, nullptr, nullptr, kBltColorFill, &fx);
        // Colour 0 becomes transparent, so the cleared part of the sheet leaves the back buffer at
        // 0.
        SetSurfaceColorKey(marker.get(), 0);
        map.sheets[0] = marker.get();
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        // The menu holds a raw pointer, so it is dropped while the surface still exists; marker
        // frees the surface later, with the fixture.
        map.sheets[0] = nullptr;
        LocalPlayer.reset();
        WindowsFixture::TearDown();
    }
    void Place(uint8_t region, float x, float z) {
        LocalPlayer->mapNumber = region;
        LocalPlayer->tilePos = {x, 0, z};
    }
    std::unique_ptr<Surface> marker;
    CMapMenu& map = menus.mapMenu;
};

TEST_F(Map, MarkerFollowsTheTileOnTheRegionsScale) {
    struct MarkerCase { const char* name; uint8_t region; float x, z; int32_t left, top; };
    // In region 1 the 70 tiles from 30 to 100 move the marker 22 pixels on both axes: left 376 to
    // 398, top 49 to 71.
    const MarkerCase cases[] = {
        {"region 1 at tile 30 sits 12 right of the picture", 1, 30, 30, 376, 49},
        {"region 4 at tile 37", 4, 37, 30, 413, 91},
        {"region 1 at tile 100 z 100", 1, 100, 100, 398, 71},
        {"truncation toward zero left of tile 30", 1, 0, 30, 366, 49},
    };
    for (const MarkerCase& c : cases) {
        menus.CloseMenu(menus.currentMenu);
        Place(c.region, c.x, c.z);
        menus.OpenMenu(CMapMenu::kId);
        const Rect r = map.MarkerRect();
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.top, c.top) << c.name;
        EXPECT_EQ(r.right - r.left, 4) << c.name;
    }
}

TEST_F(Map, MarkerDrawnAtItsRectangle) {
    Place(4, 37, 30);
    menus.OpenMenu(CMapMenu::kId);
    map.Draw();
    EXPECT_EQ(Px(BackBuffer, 413, 91), kMarkerColour);
    // The drawn piece spans 413 to 421, although MarkerRect is only 4 wide: the rectangle gives
    // the position, not the drawn size.
    EXPECT_EQ(Px(BackBuffer, 421, 99), kMarkerColour) << "the whole 9 x 9 piece";
    EXPECT_EQ(Px(BackBuffer, 412, 91), 0u);
    EXPECT_EQ(Px(BackBuffer, 422, 91), 0u);
}

TEST_F(Map, PictureChosenOnOpeningAndTheMouseGoesThrough) {
    Place(2, 100, 100);
    menus.OpenMenu(CMapMenu::kId);
    // Region 2 gives index 1, so a picture chosen again after the move to region 4 would show up
    // as a different index.
    EXPECT_EQ(map.PictureIndex(), 1);
    Place(4, 100, 100);
    map.OnMouse(0, 0, 0);
    EXPECT_EQ(map.PictureIndex(), 1) << "moving on keeps the old picture";
    EXPECT_EQ(map.MarkerRect().left, map.controls[1].rect.left) << "the marker moves with the player";
    Place(9, 100, 100);
    menus.OpenMenu(CMapMenu::kId);
    menus.OpenMenu(CMapMenu::kId);
    EXPECT_EQ(map.PictureIndex(), 1) << "a region outside 1..4 keeps the last picture";
    EXPECT_FALSE(Click(400, 100)) << "the world under the map takes the click";
}

}  // namespace
