/*
 * Makes a folder of its own for each object, points the client's file root at it, and fills it
 * with single files or the whole sample game. The root is one setting for the process, so the last
 * object made decides it and any object's end sets it back to ".".
 */
#include "support/ScratchDir.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    // The pid keeps programs running side by side apart, the counter the folders within one; a
    // leftover with the same name is removed next.
    m_path = (std::filesystem::current_path() / ("scratch-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(counter++))).string();
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    platform::files::SetRoot(m_path);
}

ScratchDir::~ScratchDir() {
    platform::files::SetRoot(".");
    // Errors go to ec, since an exception leaving a destructor would end the program.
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

bool PutSampleData(const std::string& gameDir) {
    const std::filesystem::path from = ORVEN_SAMPLE_GAME;
    std::error_code ec;
    // The stamp beside the folder, not the folder itself, tells that the sample is complete.
    if (!std::filesystem::exists(from.string() + ".stamp", ec)) {
        std::fprintf(stderr, "the build's sample folder %s is missing or unfinished\n", from.c_str());
        return false;
    }
    std::filesystem::copy(from, gameDir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "copying %s to %s: %s\n", from.c_str(), gameDir.c_str(), ec.message().c_str());
    return !ec;
}
