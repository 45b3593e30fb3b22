// orven-launch-encode ADDRESS PORT TICKET: the launcher's side of the launch-argument codec. Prints
// the client's command line, read with the same client.ini settings as the client.
#include <cstdio>
#include <string>

#include "app/LaunchArgs.h"
#include "platform/Settings.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: orven-launch-encode ADDRESS PORT TICKET\n");
        return 2;
    }
    platform::settings::Load();
    LaunchCodecSettings codec = LoadLaunchCodecSettings();
    SetLaunchCodecTables(codec.forward);
    std::string line;
    for (int i = 1; i < 4; ++i) {
        if (i > 1) line += '/';
        line += EncodeLaunchArg(argv[i], codec.offset);
    }
    std::printf("%s\n", line.c_str());
    return 0;
}
