#pragma once
// The message box with a text field; kind 2 is the character-select window's delete check, whose OK
// sends the typed text as request 0x10 and keeps `requestPending` set until the answer. The field and
// the request are not built yet: the select scene only clears the pending mark on the answer.
#include <cstdint>

#include "windows/CMsgBoxBase.h"

class MSGBoxOkCencelInput : public CMsgBoxBase {
public:
    void Open(uint8_t boxKind) { kind = boxKind; }
};
