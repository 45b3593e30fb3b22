// The game scene's world operations: the map change behind the loading screen, the render position
// of sounds, the pick-up of the items underfoot, and the world mouse (hover, clicks, the deferred
// click of an attacking player killer).
#include <cmath>
#include <cstdlib>

#include "gfx/CCamera.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "scenes/CSubProcLoading.h"
#include "scenes/Screenshot.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/CNpc.h"
#include "world/TilePlacement.h"

namespace {

// Carries the cursor from screen to action: UpdateWorldMouse finds the view point, PickTarget
// marks what lies under it, UpdateWorldClick runs the click or holds it, and HandleClick carries
// it out. Hover and click share LookUp, so both judge a point by the same rules. A held click
// lives in the pending fields until it fires or is cleared. Walking depends on grid, which
// ChangeMap rebuilds from the newly loaded map.
constexpr uint8_t kMapMenu = 17, kNpcMenu = 15, kTradeMenu = 20, kGuildNameMenu = 26, kGuildListMenu = 27,
                  kWarehouseMenu = 28;
// Hovering sets these timers again on each pass, so the short one lets a character's name go
// almost as soon as the cursor leaves.
constexpr float kLabelSeconds = 5.0f, kHoverNameSeconds = 0.05f;
constexpr float kPlaneEpsilon = 1e-3f;   // a view ray this close to level meets the ground nowhere near
// The first two are how long a held click may wait. The floor is how far below zero its timer may
// fall and still fire.
constexpr int32_t kDeferAttackMs = 30000, kDeferWalkMs = 1000, kFireFloorMs = -4900;
constexpr int kTradeDistance = 3;
constexpr float kTradeCooldownMax = 60.0f;

bool Dying(const CCharacter& c) { return c.action == 4 || c.action == 7; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Map change.

void CGameScene::ChangeMap(uint8_t mapNumber) {
    ready = 0;
    const bool mapWindowOpen = CurrentMenu() == kMapMenu;
    if (mapWindowOpen) menus.CloseMenu(kMapMenu);   // closed for the load, opened again after it
    objects.ClearMonsters();
    objects.ClearNpcs();
    objects.ClearCharacters();
    CMyCharacter* player = LocalPlayer.get();
    if (player && mapNumber != 0) player->mapNumber = mapNumber;
    // Map number 0 means load the current map again. ChangeMap(5) stores 5 and loads it;
    // ChangeMap(0) on map 5 loads 5 once more and reports it to the server below.
    const uint8_t number = player ? player->mapNumber : mapNumber;
    loading = std::make_unique<CSubProcLoading>();
    if (!map.LoadMap(number, loading.get())) {
        platform::sys::MessageBox(platform::window::TheWindow(), "MapLoadfailed", "error");
        platform::messagequeue::PostQuitMessage(0);
    }
    loading->SetProgress(0.8f);
    // Built only after LoadMap, since it copies its size and walkable cells from the map just
    // loaded.
    grid.Build(map.WalkGrid(), map.CellsWide(), map.CellsHigh());
    loading->SetProgress(0.9f);
    loading->SetProgress(1.0f);
    loading.reset();
    if (mapWindowOpen) OpenMenu(kMapMenu);
    if (mapNumber == 0) {
        ByteWriter w;
        w.U16(packet::kMapReloaded);
        w.U16(number);
        NetClient.Send(w);
    }
}

// The leading :: picks the free function; without it the name would mean this method.
void CGameScene::SaveScreenshot() { ::SaveScreenshot(notices); }

Vector3 CGameScene::WorldToRender(const Vector3& world) const {
    return ::WorldToRender(world, map.OriginX(), map.OriginZ());
}

void CGameScene::PickUpItemsHere() {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    CDropItem* here[CDropItemList::kPickUpMax] = {};
    // At most kPickUpMax items are asked for in one go, each with its own packet. Nothing leaves
    // the list here; that happens in OnGroundItemLeave.
    const size_t n = groundItems.CollectAt(player->tilePos, here, CDropItemList::kPickUpMax);
    for (size_t i = 0; i < n; ++i) {
        ByteWriter w;
        w.U16(packet::kPickUpRequest);
        w.U16(uint16_t(int(here[i]->tilePos.x)));
        w.U16(uint16_t(int(here[i]->tilePos.z)));
        w.U16(here[i]->groundId);
        NetClient.Send(w);
    }
}

// ---------------------------------------------------------------------------------------------
// The world mouse.

CGameScene::WorldPick CGameScene::LookUp(const Vector3& point) {
    // When a conversion fails, the field keeps the value WorldPick starts with and the lookups
    // still run.
    WorldPick p;
    Vector3 cell;
    if (map.ViewToGridCell(&cell, point.x, point.y, point.z)) p.tile = cell;
    Vector3 world;
    if (map.ViewToWorld(&world, point.x, point.y, point.z)) p.world = world;
    p.monster = objects.FindMonsterNear(p.tile, p.world);
    p.npc = objects.FindNpcAt(p.tile);
    p.item = groundItems.FindAt(p.tile);
    p.character = objects.FindCharacterNear(p.tile, p.world);
    // The tile is replaced only when all four lookups found nothing, so a found object is never
    // paired with a different tile.
    if (!p.monster && !p.npc && !p.item && !p.character) GroundPlaneTile(point, p.tile);
    return p;
}

// Where the line from the eye through the point meets y = 0; a ray almost level keeps the tile.
void CGameScene::GroundPlaneTile(const Vector3& p, Vector3& tile) const {
    const Vector3& e = Camera.eye;
    const float d = p.y - e.y;
    if (std::fabs(d) < kPlaneEpsilon) return;
    // The line's point at y = 0, solved for x and z. With the eye at x 0, y 10 and the point at x
    // 4, y 8, d is -2 and x0 is (0 - 40) / -2 = 20: the ray falls 2 for every 4 across, so 10
    // takes 20.
    const float x0 = (e.x * p.y - e.y * p.x) / d, z0 = (e.z * p.y - e.y * p.z) / d;
    // View z runs against tile z, hence the minus. The casts drop the fraction to give whole
    // tiles.
    tile = Vector3{float(int((float(map.OriginX()) + x0) / kTileUnits)), 0.0f,
                   float(int((float(map.OriginZ()) - z0) / kTileUnits))};
}

void CGameScene::PickTarget(const Vector3& point) {
    const WorldPick p = LookUp(point);
    groundItems.HighlightAt(p.tile);
    // The marker is hidden and pickedKind reset on each pass, so nothing stays marked once the
    // cursor moves off it. The order below is the priority: monster, npc, item, character.
    sceneEffects.pick.style = CPickEffect::kHidden;
    CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    player->pickedKind = -1;
    if (p.monster) {
        player->pickedKind = 3;
        sceneEffects.pick.position = p.monster->worldPos;
        sceneEffects.pick.style = CPickEffect::kMonsterStyle;
        p.monster->labelTimer = kLabelSeconds;
        cursor.SetShape(CMouseCursor::kShapeStatic);
        return;
    }
    if (p.npc) {
        cursor.SetShape(CMouseCursor::kShapeAnimationA);
        return;
    }
    if (p.item) {
        cursor.SetShape(CMouseCursor::kShapeAnimationB);
        return;
    }
    if (CCharacter* c = objects.FindCharacterAt(p.tile)) {
        c->nameLabelTimer = kHoverNameSeconds;
        sceneEffects.pick.position = c->worldPos;
        sceneEffects.pick.ShowForSchool(c->record.school);
        // Schools count from 1 here, so school 1 gives kind 0 and school 2 gives kind 1, while 3
        // stands for a monster and -1 for nothing.
        player->pickedKind = int32_t(c->record.school) - 1;
    }
}

// Tells UpdateWorldClick whether a left click made during an attack is worth the long wait: with
// ctrl it is, otherwise only if a monster or character stands on the tile.
int CGameScene::IsPickable(uint32_t left, uint32_t ctrl, const Vector3& point) {
    if (!left) return 0;
    if (ctrl) return 1;
    Vector3 tile;
    if (!map.ViewToGridCell(&tile, point.x, point.y, point.z)) return 0;
    return objects.FindMonsterAt(tile) || objects.FindCharacterAt(tile) ? 1 : 0;
}

Vector3* CGameScene::LastFreeCellOnLine(Vector3* out, const Vector3& a, const Vector3& b) {
    *out = a;
    auto freeAt = [this](float x, float z) { return grid.IsWalkableAndFree(int(x), int(z)); };
    // WalkToward passes the clicked tile as a and the player's as b. A free clicked tile is taken
    // as it is.
    if (freeAt(a.x, a.z) || SameTile(a, b)) return out;
    const float dx = a.x - b.x, dz = a.z - b.z;
    const int ix = int(dx), iz = int(dz);
    auto take = [&](float x, float z) {
        if (!freeAt(x, z)) return false;
        *out = Vector3{float(int(x)), a.y, float(int(z))};
        return true;
    };
    // Straight lines are handled first, which also keeps a zero out of the divisions below. The
    // loops stop before b, so the player's own tile is never tried.
    if (iz == 0) {
        const float step = a.x > b.x ? -1.0f : 1.0f;
        for (float x = a.x + step; step < 0 ? x > b.x : x < b.x; x += step)
            if (take(x, a.z)) return out;
    } else if (ix == 0) {
        const float step = a.z > b.z ? -1.0f : 1.0f;
        for (float z = a.z + step; step < 0 ? z > b.z : z < b.z; z += step)
            if (take(a.x, z)) return out;
    } else if (std::abs(ix) >= std::abs(iz)) {
        // Steps one tile along the longer axis and moves the other by the slope. From (10, 4)
        // toward (4, 1) the slope is 3 / 6 = 0.5, so the first try is x 9, z 3.5, which is tile
        // (9, 3).
        const float step = a.x > b.x ? -1.0f : 1.0f, slope = dz / dx;
        float z = a.z;
        for (float x = a.x + step; step < 0 ? x > b.x : x < b.x; x += step) {
            z += slope * step;
            if (take(x, z)) return out;
        }
    } else {
        const float step = a.z > b.z ? -1.0f : 1.0f, slope = dx / dz;
        float x = a.x;
        for (float z = a.z + step; step < 0 ? z > b.z : z < b.z; z += step) {
            x += slope * step;
            if (take(x, z)) return out;
        }
    }
    *out = a;   // nothing free on the way: the caller does not move
    return out;
}

void CGameScene::HandleClick(uint32_t left, uint32_t ctrl, uint32_t right, uint32_t dbl, const Vector3& point) {
    // Looked up afresh, because a held click arrives later than the hover that went with it and
    // things may have moved.
    const WorldPick p = LookUp(point);
    CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    if (left) {
        player->clickMode = 1;
        // The old target survives only in move mode 14 once the animation is past its first frame;
        // any other left click drops it.
        if (!(player->moveMode == 14 && player->animFrame > 1.0f && player->shownFrame > 1)) player->targetId = -1;
        player->npcTargetId = 0;
        if (ctrl) {
            player->AttackPosition(p.tile);
        } else {
            player->groundTarget = Vector3{};
            // Only an item on the player's own tile is picked up. One lying elsewhere falls
            // through, and if nothing else claims the click he walks to it.
            if (p.item && SameTile(p.item->tilePos, player->tilePos)) {
                PickUpItemsHere();
            } else if (p.monster) {
                player->ClickMonster(p.monster);
            } else if (p.character && !Dying(*p.character) && player->combatMode &&
                       IsCharacterHostile(*player, *p.character)) {
                player->ClickCharacter(p.character);
            } else if (p.npc && p.npc->action != 3) {
                const uint32_t a = player->action;
                // In these actions a click on an npc does nothing at all, not even a walk.
                if (a != 3 && a != 8 && a != 13 && a != 14) {
                    player->npcTargetId = p.npc->id;
                    player->npcTalkState = 0;
                    player->dialogId = 0;
                    player->ClickNpc(p.npc);
                }
            } else {
                WalkToward(p.tile);
            }
        }
    } else if (right) {
        player->clickMode = 2;
        player->UseSkillOnCharacter(p.tile);
    }
    player->pickedKind = -1;
    if (p.monster || p.npc || p.item || !dbl) return;
    // A double click goes on to here after its ordinary click was handled, and may ask the
    // character on that tile for a trade.
    CCharacter* other = objects.FindCharacterAt(p.tile);
    if (!other || other == player || Dying(*other) || other->pkMode != 0 || player->pkMode != 0 ||
        CurrentMenu() == kTradeMenu)
        return;
    // A distance of 3 tiles on either axis is still near enough, 4 is not.
    if (std::abs(int(other->tilePos.x - player->tilePos.x)) > kTradeDistance ||
        std::abs(int(other->tilePos.z - player->tilePos.z)) > kTradeDistance)
        Notice(358);
    else if (other->tradeCooldown > 0.0f && other->tradeCooldown <= kTradeCooldownMax)
        Notice(359);
    else if (player->combatMode)
        Notice(360);
    else
        menus.tradeMenu.SendTradeRequest(other->id);
}

// A click on the ground: toward the free tile on the line nearest the clicked one, then the
// windows a walk leaves behind.
void CGameScene::WalkToward(const Vector3& tile) {
    CMyCharacter* player = LocalPlayer.get();
    Vector3 t;
    LastFreeCellOnLine(&t, tile, player->tilePos);
    // Tested again because LastFreeCellOnLine also returns the clicked tile when it found nothing
    // free.
    const bool free = grid.IsWalkableAndFree(int(t.x), int(t.z));
    if (grid.IsWalkable(int(player->tilePos.x), int(player->tilePos.z))) {
        if (free) {
            player->WalkTo(t);
            player->deferredAction = 0;
        }
    } else if (free) {
        // A player standing on a tile that cannot be walked is set straight onto the free tile
        // instead of walking there.
        player->PlaceAt(t);
        player->deferredAction = 0;
    }
    // Runs even when the player did not move. An open trade is ended through a trade step rather
    // than by closing its window here.
    switch (CurrentMenu()) {
    case kTradeMenu: menus.tradeMenu.SendTradeStep(3); break;
    case kNpcMenu: case kGuildNameMenu: case kGuildListMenu: case kWarehouseMenu: menus.CloseMenu(CurrentMenu()); break;
    default: break;
    }
}

void CGameScene::ClearPendingClick() {
    pendingClickTimer = kNoPendingClick;
    pendingClickPoint = Vector3{};
    pendingLeft = pendingCtrl = pendingDouble = pendingRight = 0;
}

// After PickTarget: at once, or for an attacking player killer once the attack step ends.
void CGameScene::UpdateWorldClick(uint32_t left, uint32_t ctrl, uint32_t right, uint32_t dbl, const Vector3& point) {
    CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    const bool any = left || ctrl || right || dbl;
    // Without player killer status nothing is held, and a click left over from before is
    // discarded.
    if (player->pkMode == 0 && player->record.pkValue <= 0) {
        if (any) HandleClick(left, ctrl, right, dbl, point);
        ClearPendingClick();
        return;
    }
    const uint32_t now = platform::sys::GetTickCount();
    // The waiting time shrinks by the time since the last pass. The comparison skips the pass on
    // which the tick counter wraps to a smaller value, where the difference would be wrong.
    if (pendingClickTimer >= 0 && now > pendingTick) pendingClickTimer -= int32_t(now - pendingTick);
    pendingTick = now;
    if (player->action != 3) {
        if (any) {
            HandleClick(left, ctrl, right, dbl, point);
            pendingClickTimer = kNoPendingClick;
        }
    } else if (left) {
        // A new click replaces the point but not always the time: with 20000 ms left, a click on
        // bare ground keeps the 20000, and only a click with nothing pending starts at 1000.
        const bool wasPending = pendingClickTimer >= 0;
        pendingClickPoint = point;
        pendingLeft = left;
        pendingCtrl = ctrl;
        pendingDouble = dbl;
        pendingRight = 0;
        if (IsPickable(left, ctrl, point)) pendingClickTimer = kDeferAttackMs;
        else if (!wasPending) pendingClickTimer = kDeferWalkMs;
        pendingTick = now;
    }
    // Fires when the attack cycle is done, or when the time has just run out: 10 ms left and 16
    // passed gives -6, which fires. After a long stall, 1000 left and 6000 passed gives -5000, and
    // the click is not fired.
    const bool fire = (pendingClickTimer >= 0 && player->attackCycleDone) ||
                      (pendingClickTimer < 0 && pendingClickTimer > kFireFloorMs);
    if (!fire) return;
    // Copied out first, since ClearPendingClick wipes the fields HandleClick needs.
    const Vector3 at = pendingClickPoint;
    const uint32_t l = pendingLeft, c = pendingCtrl, r = pendingRight, d = pendingDouble;
    ClearPendingClick();
    HandleClick(l, c, r, d, at);
}

void CGameScene::UpdateWorldMouse() {
    if (!InputDevice) return;
    const uint32_t f = InputDevice->mouseFlags;
    const uint32_t left = f & kMouseLeftDown, right = f & kMouseRightDown, dbl = f & kMouseLeftDouble;
    const uint32_t ctrl =
        InputDevice->keyState[platform::input::DIK_LCONTROL] || InputDevice->keyState[platform::input::DIK_RCONTROL];
    Vector3 point;
    if (!map.UnprojectScreenPoint(&point, InputDevice->cursor.x, InputDevice->cursor.y)) return;
    // Must come before the click, because HandleClick ends by setting pickedKind to -1 and
    // PickTarget would overwrite that.
    PickTarget(point);
    UpdateWorldClick(left, ctrl, right, dbl, point);
}
