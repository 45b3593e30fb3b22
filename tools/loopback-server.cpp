// orven-loopback-server [--port N] [SCRIPT]: a scripted server on 127.0.0.1. Prints
// "listening on 127.0.0.1:PORT" first, then one line per connection event and packet. Without a
// script it accepts one client, probes it every ten seconds and logs until the client closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/lib/LoopbackServer.h"

int main(int argc, char** argv) {
    int port = 0;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[++i]);
        else scriptPath = argv[i];
    }
    std::string script = "accept 600000\nkeepalive 10000\nserve\n";
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) { std::fprintf(stderr, "cannot read %s\n", scriptPath.c_str()); return 2; }
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    LoopbackServer server;
    if (port < 0 || port > 65535 || !server.Listen(uint16_t(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 2;
    }
    server.SetLog([](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); });
    std::printf("listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    std::string error;
    if (!server.RunScript(script, &error)) {
        std::fprintf(stderr, "script failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
