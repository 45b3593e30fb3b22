#pragma once
// A fresh game folder for one test, named after it (tests of one program run side by side in one
// working directory). It is the root of every game path while it lives.
#include <filesystem>
#include <string>

class ScratchGameDir {
public:
    ScratchGameDir();
    ~ScratchGameDir();
    ScratchGameDir(const ScratchGameDir&) = delete;
    ScratchGameDir& operator=(const ScratchGameDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string HostPath(const std::string& relative) const { return (m_path / relative).string(); }

private:
    std::filesystem::path m_path;
};
