/*
 * Serialises region data into the byte layouts of the map files. Each writer starts with the same
 * four-value header and appends its cells or lists in the order given, filling the gaps with
 * zeros. Sizes are not checked against the header, so the caller has to pass lists that match it.
 */
#include "tools/formats/MapFileWriter.h"

#include "platform/ByteWriter.h"

namespace {

void Header(ByteWriter& out, const MapHeader& h) {
    out.U16(h.w);
    out.U16(h.h);
    out.U16(h.w2);
    out.U16(h.h2);
}

void Zeros(ByteWriter& out, size_t n) { out.Data().insert(out.Data().end(), n, 0); }

void U16s(ByteWriter& out, const std::vector<uint16_t>& values) {
    for (uint16_t v : values) out.U16(v);
}

}  // namespace

MapHeader RegionHeader(uint16_t w, uint16_t h) {
    // A region of 4 by 2 gets 12 and 6 as its second pair. The products are cut to 16 bits, so
    // they fit up to 21845.
    return MapHeader{w, h, uint16_t(3 * w), uint16_t(3 * h)};
}

std::vector<uint8_t> WriteMa1(const MapHeader& header, const std::vector<MapCell>& cells) {
    ByteWriter out;
    Header(out, header);
    for (const MapCell& c : cells) {
        // A cell takes 14 bytes.
        out.U8(0);
        out.U8(c.wallMesh);
        out.U8(c.wallTexture);
        Zeros(out, 4);
        out.U8(c.waterKind);
        out.U16(c.waterTexture);
        out.U16(c.groundMesh);
        out.U16(c.groundTexture);
    }
    return std::move(out.Data());
}

std::vector<uint8_t> WriteCellBytes(const MapHeader& header, const std::vector<uint8_t>& bytes) {
    ByteWriter out;
    Header(out, header);
    out.Bytes(bytes.data(), bytes.size());
    return std::move(out.Data());
}

std::vector<uint8_t> WriteMa3(const MapHeader& header, const CWorldMap::ObjectLayer& layer) {
    ByteWriter out;
    Header(out, header);
    // All six counts stand before the first list, in 16 bits each, so a list can hold up to 65535
    // entries. The grid has no count of its own.
    out.U16(uint16_t(layer.refs.size()));
    out.U16(uint16_t(layer.refValues.size()));
    out.U16(uint16_t(layer.buildings.size()));
    out.U16(uint16_t(layer.buildingValues.size()));
    out.U16(uint16_t(layer.natures.size()));
    out.U16(uint16_t(layer.natureValues.size()));
    U16s(out, layer.grid);
    for (const PlacementRef& r : layer.refs) {
        out.U16(r.building);
        out.U16(r.nature);
    }
    U16s(out, layer.refValues);
    for (const BuildingPlacement& p : layer.buildings) {
        out.U16(p.kind);
        out.U8(p.flags);
        // The padding puts x at byte 16 of a 28-byte record; a nature record has no fade state and
        // takes 24 bytes, with x at byte 12.
        Zeros(out, 9);
        out.U8(p.fadeState);
        Zeros(out, 3);
        out.I32(p.x);
        Zeros(out, 4);
        out.I32(p.z);
    }
    U16s(out, layer.buildingValues);
    for (const NaturePlacement& p : layer.natures) {
        out.U16(p.kind);
        out.U8(p.flags);
        Zeros(out, 9);
        out.I32(p.x);
        Zeros(out, 4);
        out.I32(p.z);
    }
    U16s(out, layer.natureValues);
    return std::move(out.Data());
}
