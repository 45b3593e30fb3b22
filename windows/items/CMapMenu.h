#pragma once
// The region map (window id 17): the picture of the player's region with a marker at the player's
// tile. Its own rectangle is empty, so it never takes the mouse from the world under it.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Surface.h"
#include "ui/CUIWindow.h"

class CMapMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 17;
    static constexpr int kRegionCount = 4;
    static constexpr int kFirstRegionImage = 32;   // game-menu image of region 1's picture
    static constexpr int kMarkerImage = 4;         // game-menu image of the marker
    static constexpr Rect kMarkerSource = {12, 180, 21, 189};
    static constexpr Rect kPictureRect = {364, 40, 614, 319};
    static constexpr int32_t kPictureWidth = 256, kPictureHeight = 279;

    CMapMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void Close() override;
    void Open();
    void Prepare();
    Rect MarkerRect() const;
    uint8_t PictureIndex() const { return uint8_t(GetPieceNormal(0)); }

    std::array<std::unique_ptr<Surface>, kRegionCount> textures;
    uint8_t shown = 0;
};
