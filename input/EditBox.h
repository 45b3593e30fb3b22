#pragma once
// The hidden edit control behind the one text-entry line: it owns the keyboard while a field is
// active, takes typed text and editing keys from the input layer and passes Enter, Escape and the
// page keys on to the main window, as the original's subclassed edit control did.
#include <cstdint>
#include <string>

#include "platform/System.h"

class CEditLine;

// The main window's procedure, which takes the keys the line passes on; null drops them.
using EditBoxKeyTarget = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

void EditBox_Create(WindowHandle mainWindow, EditBoxKeyTarget keyTarget = nullptr);
void EditBox_Destroy();
bool EditBox_Exists();
void EditBox_SetText(bool on, uint8_t maxLength, const char* text);   // on: focus to the edit line
void EditBox_Sync(int32_t x, int32_t y);       // moves the entry line and reads its text
const char* EditBox_SyncedText();              // the text the last EditBox_Sync read (260-byte buffer)
size_t EditBox_GetSelStart();                  // the caret index
void EditBox_ComposeText(const char* text, uint32_t mode);
// Takes what the input layer collected for the focused line; keys the line does not keep go to
// the main window's procedure. The main loop calls it before every idle pass.
void EditBox_ProcessInput();
// Presents the frame while the edit control exists: the desktop's own input-method windows stand
// over the game window by themselves, so this is the back buffer's present. False before creation.
bool EditBox_Draw();
CEditLine& EditBox_Line();                     // the line itself (tests)

constexpr int kEditBoxWidth = 1200;
constexpr int kEditBoxHeight = 40;
