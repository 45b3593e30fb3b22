#pragma once
// The layout both dialogs of the character screens share: the body and backdrop art on sheet 0, the
// box on the screen, and the OK button's three looks.
#include "windows/base/CMsgBoxBase.h"

namespace login_dialog {

constexpr Rect kBodySrc{132, 178, 487, 264};
constexpr Rect kShadeSrc{20, 15, 373, 99};
constexpr Rect kBox{133, 179, 486, 263};
constexpr Rect kOkNormal{511, 298, 556, 315}, kOkHover{494, 43, 539, 61}, kOkPressed{494, 62, 539, 80};

// The body, backdrop and box of a freshly created dialog, with no message yet.
inline void LayOut(CMsgBoxBase& box) {
    box.bodySrc = kBodySrc;
    box.shadeSrc = kShadeSrc;
    box.boxRect = box.shadeRect = kBox;
    box.messageSrc = box.messagePos = Rect{};
}

}  // namespace login_dialog
