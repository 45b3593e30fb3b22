#pragma once
// The forbidden-word filter over the curse list: separators are ignored when looking for a word, a
// found word is replaced by its replacement or empties the whole line when it has none.
#include <cstddef>

// 1 when the text without separators holds a word of the table manager's list, else 0 (also for null).
int ContainsForbiddenWord(const char* text);
// Rewrites text (a buffer of size bytes) in place when it holds a word; returns text.
char* FilterForbiddenWords(char* text, size_t size);

// The same over a given list (a NUL-terminated curse.tbl text; null holds no word).
int ContainsForbiddenWord(const char* list, const char* text);
char* FilterForbiddenWords(const char* list, char* text, size_t size);
