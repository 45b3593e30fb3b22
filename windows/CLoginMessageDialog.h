#pragma once
// The one-button message dialog of the character screens: one of eight fixed messages, drawn as an
// image of the menu art. Until its drawing and mouse handling are built it only records its kind.
#include <cstdint>

#include "windows/CMsgBoxBase.h"

class CLoginMessageDialog : public CMsgBoxBase {
public:
    void Show(uint8_t messageKind) { kind = messageKind; }   // 0..7
};
