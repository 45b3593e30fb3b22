#include "windows/CMsgBoxBase.h"

#include "gfx/BackBufferDraw.h"

uint8_t ModalKind = 0;

void CMsgBoxBase::Draw() {
    BltFastToBackBuffer(boxRect.left, boxRect.top, sheets[0], &bodySrc, kBltFastKeyedWait);
    for (uint8_t i = 0; i < controlCount; ++i) DrawControl(i);
}

uint8_t CMsgBoxBase::HitTest(const InputPoint* p) {
    if (ModalKind == kModalNone || !p) return 0;
    return p->x >= boxRect.left && p->x < boxRect.right && p->y >= boxRect.top && p->y < boxRect.bottom ? ModalKind : 0;
}

void CMsgBoxBase::SetButton(uint8_t control, Rect at, Rect normal, Rect hover, Rect pressed, uint8_t sheet) {
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    c.rect = at;
    c.srcNormal = normal;
    c.srcHover = hover;
    c.srcPressed = pressed;
    c.ownRects = 1;
    c.sheet = sheet;
    c.state = kControlNormal;
    c.id = control;
}
