/*
 * Passes a text, or a numbered line of the text script, to the scene's notice box, dropping empty
 * ones.
 */
#include "windows/base/CGameSceneLink.h"

#include "data/CTextScript.h"
#include "ui/CNoticeBox.h"

void CGameSceneLink::ShowNotice(const char* text) {
    CNoticeBox* notices = Notices();
    if (notices && text && text[0]) notices->SetText(text, 0, nullptr);
}

void CGameSceneLink::ShowNoticeLine(int textLine) {
    if (TextScript) ShowNotice(TextScript->GetLine(textLine));
}
