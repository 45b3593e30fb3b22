/*
 * Shows one of four region pictures with a marker at the player's tile. Prepare picks the picture
 * when the window opens and stores its index as the picture control's normal piece; PictureIndex
 * reads it back for MarkerRect and Draw, so that one value decides both the art and the marker's
 * offsets. OnMouse keeps the marker rectangle up to date, and Draw uses the stored rectangle.
 * Pictures are loaded on first need and kept in textures until Release.
 */
#include "windows/items/CMapMenu.h"

#include <algorithm>
#include <vector>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/Textures.h"
#include "platform/Files.h"
#include "windows/base/CMenuBase.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint8_t kPicture = 0, kMarker = 1;
constexpr int32_t kMarkerSize = 4;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlendSourceAlpha = 5, kBlendInverseSourceAlpha = 6;

// Region pictures are Targa files under a .kxb name; one that starts as a bitmap is read as one.
std::unique_ptr<Surface> LoadRegionPicture(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes)) return nullptr;
    return LoadTextureFromMemory(bytes, MenuImageType(bytes));
}

}  // namespace

CMapMenu::CMapMenu() {
    openId = 0;
    controlCount = 2;
    pieceCount = 2;
}

platform::text::Font CMapMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    UseGameMenuSheet(0, kMarkerImage);
    if (pieces) pieces[0] = {0, kMarkerSource};
    if (controls) {
        controls[kPicture].rect = kPictureRect;
        controls[kPicture].id = kPicture;
        controls[kMarker].id = kMarker;
        for (uint8_t c = 0; c < 2; ++c) controls[c].state = kControlNormal;
    }
    rect = {0, 0, 0, 0};
    shown = 0;
    return f;
}

// Close keeps the loaded pictures, so reopening on the same region needs no file access; they are
// freed here.
void CMapMenu::Release() {
    for (auto& t : textures) t.reset();
    CUIWindow::Release();
}

void CMapMenu::Open() {
    openId = kId;
    Prepare();
    shown = 1;
}

void CMapMenu::Close() {
    openId = 0;
    shown = 0;
}

void CMapMenu::Prepare() {
    if (manager && manager->currentMenu == kId) {
        manager->CloseMenu(kId);
    } else {
        if (manager && manager->currentMenu != 0) manager->CloseMenu(manager->currentMenu);
        else if (manager) manager->currentMenu = kId;
        // The picture follows the region at opening; a region outside 1..4 keeps the last one.
        const uint8_t region = LocalPlayer ? LocalPlayer->mapNumber : 0;
        // Regions count from 1 and pictures from 0, so region 3 uses index 2. All three looks get
        // the same index, so hovering or pressing cannot change the picture.
        if (region >= 1 && region <= kRegionCount) {
            SetPieceNormal(kPicture, uint8_t(region - 1));
            SetPieceHover(kPicture, uint8_t(region - 1));
            SetPiecePressed(kPicture, uint8_t(region - 1));
        }
    }
    // The marker comes after the region choice because MarkerRect takes its offsets from
    // PictureIndex.
    if (controls) controls[kMarker].rect = MarkerRect();
    const uint8_t index = PictureIndex();
    if (index < kRegionCount && !textures[index]) {
        const std::string& path = ResourceCache.Paths().gameMenuImages[size_t(kFirstRegionImage + index)];
        textures[index] = LoadRegionPicture(path);   // a failure is tried again at the next opening
    }
}

Rect CMapMenu::MarkerRect() const {
    if (!controls || !LocalPlayer) return {};
    const float x = LocalPlayer->tilePos.x, z = LocalPlayer->tilePos.z;
    const bool wz = PictureIndex() == 3;
    const float offX = wz ? 51.0f : 16.0f, offY = wz ? 55.0f : 13.0f;
    const Rect& picture = controls[kPicture].rect;
    // Both axes use the horizontal scale; the sample pictures are drawn to it.
    const int32_t left = int32_t((x - 30.0f) * (1.0f / 700.0f) * 225.0f + offX + float(picture.left) - 4.0f);
    const int32_t top = int32_t((z - 30.0f) * 225.0f / 700.0f + offY + float(picture.top) - 4.0f);
    return {left, top, left + kMarkerSize, top + kMarkerSize};
}

void CMapMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (shown == 1 && controls) controls[kMarker].rect = MarkerRect();
}

void CMapMenu::Draw() {
    if (!controls) return;
    const uint8_t index = PictureIndex();
    if (index < kRegionCount && textures[index]) {
        Surface* picture = textures[index].get();
        // A picture smaller than the map's area is drawn at its own size.
        const Rect size{0, 0, std::min(kPictureWidth, int32_t(picture->Width())),
                        std::min(kPictureHeight, int32_t(picture->Height()))};
        DrawScreenQuad(nullptr, controls[kPicture].rect.left, controls[kPicture].rect.top, &size, picture, kWhite,
                       kBlendSourceAlpha, kBlendInverseSourceAlpha);
    }
    // The marker goes on last so that it lies over the picture, and it still shows when the
    // picture failed to load.
    const Rect* marker = GetPieceRect(0);
    if (marker && sheets[0])
        BltFastToBackBuffer(controls[kMarker].rect.left, controls[kMarker].rect.top, sheets[0], marker,
                            kBltFastKeyedWait);
}
