#pragma once
// Base of every window, dialog and message box: a flat array of control records whose images come
// from up to ten borrowed sheets, a state machine per control driven by the mouse, tooltips, the
// number, digit and gauge drawing, and the rule that a window never has two requests in flight.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "gfx/CBaseObject.h"
#include "input/CInputDevice.h"
#include "platform/ByteWriter.h"
#include "platform/Surface.h"
#include "platform/Text.h"

class CMenuBase;

// Control states.
constexpr uint8_t kControlDisabled = 0, kControlNormal = 1, kControlHovered = 2, kControlPressed = 3,
                  kControlHeld = 4, kControlClicked = 5;
constexpr uint8_t kNoControl = 0xFF;

struct UIControl {
    Rect rect;                              // on the screen; right and bottom exclusive
    Rect srcNormal, srcHover, srcPressed;   // own-rect mode: source rectangles on `sheet`
    uint16_t pieceNormal = 0;               // piece mode: indexes into the window's pieces;
    uint16_t pieceHover = 0;                // a slot control (kind 2) keeps its slot value in
    uint16_t piecePressed = 0;              // pieceNormal
    uint8_t id = 0;                         // equals the control's index
    uint8_t sheet = 0;
    uint8_t state = kControlDisabled;
    char tooltip[81] = {};
    uint32_t ownRects = 0;
    uint8_t kind = 0;                       // 0 drawn by the base, 2 slot, other: the window draws it
};

struct ImagePiece {
    uint8_t sheet = 0;
    Rect rect;
};

extern uint8_t MouseCaptureId;   // MenuId of the window holding the mouse, 0 none

class CUIWindow : public CBaseObject {
public:
    CUIWindow();
    ~CUIWindow() override;

    virtual platform::text::Font Create();
    virtual void OnMouse(int32_t x, int32_t y, uint32_t flags);
    virtual void Draw();
    virtual void Release();
    virtual void OnControlDown(uint8_t) {}
    virtual void OnControlClick(uint8_t) {}
    virtual void OnControlRightClick(uint8_t) {}
    virtual void OnControlDoubleClick(uint8_t) {}
    virtual void Reserved() {}   // kept as part of the window's interface; nothing overrides or calls it
    virtual void OnPacket(uint16_t /*type*/, const uint8_t* /*body*/, uint32_t /*length*/) {}   // body after the type
    virtual void OnKeyDown(uint32_t) {}
    virtual void AlignRight();
    virtual void CenterHorizontally();
    virtual void AlignBottom();
    virtual uint8_t HitTest(const InputPoint* p);
    virtual void Close();

    void SetManager(CMenuBase* m) { if (m) manager = m; }
    void SetOwner(void* o) { owner = o; }
    uint8_t HitTestControls(int32_t x, int32_t y) const;
    void SetHoverState(uint8_t control, uint32_t flags);
    void ResetControlStates(uint8_t state);
    void SetControlState(uint8_t control, uint8_t state);
    void ClickControl(uint8_t control);
    void DrawControl(uint8_t index);
    // Game-menu image `image` as sheet `slot`, keyed with black; the pieces copied from a table of
    // pieceCount entries.
    void UseGameMenuSheet(uint8_t slot, int image);
    void CopyPieces(const ImagePiece* table);
    // A button drawn by the base: its id, rectangle, normal state and the pieces first, first + 1,
    // first + 2 for its normal, hover and pressed looks.
    void SetButton(uint8_t control, const Rect& r, uint16_t firstPiece);
    // The pieces of a control's normal, hover and pressed looks.
    void SetLooks(uint8_t control, uint16_t normal, uint16_t hover, uint16_t pressed);
    // Text-script line `line` as the control's tooltip; empty for line 0 or a line the script lacks.
    void SetTooltipLine(uint8_t control, int line);
    bool SendRequestOnce(const uint8_t* payload, uint32_t length);   // true when it went out
    bool SendRequestOnce(const ByteWriter& packet) {
        return SendRequestOnce(packet.Data().data(), uint32_t(packet.Size()));
    }
    // After the base Create: game-menu images as sheets 0.., keyed with black; the piece table; every
    // control given its id, its rectangle and the normal state.
    void LoadLayout(std::span<const int> sheetImages, std::span<const ImagePiece> pieceTable,
                    std::span<const Rect> controlRects);

    // The one control event of the last pass, with a control hovered and no request pending: a left
    // double click inside (when the window takes them), else a left release, else a left press goes
    // to the hovered control. The caller checks that no message box is open.
    void RouteControlEvent(bool doubleClicks);

    bool IsLeftPressedInside() { return Inside(kMouseLeftDown); }
    bool IsLeftReleasedInside() { return Inside(kMouseLeftUp); }
    bool IsRightReleasedInside() { return Inside(kMouseRightUp); }   // kept as part of the window's interface; nothing calls it today
    bool IsLeftDoubleClickInside() { return Inside(kMouseLeftDouble); }
    bool IsLeftHeldInside() { return Inside(kMouseLeftHeld); }

    uint8_t GetControlKind(uint8_t control) const;
    void SetControlKind(uint8_t control, uint8_t kind);
    uint16_t GetSlotValue(uint8_t control) const;
    uint16_t GetPieceNormal(uint8_t control) const { return PieceOf(control, &UIControl::pieceNormal); }
    uint16_t GetPieceHover(uint8_t control) const { return PieceOf(control, &UIControl::pieceHover); }
    uint16_t GetPiecePressed(uint8_t control) const { return PieceOf(control, &UIControl::piecePressed); }
    void SetPieceNormal(uint8_t control, uint8_t piece) { SetPiece(control, &UIControl::pieceNormal, piece); }
    void SetPieceHover(uint8_t control, uint8_t piece) { SetPiece(control, &UIControl::pieceHover, piece); }
    void SetPiecePressed(uint8_t control, uint8_t piece) { SetPiece(control, &UIControl::piecePressed, piece); }
    Surface* GetPieceSheet(uint8_t piece) const;
    const Rect* GetPieceRect(uint8_t piece) const;

    void DrawTextToWorkSurface(int32_t x, int32_t y, const char* text, uint32_t colour);
    void DrawTextGdi(const char* text, const Rect* r, uint32_t colour, uint8_t align, const uint32_t* background);
    void DrawWrappedText(const char* text, const Rect* r);
    void DrawNumber(Rect dest, uint32_t value, uint8_t basePiece, uint8_t align);
    void DrawDigits5(int32_t x, int32_t y, int32_t value);
    void DrawGauge(Rect src, int32_t maximum, int32_t x, int32_t y, int32_t value, uint8_t sheet);
    void DrawControlGauge(int32_t maximum, int32_t value, uint8_t control);
    void PositionScrollThumb(uint16_t control, uint16_t first, uint16_t last, uint16_t position, uint16_t range,
                             uint16_t height, uint8_t direction, uint8_t mode);

    platform::text::Font font = platform::text::kNoFont;
    std::unique_ptr<UIControl[]> controls;
    uint8_t controlCount = 0;
    std::unique_ptr<ImagePiece[]> pieces;
    uint8_t pieceCount = 0;
    uint8_t hovered = kNoControl;
    int32_t mouseX = 0, mouseY = 0;
    uint32_t mouseFlags = 0;
    Rect rect;
    Surface* sheets[10] = {};
    // The full-screen surface text boxes and entry carets go through, made on first use: most
    // windows never draw one, and a scene has some fifty windows of 600 KB each.
    Surface* WorkSurface();
    std::unique_ptr<Surface> workSurface;
    Surface* digitSheet = nullptr;
    void* owner = nullptr;
    CMenuBase* manager = nullptr;
    uint8_t openId = 0xFF;
    uint32_t requestPending = 0;

private:
    bool Inside(uint32_t flag);
    uint16_t PieceOf(uint8_t control, uint16_t UIControl::*field) const;
    void SetPiece(uint8_t control, uint16_t UIControl::*field, uint8_t piece);
    bool ValidPiece(uint16_t piece) const { return pieces && piece < pieceCount; }
};
