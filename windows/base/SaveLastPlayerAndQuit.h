#pragma once
// Writes the last character played ("LastPlayerPos", "LastPlayerName") and posts the quit message
// with exit code 0. The message box's kinds 8 and 9 and the system window's quit answer call it.
class CGameSceneLink;

void SaveLastPlayerAndQuit(CGameSceneLink* scene);
