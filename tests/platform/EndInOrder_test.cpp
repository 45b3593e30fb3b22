// An exit from inside the run, as a library may call it while the mixer's thread plays: the end
// steps run last added first, the status is kept, and no static object is torn down.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/Audio.h"
#include "platform/System.h"

namespace {

void Append(const std::string& path, const char* text) {
    std::ofstream(path, std::ios::app) << text;
}

// A static object the ending must leave alone: its destructor would run under the mixer's thread.
struct Watched {
    std::string path;
    ~Watched() { Append(path, "destroyed;"); }
};

TEST(EndInOrder, AnExitRunsTheStepsKeepsItsStatusAndTearsNothingDown) {
    const std::string path = (std::filesystem::temp_directory_path() / ("orven-end-" + std::to_string(getpid()))).string();
    std::filesystem::remove(path);
    EXPECT_EXIT({
        static Watched watched{path};
        platform::sys::AddEndStep([path] { Append(path, platform::audio::IsOpen() ? "log with sound;" : "log;"); });
        platform::sys::EndInOrderOnExit(true);
        if (!platform::audio::Open()) Append(path, "no sound;");   // the mixer's thread runs while exit comes
        platform::sys::AddEndStep([path] { Append(path, platform::audio::IsOpen() ? "sound open;" : "sound stopped;"); });
        std::exit(3);
    }, ::testing::ExitedWithCode(3), "");
    std::ostringstream s;
    s << std::ifstream(path).rdbuf();
    // Last added first: the check still finds the device open, the log finds it stopped.
    EXPECT_EQ(s.str(), "sound open;log;");
    std::filesystem::remove(path);
}

TEST(EndInOrder, OffAnExitDestroysTheStaticObjects) {
    const std::string path = (std::filesystem::temp_directory_path() / ("orven-end-off-" + std::to_string(getpid()))).string();
    std::filesystem::remove(path);
    EXPECT_EXIT({
        static Watched watched{path};
        platform::sys::AddEndStep([path] { Append(path, "log;"); });
        platform::sys::EndInOrderOnExit(true);
        platform::sys::EndInOrderOnExit(false);   // main has returned
        std::exit(0);
    }, ::testing::ExitedWithCode(0), "");
    std::ostringstream s;
    s << std::ifstream(path).rdbuf();
    EXPECT_EQ(s.str(), "destroyed;");
    std::filesystem::remove(path);
}

}  // namespace
