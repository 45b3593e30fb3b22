/*
 * Runs character selection from the list request to the drawn carousel. Init loads the art, sends
 * the request and sets the camera; the answer arrives in a later frame through ProcessPackets,
 * which hands it to OnCharacterList. That fills the slots, builds the previews and sets openId to
 * kListArrived, and until then Update and Draw leave the carousel out. SelectSubScreen decides
 * which of the two windows gets mouse input and is drawn. SelectedSlot, the camera and stageAngle
 * have to change together, because the stage drawing derives every facing from them.
 */
#include "scenes/CSelectScene.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/RegistryAccess.h"
#include "scenes/PacketCatalogue.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundEffects.h"

int8_t SelectedSlot = 0;
uint8_t SelectSubScreen = 0;
uint8_t ChosenSlot = 0;
float CarouselAngle = 0;
float CreateTurnTimer = 0;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kCarouselTurnDegrees = 120;
constexpr Rect kCursorSource{14, 18, 36, 42};
constexpr Rect kCreateTurnArea{380, 100, 555, 380};   // the cursor here turns the stage on the creation screen
// One step of 6 degrees for each 0.05 s gives at most 120 degrees a second.
constexpr float kCreateTurnSeconds = 0.05f;
constexpr float kCreateTurnRadians = 0.10471976f;     // 6 degrees

constexpr uint32_t kCreateLongForm = 18;   // the creation answer's body with the new character
constexpr uint8_t kReasonNameTaken = 3, kReasonSlotTaken = 4;

// Holding place for one parsed entry, so that nothing reaches the slots until the whole list has
// been read. The address may fill all 16 bytes without a closing zero.
struct ListEntry {
    uint16_t slot = 0;
    uint16_t map = 0;
    char address[16] = {};
    uint16_t port = 0;
    CharacterRecord record;
};

}  // namespace

// Frees what Release leaves loaded: both music voices and the stage archives.
CSelectScene::~CSelectScene() {
    Release();
    music[0].Release();
    music[1].Release();
    stageTextures.Free();
    stageMeshes.Clear();
}

int CSelectScene::Init() {
    background = ResourceCache.GetExternMenuImage(kBackgroundImage);
    cursorImage = ResourceCache.GetGameMenuImage(kCursorImage);
    if (cursorImage) SetSurfaceColorKey(cursorImage, 0);

    selectWindow.SetOwner(this);
    selectWindow.Create();
    cursorTrail.Init();
    createWindow.SetOwner(this);
    createWindow.Create();

    // Clears what an earlier list left; a slotNumber above 0 later marks a slot as filled, and the
    // stage draws no character without it.
    for (CharacterSlot& s : slots) s = CharacterSlot{};
    LoadCharacterTextureArchives();   // once for the run: later select scenes find them loaded

    // Only the type and the ticket are sent here. Init does not wait for the answer.
    ByteWriter request;
    request.U16(packet::kCharacterListRequest);
    request.U32(LoginTicket);
    NetClient.Send(request);

    // Textures are loaded only when the meshes were. A failure does not fail Init: DrawStageGroup
    // checks its numbers against both archives and draws nothing for a missing group.
    if (stageMeshes.Load("save\\extern_menu\\extern_menu.obj")) stageTextures.Load("save\\extern_menu\\extern_menu.tex", 1);

    // Has to come before the list is handled, since it sets stageAngle to 0 and OnCharacterList
    // then turns the stage from there to the selected slot.
    MoveCamera(-47, 750, -2700, 0, 400, 0);

    // Both voices are created at once though only the first starts, so SwitchMusic needs no
    // loading step.
    if (SoundMgr) {
        for (int i = 0; i < 2; ++i) {
            music[i].Create(uint32_t(i), false);
            music[i].SetVolume(SoundVolume);
        }
        music[0].Play(0, true);
    }
    return 1;
}

void CSelectScene::Release() {
    for (auto& p : previews) p.reset();
    background = nullptr;
    cursorImage = nullptr;
    selectWindow.Release();
    createWindow.Release();
}

void CSelectScene::ProcessPackets() {
    // Every queued packet is handled: the login server sends few, and none may wait for the next frame.
    while (NetClient.PacketCount() > 0) {
        // The packet is popped only after handling, because HandlePacket works on the one still in
        // the queue. Dropped packets return normally and are popped too, so the loop ends.
        HandlePacket(*NetClient.FrontPacket());
        NetClient.PopPacket();
    }
}

// The login server's rows of the catalogue: a game-server type, or an answer shorter than its row,
// is dropped unread.
void CSelectScene::HandlePacket(const CNetPacket& packet) {
    const PacketRow* row = CataloguedRow({packet.Payload(), packet.Length()}, PacketWay::kReceived);
    // The reads of bytes[0] and bytes[1] below have no length check of their own and rely on the
    // row's minimum length.
    if (!row || row->type >= kFirstGameServerType) return;
    const auto body = packet.Body();
    const uint8_t* bytes = body.data();
    const uint32_t length = uint32_t(body.size());
    switch (packet.Type()) {
    case packet::kCharacterListReply:
        OnCharacterList(bytes, length);
        break;
    case packet::kNameCheckReply:
        createWindow.OnPacket(packet::kNameCheckReply, bytes, length);
        break;
    case packet::kCreateCharacterReply:
        // Length alone tells the two forms apart: 18 bytes or more go to the window whatever their
        // status. A short body of 0, 3 shows message 2, while 0 with an unlisted reason shows
        // message 4.
        if (length >= kCreateLongForm) {
            createWindow.OnPacket(packet::kCreateCharacterReply, bytes, length);
        } else if (bytes[0] == 0) {
            // The refusal form: status 0 and a reason; another status is not an answer to act on.
            createWindow.requestPending = 0;
            createWindow.messageDialog.Show(bytes[1] == kReasonNameTaken || bytes[1] == kReasonSlotTaken ? 2 : 4);
        }
        break;
    case packet::kDeleteCharacterReply:
        selectWindow.OnDeleteReply(bytes, length);
        break;
    case packet::kDeleteCheckReply:
        // Cleared for every status, so a refusal also ends the wait. Status 0 asks for
        // confirmation, 1 shows message 7 and anything else message 4.
        selectWindow.deleteCheckBox.requestPending = 0;
        if (bytes[0] == 0) selectWindow.confirmDialog.Show(3);
        else selectWindow.messageDialog.Show(bytes[0] == 1 ? 7 : 4);
        break;
    default:
        break;
    }
}

// The character list: refused whole when its count or length lies; an entry for a slot past 2 or on
// a map outside 1..4 has nowhere to go and is skipped.
void CSelectScene::OnCharacterList(const uint8_t* body, uint32_t length) {
    ByteReader in(body, length);
    const uint8_t n = in.U8();
    // Two entries need 4044 bytes after the count byte; surplus bytes are tolerated. A count of 0
    // passes as well and ends in an empty carousel, not in endless waiting.
    if (!in.Ok() || n > 3 || in.Remaining() < size_t(n) * kEntrySize) return;
    std::vector<ListEntry> entries(n);
    for (ListEntry& e : entries) {
        // Each entry gets its own reader over exactly kEntrySize bytes, so the next one starts at
        // the right place however much of this one Parse consumes. A failed read leaves all slots
        // as they were.
        ByteReader entry(in.View(kEntrySize));
        e.slot = entry.U16();
        e.map = entry.U16();
        entry.Bytes(e.address, sizeof e.address);
        e.port = entry.U16();
        e.record = CharacterRecord::Parse(entry);
        if (!entry.Ok()) return;
    }

    for (const ListEntry& e : entries) {
        if (e.slot > 2 || e.map < 1 || e.map > 4) continue;
        const int s = e.slot;
        CharacterSlot& slot = slots[s];
        slot.record = e.record;
        // Runs before SumEquipmentBonus at the end of this pass, which adds to the maximums in the
        // same record.
        selectWindow.ComputeDerivedStats(&slot.record);
        // Zeroing first and copying at most one byte less than the field holds keeps the address
        // terminated even when the entry's 16 bytes contain no zero.
        std::memset(slot.serverAddress, 0, sizeof slot.serverAddress);
        std::memcpy(slot.serverAddress, e.address, strnlen(e.address, sizeof slot.serverAddress - 1));
        slot.port = e.port;
        slot.map = e.map;
        slot.slotNumber = uint8_t(s + 1);

        previews[s].reset();   // a second list replaces the model, it does not leak it
        previews[s] = std::make_unique<CCharPreview>();
        previews[s]->Build(slot.record, 1);
        previews[s]->SetMotion(s == SelectedSlot ? kFrontMotion : kIdleMotion);
        // Slots 0, 1 and 2 stand at 270, 150 and 30 degrees, the last factor being 1/180. Slot 0
        // lands at about (0, 0, -700), nearest the camera of Init. The pedestals use the same
        // angles in SlotWorld, so both must change together.
        const float a = (270.0f - 120.0f * float(s)) * 3.14159f * 0.0055555557f;
        previews[s]->position[0] = kCarouselRadius * std::cos(a);
        previews[s]->position[1] = 0;
        previews[s]->position[2] = kCarouselRadius * std::sin(a);
        previews[s]->UpdateWorldMatrix();
        SumEquipmentBonus(slot);
    }

    // The stored slot is chosen before the turn, so the camera goes straight to it: slot 2 means
    // 240 degrees.
    SelectStoredSlot();
    TurnStage(float(SelectedSlot) * kCarouselTurnDegrees * kDegreesToRadians);
    selectWindow.openId = CCharSelectMenu::kListArrived;
}

// The slot of the character started last, when the stored name still names the character there. A
// name too long for the record (16 bytes or more with its end) is not read, and so matches nothing.
void CSelectScene::SelectStoredSlot() {
    // The result of this read is not tested: position starts at 0 and is only a candidate that the
    // stored name must confirm.
    uint32_t position = 0, size = sizeof position;
    platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &position, &size);
    char name[16] = {};
    // One byte less than the buffer, so the last zero of name survives.
    uint32_t nameSize = 15;
    if (!platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name, &nameSize)) return;
    const uint8_t p = uint8_t(position & 0xFF);
    if (p > 2 || slots[p].record.Name() != std::string(name)) return;
    // The old slot goes idle before the index moves. If both are the same slot, the second call
    // puts it back to the front motion.
    SetPreviewMotion(SelectedSlot, kIdleMotion);
    SelectedSlot = int8_t(p);
    SetPreviewMotion(SelectedSlot, kFrontMotion);
}

// Adds the bonuses in place, so it must run once per freshly copied record; a second run would add
// them again. Item ids are stored one higher than the table's, with 0 for an empty place.
void CSelectScene::SumEquipmentBonus(CharacterSlot& slot) {
    CharacterRecord& r = slot.record;
    for (const ItemSlot& item : r.equipment) {
        if (item.itemId == 0) continue;
        const ItemRecord* record = TableMgr.FindItem(item.itemId - 1);
        if (!record) continue;
        for (size_t k = 0; k < record->effectKinds.size(); ++k) {
            const uint16_t value = record->effectValues[k];
            if (value == 0) continue;
            switch (record->effectKinds[k]) {
            // Wraps like the other two: a maximum from the server may already stand at the top of its range.
            case 5: r.hpMax = int32_t(uint32_t(r.hpMax) + value); break;
            case 6: r.energyMax = int16_t(r.energyMax + value); break;
            case 11: r.staminaMax = int16_t(r.staminaMax + value); break;
            default: break;
            }
        }
    }
}

void CSelectScene::Update() {
    const int32_t x = InputDevice ? InputDevice->cursor.x : 0, y = InputDevice ? InputDevice->cursor.y : 0;
    const uint32_t flags = InputDevice ? InputDevice->mouseFlags : 0;
    if (SelectSubScreen == 0) selectWindow.OnMouse(x, y, flags);
    else createWindow.OnMouse(x, y, flags);

    // Tested afresh after the mouse call, so a change of sub-screen made there counts in this same
    // frame.
    if (SelectSubScreen == 0) {
        if (selectWindow.openId == CCharSelectMenu::kListArrived) {
            for (auto& p : previews)
                if (p) p->Animate();
            if (carouselSteps != 0) {
                // A turn of 120 degrees takes half a second whatever the frame rate; the last step is cut.
                float step = kCarouselTurnDegrees / (FramesPerSecond * 0.5f);
                // A negative direction counts the angle up and leads to the next slot. At 60
                // frames a second the step is 4 degrees; from 118 it is cut to 2, so the turn ends
                // on 120 and errors do not add up over many turns.
                if (carouselDirection < 0) {
                    if (CarouselAngle + step > kCarouselTurnDegrees) step = kCarouselTurnDegrees - CarouselAngle;
                } else if (carouselDirection > 0) {
                    step = -step;
                    if (CarouselAngle + step < -kCarouselTurnDegrees) step = -kCarouselTurnDegrees - CarouselAngle;
                } else {
                    step = 0;
                }
                CarouselAngle += step;
                TurnStage(step * kDegreesToRadians);
                const bool done = (carouselDirection < 0 && CarouselAngle >= kCarouselTurnDegrees) ||
                                  (carouselDirection > 0 && CarouselAngle <= -kCarouselTurnDegrees);
                if (done) {
                    SetPreviewMotion(SelectedSlot, kIdleMotion);
                    // Adding 2 instead of subtracting 1 keeps the remainder from going negative:
                    // slot 0 goes to 2.
                    SelectedSlot = int8_t(carouselDirection < 0 ? (SelectedSlot + 1) % 3 : (SelectedSlot + 2) % 3);
                    SetPreviewMotion(SelectedSlot, kFrontMotion);
                    CarouselAngle = 0;
                    carouselDirection = 0;
                    carouselSteps = 0;
                }
            }
        }
    } else {
        CreateTurnTimer += FrameSeconds;
        if (CreateTurnTimer >= kCreateTurnSeconds) {
            if (x >= kCreateTurnArea.left && x < kCreateTurnArea.right && y >= kCreateTurnArea.top &&
                y < kCreateTurnArea.bottom)
                TurnStage(kCreateTurnRadians);
            // Restarts with the cursor outside the area too, so time spent elsewhere is not saved
            // up for a turn on entry.
            CreateTurnTimer = 0;
        }
        if (SelectedSlot >= 0 && SelectedSlot <= 2 && previews[SelectedSlot]) previews[SelectedSlot]->Animate();
    }
    cursorTrail.Update(x, y, flags);
}

// Order makes the layers: the stage clears only the depth buffer, so the background stays visible
// behind the models, then come the window, the cursor and its trail.
void CSelectScene::Draw() {
    if (background) {
        const Rect whole{0, 0, 640, 480};
        BltFastToBackBuffer(0, 0, background, &whole, kBltFastOpaqueWait);
    }
    if (SelectSubScreen == 0) {
        if (selectWindow.openId == CCharSelectMenu::kListArrived) DrawSelectStage(carouselSteps);
        selectWindow.Draw();
    } else {
        DrawCreateStage();
        createWindow.Draw();
    }
    DrawCursor();
    cursorTrail.Draw(BackBuffer);
}

// Only where the whole arrow fits: a clipped cursor would show a part of the sheet beside it.
void CSelectScene::DrawCursor() {
    if (!cursorImage || !InputDevice) return;
    const int32_t x = InputDevice->cursor.x, y = InputDevice->cursor.y;
    const int32_t w = kCursorSource.right - kCursorSource.left, h = kCursorSource.bottom - kCursorSource.top;
    // The arrow is 22 by 24 pixels, so on a 640 by 480 screen the last drawn position is 618, 456.
    if (x < 0 || x > ScreenWidth - w || y < 0 || y > ScreenHeight - h) return;
    BltFastToBackBuffer(x, y, cursorImage, &kCursorSource, kBltFastKeyedWait);
}

void CSelectScene::OnKeyDown(uintptr_t virtualKey) {
    if (SelectSubScreen == 0) selectWindow.OnKeyDown(uint32_t(virtualKey));
}

// Camera and stageAngle move by the same amount, which the stage needs to keep its models facing
// the viewer. Only one full turn is corrected, so the argument must stay below 2 pi either way;
// the largest here is 240 degrees.
void CSelectScene::TurnStage(float radians) {
    Camera.Yaw(radians);
    stageAngle += radians;
    if (stageAngle >= kTwoPi) stageAngle -= kTwoPi;
    else if (stageAngle < 0) stageAngle += kTwoPi;
}

void CSelectScene::MoveCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ) {
    const Vector3 eye{eyeX, eyeY, eyeZ};
    Camera.target = Vector3{targetX, targetY, targetZ};
    Camera.SetEye(&eye);
    Camera.UpdateAngles();
    stageAngle = 0;
}

void CSelectScene::DeletePreview(int slot) {
    if (slot >= 0 && slot <= 2) previews[slot].reset();
}

// Empty slots and numbers outside 0..2 are ignored, so callers need not check for a preview.
void CSelectScene::SetPreviewMotion(int slot, uint8_t motionSlot) {
    if (slot >= 0 && slot <= 2 && previews[slot]) previews[slot]->SetMotion(motionSlot);
}

void CSelectScene::SwitchMusic(int from, int to) {
    if (from < 0 || from > 1 || to < 0 || to > 1) return;
    music[from].Stop();
    music[to].Play(0, true);
}

int FameSecondColor(uint32_t fame, uint32_t* colour) {
    struct Tier { uint32_t from; uint8_t r, g, b; };
    // Highest first: the first tier the fame reaches gives the colour.
    static const Tier kTiers[] = {
        {775802843u, 255, 0, 0}, {518607956u, 162, 1, 1}, {323140256u, 14, 14, 81},
        {188888956u, 40, 46, 161}, {101502056u, 141, 36, 88},
    };
    // A fame of 200000000 passes over three tiers and stops at 188888956, giving 0xA12E28. Below
    // the last tier the caller's own value decides the result, so it must be initialised.
    for (const Tier& t : kTiers) {
        if (fame >= t.from) {
            *colour = uint32_t(t.r) | uint32_t(t.g) << 8 | uint32_t(t.b) << 16;
            break;
        }
    }
    return *colour != 0;
}
