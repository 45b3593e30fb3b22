// CCharacter: tile placement, one step at a time with its carry, walking a found path, walking on
// toward the held mouse, and the warp gates of the local player.
#include <cmath>

#include "gfx/CCamera.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "world/CCharacter.h"
#include "world/CLoadProgress.h"
#include "world/CSceneLink.h"

namespace {

constexpr float kTileUnits = 400.0f, kTileCentre = 200.0f;
constexpr float kTileFactor = 0.0025f;

struct WarpGate {
    uint8_t map;
    int x0, x1, z0, z1;
    uint8_t to;
};
constexpr WarpGate kGates[] = {
    {1, 605, 607, 502, 508, 4}, {2, 603, 609, 498, 499, 4}, {3, 605, 607, 501, 507, 4},
    {4, 511, 513, 178, 184, 1}, {4, 211, 217, 511, 513, 2}, {4, 29, 31, 94, 100, 3},
};

// The eight neighbours in the order a free one is looked for.
constexpr int kNeighbours[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Below this the ray from the eye runs along the ground and meets it nowhere useful.
constexpr float kFlatRay = 1e-3f;

bool SameTile(const Vector3& a, const Vector3& b) { return a.x == b.x && a.z == b.z; }

}  // namespace

void CCharacter::SendStep(const Vector3& from, const Vector3& to, uint8_t mode) const {
    ByteWriter out;
    out.U16(packet::kMoveRequest);
    out.U16(uint16_t(int32_t(from.x)));
    out.U16(uint16_t(int32_t(from.z)));
    out.U16(uint16_t(int32_t(to.x)));
    out.U16(uint16_t(int32_t(to.z)));
    out.U8(mode);
    NetClient.Send(out);
}

void CCharacter::SetTilePosition(float x, float y, float z) {
    CPathGrid* grid = ActiveGrid();
    const Vector3 tile{x, y, z};
    // The local player never holds a tile: the others must be able to walk through it.
    if (!isLocal && grid) {
        if (m_onGrid) grid->Vacate(tilePos);
        grid->Occupy(tile);
        m_onGrid = true;
    }
    tilePos = tile;
    worldPos = Vector3{x * kTileUnits + kTileCentre, y * kTileUnits, z * kTileUnits + kTileCentre};
    if (isLocal) TestWarpGate();
}

void CCharacter::ReleaseGridCell() {
    if (m_onGrid && ActiveGrid()) ActiveGrid()->Vacate(tilePos);
    m_onGrid = false;
}

void CCharacter::SetWorldPosition(float x, float y, float z) {
    worldPos = Vector3{x + kTileCentre, y, z + kTileCentre};
    tilePos = Vector3{x * kTileFactor, y * kTileFactor, z * kTileFactor};
}

void CCharacter::TestWarpGate() {
    const int x = int(tilePos.x), z = int(tilePos.z);
    for (const WarpGate& g : kGates) {
        if (g.map != mapNumber || x < g.x0 || x > g.x1 || z < g.z0 || z > g.z1) continue;
        if (record.level < kGateLevel) return;
        CSceneLink& scene = SceneLink();
        std::unique_ptr<CLoadProgress> loading = scene.NewLoadingScreen();
        if (loading) loading->SetProgress(0.0f);
        mapNumber = g.to;
        ByteWriter out;
        out.U16(packet::kWarpGateRequest);
        out.U16(g.to);
        NetClient.Send(out);
        scene.SetReady(0);   // drawing and keys wait for the server's answer
        return;
    }
}

void CCharacter::SetStepDuration(int mode) {
    stepDuration = mode == 1 ? 0.5f : mode == 2 ? 0.29f : 0.145f;
    if (direction % 2 == 0) stepDuration *= kDiagonalFactor;
}

void CCharacter::MoveTo(const Vector3& tile) {
    destTile = tile;
    SetDirection(DirectionTo(tile.x, tile.y, tile.z));
    if (!isLocal) return;
    const bool run = runFlag && record.stamina > 0;
    const uint8_t wanted = combatMode == 1 ? (run ? 4 : 3) : (run ? 2 : 1);
    if (record.stamina < 1) SceneLink().ShowNotice(0);
    if (wanted != moveMode) {
        moveMode = wanted;
        constexpr int kSlot[5] = {0, 4, 5, 15, 16};
        SetMotion(kSlot[wanted]);
    }
    SetStepDuration(wanted == 1 || wanted == 3 ? 1 : 2);
    SendStep(tilePos, destTile, moveMode);
}

int CCharacter::WalkTo(const Vector3& tile) {
    if (action == 10 && moveMode == kHeldPose) {
        stopRequest = 1;
        if (isLocal) SendStep(tilePos, tilePos, kHeldPose);
        return 0;
    }
    CPathGrid* grid = ActiveGrid();
    if (!grid || !grid->IsWalkable(int(tile.x), int(tile.z))) return 0;
    if (SameTile(tile, tilePos) || SameTile(tile, destTile)) return 0;
    if (isLocal) {
        if (action == 8 || action == 13 || action == 14) {
            stopRequest = 1;
            return 0;
        }
        if (action == 11) return 0;
    }
    if (action == 2) {
        // The step under way finishes first; the new path starts where it ends.
        waypoints = grid->FindPath(int(tile.x), int(tile.z), int(destTile.x), int(destTile.z));
        MoveTo(destTile);
        return 1;
    }
    waypoints = grid->FindPath(int(tile.x), int(tile.z), int(tilePos.x), int(tilePos.z));
    if (!waypoints || waypoints->empty()) {
        waypoints.reset();
        if (!isLocal) ForwardSetTilePosition(tile);
        return 1;
    }
    SceneLink().StopOwnerEffects(id);
    SetAction(2);
    const Vector3 next = waypoints->front();
    waypoints->pop_front();
    MoveTo(next);
    return 1;
}

void CCharacter::PlaceAt(const Vector3& tile) {
    waypoints.reset();
    ForwardSetTilePosition(tile);
    destTile = tile;
    SetAction(1);
}

Vector3* CCharacter::FindFreeNeighbour(Vector3* out) const {
    *out = tilePos;
    const CPathGrid* grid = ActiveGrid();
    if (!grid) return out;
    for (const auto& n : kNeighbours) {
        const int x = int(tilePos.x) + n[0], z = int(tilePos.z) + n[1];
        if (grid->IsWalkableAndFree(x, z)) {
            *out = Vector3{float(x), tilePos.y, float(z)};
            return out;
        }
    }
    return out;
}

int CCharacter::IsInRange(const Vector3& tile) const {
    return std::fabs(tile.x - tilePos.x) <= 1.0f && std::fabs(tile.z - tilePos.z) <= 1.0f ? 1 : 0;
}

bool CCharacter::StepUpdate() {
    stepTimer += FrameSeconds;
    if (stepTimer < stepDuration) {
        const float share = kTileUnits * stepTimer / stepDuration;
        worldPos.x = tilePos.x * kTileUnits + (destTile.x - tilePos.x) * share + kTileCentre;
        worldPos.z = tilePos.z * kTileUnits + (destTile.z - tilePos.z) * share + kTileCentre;
        return false;
    }
    ForwardSetTilePosition(destTile);
    stepTimer -= stepDuration;   // the rest of the frame belongs to the next step
    if (isLocal) {
        bool ends = false;
        if (RetargetAfterStep(ends)) return ends;   // aimed again: the walk's own end would undo what that started
    }
    if (deferredAction) {
        waypoints.reset();
        const uint32_t waiting = deferredAction;
        SetAction(1);
        SetAction(waiting);
        deferredAction = 0;
        return true;
    }
    if (waypoints && !waypoints->empty()) {
        const Vector3 next = waypoints->front();
        waypoints->pop_front();
        MoveTo(next);
        return false;
    }
    waypoints.reset();
    if (!isLocal) {
        SetAction(1);
        return false;
    }
    if (InputDevice && (InputDevice->mouseFlags & kMouseLeftHeld)) {
        WalkTowardCursor();
        return false;
    }
    const CPathGrid* grid = ActiveGrid();
    if (!grid || grid->IsWalkableAndFree(int(tilePos.x), int(tilePos.z))) {
        SetAction(1);
    } else {
        Vector3 free;
        MoveTo(*FindFreeNeighbour(&free));   // never end a walk on somebody's tile
    }
    return false;
}

// The local player aims again at what it was after once a step ends: true when it did, and then
// the rest of the walk's end is skipped; `ends` says whether the update ends here too.
bool CCharacter::RetargetAfterStep(bool& ends) {
    CSceneLink& scene = SceneLink();
    const StepTarget target = scene.TargetAfterStep();
    if (target == StepTarget::kNone) return false;
    action = 1;   // directly: the attack or the walk that follows sets its own motion
    const float clock = animFrame;
    const bool stanceSkill14 = GetMoogongType(1) == 14;
    if (target == StepTarget::kMonster) scene.ClickTargetMonster();
    else if (stanceSkill14) scene.UseSkillOnTargetCharacter();
    ends = GetMoogongType(0) > 14 || stanceSkill14;
    if (!ends) animFrame = clock;
    return true;
}

void CCharacter::WalkTowardCursor() {
    CSceneLink& scene = SceneLink();
    Vector3 p, cell;
    if (!InputDevice || !scene.UnprojectScreenPoint(&p, InputDevice->cursor.x, InputDevice->cursor.y) ||
        !scene.ViewToGridCell(&cell, p.x, p.y, p.z)) {
        SetAction(1);
        return;
    }
    if (!scene.MonsterAt(int(cell.x), int(cell.z)) && !scene.CharacterAt(int(cell.x), int(cell.z))) {
        // Walk toward the ground behind a wall or roof, not the top the depth buffer saw.
        const Vector3& e = Camera.eye;
        const float d = p.y - e.y;
        if (std::fabs(d) > kFlatRay) {
            const float x = (e.x * p.y - e.y * p.x) / d;
            const float z = (e.z * p.y - e.y * p.z) / d;
            scene.ViewToGridCell(&cell, x, 0.0f, z);
        }
    }
    CPathGrid* grid = ActiveGrid();
    if (grid && grid->IsWalkableAndFree(int(cell.x), int(cell.z))) {
        std::unique_ptr<Waypoints> path = grid->FindPath(int(cell.x), int(cell.z), int(tilePos.x), int(tilePos.z));
        if (path && !path->empty()) {
            waypoints = std::move(path);
            const Vector3 next = waypoints->front();
            waypoints->pop_front();
            MoveTo(next);
            return;
        }
    }
    SetAction(1);
}
