// The process entry: the client's command line is its arguments joined by single spaces.
#include <string>

#include "app/WinMain.h"
#include "platform/Settings.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    window::InstallSignalHandlers();
    settings::Load();
    return WinMain(commandLine, 1);
}
