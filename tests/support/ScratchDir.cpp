#include "support/ScratchDir.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_path = (std::filesystem::current_path() / ("scratch-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(counter++))).string();
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    files::SetRoot(m_path);
}

ScratchDir::~ScratchDir() {
    files::SetRoot(".");
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void ScratchDir::Write(const std::string& relative, std::span<const uint8_t> bytes) const {
    std::filesystem::path p = HostPath(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void ScratchDir::Write(const std::string& relative, const std::string& text) const {
    Write(relative, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
