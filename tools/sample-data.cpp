// orven-sample-data DIR: writes a small but complete and consistent game folder into DIR.
#include <cstdio>
#include <filesystem>

#include "tools/sampledata/SampleData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orven-sample-data DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    return WriteSampleData(argv[1]) ? 0 : 1;
}
