#pragma once
// Clocks, message boxes, processes, the system language and the 0..32767 random generator.
// Tests replace the clocks, the generator and the message box through the Set* hooks.
#include <cstdint>
#include <functional>
#include <string>

using WindowHandle = void*;   // the one game window, or null for "no owner"

namespace platform::sys {

struct LocalTime {
    unsigned year, month, day, hour, minute, second;
};

uint32_t GetTickCount();                 // milliseconds since start, wraps at 2^32
bool     QueryPerformanceFrequency(int64_t* ticksPerSecond); // false when no fine counter exists
int64_t  QueryPerformanceCounter();      // counter ticks
LocalTime GetLocalTime();
void     Sleep(uint32_t milliseconds);
void     SleepMicroseconds(uint32_t microseconds);   // for pacing finer than a millisecond

// A plain OK box; text and caption are UTF-8. Headless it is one line "caption: text" on stderr.
void MessageBox(WindowHandle owner, const std::string& text, const std::string& caption);

int  Rand();                             // 0..32767, the C runtime's sequence
void SRand(unsigned seed);

// Starts a program with an argument-free command line in the given folder. Gives false when the
// program could not be started.
bool StartProcess(const std::string& program, const std::string& directory);

[[noreturn]] void Exit(int code);        // runs the static destructors, like the C runtime's exit

// An end from inside the run (an `exit` called by a library or by the game, the X display lost)
// must not tear static objects down while other threads still use them. Such an end runs the end
// steps, last added first, once, and leaves with _exit and its status: no static destructor runs.
void AddEndStep(std::function<void()> step);
[[noreturn]] void EndInOrder(int code);
// While on (from main, around the run), every `exit` ends through EndInOrder with its status; off,
// an exit (main's return) destroys the static objects as usual.
void EndInOrderOnExit(bool on);

// The user's language: kLangKorean, kLangChinese or kLangOther, from LC_ALL, LC_MESSAGES or LANG.
enum Language { kLangOther = 0, kLangKorean = 1, kLangChinese = 2 };
Language GetSystemLanguage();

// Hooks for tests; an empty function restores the real service.
void SetTickCountHook(std::function<uint32_t()> hook);
void SetPerformanceCounterHook(std::function<bool(int64_t*)> frequency, std::function<int64_t()> counter);
void SetLocalTimeHook(std::function<LocalTime()> hook);
void SetMessageBoxHook(std::function<void(WindowHandle, const std::string&, const std::string&)> hook);
void SetRandHook(std::function<int()> hook);

// Whether message boxes can be shown on a display (set by the Window module once it has one).
void SetDisplayAvailable(bool available);

}  // namespace platform::sys
