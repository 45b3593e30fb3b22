#pragma once
// What the information box asks of the windows around it: which menu is current, where the
// warehouse stands, the icon banks and the martial-skill windows' name plates. The menu manager
// fills it in; the defaults answer that nothing is there.
#include <cstdint>

class CInfoBoxLink {
public:
    virtual ~CInfoBoxLink() = default;

    virtual uint8_t CurrentMenu() { return 0; }
    virtual int32_t WarehouseLeft() { return 0; }   // the warehouse window's left edge
    virtual void DrawItemFullIcon(uint16_t /*itemId*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void DrawSkillIcon(uint16_t /*skill*/, int32_t /*x*/, int32_t /*y*/) {}
    // Kind 1 the ordinary martial-skill window's plate, 2 the special window's.
    virtual void DrawNamePlate(uint8_t /*kind*/, uint16_t /*skill*/, int32_t /*x*/, int32_t /*y*/) {}
};
