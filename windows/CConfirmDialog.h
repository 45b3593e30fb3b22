#pragma once
// The two-button confirm dialog: one of four fixed questions whose OK runs the action of its kind
// (delete the selected character, quit). Until its drawing and actions are built it only records
// its kind.
#include <cstdint>

#include "windows/CMsgBoxBase.h"

class CConfirmDialog : public CMsgBoxBase {
public:
    void Show(uint8_t questionKind) { kind = questionKind; }   // 0..3
};
