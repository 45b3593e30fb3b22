#pragma once
// The chat line's yes: "y", "Y", or the Hangul jamo that the y key gives in Korean input mode, where
// the game's code page holds it (under GBK it has no character, and '?' is never a yes).
bool IsYesAnswer(const char* text);
