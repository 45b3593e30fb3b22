#pragma once
// Creation of a module instance that is opened by name (the file input and the file output).
#include "mpeg/AudioDecoder.h"

// Module needs the fields name, node and decoder; a missing name is reported with the detail given.
template <class Module>
int32_t CreateNamedModule(DecoderModuleInstance** out, const char* name, DecoderModuleNode* node,
                          AudioDecoder* decoder, const char* nullNameDetail) {
    if (!out || !name || !*name) {
        DecoderNotifyError(decoder, node ? node->id : 0, "internal error", nullNameDetail);
        return kDecoderInvalidParameters;
    }
    auto* m = new Module;
    m->name = name;
    m->node = node;
    m->decoder = decoder;
    *out = m;
    return kDecoderOk;
}
