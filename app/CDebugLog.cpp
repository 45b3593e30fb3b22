/*
 * Replaces the log at construction and appends local-time stamps to it; the stamps go through
 * Write, which hands the file's name to each append and keeps no handle between calls.
 */
#include "app/CDebugLog.h"

#include <cstdio>

#include "platform/Files.h"
#include "platform/System.h"

namespace {

std::string Stamp(const char* format) {
    platform::sys::LocalTime t = platform::sys::GetLocalTime();
    char buf[96];
    // The format needs six unsigned conversions, since the values are passed in this fixed order.
    std::snprintf(buf, sizeof buf, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace

CDebugLog::CDebugLog() {
    platform::files::DeleteFile(kFileName);
    platform::files::CreateEmptyFile(kFileName);
    Write(Stamp("[LOG_START] %u/%u/%u %u:%u:%u \n"));
}

CDebugLog::~CDebugLog() { WriteEndStamp(); }

void CDebugLog::WriteEndStamp() { Write(Stamp("[LOG_END] %u/%u/%u %u:%u:%u")); }

void CDebugLog::Write(const std::string& text) {
    // A log that cannot be opened loses the stamp; nothing is reported.
    platform::files::AppendToFile(kFileName, text.data(), text.size());
}
