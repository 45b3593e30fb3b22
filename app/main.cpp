// The process entry: the client's command line is its arguments joined by single spaces.
#include <string>

#include "app/Globals.h"
#include "app/WinMain.h"
#include "platform/MessageQueue.h"
#include "platform/Settings.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    platform::messagequeue::InstallSignalHandlers();
    platform::settings::Load();
    // An exit from inside the run (a library's, the lost display's) stops the sound's thread and
    // stamps the log, and leaves without tearing down static objects that thread may still use.
    platform::sys::AddEndStep([] { RunLog.WriteEndStamp(); });
    platform::sys::EndInOrderOnExit(true);
    const int code = WinMain(commandLine, 1);
    platform::sys::EndInOrderOnExit(false);   // the orderly end: static objects go in their order
    return code;
}
