// The character record and the look built from it over the sample tables: the first 1944 bytes are
// the record (written back byte for byte), each byte after it a part number handed to ChangePart.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/System.h"
#include "tools/sampledata/SampleWorld.h"
#include "world/CCharacter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
    static SampleWorld world;   // kept for the run
    if (!world.Ok()) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    CharacterRecord record = CharacterRecord::Parse(in);
    if (!in.Ok()) return 0;
    ByteWriter out;
    record.Serialize(out);
    if (out.Size() != CharacterRecord::kSize || std::memcmp(out.Data().data(), data, CharacterRecord::kSize) != 0)
        __builtin_trap();

    CCharacter character;
    character.LoadAppearance(&record);
    while (in.Remaining()) character.ChangePart(in.I8());
    character.GetMoogongType(0);
    character.GetMoogongType(1);
    character.GetStanceMoogongType();
    character.GetActiveMoogongRecord();
    character.IsWeaponSuited();
    character.MotionFor(record.gmFlag);
    return 0;
}
