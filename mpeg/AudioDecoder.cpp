/*
 * Drives audio decoding by joining three replaceable modules: an input that supplies bytes, a
 * codec that turns them into samples and an output that takes the samples. Modules are registered
 * first, then an input and an output are created and opened; opening the input also picks the
 * codec from the stream type. DecoderPlay then handles one frame per call: it gets a buffer from
 * the output, decodes into it, announces a changed format and writes the samples. Input and output
 * calls run through a filter chain that ends in a terminal node with id 0, which calls the module
 * itself. The AudioDecoder object holds the shared state, such as open flags, byte position, play
 * time, options and properties.
 */
#include "mpeg/AudioDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands in for an output module without getCapabilities. Bit 22, which is kCapabilityQueryValue,
// is clear in it, so DecoderPlay does not ask such an output for a value.
constexpr uint32_t kOutputCapabilities = 0x7FBFFFFF;
constexpr uint32_t kCapabilityQueryValue = 0x400000;

// Reports a call made in the wrong state or a module lacking a required method: the notify
// callback gets the detail text and the caller gets kDecoderWrongState, so a check can refuse in
// one return statement.
int32_t Refuse(AudioDecoder* d, const char* detail) {
    DecoderNotifyError(d, 0, "internal error", detail);
    return kDecoderWrongState;
}

DecoderModuleNode* FindById(DecoderModuleNode* head, int32_t id) {
    for (DecoderModuleNode* n = head; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// Rebuilds the previous and next pointers from the vector order. The chain calls follow next and
// never look at the vector, so this has to run after each insertion or removal. The first node
// gets a null previous and the terminal node a null next.
void Relink(std::vector<std::unique_ptr<DecoderFilterNode>>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i]->previous = i ? chain[i - 1].get() : nullptr;
        chain[i]->next = i + 1 < chain.size() ? chain[i + 1].get() : nullptr;
    }
}

// The chain is never empty, because DecoderNew puts the terminal node in and RemoveFilter refuses
// to take it out; front() relies on that.
DecoderFilterNode* Head(std::vector<std::unique_ptr<DecoderFilterNode>>& chain) { return chain.front().get(); }

// Copies the module into a new node at the head of the list and returns its id. Ids count up from
// 0 in order of registration, while the list runs from newest to oldest, so a search by probe
// meets the module added last first. The head is raw; moduleStore owns the nodes, and they keep
// their addresses when that vector grows.
int32_t Register(AudioDecoder* d, const DecoderModule* m, DecoderModuleNode*& head, uint32_t& count) {
    auto node = std::make_unique<DecoderModuleNode>();
    node->module = *m;
    node->id = head ? head->id + 1 : 0;
    node->next = head;
    head = node.get();
    d->moduleStore.push_back(std::move(node));
    ++count;
    return head->id;
}

// Answers for an input or output module that has no query method, as if it had exactly one device.
// A device count sets index to 1, and device information is given for index 0 alone; another index
// is an invalid parameter. The flags are tested in turn, so one call can ask for several things.
int32_t DefaultQuery(DecoderQueryInfo* info, int32_t flags) {
    if (flags & kQueryModuleInfo) {
        CopyQueryText(info->name, "unknown module name");
        info->description[0] = '\0';
    }
    if (flags & kQueryDeviceCount) info->index = 1;
    if (flags & kQueryDeviceInfo) {
        if (info->index != 0) return kDecoderInvalidParameters;
        CopyQueryText(info->name, "unknown device name");
        info->flags = 1;
        info->description[0] = '\0';
    }
    return kDecoderOk;
}

// Leaves index alone, because it is also an input: it tells the module's query which device is
// meant.
void ClearInfo(DecoderQueryInfo* info) {
    info->flags = 0;
    info->name[0] = '\0';
    info->description[0] = '\0';
}

// Ends an instance through its module's own destroy method when there is one. release() gives up
// ownership before the call, so the unique_ptr does not delete the object a second time.
void DestroyInstance(std::unique_ptr<DecoderModuleInstance>& instance, void (*destroy)(DecoderModuleInstance*)) {
    if (!instance) return;
    if (destroy) destroy(instance.release());
    else instance.reset();
}

// Sets status.position to a ratio from 0 to 1. A codec that can map offsets to ratios takes
// precedence over the plain share of bytes read: 250 of 1000 bytes gives 0.25. With neither a
// mapping nor a known size the ratio stays 0, which also avoids a division by zero.
void UpdatePosition(AudioDecoder* d) {
    float ratio = 0.0f;
    const DecoderCodecEntries* c = d->codec.module ? &d->codec.module->module.codec : nullptr;
    if (c && c->offsetToRatio && d->codec.instance)
        ratio = c->offsetToRatio(d->codec.instance.get(), d->input.position);
    else if (d->input.size)
        ratio = float(d->input.position) / float(d->input.size);
    d->status.position = std::min(ratio, 1.0f);
}

// Splits the play time into clock fields: 3725 seconds and 500000 microseconds become 1 hour, 2
// minutes, 5 seconds and 50 hundredths.
void UpdateTimecode(AudioDecoder* d) {
    d->status.hours = d->playSeconds / 3600;
    d->status.minutes = (d->playSeconds % 3600) / 60;
    d->status.seconds = d->playSeconds % 60;
    d->status.hundredths = uint32_t(double(d->playMicroseconds) * 0.0001);
}

// Puts the status back to its defaults for a new stream. The assignment wipes the two pointers in
// it, so the property list is saved beforehand and the stream type is aimed again at the decoder's
// own string. The list object stays the same and only its entries are cleared.
void ResetStatus(AudioDecoder* d) {
    PropertyList* props = d->statusProperties.get();
    d->status = DecoderStatus();
    d->statusStreamType.clear();
    d->status.streamType = d->statusStreamType.c_str();
    d->status.properties = props;
    PropertyListClear(props);
    d->playSeconds = d->playMicroseconds = 0;
}

// Hands the stored options to the current codec, with flags naming the ones that matter. Without a
// codec nothing is lost: the values stay in d->options, and SelectCodec passes them on once an
// instance exists.
void PassOptions(AudioDecoder* d, int32_t flags) {
    if (!d->codec.module || !d->codec.instance) return;
    const DecoderCodecEntries& c = d->codec.module->module.codec;
    if (c.setOptions) c.setOptions(d->codec.instance.get(), &d->options, flags);
}

// Picks the first codec in the list whose probe accepts the stream type, and makes sure an
// instance of it exists. The result is kDecoderNoCodec when none accepts, and in that case the
// present codec is left as it was.
int32_t SelectCodec(AudioDecoder* d) {
    const char* type = d->input.streamType.empty() ? "audio/unknown" : d->input.streamType.c_str();
    DecoderModuleNode* found = nullptr;
    for (DecoderModuleNode* n = d->codecList; n; n = n->next)
        if (n->module.codec.probe(type) == kDecoderOk) {
            found = n;
            break;
        }
    if (!found) return kDecoderNoCodec;
    // The same module keeps its instance across streams, so the codec is not created anew for each
    // input of the same kind.
    if (d->codec.instance && d->codec.module == found) return kDecoderOk;
    if (d->codec.module) DestroyInstance(d->codec.instance, d->codec.module->module.codec.destroy);
    // Cleared before create runs, so a failure below leaves no codec at all instead of a pointer
    // to the destroyed one.
    d->codec = AudioDecoderCodec();
    DecoderModuleInstance* instance = nullptr;
    int32_t rc = found->module.codec.create(&instance, type, d->input.name.c_str(), found, d);
    // Success without an instance counts as out of memory, and an instance left behind by a failed
    // create is destroyed here, since nobody else holds it.
    if (rc != kDecoderOk || !instance) {
        if (instance) found->module.codec.destroy(instance);
        return rc ? rc : kDecoderOutOfMemory;
    }
    d->codec.instance.reset(instance);
    d->codec.module = found;
    DecoderQueryInfo info;
    // The answer comes back in general fields: index carries the buffer size in bytes and flags
    // carries the capabilities.
    found->module.codec.query(&info, kQueryBufferBytes | kQueryCapabilities);
    d->codec.bufferBytes = uint32_t(info.index);
    d->codec.capabilities = uint32_t(info.flags);
    // A buffer too small for the new codec is dropped here. The places that use it allocate only
    // when it is empty, so a short one would otherwise never grow.
    if (!d->ownBuffer.empty() && d->ownBuffer.size() < d->codec.bufferBytes) d->ownBuffer.clear();
    // A fresh instance has not seen options set earlier, so all three groups are sent.
    PassOptions(d, kOptionChannels | kOptionQuality | kOptionEqualizer);
    return kDecoderOk;
}

// Shared by both filter chains. Returns the new filter's id, which is 1 or more, or the error code
// of the step that failed. The chain is not touched until everything that can be refused has
// passed; on an earlier return the node is simply freed.
int32_t AddFilter(AudioDecoder* d, std::vector<std::unique_ptr<DecoderFilterNode>>& chain, uint32_t version,
                  int32_t (*create)(DecoderModuleInstance**, int32_t, AudioDecoder*), int32_t position,
                  std::unique_ptr<DecoderFilterNode> node) {
    if (position < -1) return kDecoderInvalidParameters;
    if (!DecoderVersionAccepted(version)) return kDecoderWrongVersion;
    // Takes the smallest id not in use: with 1 and 3 taken, the new filter gets 2. Starting at 1
    // keeps 0 for the terminal node, which the chain calls recognise by that value.
    int32_t id = 1;
    for (;; ++id) {
        bool used = false;
        for (auto& n : chain) used |= n->id == id;
        if (!used) break;
    }
    node->id = id;
    node->decoder = d;
    if (create) {
        DecoderModuleInstance* instance = nullptr;
        // A filter's create runs before the node is linked in, so no chain call can reach a filter
        // that is only half set up.
        if (int32_t rc = create(&instance, id, d)) return rc;
        node->instance = instance;
    }
    size_t at = chain.size() - 1;   // in front of the terminal node
    // -1 puts the filter at the very front, where it sees calls first. From 2 upwards the position
    // is the id of the filter to go in front of; if no filter has that id, the new one stays just
    // before the terminal node.
    if (position == -1) {
        at = 0;
    } else if (position >= 2) {
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            if (chain[i]->id == position) at = i;
    }
    chain.insert(chain.begin() + std::ptrdiff_t(at), std::move(node));
    Relink(chain);
    return id;
}

// Shared by both chains; the two small functions fetch query and destroy from the input or the
// output half of a node. Returns the id of the filter now in front, which is 0 once only the
// terminal node is left, so a caller can keep removing until it gets 0.
template <class QueryOf, class DestroyOf>
int32_t RemoveFilter(std::vector<std::unique_ptr<DecoderFilterNode>>& chain, const char* name, int32_t id,
                     QueryOf queryOf, DestroyOf destroyOf) {
    // With the terminal node alone there is nothing to remove, and the check keeps chain.size() -
    // 2 below from going under zero.
    if (chain.size() < 2) return kDecoderFailure;
    // Starts out of range, so a search without a match falls into the failure test after it.
    size_t at = chain.size();
    // The id selects the way of searching: -2 by the name that the filter's query reports, -1 the
    // first filter, 0 the last one before the terminal node, and other values that exact id. A
    // null name finds nothing.
    if (id == -2) {
        for (size_t i = 0; i + 1 < chain.size() && name; ++i) {
            DecoderQueryInfo info;
            if (auto q = queryOf(*chain[i]); q && q(&info, kQueryModuleInfo) == kDecoderOk && !std::strcmp(info.name, name)) {
                at = i;
                break;
            }
        }
    } else if (id == -1) {
        at = 0;
    } else if (id == 0) {
        at = chain.size() - 2;
    } else {
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            if (chain[i]->id == id) at = i;
    }
    // Covers both a failed search and the terminal node, which must stay in place for Head and for
    // the end of each chain call.
    if (at >= chain.size() - 1) return kDecoderFailure;
    // The instance is destroyed before erase frees the node, because the pointer to it lives in
    // that node.
    if (auto destroy = destroyOf(*chain[at]); destroy && chain[at]->instance) destroy(chain[at]->instance);
    chain.erase(chain.begin() + std::ptrdiff_t(at));
    Relink(chain);
    return chain.front()->id;
}

} // namespace

// The chain calls: a filter's own method, else the next node, and at the terminal node the module.
int32_t DecoderChainInputOpen(DecoderFilterNode* n) {
    // A nonzero id marks a filter. Its method receives its own node, whose next pointer lets it
    // pass the call further down; a filter without the method is skipped by recursion. The
    // recursion ends at the terminal node, the one with id 0.
    if (n->id) return n->input.open ? n->input.open(n) : DecoderChainInputOpen(n->next);
    AudioDecoder* d = n->decoder;
    // The terminal step uses module and instance without a test, so callers must have made sure
    // that both are set. Open, close and read need no test of the method either, because
    // DecoderAddInputModule refuses a module that lacks one.
    return d->input.module->module.input.open(d->input.instance.get());
}
int32_t DecoderChainInputClose(DecoderFilterNode* n) {
    if (n->id) return n->input.close ? n->input.close(n) : DecoderChainInputClose(n->next);
    AudioDecoder* d = n->decoder;
    return d->input.module->module.input.close(d->input.instance.get());
}
int32_t DecoderChainInputRead(DecoderFilterNode* n, uint8_t* buffer, uint32_t bytes) {
    if (n->id) return n->input.read ? n->input.read(n, buffer, bytes) : DecoderChainInputRead(n->next, buffer, bytes);
    AudioDecoder* d = n->decoder;
    return d->input.module->module.input.read(d->input.instance.get(), buffer, bytes);
}
int32_t DecoderChainInputSeek(DecoderFilterNode* n, uint32_t offset) {
    if (n->id) return n->input.seek ? n->input.seek(n, offset) : DecoderChainInputSeek(n->next, offset);
    AudioDecoder* d = n->decoder;
    auto f = d->input.module->module.input.seek;
    // Seeking is optional for an input module. Without it the call fails, and DecoderInputSeek
    // then leaves the position unchanged.
    return f ? f(d->input.instance.get(), offset) : kDecoderFailure;
}
uint32_t DecoderChainInputFlags(DecoderFilterNode* n) {
    if (n->id) return n->input.getFlags ? n->input.getFlags(n) : DecoderChainInputFlags(n->next);
    AudioDecoder* d = n->decoder;
    auto f = d->input.module->module.input.getFlags;
    return f ? f(d->input.instance.get()) : 0;
}
uint32_t DecoderChainInputSize(DecoderFilterNode* n) {
    if (n->id) return n->input.getSize ? n->input.getSize(n) : DecoderChainInputSize(n->next);
    AudioDecoder* d = n->decoder;
    auto f = d->input.module->module.input.getSize;
    // A size of 0 stands for an unknown length here; UpdatePosition then has no byte ratio to
    // give.
    return f ? f(d->input.instance.get()) : 0;
}
int32_t DecoderChainInputMessage(DecoderFilterNode* n, int32_t a, int32_t b, int32_t c) {
    if (n->id) return n->input.sendMessage ? n->input.sendMessage(n, a, b, c) : DecoderChainInputMessage(n->next, a, b, c);
    AudioDecoder* d = n->decoder;
    auto f = d->input.module->module.input.sendMessage;
    return f ? f(d->input.instance.get(), a, b, c) : kDecoderFailure;
}
int32_t DecoderChainOutputOpen(DecoderFilterNode* n) {
    if (n->id) return n->output.open ? n->output.open(n) : DecoderChainOutputOpen(n->next);
    AudioDecoder* d = n->decoder;
    return d->output.module->module.output.open(d->output.instance.get());
}
int32_t DecoderChainOutputClose(DecoderFilterNode* n) {
    if (n->id) return n->output.close ? n->output.close(n) : DecoderChainOutputClose(n->next);
    AudioDecoder* d = n->decoder;
    return d->output.module->module.output.close(d->output.instance.get());
}
int32_t DecoderChainOutputWrite(DecoderFilterNode* n, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                                uint32_t channels, uint32_t sampleRate) {
    if (n->id)
        return n->output.write ? n->output.write(n, data, bytes, bytesPerSample, channels, sampleRate)
                               : DecoderChainOutputWrite(n->next, data, bytes, bytesPerSample, channels, sampleRate);
    AudioDecoder* d = n->decoder;
    // Called without a test, since write is one of the methods a module must have to be
    // registered.
    return d->output.module->module.output.write(d->output.instance.get(), data, bytes, bytesPerSample, channels,
                                                 sampleRate);
}
// Finds memory for one decoded frame. An output module may offer its own, so that the codec writes
// straight into it; otherwise the decoder's buffer is used, allocated on first need.
uint8_t* DecoderChainOutputBuffer(DecoderFilterNode* n, uint32_t bytes) {
    if (n->id) return n->output.getBuffer ? n->output.getBuffer(n, bytes) : DecoderChainOutputBuffer(n->next, bytes);
    AudioDecoder* d = n->decoder;
    if (auto f = d->output.module->module.output.getBuffer) return f(d->output.instance.get(), bytes);
    if (d->ownBuffer.empty()) d->ownBuffer.assign(std::max(d->codec.bufferBytes, bytes), 0);
    // An existing buffer is not enlarged here, so one that is too short gives null, which
    // DecoderPlay reports as out of memory.
    return d->ownBuffer.size() >= bytes ? d->ownBuffer.data() : nullptr;
}
int32_t DecoderChainOutputFormat(DecoderFilterNode* n, const DecoderFormat* format, uint32_t changeFlags) {
    if (n->id)
        return n->output.setFormat ? n->output.setFormat(n, format, changeFlags)
                                   : DecoderChainOutputFormat(n->next, format, changeFlags);
    AudioDecoder* d = n->decoder;
    auto f = d->output.module->module.output.setFormat;
    // A module that does not care about format changes counts as having accepted them, since each
    // write carries the format as well.
    return f ? f(d->output.instance.get(), format, changeFlags) : kDecoderOk;
}
int32_t DecoderChainOutputControl(DecoderFilterNode* n, DecoderControl* control, int32_t flags) {
    if (n->id)
        return n->output.getControl ? n->output.getControl(n, control, flags) : DecoderChainOutputControl(n->next, control, flags);
    AudioDecoder* d = n->decoder;
    if (auto f = d->output.module->module.output.getControl) return f(d->output.instance.get(), control, flags);
    // Without a method in the module, fields 2 to 6 get these fixed values and fields 0 and 1 stay
    // as the caller left them. The flags are not looked at in this case.
    const int32_t defaults[5] = {2, 100, 100, 50, 1};
    for (int i = 0; i < 5; ++i) control->fields[2 + i] = defaults[i];
    return kDecoderOk;
}
int32_t DecoderChainOutputValue(DecoderFilterNode* n, uint32_t* value) {
    if (n->id) return n->output.queryValue ? n->output.queryValue(n, value) : DecoderChainOutputValue(n->next, value);
    AudioDecoder* d = n->decoder;
    auto f = d->output.module->module.output.queryValue;
    return f ? f(d->output.instance.get(), value) : kDecoderFailure;
}
uint32_t DecoderChainOutputCapabilities(DecoderFilterNode* n) {
    if (n->id)
        return n->output.getCapabilities ? n->output.getCapabilities(n) : DecoderChainOutputCapabilities(n->next);
    AudioDecoder* d = n->decoder;
    auto f = d->output.module->module.output.getCapabilities;
    return f ? f(d->output.instance.get()) : kOutputCapabilities;
}
int32_t DecoderChainOutputMessage(DecoderFilterNode* n, int32_t a, int32_t b, int32_t c) {
    if (n->id)
        return n->output.sendMessage ? n->output.sendMessage(n, a, b, c) : DecoderChainOutputMessage(n->next, a, b, c);
    AudioDecoder* d = n->decoder;
    auto f = d->output.module->module.output.sendMessage;
    return f ? f(d->output.instance.get(), a, b, c) : kDecoderFailure;
}

// Builds a decoder without modules, input or output, and hands its ownership to the caller, who
// ends it with DecoderDelete. *out is written only at the end, when the object is complete.
int32_t DecoderNew(AudioDecoder** out) {
    if (!out) return kDecoderInvalidParameters;
    auto d = std::make_unique<AudioDecoder>();
    d->output.capabilities = kOutputCapabilities;
    PropertyListNew(&d->properties);
    PropertyListNew(&d->statusProperties);
    // The status points into the decoder itself: to its property list and to its own stream type
    // string. A change to that string can move its characters, so the pointer has to be set again
    // afterwards, as ResetStatus does.
    d->status.properties = d->statusProperties.get();
    d->status.streamType = d->statusStreamType.c_str();
    // Each chain begins with its terminal node, whose decoder pointer is how a chain call gets
    // back from a node to the modules.
    for (auto* chain : {&d->inputFilters, &d->outputFilters}) {
        auto terminal = std::make_unique<DecoderFilterNode>();
        terminal->decoder = d.get();
        chain->push_back(std::move(terminal));
    }
    // A table of the decoder's own calls for reading, seeking, resetting the codec, status and
    // properties. The order must match the members of DecoderServices, as the values are assigned
    // by position.
    d->services = DecoderServices{DecoderInputRead,         DecoderInputSeek,         DecoderResetCodec,
                                  DecoderSetStatusInteger,  DecoderGetStatusInteger,  DecoderSetStatusString,
                                  DecoderGetStatusString,   DecoderDeleteStatusProperty, DecoderSetPropertyInteger,
                                  DecoderGetPropertyInteger, DecoderSetPropertyString, DecoderGetPropertyString,
                                  DecoderDeleteProperty,    DecoderWatchProperty,     DecoderUnwatchProperty};
    *out = d.release();
    return kDecoderOk;
}

// Accepts null. For each side the open stream is closed first, then the module instance is
// destroyed and then the filters, because closing runs through the filter chain and needs its
// nodes alive. The codec instance follows, and delete frees the nodes and strings last. The module
// nodes belong to the decoder too, so their destroy methods can still be reached up to that point.
void DecoderDelete(AudioDecoder* d) {
    if (!d) return;
    if (d->input.instance && d->input.module) {
        if (d->input.open) DecoderChainInputClose(Head(d->inputFilters));
        DestroyInstance(d->input.instance, d->input.module->module.input.destroy);
    }
    for (auto& n : d->inputFilters)
        if (n->id && n->input.destroy && n->instance) n->input.destroy(n->instance);
    if (d->output.instance && d->output.module) {
        if (d->output.open) DecoderChainOutputClose(Head(d->outputFilters));
        DestroyInstance(d->output.instance, d->output.module->module.output.destroy);
    }
    for (auto& n : d->outputFilters)
        if (n->id && n->output.destroy && n->instance) n->output.destroy(n->instance);
    if (d->codec.module) DestroyInstance(d->codec.instance, d->codec.module->module.codec.destroy);
    delete d;
}

// One callback is kept at a time, and a new one replaces it. Null turns notification off, as
// DecoderNotifyError tests for it.
void DecoderSetNotify(AudioDecoder* d, DecoderNotify notify, uint32_t clientData) {
    if (!d) return;
    d->notify = notify;
    d->clientData = clientData;
}

// Accepts a null decoder and a missing callback, so code that meets an error need not test for
// either. The client data goes back to the callback unchanged.
void DecoderNotifyError(AudioDecoder* d, int32_t sourceId, const char* message, const char* detail) {
    if (d && d->notify) d->notify(d->clientData, sourceId, 0, message, detail);
}

// Returns the new module's id, from 0 upwards, or an error. The methods tested here are the ones
// that later code calls without a null test; probe, query, seek and the other optional ones have a
// fallback where they are used.
int32_t DecoderAddInputModule(AudioDecoder* d, const DecoderModule* m) {
    if (!d || !m) return kDecoderInvalidParameters;
    if (!DecoderVersionAccepted(m->version)) return kDecoderWrongVersion;
    const DecoderInputEntries& e = m->input;
    if (!e.create) return Refuse(d, "null 'new' method in module");
    if (!e.destroy) return Refuse(d, "null 'delete' method in module");
    if (!e.open) return Refuse(d, "null 'open' method in module");
    if (!e.close) return Refuse(d, "null 'close' method in module");
    if (!e.read) return Refuse(d, "null 'read' method in module");
    return Register(d, m, d->inputList, d->inputModules);
}

// Follows the same rules as for input modules, with write in place of read. getBuffer, setFormat
// and getControl may be null, and the chain calls then supply a default.
int32_t DecoderAddOutputModule(AudioDecoder* d, const DecoderModule* m) {
    if (!d || !m) return kDecoderInvalidParameters;
    if (!DecoderVersionAccepted(m->version)) return kDecoderWrongVersion;
    const DecoderOutputEntries& e = m->output;
    if (!e.create) return Refuse(d, "null 'new' method in module");
    if (!e.destroy) return Refuse(d, "null 'delete' method in module");
    if (!e.open) return Refuse(d, "null 'open' method in module");
    if (!e.close) return Refuse(d, "null 'close' method in module");
    if (!e.write) return Refuse(d, "null 'write' method in module");
    return Register(d, m, d->outputList, d->outputModules);
}

// Query and probe are required here, unlike for inputs and outputs: SelectCodec calls probe on
// each module it tries and learns the buffer size from query.
int32_t DecoderAddCodecModule(AudioDecoder* d, const DecoderModule* m) {
    if (!d || !m) return kDecoderInvalidParameters;
    if (!DecoderVersionAccepted(m->version)) return kDecoderWrongVersion;
    const DecoderCodecEntries& e = m->codec;
    if (!e.query) return Refuse(d, "null 'query' method");
    if (!e.probe) return Refuse(d, "null 'probe' method in module");
    if (!e.create) return Refuse(d, "null 'new' method in module");
    if (!e.destroy) return Refuse(d, "null 'delete' method in module");
    if (!e.decode) return Refuse(d, "null 'decode' method in module");
    return Register(d, m, d->codecList, d->codecModules);
}

int32_t DecoderInputModuleQuery(AudioDecoder* d, int32_t id, DecoderQueryInfo* info, int32_t flags) {
    if (!d || !info) return kDecoderInvalidParameters;
    DecoderModuleNode* n = FindById(d->inputList, id);
    if (!n) return kDecoderNoSuchModule;
    // DefaultQuery reads index from the caller and fills only what the flags ask for, so the block
    // is not cleared before it.
    if (!n->module.input.query) return DefaultQuery(info, flags);
    ClearInfo(info);
    return n->module.input.query(info, flags);
}

int32_t DecoderOutputModuleQuery(AudioDecoder* d, int32_t id, DecoderQueryInfo* info, int32_t flags) {
    if (!d || !info) return kDecoderInvalidParameters;
    DecoderModuleNode* n = FindById(d->outputList, id);
    if (!n) return kDecoderNoSuchModule;
    if (!n->module.output.query) return DefaultQuery(info, flags);
    ClearInfo(info);
    return n->module.output.query(info, flags);
}

int32_t DecoderCodecModuleQuery(AudioDecoder* d, int32_t id, DecoderQueryInfo* info, int32_t flags) {
    if (!d || !info) return kDecoderInvalidParameters;
    DecoderModuleNode* n = FindById(d->codecList, id);
    if (!n) return kDecoderNoSuchModule;
    // There is no default answer for a codec, unlike the input and output queries above.
    if (!n->module.codec.query) return kDecoderFailure;
    ClearInfo(info);
    return n->module.codec.query(info, flags);
}

// The filter description is copied into the node, so the caller's structure may go away after the
// call. Its query method is required because removal by name depends on it.
int32_t DecoderAddInputFilter(AudioDecoder* d, const DecoderInputFilter* f, int32_t position) {
    if (!d || !f || !f->query) return kDecoderInvalidParameters;
    auto node = std::make_unique<DecoderFilterNode>();
    node->input = *f;
    return AddFilter(d, d->inputFilters, f->version, f->create, position, std::move(node));
}

// Fills only the output half of the node, and the output chain calls look only at that half. The
// position has the same meaning as for an input filter.
int32_t DecoderAddOutputFilter(AudioDecoder* d, const DecoderOutputFilter* f, int32_t position) {
    if (!d || !f || !f->query) return kDecoderInvalidParameters;
    auto node = std::make_unique<DecoderFilterNode>();
    node->output = *f;
    return AddFilter(d, d->outputFilters, f->version, f->create, position, std::move(node));
}

// The lambdas tell the shared template which half of the node to use. The id takes the special
// values -2, -1 and 0 described there, and the name matters only with -2.
int32_t DecoderRemoveInputFilter(AudioDecoder* d, const char* name, int32_t id) {
    if (!d) return kDecoderFailure;
    return RemoveFilter(d->inputFilters, name, id, [](DecoderFilterNode& n) { return n.input.query; },
                        [](DecoderFilterNode& n) { return n.input.destroy; });
}

int32_t DecoderRemoveOutputFilter(AudioDecoder* d, const char* name, int32_t id) {
    if (!d) return kDecoderFailure;
    return RemoveFilter(d->outputFilters, name, id, [](DecoderFilterNode& n) { return n.output.query; },
                        [](DecoderFilterNode& n) { return n.output.destroy; });
}

void DecoderEnumInputFilters(AudioDecoder* d, void (*callback)(void*, DecoderFilterNode*), void* user) {
    if (!d || !callback) return;
    // i + 1 < size leaves out the terminal node, so the callback sees only real filters, in the
    // order in which calls pass through them.
    for (size_t i = 0; i + 1 < d->inputFilters.size(); ++i) callback(user, d->inputFilters[i].get());
}

void DecoderEnumOutputFilters(AudioDecoder* d, void (*callback)(void*, DecoderFilterNode*), void* user) {
    if (!d || !callback) return;
    for (size_t i = 0; i + 1 < d->outputFilters.size(); ++i) callback(user, d->outputFilters[i].get());
}

// ---- input ----

int32_t DecoderInputNew(AudioDecoder* d, const char* name, int32_t moduleId) {
    if (!d) return kDecoderInvalidParameters;
    if (!name) name = "";
    DecoderModuleNode* m = nullptr;
    // -1 searches for a module that accepts the name, newest first. A module without a probe
    // method accepts any name, so it hides the ones registered before it.
    if (moduleId == -1) {
        for (DecoderModuleNode* n = d->inputList; n && !m; n = n->next)
            if (!n->module.input.probe || n->module.input.probe(name) == kDecoderOk) m = n;
        if (!m) return kDecoderNoInputModule;
    } else {
        m = FindById(d->inputList, moduleId);
        if (!m) return kDecoderNoSuchModule;
    }
    // Asking again for the same name on the same module keeps the present instance and does not
    // close an open input. A call with another name or module first ends the old instance through
    // DecoderInputDelete.
    if (d->input.instance && d->input.module == m && d->input.hasName && d->input.name == name) return kDecoderOk;
    DecoderInputDelete(d);
    // Stored before create, so the module gets a pointer to the decoder's own copy and not to the
    // caller's text. If create fails, the name stays but no instance does, and the test above then
    // lets a second try through.
    d->input.name = name;
    d->input.hasName = true;
    DecoderModuleInstance* instance = nullptr;
    int32_t rc = m->module.input.create(&instance, d->input.name.c_str(), m, d);
    if (rc != kDecoderOk) return rc;
    d->input.instance.reset(instance);
    d->input.module = m;
    d->input.flags = 0;
    return kDecoderOk;
}

// Succeeds when there is no instance, so DecoderInputNew can call it without a test. An open
// stream is closed through the filters before its instance is destroyed. The module pointer is
// cleared last, because both steps need it.
int32_t DecoderInputDelete(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    d->input.name.clear();
    d->input.hasName = false;
    if (!d->input.instance) return kDecoderOk;
    if (!d->input.module) return Refuse(d, "null input module");
    if (d->input.open) {
        DecoderChainInputClose(Head(d->inputFilters));
        d->input.open = 0;
    }
    DestroyInstance(d->input.instance, d->input.module->module.input.destroy);
    d->input.module = nullptr;
    return kDecoderOk;
}

// Opens the created input and prepares everything DecoderDecodeFrame needs. The order is fixed:
// clear the status, open the chain, read size and flags from the open stream, choose the codec,
// then tell the codec about the stream. An input that is already open is refused and has to be
// closed first.
int32_t DecoderInputOpen(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.module) return Refuse(d, "null input module");
    if (!d->input.instance) return Refuse(d, "null input instance");
    if (d->input.open) return Refuse(d, "input not closed");
    ResetStatus(d);
    d->input.flags = d->input.size = d->input.position = 0;
    // Set before the chain opens, so a type stored during the open is kept and reaches the codec
    // probes. Without one, the probes are asked about "unknown".
    d->input.streamType = "unknown";
    if (int32_t rc = DecoderChainInputOpen(Head(d->inputFilters))) return rc;
    d->input.open = 1;
    // Both values are asked for only after a successful open, and SelectCodec and the codec calls
    // below can then use them.
    d->input.size = DecoderChainInputSize(Head(d->inputFilters));
    d->input.flags = DecoderChainInputFlags(Head(d->inputFilters));
    // From here on the stream is open, so a failure has to close it again. The caller gets the
    // first error, not the result of the close.
    if (int32_t rc = SelectCodec(d)) {
        DecoderInputClose(d);
        return rc;
    }
    const DecoderCodecEntries& c = d->codec.module->module.codec;
    if (c.inputOpened) {
        if (int32_t rc = c.inputOpened(d->codec.instance.get(), d->input.streamType.c_str(), d->input.name.c_str())) {
            DecoderInputClose(d);
            return rc;
        }
    }
    // The scan only informs the status; a stream whose first bytes say nothing still decodes.
    if ((d->input.flags & 1) && c.scanInput) c.scanInput(d->codec.instance.get(), &d->status);
    return kDecoderOk;
}

// The decoder counts the input as closed even when the chain reports an error, and that error is
// what the caller gets. The codec instance is kept for the next stream and only told that this one
// has ended.
int32_t DecoderInputClose(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.open) return Refuse(d, "input not open");
    d->input.flags = d->input.size = d->input.position = 0;
    d->input.streamType = "unknown";
    int32_t rc = DecoderChainInputClose(Head(d->inputFilters));
    d->input.open = 0;
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.inputClosed)
        d->codec.module->module.codec.inputClosed(d->codec.instance.get());
    return rc;
}

// Turns the chain's byte count into a status: a positive count moves the position and gives
// kDecoderOk, 0 becomes kDecoderEndOfInput, and a negative value is passed on as the error. A
// short read is a success too, and the number of bytes shows only in the position: from 1000, a
// read that yields 200 bytes leaves it at 1200.
int32_t DecoderInputRead(AudioDecoder* d, uint8_t* buffer, uint32_t bytes) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.open) return Refuse(d, "input not open");
    int32_t n = DecoderChainInputRead(Head(d->inputFilters), buffer, bytes);
    if (n > 0) {
        d->input.position += uint32_t(n);
        return kDecoderOk;
    }
    return n == 0 ? kDecoderEndOfInput : n;
}

int32_t DecoderInputSeek(AudioDecoder* d, uint32_t offset) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.open) return Refuse(d, "input not open");
    // An offset past the end is moved to the end. With a size of 0 every seek therefore goes to
    // offset 0.
    offset = std::min(offset, d->input.size);
    if (int32_t rc = DecoderChainInputSeek(Head(d->inputFilters), offset)) return rc;
    // The position changes only after the chain has really moved. The codec is told next, and
    // UpdatePosition comes after both because it works from the new position.
    d->input.position = offset;
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.seekDone)
        d->codec.module->module.codec.seekDone(d->codec.instance.get(), offset);
    UpdatePosition(d);
    double seconds = 0.0;
    // The play time can only be estimated after a jump. A known duration in milliseconds is scaled
    // by the ratio: 0.25 of 200000 gives 50 seconds. Otherwise the bitrate in kilobits per second
    // serves, times 125 for bytes per second: at 128, offset 40000 is 40000 / 16000 = 2.5 seconds,
    // stored as 2 and 500000. With neither, the time goes back to 0.
    if (d->status.duration) seconds = double(d->status.position) * double(d->status.duration) * 0.001;
    else if (d->status.bitrate) seconds = double(d->input.position) / (double(d->status.bitrate) * 125.0);
    d->playSeconds = uint32_t(seconds);
    d->playMicroseconds = uint32_t((seconds - double(d->playSeconds)) * 1000000.0);
    UpdateTimecode(d);
    return kDecoderOk;
}

// Converts a share of the stream into a byte offset and seeks there. A codec with
// ratioToOffsetRatio may correct the ratio first, for streams in which time and bytes do not
// advance evenly.
int32_t DecoderInputSeekToRatio(AudioDecoder* d, float ratio) {
    if (!d) return kDecoderInvalidParameters;
    if (!(ratio > 0.0f)) ratio = 0.0f;   // also NaN
    ratio = std::min(ratio, 1.0f);
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.ratioToOffsetRatio)
        ratio = d->codec.module->module.codec.ratioToOffsetRatio(d->codec.instance.get(), ratio);
    // Computed in double, because a float cannot hold every byte offset of a large file exactly.
    // The clamp comes after the codec's correction, which might return a ratio outside 0 to 1.
    double offset = double(d->input.size) * double(ratio);
    offset = std::clamp(offset, 0.0, double(d->input.size));
    return DecoderInputSeek(d, uint32_t(offset));
}

int32_t DecoderInputSeekToTime(AudioDecoder* d, float seconds) {
    if (!d) return kDecoderInvalidParameters;
    if (!(seconds > 0.0f)) seconds = 0.0f;
    // Duration is in milliseconds, hence the factor: 60 seconds of 240000 gives 0.25. When the
    // duration is unknown the ratio is 0, so the seek goes to the start.
    float ratio = d->status.duration ? seconds * 1000.0f / float(d->status.duration) : 0.0f;
    return DecoderInputSeekToRatio(d, ratio);
}

int32_t DecoderInputSeekToTimecode(AudioDecoder* d, const DecoderTimecode* t) {
    if (!d || !t) return kDecoderInvalidParameters;
    // Adds the fields up to seconds: 1 hour, 2 minutes, 3 seconds and 50 hundredths make 3723.5.
    // The fields are not checked for range, so 90 minutes count as an hour and a half.
    float seconds = float(t->hours) * 3600.0f + float(t->minutes) * 60.0f + float(t->hundredths) * 0.01f +
                    float(t->seconds);
    return DecoderInputSeekToTime(d, seconds);
}

// Needs only an instance, not an open stream, so a message can be sent between DecoderInputNew and
// DecoderInputOpen.
int32_t DecoderInputSendMessage(AudioDecoder* d, int32_t a, int32_t b, int32_t c) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.instance) return Refuse(d, "null input instance");
    return DecoderChainInputMessage(Head(d->inputFilters), a, b, c);
}

// ---- output ----

int32_t DecoderOutputNew(AudioDecoder* d, const char* name, int32_t moduleId) {
    if (!d) return kDecoderInvalidParameters;
    if (!name) name = "";
    DecoderModuleNode* m = nullptr;
    // The search works as for inputs: -1 takes the newest module that accepts the name, and
    // another value must be the id of a registered module.
    if (moduleId == -1) {
        for (DecoderModuleNode* n = d->outputList; n && !m; n = n->next)
            if (!n->module.output.probe || n->module.output.probe(name) == kDecoderOk) m = n;
        if (!m) return kDecoderNoOutputModule;
    } else {
        m = FindById(d->outputList, moduleId);
        if (!m) return kDecoderNoSuchModule;
    }
    // The same name on the same module leaves the output as it is, open or not, so calling this
    // before each stream does not interrupt the sound device.
    if (d->output.instance && d->output.module == m && d->output.hasName && d->output.name == name) return kDecoderOk;
    DecoderOutputDelete(d);
    d->output.name = name;
    d->output.hasName = true;
    DecoderModuleInstance* instance = nullptr;
    int32_t rc = m->module.output.create(&instance, d->output.name.c_str(), m, d);
    if (rc != kDecoderOk) return rc;
    // Instance and module are stored together and only after success, so the rest of the code can
    // take one as a sign of the other.
    d->output.instance.reset(instance);
    d->output.module = m;
    return kDecoderOk;
}

// Mirrors DecoderInputDelete: doing nothing is a success, and an open output is closed through its
// filters while instance and module still exist.
int32_t DecoderOutputDelete(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    d->output.name.clear();
    d->output.hasName = false;
    if (!d->output.instance) return kDecoderOk;
    if (!d->output.module) return Refuse(d, "null output module");
    if (d->output.open) {
        DecoderChainOutputClose(Head(d->outputFilters));
        d->output.open = 0;
    }
    DestroyInstance(d->output.instance, d->output.module->module.output.destroy);
    d->output.module = nullptr;
    return kDecoderOk;
}

int32_t DecoderOutputOpen(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (d->output.open) return Refuse(d, "output not closed");
    if (!d->output.module) return Refuse(d, "null output module");
    if (!d->output.instance) return Refuse(d, "null output instance");
    if (int32_t rc = DecoderChainOutputOpen(Head(d->outputFilters))) return rc;
    // Zeroes the remembered format, so the first frame decoded after this differs from it. That
    // makes DecoderPlay announce the format to the newly opened output even when the stream itself
    // has not changed.
    d->frame.bytesPerSample = d->frame.channels = d->frame.sampleRate = 0;
    // Asked for after the open and through the filters, so a filter can change what the output
    // claims to support.
    d->output.capabilities = DecoderChainOutputCapabilities(Head(d->outputFilters));
    d->output.open = 1;
    return kDecoderOk;
}

int32_t DecoderOutputClose(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->output.open) return Refuse(d, "output not open");
    // The state is cleared before the chain is called, so the output counts as closed whatever the
    // close returns.
    d->output.capabilities = 0;
    d->output.open = 0;
    return DecoderChainOutputClose(Head(d->outputFilters));
}

// Passes samples to the first output filter. DecoderPlay uses it for each frame, and a caller that
// decodes with DecoderDecodeFrame can use it to write the samples itself.
int32_t DecoderOutputWrite(AudioDecoder* d, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                           uint32_t channels, uint32_t sampleRate) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->output.open) return Refuse(d, "output not open");
    return DecoderChainOutputWrite(Head(d->outputFilters), data, bytes, bytesPerSample, channels, sampleRate);
}

int32_t DecoderOutputSetFormat(AudioDecoder* d, const DecoderFormat* format, uint32_t changeFlags) {
    if (!d || !format) return kDecoderInvalidParameters;
    if (!d->output.open) return Refuse(d, "output not open");
    return DecoderChainOutputFormat(Head(d->outputFilters), format, changeFlags);
}

int32_t DecoderOutputGetControl(AudioDecoder* d, DecoderControl* control, int32_t flags) {
    if (!d) return kDecoderInvalidParameters;
    // A missing control block is reported through the notify callback as well, while a null
    // decoder only gets the error code.
    if (!control) return Refuse(d, "null control block");
    if (!d->output.open) return Refuse(d, "output not open");
    return DecoderChainOutputControl(Head(d->outputFilters), control, flags);
}

int32_t DecoderOutputSendMessage(AudioDecoder* d, int32_t a, int32_t b, int32_t c) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->output.instance) return Refuse(d, "null output instance");
    return DecoderChainOutputMessage(Head(d->outputFilters), a, b, c);
}

// ---- decoding ----

int32_t DecoderDecodeFrame(AudioDecoder* d, uint8_t* buffer) {
    // Decodes one frame and brings play time, position and format flags up to date. It does not
    // need an output, so it can also be used alone. If the codec fails, its result is returned and
    // the play time stays as it was.
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.open) return Refuse(d, "input not open");
    if (!d->codec.instance || !d->codec.module) return Refuse(d, "null codec instance");
    // Kept from the last frame, because decode overwrites these fields and the change flags are
    // worked out by comparison afterwards.
    const uint32_t oldBytes = d->frame.bytesPerSample, oldChannels = d->frame.channels, oldRate = d->frame.sampleRate;
    // With no buffer given, the decoder's own is used. It is made as large as the codec asked for
    // and is reused, so the samples last only until the next frame.
    if (!buffer) {
        if (d->ownBuffer.empty()) d->ownBuffer.assign(d->codec.bufferBytes, 0);
        buffer = d->ownBuffer.data();
    }
    d->frame.samples = buffer;
    // Two bytes per sample is the value the codec starts from; one that produces something else
    // has to write its own size.
    d->frame.bytesPerSample = 2;
    // Cleared before decode, so that flags raised while it runs, such as kStatusProperties from
    // the status setters, belong to this frame.
    d->status.changeFlags = 0;
    if (int32_t rc = d->codec.module->module.codec.decode(d->codec.instance.get(), &d->frame, &d->status)) return rc;
    const uint32_t samples = d->frame.samplesPerChannel, rate = d->frame.sampleRate;
    // A frame without a rate adds no play time, which also keeps the divisions below from dividing
    // by zero.
    if (rate) {
        // Whole blocks of 2048 samples and the rest separately, so nothing overflows 32 bits.
        uint32_t micro = (samples / 2048) * uint32_t(2048000000u / rate) + (samples % 2048) * 1000000u / rate;
        // At 44100, 1152 samples give 1152000000 / 44100 = 26122 microseconds. Both parts are
        // below a million before they are added, so one carry is enough: 992636 + 26122 becomes
        // one second and 18758.
        d->playSeconds += micro / 1000000;
        d->playMicroseconds += micro % 1000000;
        if (d->playMicroseconds >= 1000000) {
            d->playMicroseconds -= 1000000;
            ++d->playSeconds;
        }
    }
    UpdatePosition(d);
    UpdateTimecode(d);
    d->frame.changeFlags = 0;
    // Bit 1 stands for the sample size, 4 for the rate, and a new channel count sets 2 and 4
    // together. Going from mono to stereo gives 6, and the first frame after DecoderOutputOpen
    // usually gives 7.
    if (d->frame.bytesPerSample != oldBytes) d->frame.changeFlags |= 1;
    if (d->frame.channels != oldChannels) d->frame.changeFlags |= 2 | 4;
    if (d->frame.sampleRate != oldRate) d->frame.changeFlags |= 4;
    return kDecoderOk;
}

// Handles one frame from input to output, so the caller repeats it until the result is no longer
// kDecoderOk; the end of the stream arrives that way too, as the code that decode returns.
int32_t DecoderPlay(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->output.open) return Refuse(d, "output not open");
    uint8_t* buffer = DecoderChainOutputBuffer(Head(d->outputFilters), d->codec.bufferBytes);
    if (!buffer) return kDecoderOutOfMemory;
    if (int32_t rc = DecoderDecodeFrame(d, buffer)) return rc;
    if (d->frame.changeFlags) {
        DecoderFormat format{d->frame.bytesPerSample, d->frame.sampleRate, d->frame.channels};
        // Only kDecoderNoOutputModule ends the frame here. Another refusal of the format is passed
        // over, and the write below, which carries the same format, decides whether the frame
        // succeeds.
        if (DecoderOutputSetFormat(d, &format, d->frame.changeFlags) == kDecoderNoOutputModule)
            return kDecoderNoOutputModule;
    }
    // Asked just before the write and only when the output claims the capability. A failed query
    // is stored as 0, so no value from an earlier frame remains.
    if (d->output.instance && (d->output.capabilities & kCapabilityQueryValue)) {
        uint32_t value = 0;
        if (DecoderChainOutputValue(Head(d->outputFilters), &value) != kDecoderOk) value = 0;
        d->frame.outputValue = value;
    }
    // The size is counted in bytes over all channels: 1152 samples of 2 bytes in 2 channels are
    // 4608.
    return DecoderOutputWrite(d, d->frame.samples, d->frame.samplesPerChannel * d->frame.bytesPerSample * d->frame.channels,
                              d->frame.bytesPerSample, d->frame.channels, d->frame.sampleRate);
}

// Needs an open input, but a codec without a reset method counts as reset. The read position does
// not change.
int32_t DecoderResetCodec(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (!d->input.open) return Refuse(d, "input not open");
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.reset)
        return d->codec.module->module.codec.reset(d->codec.instance.get());
    return kDecoderOk;
}

// The mode is kept in the decoder first, so it also holds for a codec chosen later. The call
// succeeds even when no codec exists yet.
int32_t DecoderSetChannels(AudioDecoder* d, int32_t mode) {
    if (!d) return kDecoderInvalidParameters;
    d->options.channelMode = mode;
    PassOptions(d, kOptionChannels);
    return kDecoderOk;
}

int32_t DecoderGetChannels(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    // The codec may write the mode it really uses into the stored options. Without a codec or a
    // getOptions method, the value set last is returned.
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.getOptions)
        d->codec.module->module.codec.getOptions(d->codec.instance.get(), &d->options, kOptionChannels);
    return d->options.channelMode;
}

// Works like DecoderSetChannels: store first, then pass on only the quality group so that the
// codec leaves its other settings alone.
int32_t DecoderSetQuality(AudioDecoder* d, int32_t quality) {
    if (!d) return kDecoderInvalidParameters;
    d->options.quality = quality;
    PassOptions(d, kOptionQuality);
    return kDecoderOk;
}

// Can change d->options, since the codec's own answer replaces the stored quality and is what
// SelectCodec will give to the next codec.
int32_t DecoderGetQuality(AudioDecoder* d) {
    if (!d) return kDecoderInvalidParameters;
    if (d->codec.module && d->codec.instance && d->codec.module->module.codec.getOptions)
        d->codec.module->module.codec.getOptions(d->codec.instance.get(), &d->options, kOptionQuality);
    return d->options.quality;
}

// Takes a table of 64 entries, copied so that the caller need not keep it. Null turns the
// equalizer off and zeroes the stored table.
int32_t DecoderSetEqualizer(AudioDecoder* d, const int8_t* table) {
    if (!d) return kDecoderInvalidParameters;
    d->options.hasEqualizer = table != nullptr;
    if (table) std::memcpy(d->options.equalizer, table, 64);
    else std::memset(d->options.equalizer, 0, 64);
    PassOptions(d, kOptionEqualizer);
    return kDecoderOk;
}

int32_t DecoderGetEqualizer(AudioDecoder* d, int8_t* table) {
    if (!d || !table) return kDecoderInvalidParameters;
    // Answers from the stored copy without asking the codec, unlike the channel and quality
    // getters. With no equalizer set, the caller gets 64 zeros and success, so the table is filled
    // either way.
    if (d->options.hasEqualizer) std::memcpy(table, d->options.equalizer, 64);
    else std::memset(table, 0, 64);
    return kDecoderOk;
}

// ---- properties ----

int32_t DecoderSetStatusInteger(AudioDecoder* d, const char* name, int32_t value) {
    if (!d) return kDecoderInvalidParameters;
    int32_t rc = PropertySetInteger(d->statusProperties.get(), name, value);
    // A successful change is marked in the status, so whoever reads it after the frame knows to
    // look at the properties again. The mark stays until DecoderDecodeFrame clears the flags for
    // the next frame.
    if (rc == kDecoderOk) d->status.changeFlags |= kStatusProperties;
    return rc;
}
int32_t DecoderGetStatusInteger(AudioDecoder* d, const char* name, int32_t* value) {
    return d ? PropertyGetInteger(d->statusProperties.get(), name, value) : kDecoderInvalidParameters;
}
int32_t DecoderSetStatusString(AudioDecoder* d, const char* name, const char* value) {
    if (!d) return kDecoderInvalidParameters;
    int32_t rc = PropertySetString(d->statusProperties.get(), name, value);
    if (rc == kDecoderOk) d->status.changeFlags |= kStatusProperties;
    return rc;
}
// Reads from the status list, which ResetStatus empties at each DecoderInputOpen, so values of an
// earlier stream are not found.
int32_t DecoderGetStatusString(AudioDecoder* d, const char* name, char* value, size_t capacity) {
    return d ? PropertyGetString(d->statusProperties.get(), name, value, capacity) : kDecoderInvalidParameters;
}
int32_t DecoderDeleteStatusProperty(AudioDecoder* d, const char* name) {
    if (!d) return kDecoderInvalidParameters;
    int32_t rc = PropertyDelete(d->statusProperties.get(), name);
    // Deleting counts as a change as well; a name that could not be deleted leaves the flags
    // alone.
    if (rc == kDecoderOk) d->status.changeFlags |= kStatusProperties;
    return rc;
}
// Works on the decoder's general list, which is separate from the status list: opening an input
// does not clear it, and a change raises no status flag. Interested code can use
// DecoderWatchProperty instead.
int32_t DecoderSetPropertyInteger(AudioDecoder* d, const char* name, int32_t value) {
    return d ? PropertySetInteger(d->properties.get(), name, value) : kDecoderInvalidParameters;
}
int32_t DecoderGetPropertyInteger(AudioDecoder* d, const char* name, int32_t* value) {
    return d ? PropertyGetInteger(d->properties.get(), name, value) : kDecoderInvalidParameters;
}
int32_t DecoderSetPropertyString(AudioDecoder* d, const char* name, const char* value) {
    return d ? PropertySetString(d->properties.get(), name, value) : kDecoderInvalidParameters;
}
int32_t DecoderGetPropertyString(AudioDecoder* d, const char* name, char* value, size_t capacity) {
    return d ? PropertyGetString(d->properties.get(), name, value, capacity) : kDecoderInvalidParameters;
}
int32_t DecoderDeleteProperty(AudioDecoder* d, const char* name) {
    return d ? PropertyDelete(d->properties.get(), name) : kDecoderInvalidParameters;
}
// Watches an entry of the general list, not of the status list. The handle that comes back is what
// DecoderUnwatchProperty needs to end the watch.
int32_t DecoderWatchProperty(AudioDecoder* d, const char* name, void* user, PropertyWatchCallback callback,
                             PropertyWatcher** handle) {
    return d ? PropertyWatch(d->properties.get(), name, user, callback, handle) : kDecoderInvalidParameters;
}
int32_t DecoderUnwatchProperty(AudioDecoder* d, PropertyWatcher* handle) {
    return d ? PropertyUnwatch(d->properties.get(), handle) : kDecoderInvalidParameters;
}
