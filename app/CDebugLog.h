#pragma once
// The run log "Debug.txt" in the working directory: a start stamp when the client starts, an end
// stamp when it ends. Each write opens and closes the file, so the log is whole after every write.
#include <string>

class CDebugLog {
public:
    CDebugLog();                          // replaces the file and writes the start stamp
    virtual ~CDebugLog();                 // appends the end stamp
    void Write(const std::string& text);  // appends the text
    void WriteEndStamp();                 // what the destructor writes, for an end that runs none

    static constexpr const char* kFileName = "Debug.txt";
};
