// CCharacter: the body in the 3D pass, its shadow and state effects, and the 2D overlay above the
// head (health bars, chat balloon, guild line, name, player-killing mark).
#include <algorithm>
#include <cmath>

#include "data/CResourceCache.h"
#include "data/CharRecord.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxaAnim.h"
#include "gfx/ModelMath.h"
#include "platform/System.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"
#include "world/TilePlacement.h"
#include "world/WeaponGlow.h"

namespace {

// Red sits in the low byte and blue in the third, so Rgb(17, 240, 196) gives 0xC4F011.
constexpr platform::text::Colour Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// One grade: its colour applies from this fame up to the next row's bound. Lookups keep the last
// row reached, so tables must stay in ascending order. The bound is 64 bits wide because one table
// is compared with signed fame and the other with fame read as unsigned.
struct FameRow {
    int64_t from;
    platform::text::Colour colour;
};
// Name colours from the title-grade bounds; the first row holds every negative fame.
constexpr FameRow kNameColours[] = {
    {INT32_MIN, Rgb(0, 0, 0)},          {0, Rgb(255, 255, 255)},           {993, Rgb(17, 240, 196)},
    {11063, Rgb(137, 198, 255)},        {80373, Rgb(17, 152, 245)},        {320008, Rgb(250, 100, 230)},
    {1001348, Rgb(17, 202, 24)},        {14132968, Rgb(237, 171, 28)},     {22703119, Rgb(248, 228, 88)},
    {39414931, Rgb(240, 200, 128)},     {101502056, Rgb(237, 171, 28)},    {188888956, Rgb(36, 203, 42)},
    {323140256, Rgb(160, 196, 229)},    {518607956, Rgb(240, 200, 128)},   {775802843, Rgb(248, 228, 88)},
};
// These bounds repeat the last five of the name colour table, so a change to one of them belongs
// in both. Fame below the first row gets no background.
constexpr FameRow kNameBackgrounds[] = {
    {101502056, Rgb(141, 36, 88)}, {188888956, Rgb(40, 46, 161)}, {323140256, Rgb(14, 14, 81)},
    {518607956, Rgb(162, 1, 1)},   {775802843, Rgb(255, 0, 0)},
};
constexpr platform::text::Colour kPkRed = Rgb(255, 0, 0), kBalloonWhite = Rgb(255, 255, 255);

// Right and bottom edges are exclusive: the frame is 42 by 6 pixels and the fill 39 by 3.
constexpr Rect kBarFrame{572, 210, 614, 216}, kBarFill{572, 90, 611, 93};
// Must equal the width of kBarFill (611 - 572), or a full bar would stop short or read past its
// image.
constexpr int32_t kBarFillWidth = 39;
constexpr float kLabelLift = 100.0f;
// The width matches the 60 pixels that DrawLabels puts on either side of x. The line height places
// guild and name above a balloon without measuring them.
constexpr int32_t kBalloonWidth = 120, kLineHeight = 12;
// Measuring and drawing share these flags, so text wraps the same way in both and fits the
// measured height.
constexpr uint32_t kWrap =
    platform::text::DT_WORDBREAK | platform::text::DT_CENTER | platform::text::DT_NOPREFIX | platform::text::DT_EDITCONTROL;

// The marks of player-killing modes 1..6 on the mark image.
constexpr Rect kPkMarks[7] = {
    {0, 0, 0, 0}, {327, 23, 343, 39}, {287, 23, 303, 39}, {327, 23, 343, 39},
    {327, 75, 343, 91}, {287, 75, 303, 91}, {327, 75, 343, 91},
};

// The guild line's full-width brackets: the same two bytes in CP949 and in GBK.
constexpr char kOpenBracket[] = "\xA3\xDB", kCloseBracket[] = "\xA3\xDD";

// A blit that keeps to the back buffer: the part on screen is drawn, the rest cut away.
void BlitClipped(int32_t x, int32_t y, Surface* image, Rect source) {
    // An empty width is normal here: a nearly spent health bar rounds down to zero pixels.
    if (!image || source.right <= source.left) return;
    // Clipping moves the position and trims the source together. The rectangle is passed by value,
    // so the constant tables stay unchanged.
    ClipRectToScreen(&x, &y, &source);
    BltFastToBackBuffer(x, y, image, &source, kBltFastOpaqueWait);
}

// Returns the height of the text wrapped to this width. DT_CALCRECT only grows the rectangle and
// draws nothing.
int32_t Measure(const platform::text::DeviceContext& dc, const std::string& s, int32_t width) {
    platform::text::Rect r{0, 0, width, 0};
    platform::text::DrawText(dc, s.c_str(), -1, &r, kWrap | platform::text::DT_CALCRECT);
    return r.bottom - r.top;
}

// A missing mesh or slot is skipped, but a null texture is still written and clears the slot.
void SetMaterial(CNxdMesh* mesh, size_t index, Surface* texture) {
    if (mesh && index < mesh->Materials().size()) mesh->Materials()[index].texture = texture;
}

}  // namespace

int GetFameNameColour(int32_t fame, platform::text::Colour* out) {
    // Compared unsigned, as the servers' data expects: a negative fame reads as the top rows.
    const int64_t value = int64_t(uint32_t(fame));
    // Stays null below the lowest bound; the function then returns 0 and leaves the output
    // untouched, so callers must preset it.
    const FameRow* hit = nullptr;
    for (const FameRow& row : kNameBackgrounds)
        if (value >= row.from) hit = &row;
    if (!hit) return 0;
    *out = hit->colour;
    return 1;
}

// Fame is compared signed here, unlike the background lookup. Fame 1000 passes the bounds 0 and
// 993 but not 11063, so it takes the 993 colour. Any flag other than 1 gives 0, which is black.
platform::text::Colour CCharacter::GetNameColour(int flag) const {
    if (flag != 1) return 0;
    // A positive value overrides every fame colour.
    if (record.pkValue > 0) return kPkRed;
    platform::text::Colour c = kNameColours[0].colour;
    for (const FameRow& row : kNameColours)
        if (int64_t(record.fame) >= row.from) c = row.colour;
    return c;
}

Vector3 CCharacter::RenderPosition() const { return RenderPositionOf(worldPos); }

void CCharacter::Draw3D() {
    const Vector3 at = RenderPosition();
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    if (!D3DDevice) return;
    D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    SetMaterial(&body, 0, partTexture[0].get());
    // Texture numbers don't follow mesh numbers: the second slots of partMesh1 and partMesh2 take
    // textures 3 and 2.
    SetMaterial(partMesh1, 0, partTexture[1].get());
    SetMaterial(partMesh1, 1, partTexture[3].get());
    SetMaterial(partMesh2, 0, partTexture[4].get());
    SetMaterial(partMesh2, 1, partTexture[2].get());
    SetMaterial(partMesh5, 0, part5TextureOverride ? part5TextureOverride : partTexture[5].get());
    // Unlike the parts above, a missing weapon texture leaves the mesh's current material in
    // place.
    if (weaponTexture) SetMaterial(weaponMesh, 0, weaponTexture);
    if (weaponMesh) SelectWeaponGlow(weaponMesh, record.equipment[6], weaponStyle, record.school);
    // Motion counts from one, with zero meaning none. Without an animation no new frame is
    // applied, yet the body is still drawn.
    if (CNxaAnim* anim = motion ? ResourceCache.GetCharAnim(int(motion) - 1) : nullptr)
        body.ApplyFrame(*anim, shownFrame);
    body.Draw(D3DDevice);
}

// Each effect has its own clock: below 1 it is off, and from 1 on the frame is the clock less one,
// cut to a whole number. A clock of 5.7 shows frame 4.
void CCharacter::DrawStanceEffects() {
    CSceneLink& scene = SceneLink();
    const Vector3 at = RenderPosition();
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    // Schools count from one and the effects from zero; school 0 shares the first set with school
    // 1.
    const int school = record.school >= 1 ? record.school - 1 : 0;
    const Vector3 root = body.RootPosition();
    const Vector3 placedRoot = AffinePoint(worldMatrix, root);
    auto frameOf = [](float clock) { return int(clock - 1.0f); };

    // The shadow gets the root in model space, while most stance effects get it carried into the
    // world. The last argument is true only for action 1 outside combat mode.
    scene.DrawShadow(root.x, root.z, combatMode == 0 && action == 1);
    if (stance13Frame >= 1.0f) scene.DrawEffect(SceneEffect::kHSBo, frameOf(stance13Frame), school, placedRoot);
    if (stance12Frame >= 1.0f) {
        ChangePart(6);
        scene.AttachShells(body);
        scene.SetShellBlend(true);
        // The body is drawn again at its frame, under the blend the shells glow with.
        if (CNxaAnim* anim = motion ? ResourceCache.GetCharAnim(int(motion) - 1) : nullptr)
            body.ApplyFrame(*anim, shownFrame);
        if (D3DDevice) body.Draw(D3DDevice);
        scene.DrawEffect(SceneEffect::kHSBan, frameOf(stance12Frame), school, placedRoot);
        // Detaching and switching the blend off pair with the calls above; skipping either would
        // carry the shells or their glow into later drawing.
        scene.DetachShells(body);
        scene.SetShellBlend(false);
        ChangePart(6);
    }
    // These heights are fixed in world units and ignore the character's own height.
    if (levelUpFrame >= 1.0f) scene.DrawEffect(SceneEffect::kLevelUp, frameOf(levelUpFrame), school, {at.x, 400.0f, at.z});
    if (bloodFrame >= 1.0f) scene.DrawEffect(SceneEffect::kBlood, frameOf(bloodFrame), school, {at.x, 400.0f, at.z});
    if (restGlowFrame >= 1.0f) scene.DrawEffect(SceneEffect::kMugong, frameOf(restGlowFrame), school, {at.x, 550.0f, at.z});
    if (stance10Frame >= 1.0f) scene.DrawEffect(SceneEffect::kHSDraw, frameOf(stance10Frame), school, placedRoot);
    if (stance11Frame >= 1.0f) {
        // The billboard stands at the world translation: for the aura it is moved onto the body point.
        CMatrix4 onBody = worldMatrix;
        SetTranslation(onBody, placedRoot.x, at.y, placedRoot.z);
        if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(onBody));
        scene.DrawEffect(SceneEffect::kHoSin, frameOf(stance11Frame), school, {at.x, 400.0f, at.z});
        // The character's own matrix goes back, because the next effect is drawn under the current
        // world transform.
        if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    }
    if (stance9Frame >= 1.0f) scene.DrawEffect(SceneEffect::kHSGs, frameOf(stance9Frame), school, placedRoot);
}

void CCharacter::Draw2D() {
    const Vector3 at = RenderPosition();
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    // The anchor follows the animated root, so the labels move with the body. The matrix must be
    // set first.
    Vector3 anchor = AffinePoint(worldMatrix, body.RootPosition());
    anchor.y += kLabelLift;
    if (action != 4 && kindRecord) anchor.y += float(kindRecord->labelHeight);   // the fallen body keeps no height
    const ScreenPoint p = ProjectToScreen(anchor.x, anchor.y, anchor.z);
    // A character far off the region (a server may place one on any tile) projects past any pixel.
    constexpr float kFarOff = 1.0e6f;
    // Written as a negated test so that NaN also leaves here; converting such values to int32_t
    // would be undefined.
    if (!(std::fabs(p.x) < kFarOff && std::fabs(p.y) < kFarOff)) return;
    const int32_t x = int32_t(p.x), y = int32_t(p.y);

    // Bars come before the balloon's expiry test, so they still appear on the frame that drops the
    // balloon.
    DrawBars(x, y);
    if (!balloonText.empty() && platform::sys::GetTickCount() - balloonTick > kBalloonMs) {
        balloonText.clear();   // the balloon goes, and nothing more is drawn this frame
        return;
    }
    DrawLabels(x, y);
}

// The local player's life comes from the record and needs option 4. Anyone else needs to be a
// party member whose life the scene can supply; otherwise nothing is drawn.
void CCharacter::DrawBars(int32_t x, int32_t y) {
    CSceneLink& scene = SceneLink();
    int32_t hp = 0, hpMax = 0;
    if (isLocal && scene.GameOption(4)) {
        hp = record.hp;
        hpMax = record.hpMax;
    } else if (isLocal || partyMember != 1 || !scene.PartyMemberLife(id, hp, hpMax)) {
        return;
    }
    Surface* image = scene.BarImage();
    // Half of the frame's 42 pixels centres it on x. The fill starts two pixels further in and
    // down, inside the border.
    BlitClipped(x - 21, y + 1, image, kBarFrame);
    // No maximum, or no life left, leaves the bar empty.
    if (hpMax <= 0 || hp <= 0) return;
    // Cut to the bar before the conversion: a life far above its maximum is a full bar.
    const int32_t w = int32_t(std::min<double>(kBarFillWidth, double(hp) / double(hpMax) * kBarFillWidth));
    // Only the right edge moves, so the bar empties from the right. Life 50 of 200 gives 9.75, cut
    // to 9 pixels.
    Rect fill = kBarFill;
    fill.right = fill.left + w;
    BlitClipped(x - 19, y + 3, image, fill);
}

// Stacks the labels upward from y: balloon, then guild line, then name. The boxes are worked out
// even when the text can't be drawn, because the mark at the end needs the name's place.
void CCharacter::DrawLabels(int32_t x, int32_t y) {
    CSceneLink& scene = SceneLink();
    const bool balloon = !balloonText.empty();
    const bool labelTime = nameLabelTimer > 0.0f;
    const std::string guildName = record.GuildName();
    const bool guildShown = (scene.GameOption(6) || labelTime) && !guildName.empty() && record.guildRank > 0;
    const bool nameShown = scene.GameOption(3) || labelTime;
    const std::string guild = std::string(kOpenBracket) + guildName + "-" + scene.GuildRankText(record.guildRank) +
                              kCloseBracket;
    const std::string name = "[" + record.Name() + "]";

    platform::text::DeviceContext dc;
    const bool locked = LockTextTarget(BackBuffer, dc);
    dc.font = scene.LabelFont();
    dc.backgroundMode = platform::text::kTransparent;

    // Stays 0 when option 2 hides the balloon; guild and name then sit directly above y.
    int32_t h = 0;
    if (balloon && scene.GameOption(2)) {
        h = Measure(dc, balloonText, kBalloonWidth);
        platform::text::Rect box{x - 60, y - h, x + 60, y};
        dc.textColour = kBalloonWhite;
        if (locked) platform::text::DrawText(dc, balloonText.c_str(), -1, &box, kWrap);
    }
    const int32_t w = guildShown ? platform::text::GetTextExtent(dc.font, guild.data(), guild.size()).cx : 0;
    platform::text::Rect guildBox, nameBox;
    // With y 300 and a balloon 36 high, the guild line spans 252 to 264 and the name 240 to 252.
    // Without a guild the name takes 252 to 264.
    if (balloon) {
        guildBox = {x - w / 2, y - h - kLineHeight, x - w / 2 + w, y - h};
        nameBox = guildShown ? platform::text::Rect{x - 60, y - h - 2 * kLineHeight, x + 60, y - h - kLineHeight}
                             : platform::text::Rect{x - 60, y - h - kLineHeight, x + 60, y - h};
    } else if (guildShown) {
        // Measured at its own full width, so the guild line isn't held to the 120 pixels of the
        // name.
        const int32_t g = Measure(dc, guild, w);
        guildBox = {x - w / 2, y - g, x - w / 2 + w, y};
        nameBox = {x - 60, y - g - kLineHeight, x + 60, y - g};
    } else {
        const int32_t n = Measure(dc, name, kBalloonWidth);
        nameBox = {x - 60, y - n, x + 60, y};
    }
    if (locked && guildShown) {
        dc.textColour = scene.GuildRankColour(record.guildRank);
        dc.backgroundMode = platform::text::kTransparent;
        platform::text::DrawText(dc, guild.c_str(), -1, &guildBox, kWrap);
    }
    if (locked && nameShown) {
        dc.textColour = GetNameColour(1);
        platform::text::Colour background = 0;
        // A nonzero pkValue rules out the background. Fame -5 with pkValue 0 gives a black name on
        // red, since the unsigned reading lands in the top row.
        const bool opaque = record.pkValue == 0 && GetFameNameColour(record.fame, &background);
        dc.backgroundMode = opaque ? platform::text::kOpaque : platform::text::kTransparent;
        dc.backgroundColour = background;
        platform::text::DrawText(dc, name.c_str(), -1, &nameBox, kWrap);
    }
    if (locked) BackBuffer->Unlock();   // released before the mark's blit
    // The range test also guards the table index. The mark sits at the name box's top left corner,
    // even while the name itself is hidden.
    if (pkMode >= 1 && pkMode <= 6) BlitClipped(nameBox.left, nameBox.top, scene.MarkImage(), kPkMarks[pkMode]);
}
