// orven-loopback-server [--port N] [--game-port N] [--game-script FILE] [SCRIPT]: a login and game
// server on 127.0.0.1.
// Prints "listening on 127.0.0.1:PORT" for the login side first, then one line per connection event
// and packet. With a script it runs that script on the login side alone. Without one it answers the
// login requests from the account in loopback-account.bin of the working directory (made with two
// sample characters when missing), listens for the game side on a second port, logged as
// "game listening on 127.0.0.1:PORT", probes both every ten seconds and runs until it is stopped.
// The game side enters the account's characters, answers the options request, logs moves and
// attacks, and with --game-script FILE runs that script once the player is placed.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/loopback/GameResponder.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool ListenOn(LoopbackServer& server, int port) {
    if (port >= 0 && port <= 65535 && server.Listen(uint16_t(port))) return true;
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return false;
}

// An empty path reads nothing and succeeds.
bool ReadScript(const std::string& path, std::string& out) {
    if (path.empty()) return true;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, gamePort = 0;
    std::string scriptPath, gameScriptPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--game-port") == 0 && i + 1 < argc) gamePort = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--game-script") == 0 && i + 1 < argc) gameScriptPath = argv[++i];
        else scriptPath = argv[i];
    }
    std::string script, gameScript;
    if (!ReadScript(scriptPath, script) || !ReadScript(gameScriptPath, gameScript)) return 2;
    LoopbackServer login;
    if (!ListenOn(login, port)) return 2;
    login.SetLog(PrintLine);
    PrintLine("listening on 127.0.0.1:" + std::to_string(login.Port()));
    if (!scriptPath.empty()) {
        std::string error;
        if (!login.RunScript(script, &error)) {
            std::fprintf(stderr, "script failed: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    LoopbackServer game;
    if (!ListenOn(game, gamePort)) return 2;
    game.SetLog([](const std::string& line) { PrintLine("game " + line); });
    PrintLine("game listening on 127.0.0.1:" + std::to_string(game.Port()));
    LoginResponder responder(LoginResponder::kAccountFile, game.Port());
    if (!responder.Load()) {
        std::fprintf(stderr, "cannot write %s\n", LoginResponder::kAccountFile);
        return 2;
    }
    login.SetKeepAlive(10000);
    game.SetKeepAlive(10000);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    GameResponder gameSide(responder);
    gameSide.SetScript(gameScript);
    gameSide.SetLog([](const std::string& line) { PrintLine("game " + line); });
    responder.Serve(login, game, g_stop, &gameSide);
    return 0;
}
