/*
 * Feeds the decoder bytes from a named file or from standard input, through the function table
 * that GetFileInputModule fills in. Open turns the name held by a FileInput into a stdio stream,
 * so Read, Seek and Size have nothing to work on until it has succeeded. The file and
 * standardInput fields are shared: Open sets them, Close clears them, and both Close and Destroy
 * test them so that the process's stdin stays open. Opening a name that ends in .mp3 also reads
 * tag text from the last 128 bytes and rewinds before decoding starts.
 */
#include "mpeg/FileInputModule.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "mpeg/AudioDecoder.h"
#include "mpeg/NamedModule.h"

namespace {

const char* const kGenres[80] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock"};

struct FileInput : DecoderModuleInstance {
    std::string name;
    DecoderModuleNode* node = nullptr;
    AudioDecoder* decoder = nullptr;
    std::FILE* file = nullptr;
    bool standardInput = false;
};

FileInput* Self(DecoderModuleInstance* i) { return static_cast<FileInput*>(i); }

int32_t Probe(const char*) { return kDecoderOk; }

int32_t Query(DecoderQueryInfo* info, int32_t flags) {
    if (!info) return kDecoderInvalidParameters;
    if (flags & kQueryModuleInfo) {
        CopyQueryText(info->name, "Input From File");
        CopyQueryText(info->description, "Version 1.2");
    }
    // index is an output here but an input for kQueryDeviceInfo, so a call with both flags reads
    // back the 2 and fails the range check below; ask for the count and for a device in separate
    // calls.
    if (flags & kQueryDeviceCount) info->index = 2;
    if ((flags & kQueryDeviceInfo) && !(flags & kQueryModuleInfo)) {
        if (info->index == 0) {
            CopyQueryText(info->name, "*");
            CopyQueryText(info->description, "any file name");
            info->flags = 1;
        } else if (info->index == 1) {
            CopyQueryText(info->name, "-");
            CopyQueryText(info->description, "standard input");
            info->flags = 0;
        } else {
            return kDecoderInvalidParameters;
        }
    }
    return kDecoderOk;
}

int32_t Create(DecoderModuleInstance** out, const char* name, DecoderModuleNode* node, AudioDecoder* decoder) {
    return CreateNamedModule<FileInput>(out, name, node, decoder, "null params or null/empty input name");
}

void Destroy(DecoderModuleInstance* i) {
    FileInput* f = Self(i);
    if (f->file && !f->standardInput) std::fclose(f->file);
    delete f;
}

// Copies a tag field, cuts it at its width and at a zero, and drops trailing spaces.
std::string TagField(const uint8_t* p, size_t width) {
    std::string s(reinterpret_cast<const char*>(p), width);
    // c_str() puts a zero after the last byte, so strlen stops at width even when the text fills
    // the whole field.
    s.resize(std::strlen(s.c_str()));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void ReadId3v1(FileInput* f) {
    // A file shorter than 128 bytes fails here and stays at its start, so no rewind is needed.
    if (std::fseek(f->file, -128, SEEK_END) != 0) return;
    uint8_t tag[128];
    if (std::fread(tag, 1, 128, f->file) != 128) {
        std::fseek(f->file, 0, SEEK_SET);
        return;
    }
    if (!std::memcmp(tag, "TAG", 3)) {
        // Offsets count from the start of the tag: title 3 + 30 = 33 is where artist begins, and
        // comment 97 + 30 = 127 is the genre byte.
        static const struct { const char* name; size_t at, width; } kFields[] = {
            {"id3/title", 3, 30}, {"id3/artist", 33, 30}, {"id3/album", 63, 30}, {"id3/year", 93, 4},
            {"id3/comment", 97, 30}};
        for (const auto& field : kFields)
            DecoderSetStatusString(f->decoder, field.name, TagField(tag + field.at, field.width).c_str());
        if (const char* genre = Id3GenreName(tag[127])) DecoderSetStatusString(f->decoder, "id3/genre", genre);
    }
    // The tag read left the position at the end of the file; without this the first Read would
    // find no data.
    std::fseek(f->file, 0, SEEK_SET);
}

int32_t Open(DecoderModuleInstance* i) {
    FileInput* f = Self(i);
    if (f->name == "-") {
        f->file = stdin;
        f->standardInput = true;
        return kDecoderOk;
    }
    errno = 0;
    f->file = std::fopen(f->name.c_str(), "rb");
    if (!f->file) {
        // errno is copied at once, because later library calls may change it.
        int e = errno;
        int32_t id = f->node ? f->node->id : 0;
        if (e == ENOENT) {
            DecoderNotifyError(f->decoder, id, "cannot open input file", "file not found");
            return kDecoderFileNotFound;
        }
        if (e == EACCES) {
            DecoderNotifyError(f->decoder, id, "cannot open input file", "permission denied");
            return kDecoderPermissionDenied;
        }
        DecoderNotifyError(f->decoder, id, "cannot open input file", std::strerror(e));
        return kDecoderCannotOpen;
    }
    const std::string& n = f->name;
    // The match is exact and needs at least one character before the suffix, so a.mp3 is searched
    // for a tag while A.MP3 and .mp3 are not.
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".mp3") == 0) ReadId3v1(f);
    return kDecoderOk;
}

int32_t Close(DecoderModuleInstance* i) {
    FileInput* f = Self(i);
    if (f->file && !f->standardInput) std::fclose(f->file);
    f->file = nullptr;
    f->standardInput = false;
    return kDecoderOk;
}

int32_t Read(DecoderModuleInstance* i, uint8_t* buffer, uint32_t bytes) {
    FileInput* f = Self(i);
    if (!f->file || !buffer) return 0;
    // All or nothing: with 100 bytes left, a request for 152 returns 0 although the position has
    // moved to the end.
    return std::fread(buffer, 1, bytes, f->file) == bytes ? int32_t(bytes) : 0;
}

int32_t Seek(DecoderModuleInstance* i, uint32_t offset) {
    FileInput* f = Self(i);
    if (!f->file) return kDecoderFailure;
    return std::fseek(f->file, long(offset), SEEK_SET) == 0 ? kDecoderOk : kDecoderFailure;
}

// The values match the device flags in Query; standardInput is set by Open, so the answer for "-"
// holds only after it.
uint32_t Flags(DecoderModuleInstance* i) { return Self(i)->standardInput ? 0 : 1; }

uint32_t Size(DecoderModuleInstance* i) {
    FileInput* f = Self(i);
    if (!f->file || f->standardInput) return 0;
    // Measuring moves the position, so it is saved and restored; 0 is the answer for an empty or
    // unmeasurable stream.
    long here = std::ftell(f->file);
    if (here < 0 || std::fseek(f->file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(f->file);
    std::fseek(f->file, here, SEEK_SET);
    return end > 0 && end <= long(UINT32_MAX) ? uint32_t(end) : 0;
}

} // namespace

const char* Id3GenreName(unsigned genre) { return genre < 80 ? kGenres[genre] : nullptr; }

int32_t GetFileInputModule(DecoderModule* out) {
    if (!out) return kDecoderInvalidParameters;
    *out = DecoderModule();
    out->version = kDecoderModuleVersion;
    DecoderInputEntries& e = out->input;
    e.probe = Probe;
    e.query = Query;
    e.create = Create;
    e.destroy = Destroy;
    e.open = Open;
    e.close = Close;
    e.read = Read;
    e.seek = Seek;
    e.getFlags = Flags;
    e.getSize = Size;
    return kDecoderOk;
}
