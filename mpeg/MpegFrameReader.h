#pragma once
// Pulls MPEG audio frames from the decoder's input: sync search and confirmation, the frame body,
// and the layer III main-data reservoir.
#include <cstdint>
#include <vector>

#include "mpeg/MpegBitReader.h"
#include "mpeg/MpegHeader.h"

struct AudioDecoder;

class MpegFrameReader {
public:
    static constexpr size_t kFrameBufferBytes = 2048;
    static constexpr size_t kReservoirBytes = 4096;
    static constexpr size_t kPadBytes = 16;           // so a prefetching bit reader stays inside

    explicit MpegFrameReader(AudioDecoder* decoder);
    void Reset();
    // Reads the next frame (header, side information or body, main data into the reservoir).
    // 0 read; -700 rejected header (read again to search on); -514 end of input; input errors.
    int ReadFrame();
    const MpegHeader& Header() const { return m_header; }
    // A bit reader over the frame body after the header and CRC (layers I and II, layer III side info).
    MpegBitReader Body() const;
    // Layer III: gathers the main data that the side information points to. False when the reservoir
    // does not hold it (the frame is then silence). On success Main() reads it.
    bool TakeMainData(uint32_t mainDataBegin, uint32_t totalBits);
    MpegBitReader Main() const { return MpegBitReader(m_main.data(), m_mainView); }

private:
    int Read(uint8_t* buffer, uint32_t bytes);
    int Search();

    AudioDecoder* m_decoder;
    std::vector<uint8_t> m_frame;       // header-less body or side information (+ CRC)
    std::vector<uint8_t> m_main;        // layer III main data of the current frame
    std::vector<uint8_t> m_reservoir;   // ring
    uint32_t m_bodyBytes = 0;
    uint32_t m_crcBytes = 0;
    uint32_t m_resFrameStart = 0;
    uint32_t m_resWrite = 0;
    uint32_t m_resFill = 0;
    uint32_t m_mainBytes = 0;           // this frame's main data bytes
    bool m_confirmed = false;
    int m_step = 0;
    bool m_pending = false;
    MpegHeader m_pendingHeader;
    MpegHeader m_header;
    uint32_t m_wrapRest = 0;
    uint32_t m_mainView = 0;
};
