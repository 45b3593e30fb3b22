/*
 * Turns the decoder's byte input into whole frames with a resumable state machine. ReadFrame finds
 * a header, reads the body or side information, puts layer III main data into a ring and, until
 * the stream is confirmed, looks ahead at the next header. m_step records the stage reached, so a
 * call that fails on input can be repeated and goes on from there. For layer III, TakeMainData has
 * to run once after each frame read, because it keeps count of what the ring holds.
 */
#include "mpeg/MpegFrameReader.h"

#include <algorithm>
#include <cstring>

#include "mpeg/AudioDecoder.h"
#include "mpeg/DecoderModule.h"

MpegFrameReader::MpegFrameReader(AudioDecoder* decoder)
    : m_decoder(decoder), m_frame(kFrameBufferBytes + kPadBytes, 0),
      m_main(kFrameBufferBytes + kPadBytes, 0), m_reservoir(kReservoirBytes, 0) {}

void MpegFrameReader::Reset() {
    m_bodyBytes = m_crcBytes = 0;
    m_resFrameStart = m_resWrite = m_resFill = m_mainBytes = 0;
    m_confirmed = false;
    m_step = 0;
    m_pending = false;
    m_wrapRest = 0;
    m_header = MpegHeader();
}

int MpegFrameReader::Read(uint8_t* buffer, uint32_t bytes) {
    if (bytes == 0) return kDecoderOk;
    return DecoderInputRead(m_decoder, buffer, bytes);
}

int MpegFrameReader::Search() {
    for (;;) {
        uint8_t b[4];
        if (int rc = Read(b, 4)) return rc;
        uint32_t word = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        // Slides the window one byte at a time. Skipped bytes mean the old frame spacing no longer
        // holds, so the next frame has to be confirmed again.
        while (!MpegHeader::HasSync(word)) {
            m_confirmed = false;
            uint8_t next;
            if (int rc = Read(&next, 1)) return rc;
            word = (word << 8) | next;
        }
        MpegHeader h = MpegHeader::Unpack(word);
        if (h.Valid()) {
            m_header = h;
            return kDecoderOk;
        }
        m_confirmed = false;
    }
}

int MpegFrameReader::ReadFrame() {
    if (m_step == 0) {
        // The look-ahead has already consumed this header from the input, so it is used here
        // instead of a new search.
        if (m_pending) {
            m_header = m_pendingHeader;
            m_pending = false;
        } else if (int rc = Search()) {
            return rc;
        }
        m_step = 1;
    }
    const uint32_t frameBytes = m_header.FrameBytes();
    if (m_step == 1) {
        m_crcBytes = m_header.protection == 0 ? 2 : 0;
        if (m_header.Layer() == 3) {
            uint32_t side = m_header.SideInfoBytes() + m_crcBytes;
            if (int rc = Read(m_frame.data(), side)) return rc;
            m_bodyBytes = side;
            // The CRC bytes sit in front of the side information, not in the main data.
            uint32_t overhead = 4 + side;
            m_mainBytes = frameBytes > overhead ? frameBytes - overhead : 0;
            m_step = 2;
        } else {
            uint32_t body = frameBytes > 4 ? std::min<uint32_t>(frameBytes - 4, kFrameBufferBytes) : 0;
            if (int rc = Read(m_frame.data(), body)) return rc;
            m_bodyBytes = body;
            // Zeros behind the body keep a prefetching reader from picking up bytes of an earlier,
            // longer frame.
            std::memset(m_frame.data() + body, 0, kPadBytes);
            m_step = m_confirmed ? 0 : 4;
        }
    }
    if (m_step == 2) {
        // m_resWrite moves only after a successful read, so repeating this step gives the same
        // start.
        m_resFrameStart = m_resWrite;
        if (m_resWrite + m_mainBytes > kReservoirBytes) {
            // Example: with m_resWrite at 4000 and 300 bytes due, 96 go to the end, 204 to the
            // front, and m_resWrite becomes 204.
            uint32_t first = uint32_t(kReservoirBytes) - m_resWrite;
            if (int rc = Read(m_reservoir.data() + m_resWrite, first)) return rc;
            m_wrapRest = m_mainBytes - first;
            m_step = 3;
        } else {
            if (int rc = Read(m_reservoir.data() + m_resWrite, m_mainBytes)) return rc;
            m_resWrite = (m_resWrite + m_mainBytes) % kReservoirBytes;
            m_step = m_confirmed ? 0 : 4;
        }
    }
    if (m_step == 3) {
        if (int rc = Read(m_reservoir.data(), m_wrapRest)) return rc;
        m_resWrite = m_wrapRest;
        m_step = m_confirmed ? 0 : 4;
    }
    if (m_step == 4) {
        uint8_t b[4];
        int rc = Read(b, 4);
        // The last frame has no successor to check against, so it is accepted as it stands.
        if (rc == kDecoderEndOfInput) {
            m_step = 0;
            return kDecoderOk;
        }
        if (rc) return rc;
        m_step = 0;
        uint32_t word = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        MpegHeader next = MpegHeader::Unpack(word);
        if (!MpegHeader::HasSync(word) || !next.Valid()) return kDecoderLostSync;
        m_pendingHeader = next;
        m_pending = true;
        m_confirmed = true;
    }
    return kDecoderOk;
}

MpegBitReader MpegFrameReader::Body() const {
    MpegBitReader r(m_frame.data(), m_bodyBytes);
    r.Skip(int(m_crcBytes * 8));
    return r;
}

bool MpegFrameReader::TakeMainData(uint32_t mainDataBegin, uint32_t totalBits) {
    uint32_t bytes = (m_resWrite + kReservoirBytes - m_resFrameStart) % kReservoirBytes;
    m_resFill += bytes;
    // Holds when the bytes stored before this frame cover mainDataBegin: with 300 new bytes in an
    // empty ring, pointing back by 100 needs 400 and fails.
    bool available = mainDataBegin + bytes <= m_resFill;
    m_resFill = std::min<uint32_t>(m_resFill, kReservoirBytes);
    if (!available) return false;
    uint32_t want = std::min<uint32_t>((totalBits + 7) / 8, kFrameBufferBytes);
    uint32_t from = (m_resFrameStart + kReservoirBytes - (mainDataBegin % kReservoirBytes)) % kReservoirBytes;
    for (uint32_t i = 0; i < want; ++i) m_main[i] = m_reservoir[(from + i) % kReservoirBytes];
    std::memset(m_main.data() + want, 0, m_main.size() - want);
    m_mainView = want;
    return true;
}
