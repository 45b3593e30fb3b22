/*
 * Frames a body with its id and size, over an image when reading or a shared byte stream when
 * writing. Nested chunks write to that same stream, so a sub-chunk has to be closed before its
 * parent writes on.
 */
#include "effects/ews/CEwsChunk.h"

#include "effects/fx/CMemFile.h"

CEwsChunk::CEwsChunk(CMemFile& image) : m_image(&image), m_reading(true) {
    ByteReader& in = image.Reader();
    m_id = in.U16();
    m_size = in.U32();
}

CEwsChunk::CEwsChunk(ByteWriter& stream, uint16_t id) : m_stream(&stream), m_reading(false), m_id(id) {
    stream.U16(id);
    m_sizePosition = stream.Size();
    stream.U32(0);
    // In() hands out this reader on a writing chunk, so it is failed from the start.
    m_noInput.Fail();
}

int32_t CEwsChunk::Read(void* buffer, uint32_t n) {
    if (!m_reading || !m_image) return -1;
    return m_image->Reader().Bytes(buffer, n) ? int32_t(n) : -1;
}

void CEwsChunk::Write(const void* buffer, uint32_t n) {
    if (m_reading || !m_stream) return;
    m_stream->Bytes(buffer, n);
}

void CEwsChunk::Close() {
    if (m_reading || !m_stream) return;
    m_endPosition = m_stream->Size();
    // The 4 is the size field itself: a field at 2 and a stream ending at 20 give 14.
    m_size = uint32_t(m_endPosition - m_sizePosition - 4);
    m_stream->PutU32At(m_sizePosition, m_size);
}

ByteReader& CEwsChunk::In() { return m_reading && m_image ? m_image->Reader() : m_noInput; }

ByteWriter& CEwsChunk::Out() {
    if (m_reading || !m_stream) {
        // Emptied at each call so that discarded output does not pile up.
        m_noOutput.Data().clear();
        return m_noOutput;
    }
    return *m_stream;
}
