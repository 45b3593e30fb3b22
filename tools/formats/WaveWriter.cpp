/*
 * Assembles the file from the inside out: the fmt body, then the form type and chunks, then the
 * outer RIFF header, which needs their total size. Declared sizes can be overridden separately
 * from the bytes that are written.
 */
#include "tools/formats/WaveWriter.h"

#include <filesystem>
#include <fstream>

#include "platform/ByteWriter.h"

namespace {

void Chunk(ByteWriter& out, const std::string& id, const std::vector<uint8_t>& body,
           std::optional<uint32_t> declared = std::nullopt) {
    out.FixedString(id, 4);
    out.U32(declared ? *declared : uint32_t(body.size()));
    out.Bytes(body.data(), body.size());
    // RIFF chunks start on even offsets, and the pad byte is not counted in the size: a 3-byte
    // body declares 3 and takes 4.
    if (body.size() & 1) out.U8(0);
}

}  // namespace

std::vector<uint8_t> BuildWaveFile(const WaveSpec& spec) {
    ByteWriter fmt;
    // Bits round up to whole bytes: 2 channels of 12 bits give 2 * 2 = 4.
    uint16_t blockAlign = uint16_t(spec.channels * ((spec.bitsPerSample + 7) / 8));
    fmt.U16(spec.formatTag);
    fmt.U16(spec.channels);
    fmt.U32(spec.sampleRate);
    fmt.U32(spec.sampleRate * blockAlign);
    fmt.U16(blockAlign);
    fmt.U16(spec.bitsPerSample);
    if (spec.formatTag != 1) {
        fmt.U16(spec.extraSizeField ? *spec.extraSizeField : uint16_t(spec.extra.size()));
        fmt.Bytes(spec.extra.data(), spec.extra.size());
    } else if (spec.pcmFmt18) {
        fmt.U16(0);
    }
    std::vector<uint8_t> fmtBody = fmt.Data();
    // This can only shorten the body. Without fmtSize the cut length is also the declared one.
    if (spec.fmtBytes && *spec.fmtBytes < fmtBody.size()) fmtBody.resize(*spec.fmtBytes);

    ByteWriter body;
    body.FixedString(spec.formType, 4);
    for (const auto& [id, bytes] : spec.chunksBefore) Chunk(body, id, bytes);
    Chunk(body, "fmt ", fmtBody, spec.fmtSize);
    if (spec.fact) Chunk(body, "fact", {0, 0, 0, 0});
    if (!spec.omitData) Chunk(body, "data", spec.samples, spec.dataSize);

    ByteWriter file;
    file.FixedString(spec.riffId, 4);
    // The body already includes the 4-byte form type, which the RIFF size counts.
    file.U32(spec.riffSize ? *spec.riffSize : uint32_t(body.Size()));
    file.Bytes(body.Data().data(), body.Size());
    return file.Data();
}

bool WriteWaveFile(const std::string& hostPath, const WaveSpec& spec) {
    std::error_code ec;
    std::filesystem::path path(hostPath);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::vector<uint8_t> bytes = BuildWaveFile(spec);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples) {
    ByteWriter out;
    for (int16_t s : samples) out.I16(s);
    return out.Data();
}
