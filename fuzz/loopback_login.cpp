// Sequences of login requests a client may send the loopback server: each record is a type selector
// byte, two length bytes and that many body bytes. Every answer carries the type it answers, and the
// account stays at most one character a slot in slots 0..2, as the list answer shows it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "tools/loopback/LoginResponder.h"

namespace {

constexpr uint16_t kTypes[] = {0x0008, 0x000B, 0x000C, 0x000F, 0x0010};
constexpr size_t kLongestRequest = 2100;   // past the creation request's 2026 bytes
constexpr uint16_t kGamePort = 4321;

// The account file goes to a folder of this run's own, made once and removed at the end.
struct AccountFolder {
    std::string folder;
    AccountFolder() {
        char name[] = "/tmp/orven-fuzz-login-XXXXXX";
        if (!mkdtemp(name)) __builtin_trap();
        folder = name;
    }
    ~AccountFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Path() const { return folder + "/" + LoginResponder::kAccountFile; }
};
const AccountFolder kAccount;

void CheckAccount(const std::vector<LoginResponder::Entry>& entries) {
    if (entries.size() > 3) __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].slot > 2) __builtin_trap();
        for (size_t j = 0; j < i; ++j)
            if (entries[j].slot == entries[i].slot) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoginResponder responder(kAccount.Path(), kGamePort);
    responder.SetEntries(LoginResponder::SampleCharacters());
    size_t at = 0;
    while (at + 3 <= size) {
        const uint16_t type = kTypes[data[at] % (sizeof kTypes / sizeof kTypes[0])];
        const size_t length = size_t(data[at + 1] | data[at + 2] << 8) % (kLongestRequest + 1);
        at += 3;
        const size_t n = length < size - at ? length : size - at;
        std::vector<uint8_t> request{uint8_t(type), uint8_t(type >> 8)};
        request.insert(request.end(), data + at, data + at + n);
        at += n;
        for (const auto& answer : responder.Answer(request)) {
            ByteReader in(answer.data(), answer.size());
            if (in.U16() != type || !in.Ok()) __builtin_trap();
        }
        CheckAccount(responder.Entries());
    }
    return 0;
}
