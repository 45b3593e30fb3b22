// The built client, started headless in a scratch game folder against a scripted loopback server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/LaunchArgs.h"
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"
#include "tools/loopback/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;

// How long the client may take to run to its end: a sanitized start on a loaded machine is slow, and
// the wait ends as soon as it has.
constexpr int kExitMs = 120000;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ClientBinary : public ::testing::Test {
protected:
    void SetUp() override {
        game = fs::temp_directory_path() / ("orven-client-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(game);
        fs::create_directories(game);
        ASSERT_TRUE(PutSampleData(game.string()));   // the tables and text scripts start-up needs
        SetLaunchCodecTables(DefaultLaunchCodecSettings().forward);
    }
    void TearDown() override {
        if (pid > 0) { kill(pid, SIGKILL); waitpid(pid, nullptr, 0); }
        fs::remove_all(game);
    }

    static std::string CommandLine(const std::string& host, int port, uint32_t ticket) {
        uint32_t offset = DefaultLaunchCodecSettings().offset;
        std::string line = EncodeLaunchArg(host.c_str(), offset);
        line += "/";
        line += EncodeLaunchArg(std::to_string(port).c_str(), offset);
        line += "/";
        line += EncodeLaunchArg(std::to_string(ticket).c_str(), offset);
        return line;
    }

    void Start(const std::string& commandLine, const char* videoDriver = "dummy") {
        std::string client = std::string(ORVEN_BIN_DIR) + "/orven";
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(game.c_str()) != 0) _exit(90);
            FILE* err = std::freopen("stderr.txt", "w", stderr);
            if (!err) _exit(91);
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);   // the mixer's thread runs all the same
            setenv("XDG_CONFIG_HOME", (game / "config").c_str(), 1);
            execl(client.c_str(), client.c_str(), commandLine.c_str(), static_cast<char*>(nullptr));
            _exit(92);
        }
    }

    // The exit status, or -1 when the client is still running after `ms`.
    int WaitExit(int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string Stderr() { return ReadFile(game / "stderr.txt"); }
    void ExpectBothStamps() {
        static const std::regex stamps(
            R"(\[LOG_START\] \d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{1,2}:\d{1,2} \n\[LOG_END\] \d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{1,2}:\d{1,2})");
        std::string log = ReadFile(game / "Debug.txt");
        EXPECT_TRUE(std::regex_match(log, stamps)) << log;
    }

    fs::path game;
    pid_t pid = -1;
};

TEST_F(ClientBinary, AnswersProbesShowsTheCloseOnceAndEndsOnSigterm) {
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    bool scriptOk = false;
    std::string error;
    std::thread script([&] {
        scriptOk = server.RunScript("accept 60000\nprobe\nexpect 0000 60000\nprobe\nexpect 0000 60000\nsend 1200 01\nclose\n", &error);
    });
    Start(CommandLine("127.0.0.1", server.Port(), 77));
    script.join();
    EXPECT_TRUE(scriptOk) << error;
    EXPECT_TRUE(Eventually([&] { return Count(Stderr(), "\n") > 0; })) << "the disconnection line on standard error";
    EXPECT_EQ(WaitExit(500), -1) << "the client must keep running after the server closed";
    // Without a display a box is its line on standard error: the disconnection's once, no other.
    EXPECT_EQ(Stderr(), "Error: 서버와의 연결이 끊어졌습니다.\n");
    ASSERT_GT(pid, 0);   // never kill(-1): that would signal every process we may reach
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitExit(kExitMs), 0);
    ExpectBothStamps();
}

// The X server goes away under the running client, as when the desktop session ends: the run ends
// in order, with an exit status, the log's end stamp and the settings file whole.
TEST_F(ClientBinary, EndsInOrderWhenItsXServerStops) {
    XServer x;
    if (std::string why; !x.Start(why)) GTEST_SKIP() << why;
    const fs::path store = game / "config" / "orven" / "registry";
    platform::registry::SetFilePath(store.string());
    const uint32_t volume = 7000;
    ASSERT_EQ(platform::registry::Set("SOFTWARE\\QELSTAR\\Config", "Sound Volume", platform::registry::kTypeDword, &volume, 4),
              platform::registry::Status::kOk);
    platform::registry::SetFilePath("");
    const std::string storeBefore = ReadFile(store);

    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    Start(CommandLine("127.0.0.1", server.Port(), 7), "x11");
    // Answered probes: the client runs its loop, its window on the X server.
    std::string error;
    ASSERT_TRUE(server.RunScript("accept 15000\nprobe\nexpect 0000 15000\nprobe\nexpect 0000 5000\n", &error))
        << error << "\n" << Stderr();
    x.Stop();   // only the X server this test started

    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(ended) << "the client kept running without its display\n" << Stderr();
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << Stderr();
    // Nothing on standard error: no fault reported (then exit(1)), and no box, which shows there once
    // the display is gone (while it lives a box would hold the loop, and the probes go unanswered).
    EXPECT_EQ(Stderr(), "");
    ExpectBothStamps();
    EXPECT_EQ(ReadFile(store), storeBefore);
}

TEST_F(ClientBinary, RefusalsBeforeTheWindow) {
    struct Case { const char* name; std::string line; std::string box; };
    const Case cases[] = {
        {"short command line", "ABCDEFGHIJK", "error: 실행할 수 없습니다\n"},
        {"garbage command line", "this/is/not an encoded line", "error: 실행할 수 없습니다\n"},
        {"nobody listening", CommandLine("127.0.0.1", 1, 5),
         "Error: 캐릭터의 정보를 불러오는데 실패했습니다.(매주 수요일 오전 08시부터 10시까지는 서버 점검 시간입니다.)\n"},
    };
    for (const auto& c : cases) {
        Start(c.line);
        EXPECT_EQ(WaitExit(kExitMs), 0) << c.name;
        EXPECT_EQ(Stderr(), c.box) << c.name;
        ExpectBothStamps();
    }
}

TEST_F(ClientBinary, PendingUpdatesArePutInPlace) {
    { std::ofstream(game / "Patchel.exe") << "old"; }
    { std::ofstream(game / "Patchel.bin") << "new updater"; }
    { std::ofstream(game / "Bordwen.bin") << "new board"; }
    Start("short");
    EXPECT_EQ(WaitExit(kExitMs), 0);
    EXPECT_EQ(ReadFile(game / "Patchel.exe"), "new updater");
    EXPECT_EQ(ReadFile(game / "Bordwen.exe"), "new board");
    EXPECT_FALSE(fs::exists(game / "Patchel.bin"));
    EXPECT_EQ(Stderr(), "error: 실행할 수 없습니다\n");   // then the normal start went on

    // A new client copy replaces this one, gets its run bit and is started without arguments.
    { std::ofstream(game / "Orven.exe") << "old client"; }
    { std::ofstream(game / "Orven.bin") << "#!/bin/sh\necho \"started $#\" > relaunched.txt\n"; }
    Start(CommandLine("127.0.0.1", 1, 5));
    EXPECT_EQ(WaitExit(kExitMs), 0);
    EXPECT_TRUE(Eventually([&] { return fs::exists(game / "relaunched.txt"); })) << "the pending update relaunched";
    EXPECT_EQ(ReadFile(game / "relaunched.txt"), "started 0\n");
    EXPECT_FALSE(fs::exists(game / "Orven.bin"));
    EXPECT_EQ(Stderr(), "");

    // A copy that cannot start is reported.
    { std::ofstream(game / "Orven.bin") << "not a program"; }
    Start(CommandLine("127.0.0.1", 1, 5));
    EXPECT_EQ(WaitExit(kExitMs), 0);
    EXPECT_EQ(Stderr(), "Error: Orven.exe is not found.\n");
}

}  // namespace
