#pragma once
// Root of the graphics device, the characters and world objects, every window and most effects:
// owners delete any of them through a base pointer.
class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject() = default;
};
