#pragma once
// A character of a sample kind with a name, its look built from the loaded tables and archives,
// standing on a cell.
#include "world/CCharacter.h"

inline void MakeSampleCharacter(CCharacter& c, uint8_t kind, const char* name, float cellX, float cellZ) {
    CharacterRecord r;
    r.kind = kind;
    r.school = SchoolOfKind(kind);
    r.bodyType = kind <= 3 ? 1 : 2;
    r.SetName(name);
    c.LoadAppearance(&r);
    c.PlaceAt({cellX, 0, cellZ});
}
