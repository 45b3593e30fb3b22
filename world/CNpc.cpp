/*
 * Builds npcs from appearance packets, moves and animates them, and draws their bodies and names.
 * A packet is read whole into an Appear and checked before Apply copies it into the object, and
 * both creation and refresh go that way. Update then advances the walk and the animation frame,
 * and Draw3D poses the mesh from them. Draw3D also stores the screen point that DrawLabel uses, so
 * the body has to be drawn before the label in a frame.
 */
#include "world/CNpc.h"

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/ModelMath.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "world/CSceneLink.h"
#include "world/LabelColumn.h"
#include "world/TilePlacement.h"

namespace {

constexpr float kFramesPerSecond = 20.0f;
constexpr float kDirectionStep = 0.785397f;
constexpr int kIdleSlot = 1, kGestureSlot = 2, kWalkSlot = 4;
constexpr int kNameOption = 3;
constexpr platform::text::Colour kNameColour = 100 | 228 << 8 | 88u << 16;

}  // namespace

// Reads past the end show up only in the final Ok(), so out may be half filled when this returns
// false. The table check gives Apply a kind that has a record.
bool CNpc::ReadAppear(ByteReader& in, Appear& out) {
    out.kind = in.U8();
    out.x = in.U16();
    out.z = in.U16();
    out.direction = in.U8();
    out.name = in.FixedString(kNameBytes);   // a name of all 20 bytes ends after them
    return in.Ok() && out.kind != 0 && TableMgr.GetNpc(int(out.kind) - 1) != nullptr;
}

std::unique_ptr<CNpc> CNpc::CreateFromPacket(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return nullptr;
    auto npc = std::make_unique<CNpc>();
    npc->Apply(a);
    return npc;
}

bool CNpc::Refresh(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return false;
    Apply(a);
    return true;
}

// m_record is set before SetAction because SetMotion looks the motion up in it. A new npc has
// action 0, so the idle action counts as a change and loads its motion.
void CNpc::Apply(const Appear& a) {
    kind = a.kind;
    m_record = TableMgr.GetNpc(int(kind) - 1);
    SetTilePosition(float(a.x), 0.0f, float(a.z));
    SetDirection(a.direction);
    name = a.name;
    SetAction(kIdle);
}

// A slot outside 1..4, or no record, gives motion 0, which Update and Draw3D take as no animation.
void CNpc::SetMotion(int slot) {
    motion = m_record && slot >= 1 && slot <= 4 ? m_record->motions[size_t(slot - 1)] : 0;
    animFrame = 1.0f;
    wholeFrame = 0;
}

// Repeating the current action returns early, so a further walk order does not restart the walk
// animation.
void CNpc::SetAction(int32_t a) {
    if (a == action) return;
    if (a == kIdle) SetMotion(kIdleSlot);
    if (a == kWalking) {
        SetMotion(kWalkSlot);
        walkDuration = 1.0f;
    }
    action = a;
}

void CNpc::SetTilePosition(float x, float y, float z) {
    tilePos = Vector3{x, y, z};
    m_hold.MoveTo(tilePos);
    worldPos = TileCentre(x, y, z);
}

// Directions count from 1 in eighths of a turn: 1 is no rotation, 3 is 2 * 0.785397, a quarter
// turn. The matrix is rebuilt without a position, which Draw3D fills in.
void CNpc::SetDirection(uint8_t d) {
    direction = d;
    rotation = QuaternionRotationY(float(d - 1) * kDirectionStep);
    worldMatrix = ScaleMatrix(scale.x, scale.y, scale.z) * RotationMatrixOf(rotation);
}

uint8_t CNpc::DirectionTo(const Vector3& t) const { return DirectionToward(tilePos, t); }

void CNpc::FaceTile(const Vector3& tile) {
    walkTarget = tile;
    SetDirection(DirectionTo(tile));
}

void CNpc::StartWalk(const Vector3& first, const Vector3& second) {
    FaceTile(first);
    secondTile = second;
    SetAction(kWalking);
}

void CNpc::Update() {
    const float dt = FrameSeconds;
    if (action == kWalking) {
        walkElapsed += dt;
        // tilePos stays on the starting tile for the whole step and only worldPos glides: 0.25 s
        // into a 1 s step passes the fraction 0.25. On arrival SetTilePosition moves the tile, and
        // the elapsed time is zeroed for the next step.
        if (walkElapsed <= walkDuration) {
            PlaceBetween(worldPos, tilePos, walkTarget, walkElapsed / walkDuration);
        } else {
            SetTilePosition(walkTarget.x, walkTarget.y, walkTarget.z);
            walkElapsed = 0.0f;
            SetAction(kIdle);
        }
    }
    wholeFrame = uint8_t(int(animFrame));
    animFrame += dt * kFramesPerSecond;
    const AniRecord* ani = motion ? TableMgr.GetNpcAni(int(motion) - 1) : nullptr;
    // The last frame gets its full time: with lastFrame 30 the loop wraps when animFrame reaches
    // 31. Without an animation record the limit is 0, so the count returns to 1 on each update.
    if (int(animFrame) > int(ani ? ani->lastFrame : 0)) {
        animFrame = 1.0f;
        if (action == kIdle) {
            const int r = platform::sys::Rand() % 100;
            // About one loop in five plays a gesture (19 of 100 draws).
            if (r > 80) SetMotion(kGestureSlot + (r & 1));
            else SetMotion(kIdleSlot);
        }
    }
}

Vector3 CNpc::RenderPosition() const { return RenderPositionOf(worldPos); }

void CNpc::Draw3D() {
    CSceneLink& scene = SceneLink();
    const Vector3 at = RenderPosition();
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    CNxdMesh* mesh = m_record && m_record->meshNumber ? ResourceCache.GetNpcMesh(int(m_record->meshNumber) - 1) : nullptr;
    Vector3 root;
    if (mesh) {
        if (!mesh->Materials().empty())
            mesh->Materials()[0].texture = scene.ObjectTexture(ObjectTextures::kNpc, m_record->textureNumber);
        if (CNxaAnim* anim = motion ? ResourceCache.GetNpcAnim(int(motion) - 1) : nullptr) mesh->ApplyFrame(*anim, wholeFrame);
        if (D3DDevice) mesh->Draw(D3DDevice);
        root = mesh->RootPosition();
    }
    scene.DrawShadow(root.x, root.z, false);
    // The label hangs from the posed root, carried into the world and raised by the record's
    // height, so it follows the animation.
    Vector3 anchor = AffinePoint(worldMatrix, root);
    if (m_record) anchor.y += float(m_record->labelHeight);
    const ScreenPoint p = ProjectToScreen(anchor.x, anchor.y, anchor.z);
    labelX = int32_t(p.x);
    labelY = int32_t(p.y);
}

void CNpc::DrawLabel() {
    CSceneLink& scene = SceneLink();
    if (!scene.GameOption(kNameOption)) return;
    DrawLabelColumn(labelX, labelY, name, kNameColour, scene.LabelFont());
}
