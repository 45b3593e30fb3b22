/*
 * Runs the panel on which a new character is put together, editing the selected slot's record in
 * place so that the preview, the drawn values and the create request share one source. OnMouse
 * drives it all: it passes clicks to OnControlClick, steps the slide and copies typed text into
 * the record. A change of tint, body or school rebuilds the preview at once, while the two network
 * requests are answered in OnPacket. The global SelectedSlot says which slot is worked on, and
 * openId, requestPending, ModalKind and sliding decide what is drawn and whether clicks count.
 * Create has to run before the panel can show its images and controls.
 */
#include "scenes/CCharCreateMenu.h"

#include <cmath>
#include <cstring>
#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/System.h"
#include "scenes/CSelectScene.h"
#include "scenes/ControlTable.h"

namespace {

constexpr uint32_t kTextColour = 0xDFF2FF;
// One slide step is taken when more than this many milliseconds have passed, and at most one per
// OnMouse call, so a slow frame rate lengthens the slide instead of skipping positions.
constexpr uint32_t kStepMs = 50;
constexpr int32_t kMaxSlide = 20;
constexpr uint8_t kMessageEmpty = 0, kMessageFree = 1, kMessageTaken = 2, kMessageRefused = 4, kMessageBadName = 5;
constexpr uint8_t kReasonNameTaken = 3, kReasonSlotTaken = 4;
constexpr size_t kNameBytes = 14;
constexpr size_t kCreateTail = 58;   // after the record: no content of its own
// Pixels the panel is shifted to the left, indexed by the steps still to go. From 10 steps it
// starts at 380, just beyond its width of 370, and comes in by 38 a step. From 20 it first moves
// out, reaches 380 at step 10 and then comes back in.
constexpr int32_t kSlide[kMaxSlide + 1] = {0,   38,  76,  114, 152, 190, 228, 266, 304, 342, 380,
                                           342, 304, 266, 228, 190, 152, 114, 76,  38,  38};


// A row's position here is its control number: rows 0 to 12 have to stay in the order of
// kNameField to kBack in the header, and the five stat rows have to start at kFirstStatRow.
// Inserting a row in the middle shifts every number behind it.
const ControlSpec kControls[] = {
    {{53, 124, 169, 136}, {53, 124, 169, 136}, {53, 124, 169, 136}, {53, 124, 169, 136}, 0, 1, -1},
    {{80, 138, 141, 163}, {80, 138, 141, 163}, {400, 397, 461, 422}, {400, 423, 461, 448}, 0, 1, 393},
    {{}, {}, {}, {}, 1, 1, 394},
    {{93, 205, 122, 234}, {}, {383, 21, 412, 50}, {567, 21, 596, 50}, 1, 1, 395},
    {{75, 242, 104, 271}, {}, {318, 81, 347, 110}, {502, 81, 531, 110}, 1, 1, 396},
    {{112, 242, 141, 271}, {}, {383, 81, 412, 110}, {567, 81, 596, 110}, 1, 1, 397},
    {{83, 308, 109, 335}, {83, 308, 109, 335}, {405, 232, 432, 259}, {405, 260, 432, 287}, 0, 1, 398},
    {{110, 308, 137, 335}, {110, 308, 137, 335}, {433, 232, 460, 259}, {433, 260, 460, 287}, 0, 1, 399},
    {{238, 114, 252, 128}, {238, 114, 252, 128}, {577, 25, 591, 38}, {577, 25, 591, 38}, 0, 1, 400},
    {{238, 135, 252, 149}, {238, 135, 252, 149}, {577, 40, 591, 53}, {577, 40, 591, 53}, 0, 1, 401},
    {{238, 156, 252, 170}, {238, 156, 252, 170}, {577, 55, 591, 68}, {577, 55, 591, 68}, 0, 1, 402},
    {{58, 343, 108, 367}, {58, 343, 108, 367}, {401, 65, 451, 89}, {401, 90, 451, 114}, 0, 1, 403},
    {{112, 343, 162, 367}, {112, 343, 162, 367}, {480, 64, 530, 88}, {480, 89, 530, 113}, 0, 1, 404},
    {{53, 124, 169, 136}, {53, 124, 169, 136}, {}, {}, kRowSheet, 0, 405},
    {{195, 249, 290, 261}, {225, 249, 290, 261}, {}, {}, kRowSheet, 0, 196},
    {{195, 267, 290, 279}, {225, 267, 290, 279}, {}, {}, kRowSheet, 0, 200},
    {{195, 286, 290, 298}, {225, 286, 290, 298}, {}, {}, kRowSheet, 0, 198},
    {{195, 304, 290, 316}, {225, 304, 290, 316}, {}, {}, kRowSheet, 0, 201},
    {{195, 322, 290, 334}, {225, 322, 290, 334}, {}, {}, kRowSheet, 0, 392},
};
constexpr uint8_t kFirstStatRow = 14;

constexpr uint16_t kStartingItems[] = {1, 39, 78, 10002};
// Each pair is x then z; PrepareNewCharacter picks one of the four at random.
constexpr uint16_t kCreationTiles[4][2] = {{648, 610}, {625, 655}, {654, 682}, {649, 709}};

bool Letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool In(uint8_t b, uint8_t from, uint8_t to) { return b >= from && b <= to; }

// Whether the two-byte character lead, second is one the name rule accepts.
bool AcceptedPair(uint8_t lead, uint8_t second) {
    // In these lead ranges the second byte may be an ASCII letter or 0x81 to 0xFE, so the bytes
    // 0x5B to 0x60 and 0x7B to 0x80 between those blocks are refused.
    if (In(lead, 0x81, 0xA0) || In(lead, 0xB0, 0xC5)) return Letter(second) || In(second, 0x81, 0xFE);
    if (lead == 0xA4) {
        // The single letters of row 0xA4 without the double final consonants.
        if (second == 0xA3 || second == 0xA5 || second == 0xA6 || In(second, 0xAA, 0xB0) || second == 0xB4) return false;
        return Letter(second) || In(second, 0x81, 0xD4);
    }
    // In these rows second bytes from 0xA1 up are symbols and foreign letters, so only the lower
    // part passes. The full-width A, 0xA3 0xC1, is refused for that reason.
    if (In(lead, 0xA1, 0xA3) || In(lead, 0xA5, 0xAF)) return Letter(second) || In(second, 0x81, 0xA0);
    // The extended syllables end at 0xC6 0x52, so this row takes letters only up to that byte, and
    // rows 0xC7 and 0xC8 take none.
    if (lead == 0xC6) return In(second, 0x41, 0x52) || In(second, 0xA1, 0xFE);
    if (lead == 0xC7 || lead == 0xC8) return In(second, 0xA1, 0xFE);
    return false;
}

// A coarse first test that also covers leads with narrower rules; AcceptedPair has the final say.
bool IsLead(uint8_t b) { return In(b, 0x81, 0xC8); }

// The three stepping choices run 1..10 and wrap.
void StepTint(uint8_t& value) {
    value = uint8_t(value + 1);
    // A value of 10 becomes 11 and so 1; the 0 that marks an unset choice is not reached again by
    // stepping.
    if (value == 11) value = 1;
}

}  // namespace

CCharCreateMenu::CCharCreateMenu() {
    controlCount = uint8_t(std::size(kControls));
    lastTick = nowTick = platform::sys::GetTickCount();
    ModalKind = kModalNone;
}

CCharCreateMenu::~CCharCreateMenu() { Release(); }

// The cast is unchecked, so this window's owner has to be a CSelectScene. A null owner stays null,
// which the callers test for.
CSelectScene* CCharCreateMenu::Scene() const { return static_cast<CSelectScene*>(owner); }

// The pointer leads into the scene's own slot, so writing through it changes the slot directly. It
// is also null when SelectedSlot is outside 0 to 2.
CharacterRecord* CCharCreateMenu::Record() const {
    CSelectScene* scene = Scene();
    if (!scene || SelectedSlot < 0 || SelectedSlot > 2) return nullptr;
    return &scene->slots[SelectedSlot].record;
}

platform::text::Font CCharCreateMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    sheets[0] = ResourceCache.GetExternMenuImage(3);
    sheets[1] = ResourceCache.GetExternMenuImage(4);
    digitSheet = ResourceCache.GetExternMenuImage(5);
    // Colour 0 is made transparent for the keyed blits used in drawing; an image that did not load
    // is passed over.
    for (Surface* s : {sheets[0], sheets[1], digitSheet})
        if (s) SetSurfaceColorKey(s, 0);
    FillControls(*this, kControls, std::size(kControls));
    messageDialog.Create();
    return f;
}

void CCharCreateMenu::Release() {
    CUIWindow::Release();
    messageDialog.Release();
}

void CCharCreateMenu::StartTimer(int32_t steps) {
    // The cap keeps the count inside kSlide, whose last index is 20; a request for 25 steps
    // becomes 20.
    slideSteps = steps > kMaxSlide ? kMaxSlide : steps;
    sliding = 1;
    // Both ticks restart together so that the first step waits its full interval instead of
    // counting time from before the slide.
    lastTick = nowTick = platform::sys::GetTickCount();
}

void CCharCreateMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // The base call above has to come first because it works out what is hovered. Clicks are
    // dropped while a reply is awaited, a dialog is open or the panel is moving, so the record
    // cannot change under a request already sent.
    if (hovered != kNoControl && requestPending == 0 && ModalKind == kModalNone && sliding == 0) OnControlClick(hovered);
    if (sliding) {
        const uint32_t now = platform::sys::GetTickCount();
        nowTick = now;
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x30
        // it is 64, which is over 50.
        if (now - lastTick > kStepMs) {
            // The step that reaches 0 still shows the panel at rest; the next one ends the slide.
            if (slideSteps > 0 && slideSteps <= kMaxSlide) {
                --slideSteps;
            } else if (slideSteps == 0) {
                sliding = 0;
                nowTick = 0;
            }
            lastTick = nowTick;
        }
    } else if (ModalKind == kModalText) {
        messageDialog.OnMouse(x, y, flags);
    }
    CharacterRecord* record = Record();
    // While the entry field is open its text is mirrored into the record on each call. Clicks are
    // handled earlier in the same call, so the length they test comes from the copy made the call
    // before.
    if (ImeInput.fieldId == kPlainEntryField && record) {
        ImeInput.SetDrawPos(53, 124);
        char typed[sizeof ImeInput.typedText + sizeof ImeInput.compositionText] = {};
        const int n = ImeInput.GetText(typed);
        // At most 13 bytes and a terminator, zeros after it.
        const size_t keep = n <= 0 ? 0 : std::min(size_t(n), kNameBytes - 1);
        record->name.fill(0);
        std::memcpy(record->name.data(), typed, keep);
    }
}

void CCharCreateMenu::Draw() {
    Surface* sheet = panelSheet < 10 ? sheets[panelSheet] : nullptr;
    if (sliding) {
        Rect source = panelRect;
        // With 10 steps left x is -380 and nothing shows; with 1 left it is -38. A count outside
        // the table draws the panel at rest.
        int32_t x = slideSteps >= 0 && slideSteps <= kMaxSlide ? -kSlide[slideSteps] : 0, y = 0;
        ClipRectToScreen(&x, &y, &source);
        BltFastToBackBuffer(x, y, sheet, &source, kBltFastKeyedWait);
    } else {
        const Rect to{0, 0, 370, 480};
        BltToBackBuffer(&to, sheet, &panelRect, kBltKeyedWait, nullptr);
        // Controls, digits and name are drawn only at rest, since their positions are fixed and
        // would not follow the moving panel.
        CUIWindow::Draw();
        DrawSchoolAndStats();
        if (ImeInput.fieldId == kPlainEntryField) ImeInput.DrawWithCaret(WorkSurface(), kTextColour, false);
        if (openId == kNameEntered)
            if (CharacterRecord* record = Record()) DrawTextToWorkSurface(53, 124, record->Name().c_str(), kTextColour);
    }
    // Comes last so that the dialog lies over the panel.
    if (ModalKind == kModalText) messageDialog.Draw();
}

void CCharCreateMenu::DrawSchoolAndStats() {
    const CharacterRecord* record = Record();
    if (!record || !controls) return;
    // The chosen school is marked by drawing its button in the hover look. Any value other than 2
    // or 3 marks the first school.
    const uint8_t button = record->school == 3 ? kSchool3 : record->school == 2 ? kSchool2 : kSchool1;
    const UIControl& c = controls[button];
    BltFastToBackBuffer(c.rect.left, c.rect.top, sheets[0], &c.srcHover, kBltFastKeyedWait);
    for (int k = 0; k < 5; ++k) {
        // In the stat rows the top-left of srcNormal is a place on the screen, not in an image.
        // Rows 14 to 18 take stats[0] to stats[4].
        const Rect& at = controls[kFirstStatRow + k].srcNormal;
        DrawDigits5(at.left, at.top, record->stats[k]);
    }
}

bool CCharCreateMenu::CheckName(char* name, int32_t length) {
    // The buffer needs length + 1 writable bytes. An empty name passes the loop and returns true,
    // so callers test for length 0 and the limits themselves.
    if (!name || length < 0) return false;
    name[length] = '\0';
    const auto* b = reinterpret_cast<const uint8_t*>(name);
    const size_t n = strnlen(name, size_t(length));
    for (size_t i = 0; i < n;) {
        // Plain letters and digits take one byte. A space or punctuation mark is neither this nor
        // a lead byte and fails the name.
        if (Letter(b[i]) || In(b[i], '0', '9')) {
            ++i;
            continue;
        }
        // A lead byte as the last one meets the terminator at name[length] and is refused.
        if (!IsLead(b[i]) || !AcceptedPair(b[i], b[i + 1])) return false;
        i += 2;
    }
    return true;
}

void CCharCreateMenu::DefaultLook(CharacterRecord* record, uint8_t kind) {
    if (!record) return;
    // Kind and tints are set before the table lookup, so with no table record they still change
    // while the looks keep their former values.
    record->kind = kind;
    record->tint[0] = 0;
    for (int i = 1; i <= 5; ++i) record->tint[i] = 1;
    // Kinds count from 1 and table rows from 0, so kind 4 reads row 3.
    const CharRecord* kindRecord = TableMgr.GetChar(int(kind) - 1);
    if (!kindRecord) return;
    record->look[0] = kindRecord->bodyTexture;
    for (int i = 0; i < 4; ++i) record->look[1 + i] = kindRecord->defaultParts[i];
    record->look[5] = kindRecord->defaultPart5;
}

uint8_t CCharCreateMenu::PrepareNewCharacter() {
    CSelectScene* scene = Scene();
    if (!scene || SelectedSlot < 0 || SelectedSlot > 2) return 0;
    CharacterSlot& slot = scene->slots[SelectedSlot];
    // Returning 0 here leaves the record untouched, and the create button then sends nothing.
    if (slot.slotNumber == 0) return 0;
    CharacterRecord& r = slot.record;
    // Hit points and stamina depend on the third stat and the school, with fractions cut off. The
    // starting stats give 38 and 21 for school 1 (v = 8), 48 and 34 for school 2 (v = 10), and 70
    // and 39 for school 3 (v = 15, where 52.5 counts as 52).
    const int32_t v = r.stats[2];
    r.level = 1;
    switch (r.school) {
    case 2:
        r.hp = r.hpMax = 18 + 3 * v;
        r.staminaMax = int16_t(9 + int32_t(2.5 * v));
        break;
    case 3:
        r.hp = r.hpMax = 18 + int32_t(3.5 * v);
        r.staminaMax = int16_t(9 + 2 * v);
        break;
    default:
        r.hp = r.hpMax = 18 + int32_t(2.5 * v);
        r.staminaMax = int16_t(9 + int32_t(1.5 * v));
        break;
    }
    const auto& tile = kCreationTiles[platform::sys::Rand() % 4];
    r.creationTileX = tile[0];
    r.creationTileZ = tile[1];
    r.energy = r.energyMax = 0;
    // Clears the low byte only and keeps the high one as it was.
    r.unused84 = uint16_t(r.unused84 & 0xFF00);   // the byte after the energy
    r.experience = 0;
    const uint32_t* firstLevel = TableMgr.GetLevel(1);
    r.nextLevelExperience = firstLevel ? *firstLevel : 0;
    r.statusText[13] = r.statusText[14] = 0;   // the u16 at record offset 30
    r.fame = 0;
    r.stamina = 0;
    r.pkValue = 0;
    // The items go to fixed bag places 0 to 3, so pressing create again after a refusal overwrites
    // them instead of adding more. Ids count from 1 and the table from 0; an item missing from the
    // table gets durability 0.
    for (size_t i = 0; i < std::size(kStartingItems); ++i) {
        ItemSlot item;
        item.itemId = kStartingItems[i];
        item.count = 1;
        const ItemRecord* itemRecord = TableMgr.FindItem(int(kStartingItems[i]) - 1);
        item.durability = itemRecord ? itemRecord->maxDurability : 0;
        r.bag[i] = item;
    }
    return slot.slotNumber;
}

void CCharCreateMenu::RebuildPreview(CharacterRecord record) {
    CSelectScene* scene = Scene();
    if (!scene || SelectedSlot < 0 || SelectedSlot > 2 || !scene->previews[SelectedSlot]) return;
    CCharPreview& preview = *scene->previews[SelectedSlot];
    const float frame = preview.frame;   // the animation goes on where it was
    preview.Build(record, 0);
    // Has to follow Build, which sets the kind record and weapon style the motion is looked up by.
    // It resets the frame to 1, hence the value put back below.
    preview.SetMotion(CSelectScene::kFrontMotion);
    preview.frame = frame;
}

void CCharCreateMenu::OnControlClick(uint8_t control) {
    // OnMouse calls this for whatever is hovered, so the state test is what tells a click from
    // mere hovering.
    if (control >= controlCount || !controls || controls[control].state != kControlClicked) return;
    CharacterRecord* record = Record();
    if (!record) return;
    // A click on any other control ends name entry. If something was typed, openId switches Draw
    // over to the name held in the record, which OnMouse has already filled.
    if (control != kNameField && ImeInput.fieldId == kPlainEntryField) {
        char typed[sizeof ImeInput.typedText + sizeof ImeInput.compositionText] = {};
        if (ImeInput.GetText(typed) > 0) openId = kNameEntered;
        ImeInput.SetActive(false, 0, nullptr);
    }
    // Counts up to 13 bytes, one more than kMaxName, so that a name that is too long can be told
    // from one of exactly 12.
    const int32_t length = int32_t(strnlen(record->name.data(), kNameBytes - 1));
    switch (control) {
    case kNameField:
        if (length != 0 && openId == kNameEntered) {
            openId = 1;
            ImeInput.typedText[0] = ImeInput.compositionText[0] = '\0';
        }
        // The name starts empty on each entry; OnMouse fills it again from the input text.
        record->name.fill(0);
        ImeInput.SetActive(true, uint8_t(kMaxName), nullptr);
        break;
    case kNameCheck: {
        ImeInput.typedText[0] = ImeInput.compositionText[0] = '\0';
        if (length == 0) { messageDialog.Show(kMessageEmpty); break; }
        if (length < kMinName || length > kMaxName || !CheckName(record->name.data(), length)) {
            messageDialog.Show(kMessageBadName);
            break;
        }
        ByteWriter w;
        w.U16(packet::kNameCheckRequest);
        // Two bytes of type and 14 of name make the 16 of kNameCheckSize.
        w.FixedString(record->Name(), kNameBytes);
        SendRequestOnce(w);
        break;
    }
    // Only tints 1, 2 and 5 can be stepped here. A change of body or school goes through
    // DefaultLook and sets them back to 1.
    case kTint1: StepTint(record->tint[1]); RebuildPreview(*record); break;
    case kTint5: StepTint(record->tint[5]); RebuildPreview(*record); break;
    case kTint2: StepTint(record->tint[2]); RebuildPreview(*record); break;
    case kBody2:
        record->bodyType = 2;
        // Kinds 1 to 3 are body type 1 with schools 1 to 3, and kinds 4 to 6 the same schools with
        // body type 2, so school 2 becomes kind 5 here.
        DefaultLook(record, uint8_t(record->school + 3));
        RebuildPreview(*record);
        break;
    case kBody1:
        record->bodyType = 1;
        DefaultLook(record, record->school);
        RebuildPreview(*record);
        break;
    case kSchool1:
    case kSchool2:
    case kSchool3: {
        // Each row adds up to 55. The first has to match the stats CCharSelectMenu gives a new
        // slot, since school 1 is preselected there without a click here.
        static const int16_t kStats[3][5] = {{12, 8, 8, 12, 15}, {10, 15, 10, 10, 10}, {10, 12, 15, 10, 8}};
        const int school = control - kSchool1 + 1;
        record->school = uint8_t(school);
        for (int k = 0; k < 5; ++k) record->stats[k] = kStats[school - 1][k];
        // The same numbering from both choices: body type 2 with school 3 gives 6 - 3 + 3 = 6,
        // body type 1 with school 3 gives 3.
        DefaultLook(record, uint8_t(3 * record->bodyType - 3 + school));
        RebuildPreview(*record);
        break;
    }
    case kCreateButton: {
        if (length == 0) { messageDialog.Show(kMessageEmpty); break; }
        // The name is tested again because nothing requires the name check button to have been
        // used first.
        if (length < kMinName || length > kMaxName || !CheckName(record->name.data(), length)) {
            messageDialog.Show(kMessageBadName);
            break;
        }
        if (PrepareNewCharacter() == 0) break;   // an empty slot has nothing to create
        ByteWriter w;
        w.U16(packet::kCreateCharacterRequest);
        w.U32(LoginTicket);
        w.I16(SelectedSlot);
        w.U16(record->school);
        w.FixedString(record->Name(), kNameBytes);
        record->Serialize(w);
        // Resizing appends the zero bytes behind the serialized record; the fields before them
        // have to keep this order.
        w.Data().resize(w.Size() + kCreateTail, 0);
        SendRequestOnce(w);
        break;
    }
    case kBack:
        // Going back drops all choices: the slot returns to its default value and its preview is
        // deleted.
        Scene()->slots[SelectedSlot] = CharacterSlot{};
        ReturnToSelect();
        Scene()->DeletePreview(SelectedSlot);
        break;
    default:
        break;
    }
}

// Back on the select sub-screen, the camera where it stands there, the panel armed to slide in again.
void CCharCreateMenu::ReturnToSelect() {
    // Used without a null test, so callers have to make sure of the scene first.
    CSelectScene* scene = Scene();
    scene->MoveCamera(-47, 750, -2700, 0, 400, 0);
    // Slots stand 120 degrees apart, so slot 2 turns the stage by 240.
    scene->TurnStage(120.0f * float(SelectedSlot) * CSelectScene::kDegreesToRadians);
    SelectSubScreen = 0;
    StartTimer(kSlideSteps);
    scene->SwitchMusic(1, 0);
}

void CCharCreateMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before anything is parsed, so even a short or unexpected packet makes the panel
    // usable again.
    requestPending = 0;
    CSelectScene* scene = Scene();
    if (!scene || SelectedSlot < 0 || SelectedSlot > 2) return;
    CharacterSlot& slot = scene->slots[SelectedSlot];
    ByteReader in(body, length);
    if (type == packet::kNameCheckReply) {
        const uint8_t result = in.U8(), reason = in.U8();
        if (!in.Ok()) return;
        if (result != 0) {
            openId = kNameEntered;
            messageDialog.Show(kMessageFree);
        } else {
            // A refused name is wiped, so the player has to enter another before creating.
            slot.record.name.fill(0);
            messageDialog.Show(reason == kReasonNameTaken || reason == kReasonSlotTaken ? kMessageTaken : kMessageRefused);
        }
        return;
    }
    if (type != packet::kCreateCharacterReply) return;
    // The reply is read into locals and the slot is written only after the length test, so a
    // cut-off reply leaves it as it was.
    char address[sizeof slot.serverAddress] = {};
    in.Bytes(address, sizeof address);
    const uint16_t port = in.U16();
    if (!in.Ok()) return;
    // Up to the terminator and always terminated: a full 16 bytes keeps 15.
    std::memset(slot.serverAddress, 0, sizeof slot.serverAddress);
    std::memcpy(slot.serverAddress, address, strnlen(address, sizeof slot.serverAddress - 1));
    slot.port = port;
    slot.map = slot.record.school;
    ReturnToSelect();
    if (CCharPreview* preview = scene->previews[SelectedSlot].get()) {
        // Slot 0 stands at 270 degrees, which is x near 0 and z at minus the radius; slots 1 and 2
        // stand at 150 and 30.
        const float a = (270.0f - 120.0f * float(SelectedSlot)) * CSelectScene::kDegreesToRadians;
        preview->position[0] = CSelectScene::kCarouselRadius * std::cos(a);
        preview->position[1] = 0;
        preview->position[2] = CSelectScene::kCarouselRadius * std::sin(a);
        // Draw uses the stored matrix, so a new position does not show until this has run.
        preview->UpdateWorldMatrix();
    }
}
