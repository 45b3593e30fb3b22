// orven-mpeg-decode IN OUT: decodes an MPEG audio file through the decoder's own file input, MPEG
// codec and file output modules. OUT is "wav:file", "raw:file", a plain file name (raw) or "-".
#include <cstdio>

#include "mpeg/AudioDecoder.h"
#include "mpeg/FileInputModule.h"
#include "mpeg/FileOutputModule.h"
#include "mpeg/MpegCodecModule.h"

namespace {
// Writing to stderr keeps decoder messages out of anything sent to standard output.
void Report(uint32_t, int32_t source, int32_t, const char* message, const char* detail) {
    std::fprintf(stderr, "orven-mpeg-decode: [%d] %s: %s\n", source, message, detail);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orven-mpeg-decode IN OUT   (OUT: wav:file, raw:file, file or -)\n");
        return 2;
    }
    AudioDecoder* decoder = nullptr;
    if (DecoderNew(&decoder) != kDecoderOk) return 1;
    DecoderSetNotify(decoder, Report, 0);
    DecoderModule codec, input, output;
    GetMpegCodecModule(&codec);
    GetFileInputModule(&input);
    GetFileOutputModule(&output);
    // The decoder is handed the addresses of these locals, so they stay in scope until
    // DecoderDelete has run.
    DecoderAddCodecModule(decoder, &codec);
    DecoderAddInputModule(decoder, &input);
    DecoderAddOutputModule(decoder, &output);
    // Each step runs only if the one before it succeeded, so rc keeps the first failure and the
    // play loop is then skipped.
    int32_t rc = DecoderInputNew(decoder, argv[1], -1);
    if (rc == kDecoderOk) rc = DecoderInputOpen(decoder);
    if (rc == kDecoderOk) rc = DecoderOutputNew(decoder, argv[2], -1);
    if (rc == kDecoderOk) rc = DecoderOutputOpen(decoder);
    int frames = 0;
    while (rc == kDecoderOk) {
        rc = DecoderPlay(decoder);
        if (rc == kDecoderOk) ++frames;
    }
    // The loop ends on any code but kDecoderOk, and only end of input counts as success. A failed
    // open therefore reports 0 frames and exits with 1.
    int status = rc == kDecoderEndOfInput ? 0 : 1;
    if (status) std::fprintf(stderr, "orven-mpeg-decode: failed with code %d after %d frames\n", int(rc), frames);
    // Setup may have stopped halfway: if OUT fails to open, only the input needs closing. A failed
    // output close turns even a full decode into exit code 1, while the input's close result is
    // ignored.
    if (decoder->output.open && DecoderOutputClose(decoder) != kDecoderOk) status = 1;
    if (decoder->input.open) DecoderInputClose(decoder);
    DecoderDelete(decoder);
    return status;
}
