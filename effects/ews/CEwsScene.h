#pragma once
// A scene: a container (kind 1) of effect nodes that place, time and show the effects of its script.
#include <string>

#include "effects/ews/CEwsEffect.h"

class CEwsScene : public CEwsEffect {
public:
    explicit CEwsScene(const std::string& name) : CEwsEffect(name, kEwsSceneKind) {}
};
