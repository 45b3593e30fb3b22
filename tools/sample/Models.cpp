// The sample folder's character bodies and the images the resource cache names: every start-screen
// and game-window image (the logo among them) and the weapon glow images.
#include <cmath>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "scenes/CGameScene.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFigures.h"
#include "tools/sampledata/SampleMenuArt.h"

namespace {

bool Put(const std::string& gameDir, std::string path, const std::vector<uint8_t>& bytes) {
    return WriteGameFile(gameDir, std::move(path), bytes);
}

// The logo: a night-blue field with a ring and a bar of light across it.
std::vector<uint32_t> LogoPixels() {
    std::vector<uint32_t> p(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const float dx = float(x - 320), dy = float(y - 240);
            const float r = std::sqrt(dx * dx + dy * dy);
            uint32_t blue = uint32_t(40 + y * 80 / 480);
            uint32_t colour = blue;
            if (std::abs(r - 150.0f) < 10.0f) colour = 0xD0A040;
            else if (std::abs(dy) < 6 && std::abs(dx) < 260) colour = 0xF0E0B0;
            p[size_t(y) * 640 + x] = colour;
        }
    }
    return p;
}

// A plain frame: a border of one colour around a darker field.
std::vector<uint8_t> Frame(int w, int h, uint32_t colour) {
    std::vector<uint32_t> p(size_t(w) * h, (colour >> 2) & 0x3F3F3F);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) p[size_t(y) * w + x] = colour;
    return WriteBmp24(w, h, p);
}

// A soft round glow of one hue on black, added over the weapon.
std::vector<uint8_t> Glow(uint32_t colour) {
    std::vector<uint32_t> p(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::sqrt(float((x - 16) * (x - 16) + (y - 16) * (y - 16))) / 16.0f;
            const float k = d >= 1 ? 0 : (1 - d) * (1 - d);
            const uint32_t r = uint32_t(float((colour >> 16) & 0xFF) * k), g = uint32_t(float((colour >> 8) & 0xFF) * k),
                           b = uint32_t(float(colour & 0xFF) * k);
            p[size_t(y) * 32 + x] = r << 16 | g << 8 | b;
        }
    return WriteBmp24(32, 32, p);
}

bool WriteModels(const std::string& gameDir) {
    const ResourcePaths& paths = DefaultResourcePaths();
    bool ok = true;
    for (size_t i = 0; i < paths.charMeshes.size(); ++i)
        ok &= Put(gameDir, paths.charMeshes[i], WriteNxd(SampleBody(int(i) + 1).Mesh()));
    // What the bodies wear and the motions the kinds name come with the character art
    // (tools/sample/Characters.cpp), the ground models of the items with the world objects
    // (tools/sample/WorldObjects.cpp).

    // The character screens' art: images 0, 3 and 4 here, 2 with the message boxes'
    // (tools/sample/WindowArt.cpp), 5 with the loading bar; the loading screen's two images come with
    // the maps; the select scene's background from tools/sample/SelectScene.cpp.
    for (size_t i = 0; i < paths.externMenuImages.size(); ++i)
        if (i == 7) ok &= Put(gameDir, paths.externMenuImages[i], WriteBmp24(640, 480, LogoPixels()));
        else if (i != 5 && i != 6 && i != kSelectBackgroundImage && i != kDeleteCheckImage) {
            const SampleCanvas art = SampleExternMenuArt(int(i));
            ok &= art.WordsFit("extern-menu image " + std::to_string(i)) &&
                  Put(gameDir, paths.externMenuImages[i], WriteBmp24(art.Width(), art.Height(), art.Pixels()));
        }
    // The bar's sheet also holds the damage digits, the other hits' row above the ordinary ones'.
    std::vector<uint32_t> barSheet = SampleLabelSheet();
    for (int row = 0; row < 2; ++row)
        PutSampleDigitRow(barSheet, kSampleLabelSheetWidth, CGameScene::kDamageDigitLeft,
                          CGameScene::kDamageDigitTop + row * CGameScene::kDamageDigitHeight, CGameScene::kDamageDigitWidth,
                          row == 0 ? 0xF0D040 : 0xF8F8F8);
    for (size_t i = 0; i < paths.gameMenuImages.size(); ++i)
        if (!IsWindowArtImage(i))
            ok &= Put(gameDir, paths.gameMenuImages[i],
                      i == kLabelBarImage   ? WriteBmp24(kSampleLabelSheetWidth, kSampleLabelSheetHeight, barSheet)
                      : i == kLabelMarkImage ? WriteBmp24(kSampleLabelSheetWidth, kSampleLabelSheetHeight, SampleLabelSheet())
                                            : Frame(64, 64, 0xC0A060));
    const char* kGlowFiles[] = {"j_glowimage", "s_glowimage", "m_glowimage", "j_glowimage_kwon", "s_glowimage_kwon",
                                "m_glowimage_kwon"};
    const uint32_t kGlowColours[] = {0x40A0FF, 0xFF6040, 0x60FF60, 0x40A0FF, 0xFF6040, 0x60FF60};
    for (int i = 0; i < 6; ++i)
        ok &= Put(gameDir, std::string("save3\\SEffect\\ItemEffect\\") + kGlowFiles[i] + ".bmp", Glow(kGlowColours[i]));
    return ok;
}

const bool kRegistered = RegisterSampleWriter("models", WriteModels);

}  // namespace
