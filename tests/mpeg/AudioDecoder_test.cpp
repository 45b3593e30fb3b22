// The decoder object: module registration, queries, notifications, state checks, play time,
// seeks and the filter chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MpegTestSupport.h"

using namespace mpegtest;

namespace {

// Drives the decoder through its C-style calls and checks both the returned codes and the fields
// those calls leave in the object. Some tests build a bare decoder with DecoderNew and free it
// with DecoderDelete; the others borrow TestDecoder, which already has a codec and a memory input.
// Notices reach a test through a file-wide pointer that must be set before the call under test and
// cleared before the local list goes away. The filter tests add a small counting filter whose read
// calls the next node, so a read travels from the head of the chain down to the input module.
struct Notices {
    std::vector<std::string> lines;
};
// While this is null, Collect drops what it receives. The pointer refers to a local of the running
// test and owns nothing.
Notices* g_notices = nullptr;
// Joins a notice into one comparable string: source 0, message "internal error" and detail "input
// not open" become "0 internal error / input not open". The unnamed parameters are not checked by
// these tests.
void Collect(uint32_t, int32_t source, int32_t, const char* message, const char* detail) {
    if (g_notices) g_notices->lines.push_back(std::to_string(source) + " " + message + " / " + detail);
}

// Returns a filled descriptor by value, so a test can spoil its version or read pointer without
// affecting the next case.
DecoderModule MemoryModule() {
    DecoderModule m;
    GetMemoryInputModule(&m);
    return m;
}

} // namespace

// Both checks must give the same code with and without a notification callback. The decoder is new
// for each run, which is why a success is 0: that is the id of the first input module added.
TEST(AudioDecoder, ModuleDescriptorsAreChecked) {
    struct DescriptorCase {
        const char* name;
        // The accepted words share the two middle bytes 0x0404: 0x040401 and 0xFF040400 pass,
        // while 0x040500 differs in a middle byte and is refused.
        uint32_t version;
        // Used with a good version, so the version check passes and the missing method is what
        // gets refused.
        bool dropRead;
        int32_t result;
        // Null means that no notice may arrive, even with a callback set; the wrong version is
        // refused silently.
        const char* notice;
    };
    const DescriptorCase cases[] = {
        {"the lowest byte is free", 0x040401, false, 0, nullptr},
        {"the highest byte is free", 0xFF040400, false, 0, nullptr},
        {"another interface version", 0x040500, false, kDecoderWrongVersion, nullptr},
        {"a missing read method", 0x040400, true, kDecoderWrongState, "0 internal error / null 'read' method in module"},
    };
    for (const DescriptorCase& c : cases) {
        for (bool withCallback : {false, true}) {
            AudioDecoder* d = nullptr;
            ASSERT_EQ(DecoderNew(&d), kDecoderOk);
            Notices notices;
            g_notices = &notices;
            if (withCallback) DecoderSetNotify(d, Collect, 7);
            DecoderModule m = MemoryModule();
            m.version = c.version;
            if (c.dropRead) m.input.read = nullptr;
            EXPECT_EQ(DecoderAddInputModule(d, &m), c.result) << c.name;
            EXPECT_EQ(notices.lines.size(), size_t(withCallback && c.notice ? 1 : 0)) << c.name;
            if (withCallback && c.notice) {
                EXPECT_EQ(notices.lines[0], c.notice) << c.name;
            }
            // Cleared before the delete, so a notice sent during teardown could not add to the
            // list.
            g_notices = nullptr;
            DecoderDelete(d);
        }
    }
}

// Ids count up from 0 in the order of registration, separately for each kind of module. Passing -1
// instead of an id lets the decoder choose a module that accepts the name.
TEST(AudioDecoder, ModuleIdsAndProbing) {
    AudioDecoder* d = nullptr;
    DecoderNew(&d);
    DecoderModule memory = MemoryModule(), file;
    GetFileInputModule(&file);
    EXPECT_EQ(DecoderAddInputModule(d, &file), 0);
    EXPECT_EQ(DecoderAddInputModule(d, &memory), 1);
    SetMemoryInput("probe", SilentFrames(2));
    // The newest module is tried first: the memory input takes the name.
    ASSERT_EQ(DecoderInputNew(d, "probe", -1), kDecoderOk);
    EXPECT_EQ(d->input.module->id, 1);
    DecoderQueryInfo info;
    EXPECT_EQ(DecoderInputModuleQuery(d, 5, &info, kQueryModuleInfo), kDecoderNoSuchModule);
    EXPECT_EQ(DecoderInputModuleQuery(d, 1, &info, kQueryModuleInfo), kDecoderOk);
    // The query succeeds for the memory module, with a placeholder text in the name field.
    EXPECT_STREQ(info.name, "unknown module name");
    // The query structure carries input too: the device index is read from it, and index 1 is
    // refused here.
    info.index = 1;
    EXPECT_EQ(DecoderInputModuleQuery(d, 1, &info, kQueryDeviceInfo), kDecoderInvalidParameters);
    EXPECT_EQ(DecoderInputModuleQuery(d, 0, &info, kQueryModuleInfo), kDecoderOk);
    EXPECT_STREQ(info.name, "Input From File");
    // Id 0 exists among the inputs, but no codec was added, so the same number finds nothing here.
    EXPECT_EQ(DecoderCodecModuleQuery(d, 0, &info, kQueryModuleInfo), kDecoderNoSuchModule);
    DecoderDelete(d);
}

// On a decoder with no modules, each call must return the state error and send one notice saying
// what was missing.
TEST(AudioDecoder, StateViolationsAreRefused) {
    AudioDecoder* d = nullptr;
    DecoderNew(&d);
    Notices notices;
    g_notices = &notices;
    DecoderSetNotify(d, Collect, 0);
    // Gives the read a valid buffer, which leaves the closed input as the reason for the refusal.
    uint8_t byte;
    struct StateCase {
        const char* name;
        int32_t result;
        const char* detail;
    };
    // The calls run while this array is being built. Braced initialisers are evaluated in written
    // order, so notice i belongs to case i; moving a call out of the list would break that
    // pairing.
    const StateCase cases[] = {
        {"open without an input", DecoderInputOpen(d), "null input module"},
        {"close while closed", DecoderInputClose(d), "input not open"},
        {"read while closed", DecoderInputRead(d, &byte, 1), "input not open"},
        {"decode while closed", DecoderDecodeFrame(d, nullptr), "input not open"},
        {"play without output", DecoderPlay(d), "output not open"},
        {"close the output while closed", DecoderOutputClose(d), "output not open"},
        {"control block null", DecoderOutputGetControl(d, nullptr, 0), "null control block"},
    };
    // Stops the test before the loop indexes a list that is too short.
    ASSERT_EQ(notices.lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, kDecoderWrongState) << cases[i].name;
        EXPECT_EQ(notices.lines[i], std::string("0 internal error / ") + cases[i].detail) << cases[i].name;
    }
    g_notices = nullptr;
    DecoderDelete(d);
}

// A frame lasts 1152 / 44100 s, kept as 26122 whole microseconds. After 38 frames the sum is
// 992636, still below a second; the 39th makes it 1018758, which must become 1 s and 18758
// microseconds. The status shows the same time in hundredths: 18758 / 10000 gives 1.
TEST(AudioDecoder, PlayTimeCarriesIntoSeconds) {
    TestDecoder t;
    ASSERT_EQ(t.Open(SilentFrames(40)), kDecoderOk);
    ASSERT_EQ(DecodeAll(t.d, 1).frames, 1);
    EXPECT_EQ(t.d->playSeconds, 0u);
    EXPECT_EQ(t.d->playMicroseconds, 26122u);
    ASSERT_EQ(DecodeAll(t.d, 38).frames, 38);
    EXPECT_EQ(t.d->playSeconds, 1u);
    EXPECT_EQ(t.d->playMicroseconds, 39u * 26122u - 1000000u);
    EXPECT_EQ(t.d->status.seconds, 1u);
    EXPECT_EQ(t.d->status.hundredths, 1u);
}

// Ratios outside 0 to 1 are clamped: 2.0 lands on the end of the stream and -1.0 on its start.
TEST(AudioDecoder, SeeksAndReads) {
    TestDecoder t;
    std::vector<uint8_t> bytes = SilentFrames(10);
    ASSERT_EQ(t.Open(bytes), kDecoderOk);
    ASSERT_EQ(DecoderInputSeekToRatio(t.d, 2.0f), kDecoderOk);
    EXPECT_EQ(t.d->input.position, bytes.size());
    EXPECT_FLOAT_EQ(t.d->status.position, 1.0f);
    uint8_t b[4];
    EXPECT_EQ(DecoderInputRead(t.d, b, 4), kDecoderEndOfInput);
    // A read at the end returns the end code and leaves the position where it was.
    EXPECT_EQ(t.d->input.position, bytes.size());
    ASSERT_EQ(DecoderInputSeekToRatio(t.d, -1.0f), kDecoderOk);
    EXPECT_EQ(t.d->input.position, 0u);
    // All ten frames come out although the end was reached before, so seeking back also lifts the
    // end-of-input condition.
    EXPECT_EQ(DecodeAll(t.d).frames, 10);
}

// Naming the current input again must neither rebuild nor close it, whereas another name replaces
// it and leaves the new one closed until it is opened.
TEST(AudioDecoder, SameInputTwiceKeepsTheFirst) {
    TestDecoder t;
    ASSERT_EQ(t.Open(SilentFrames(3)), kDecoderOk);
    // A borrowed pointer, kept for comparing identity. It must not be followed once the input has
    // been replaced.
    DecoderModuleInstance* first = t.d->input.instance.get();
    EXPECT_EQ(DecoderInputNew(t.d, "stream", -1), kDecoderOk);
    EXPECT_EQ(t.d->input.instance.get(), first);
    EXPECT_EQ(t.d->input.open, 1u);
    EXPECT_EQ(DecoderInputNew(t.d, "other", -1), kDecoderOk);
    EXPECT_EQ(t.d->input.open, 0u);
}

namespace {
// One instance exists per filter node, so filters made from the same descriptor count separately.
struct CountingFilter : DecoderModuleInstance {
    uint32_t bytes = 0;
};
// Fetches the data from the next node and hands it on unchanged. Negative results are error codes
// and must not enter the sum, so only positive counts are added. The cast relies on create having
// made a CountingFilter for this node.
int32_t CountRead(DecoderFilterNode* self, uint8_t* buffer, uint32_t bytes) {
    int32_t n = DecoderChainInputRead(self->next, buffer, bytes);
    if (n > 0) static_cast<CountingFilter*>(self->instance)->bytes += uint32_t(n);
    return n;
}
// The name given here is what removal by name compares with.
int32_t FilterQuery(DecoderQueryInfo* info, int32_t) {
    std::snprintf(info->name, sizeof info->name, "counter");
    return kDecoderOk;
}
// Builds a descriptor that can be added several times, since create makes a new instance for each
// node and destroy deletes it.
DecoderInputFilter Counter() {
    DecoderInputFilter f;
    f.version = kDecoderModuleVersion;
    f.query = FilterQuery;
    f.create = [](DecoderModuleInstance** out, int32_t, AudioDecoder*) {
        *out = new CountingFilter;
        // The cast fixes the lambda's deduced return type to int32_t, whatever type the constant
        // has.
        return int32_t(kDecoderOk);
    };
    f.destroy = [](DecoderModuleInstance* i) { delete i; };
    f.read = CountRead;
    return f;
}
// Appends in call order, so the vector shows the chain from head to tail.
void Ids(void* user, DecoderFilterNode* node) { static_cast<std::vector<int32_t>*>(user)->push_back(node->id); }
} // namespace

// The position argument is -1 for the head or the id of the filter to go below. The chain grows as
// 1, then 2 1, then 2 1 3, and the filters are in place before Open so that they also see what
// opening reads.
TEST(AudioDecoder, FilterChains) {
    TestDecoder t;
    DecoderInputFilter counter = Counter();
    EXPECT_EQ(DecoderAddInputFilter(t.d, &counter, 0), 1);
    EXPECT_EQ(DecoderAddInputFilter(t.d, &counter, -1), 2);   // new head
    EXPECT_EQ(DecoderAddInputFilter(t.d, &counter, 1), 3);    // below 2: in front of the module
    EXPECT_EQ(DecoderAddInputFilter(t.d, nullptr, 0), kDecoderInvalidParameters);
    EXPECT_EQ(DecoderAddInputFilter(t.d, &counter, -2), kDecoderInvalidParameters);
    std::vector<int32_t> order;
    DecoderEnumInputFilters(t.d, Ids, &order);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3}));
    std::vector<uint8_t> bytes = SilentFrames(4);
    ASSERT_EQ(t.Open(bytes), kDecoderOk);
    DecodeAll(t.d);
    // Every filter saw every byte the codec read (the scan's block included).
    auto* head = static_cast<CountingFilter*>(t.d->inputFilters[0]->instance);
    // At least, not exactly: the block scanned while opening is read again when decoding starts.
    EXPECT_GE(head->bytes, bytes.size());
    // The results match the id left at the head: removing 2 leaves 1 3 and gives 1, removing 3
    // leaves 1 and gives 1, and removing 1 gives the terminal's 0.
    EXPECT_EQ(DecoderRemoveInputFilter(t.d, "counter", -2), 1);   // the first match by name: id 2
    EXPECT_EQ(DecoderRemoveInputFilter(t.d, nullptr, 0), 1);      // the one in front of the module: id 3
    EXPECT_EQ(DecoderRemoveInputFilter(t.d, nullptr, -1), 0);     // the head: only the terminal stays
    EXPECT_EQ(DecoderRemoveInputFilter(t.d, nullptr, -1), kDecoderFailure);
}

// Options set before Open must be in force afterwards. Channel setting 3 yields one output
// channel, and quality 2 halves the rate twice: 44100 / 4 = 11025.
TEST(AudioDecoder, OptionsReachTheCodec) {
    TestDecoder t;
    int8_t eq[64];
    // Runs from -32 to 31 without repeats, so a band stored in the wrong place would show.
    for (int i = 0; i < 64; ++i) eq[i] = int8_t(i - 32);
    DecoderSetEqualizer(t.d, eq);
    DecoderSetChannels(t.d, 3);
    DecoderSetQuality(t.d, 2);
    ASSERT_EQ(t.Open(SilentFrames(2)), kDecoderOk);
    EXPECT_EQ(DecoderGetChannels(t.d), 3);
    EXPECT_EQ(DecoderGetQuality(t.d), 2);
    int8_t back[64];
    ASSERT_EQ(DecoderGetEqualizer(t.d, back), kDecoderOk);
    EXPECT_EQ(std::vector<int8_t>(back, back + 64), std::vector<int8_t>(eq, eq + 64));
    // A null table means flat: it reads back as 64 zeros.
    DecoderSetEqualizer(t.d, nullptr);
    DecoderGetEqualizer(t.d, back);
    EXPECT_EQ(std::vector<int8_t>(back, back + 64), std::vector<int8_t>(64, 0));
    Decoded d = DecodeAll(t.d);
    EXPECT_EQ(d.channels, 1u);
    EXPECT_EQ(d.rate, 11025u);
}
