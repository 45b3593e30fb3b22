#pragma once
// A fresh folder under the test's working directory that serves as the game folder while it lives.
#include <cstdint>
#include <span>
#include <string>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();   // removes the folder and restores the game folder "."
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string HostPath(const std::string& relative) const { return m_path + "/" + relative; }
    // Writes a file at a '/'-separated path inside the folder, creating its folders.
    void Write(const std::string& relative, std::span<const uint8_t> bytes) const;
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::string m_path;
};

// Fills gameDir with the sample game folder the build wrote once with orven-sample-data: writing it
// takes seconds under the sanitizers, copying it milliseconds. False, with the reason on stderr,
// where the build's folder is missing or the copy fails.
bool PutSampleData(const std::string& gameDir);
