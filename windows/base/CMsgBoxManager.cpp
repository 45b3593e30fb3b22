/*
 * Creates and frees the four boxes and looks up the open one again for each mouse or draw call, so
 * opening or closing a box takes nothing more than a change of ModalKind. A box that failed to
 * allocate stays null and is passed over.
 */
#include "windows/base/CMsgBoxManager.h"

#include <new>

#include "platform/System.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

template <class Box>
void Make(Box*& box, const char* name) {
    // An existing box is kept and only its Create runs again.
    if (!box) box = new (std::nothrow) Box();
    if (!box) {
        platform::sys::MessageBox(nullptr, std::string("Error: ") + name, "Error");
        return;
    }
    box->Create();
}

template <class Box>
void Free(Box*& box) {
    if (!box) return;
    // Release comes before the delete so that the box's own override runs, which for the input box
    // ends text entry. Nulling the pointer makes a second ReleaseAll harmless.
    box->Release();
    delete box;
    box = nullptr;
}

}  // namespace

CMsgBoxManager::~CMsgBoxManager() { ReleaseAll(); }

void CMsgBoxManager::CreateAll() {
    Make(okText, "MSGBoxOkText");
    Make(combo, "MSGBoxOkCencelCombo");
    Make(text, "MSGBoxOkCencelText");
    Make(input, "MSGBoxOkCencelInput");
}

void CMsgBoxManager::ReleaseAll() {
    Free(okText);
    Free(combo);
    Free(text);
    Free(input);
}

CMsgBoxBase* CMsgBoxManager::Open() {
    switch (ModalKind) {
    case kModalOkText: return okText;
    case kModalCombo: return combo;
    case kModalText: return text;
    case kModalInput: return input;
    default: return nullptr;   // the confirm and login dialogs are driven by their owners
    }
}

void CMsgBoxManager::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    if (CMsgBoxBase* box = Open()) box->OnMouse(x, y, flags);
}

void CMsgBoxManager::Draw() {
    if (CMsgBoxBase* box = Open()) box->Draw();
}

uint8_t CMsgBoxManager::HitTest(const InputPoint*) { return ModalKind; }
