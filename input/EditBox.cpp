#include "input/EditBox.h"

#include <cstring>
#include <vector>

#include "gfx/CGraphicsDevice.h"
#include "input/CEditLine.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"

namespace {

struct EditBoxState {
    bool exists = false;
    bool focused = false;
    WindowHandle mainWindow = nullptr;
    EditBoxKeyTarget keyTarget = nullptr;
    CEditLine line;
    int32_t lastX = 0, lastY = 0;
    char synced[260] = {};
    // Events held back to the next frame: a key the scene sees comes after the line's text of
    // the frame before, which its draw mirrors into the entry.
    std::vector<platform::input::FieldEvent> held;
};

EditBoxState& E() {
    static EditBoxState state;
    return state;
}

void CopyBounded(char* out, size_t size, const std::string& text) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

void EditBox_Create(WindowHandle mainWindow, EditBoxKeyTarget keyTarget) {
    E() = EditBoxState();
    E().exists = true;
    E().mainWindow = mainWindow;
    E().keyTarget = keyTarget;
}

void EditBox_Destroy() {
    if (E().focused) platform::input::StopTextInput();
    E() = EditBoxState();
}

bool EditBox_Exists() { return E().exists; }
CEditLine& EditBox_Line() { return E().line; }

void EditBox_SetText(bool on, uint8_t maxLength, const char* text) {
    EditBoxState& e = E();
    e.line.SetLimit(maxLength);
    e.line.SetText(on && text ? text : "");
    e.focused = on;
    e.held.clear();
    if (on) {
        platform::input::StartTextInput();
        platform::input::SetTextInputRect(e.lastX, e.lastY, kEditBoxWidth, kEditBoxHeight);
    } else {
        platform::input::StopTextInput();
    }
}

void EditBox_Sync(int32_t x, int32_t y) {
    EditBoxState& e = E();
    if (x != e.lastX || y != e.lastY) platform::input::SetTextInputRect(x, y, kEditBoxWidth, kEditBoxHeight);
    CopyBounded(e.synced, sizeof e.synced, e.line.Text());
    e.lastX = x;
    e.lastY = y;
}

const char* EditBox_SyncedText() { return E().synced; }

size_t EditBox_GetSelStart() { return E().line.Caret(); }

void EditBox_ComposeText(const char* text, uint32_t mode) {
    std::string old = E().line.Text();
    std::string add = text ? text : "";
    std::string composed;
    switch (mode) {
    case 1:
        composed = old + add;
        break;
    case 2:
        composed = add;
        break;
    case 3: {
        // Replaces what follows the command word: "/w old message" becomes "/w new ".
        size_t space = old.find(' ');
        if (space == std::string::npos) composed = old;
        else if (space > 0) composed = old.substr(0, space + 1) + add + " ";
        break;
    }
    default:
        break;
    }
    // The edit line keeps at most its limit: the composed text is cut on a character boundary.
    CEditLine& line = E().line;
    size_t limit = line.Limit();
    line.SetLimit(CEditLine::kMaxLimit);
    line.SetText(composed);
    line.SetLimit(limit);
}

void EditBox_ProcessInput() {
    EditBoxState& e = E();
    if (!e.exists) return;
    std::vector<platform::input::FieldEvent> events;
    events.swap(e.held);
    for (platform::input::FieldEvent& ev : platform::input::TakeFieldEvents()) events.push_back(std::move(ev));
    if (events.empty()) return;
    // Text and Enter typed between two frames (a fast typist, or a syllable committed by Enter):
    // the scene reads the entry's mirror, so a key for it waits a frame after the text changed.
    const std::string before = e.line.Text();
    for (size_t i = 0; i < events.size(); ++i) {
        const platform::input::FieldEvent& ev = events[i];
        if (!e.focused) continue;
        if (ev.kind == platform::input::FieldEvent::kText) {
            e.line.Insert(ev.text);
            continue;
        }
        switch (ev.virtualKey) {
        case platform::input::VK_RETURN:
        case platform::input::VK_ESCAPE:
        case platform::input::VK_PRIOR:
        case platform::input::VK_NEXT:
            if (e.line.Text() != before) {
                e.held.assign(events.begin() + std::ptrdiff_t(i), events.end());
                return;
            }
            e.line.OnKey(ev.virtualKey);
            // The scene's key handling sees these while the line has the keyboard.
            if (e.keyTarget) e.keyTarget(e.mainWindow, platform::messagequeue::WM_KEYDOWN, ev.virtualKey, 0);
            break;
        default:
            e.line.OnKey(ev.virtualKey);
            break;
        }
    }
}

bool EditBox_Draw() {
    if (!E().exists) return false;
    PresentBackBuffer();
    return true;
}
