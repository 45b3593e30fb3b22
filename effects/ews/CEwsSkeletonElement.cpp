/*
 * Stores and restores a skeleton as the base element, its name, a counted list of bones and then
 * the keys. Save and Load go through the bone fields in the same order, and that order is the
 * format. A refused Load can leave some bones in place, so the element is not to be used after it.
 */
#include "effects/ews/CEwsSkeletonElement.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsFields.h"
#include "effects/ews/EwsNames.h"

void CEwsSkeletonElement::ClearBones() {
    skeletonName.clear();
    bones.clear();
}

void CEwsSkeletonElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, skeletonName);
    out.U32(uint32_t(bones.size()));
    for (const auto& b : bones) {
        out.I32(b->parent);
        WriteEwsName(out, b->name);
        WriteFloats(out, b->restOffset);
        WriteFloats(out, b->restRotation);
        out.Bytes(b->carried, sizeof b->carried);
        WriteMatrix(out, b->local);
        WriteMatrix(out, b->inverseBind);
        WriteMatrix(out, b->world);
    }
    SaveKeys(chunk, pool);
}

bool CEwsSkeletonElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    if (!CEwsElement::Load(chunk, pool)) return false;
    ByteReader& in = chunk.In();
    std::string name = ReadEwsName(in);
    ClearBones();
    skeletonName = name;
    const uint32_t count = in.U32();
    // The count is held against the bytes left before memory is reserved: 1000 bytes admit at most
    // 3 bones of 296.
    if (!in.Ok() || count > in.Remaining() / EwsBone::kRecordSize) return false;
    bones.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto b = std::make_unique<EwsBone>();
        b->parent = in.I32();
        b->name = ReadEwsName(in);
        ReadFloats(in, b->restOffset);
        ReadFloats(in, b->restRotation);
        in.Bytes(b->carried, sizeof b->carried);
        ReadMatrix(in, b->local);
        ReadMatrix(in, b->inverseBind);
        ReadMatrix(in, b->world);
        // With 3 bones the parents -1 to 2 pass. The order is not checked, so a bone may be listed
        // before its parent.
        if (!in.Ok() || b->parent < -1 || b->parent >= int32_t(count)) return false;
        bones.push_back(std::move(b));
    }
    return LoadKeys(chunk, pool);
}
