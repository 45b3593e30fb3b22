/*
 * Lays out the decoder's state record and declares the free functions that work on it. A module
 * instance reaches back into the decoder through DecoderServices, whose entries have the same
 * shape as the free functions, so input, codec and output need no direct knowledge of each other.
 * Each side has a chain of filter nodes that ends in a terminal node, and a call travels along it
 * towards the module. AudioDecoder owns instances, filter nodes, registered modules and property
 * lists through unique_ptr members, while the links between nodes are bare pointers. Creating a
 * side and opening it are separate steps, each with its own closing counterpart.
 */
#pragma once
// The audio decoder: one object that chains an input module, a codec module and an output module,
// behind a flat interface in which every operation answers 0 or a negative code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mpeg/DecoderModule.h"
#include "mpeg/PropertyList.h"

using DecoderNotify = void (*)(uint32_t clientData, int32_t sourceId, int32_t zero, const char* message,
                               const char* detail);

// The entry points that module instances call back, in their fixed order.
struct DecoderServices {
    int32_t (*inputRead)(AudioDecoder*, uint8_t*, uint32_t);
    int32_t (*inputSeek)(AudioDecoder*, uint32_t);
    int32_t (*resetCodec)(AudioDecoder*);
    int32_t (*setStatusInteger)(AudioDecoder*, const char*, int32_t);
    int32_t (*getStatusInteger)(AudioDecoder*, const char*, int32_t*);
    int32_t (*setStatusString)(AudioDecoder*, const char*, const char*);
    int32_t (*getStatusString)(AudioDecoder*, const char*, char*, size_t);
    int32_t (*deleteStatusProperty)(AudioDecoder*, const char*);
    int32_t (*setPropertyInteger)(AudioDecoder*, const char*, int32_t);
    int32_t (*getPropertyInteger)(AudioDecoder*, const char*, int32_t*);
    int32_t (*setPropertyString)(AudioDecoder*, const char*, const char*);
    int32_t (*getPropertyString)(AudioDecoder*, const char*, char*, size_t);
    int32_t (*deleteProperty)(AudioDecoder*, const char*);
    int32_t (*watchProperty)(AudioDecoder*, const char*, void*, PropertyWatchCallback, PropertyWatcher**);
    int32_t (*unwatchProperty)(AudioDecoder*, PropertyWatcher*);
};

// Filters sit in front of a side's module; a chain method left null forwards to the next node.
struct DecoderFilterNode;
// The query, create and destroy entries concern the filter itself and take no node. The entries
// from open onwards are the chain methods: they receive the node as self, and through it the
// filter's instance, its neighbours and the decoder.
struct DecoderInputFilter {
    uint32_t version = 0;
    int32_t (*query)(DecoderQueryInfo* info, int32_t flags) = nullptr;
    // Receives the id but not the node, so an instance that must recognise its own node later has
    // to keep this id; the node itself arrives as self in the chain methods.
    int32_t (*create)(DecoderModuleInstance** out, int32_t id, AudioDecoder* decoder) = nullptr;
    void (*destroy)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*open)(DecoderFilterNode* self) = nullptr;
    int32_t (*close)(DecoderFilterNode* self) = nullptr;
    int32_t (*read)(DecoderFilterNode* self, uint8_t* buffer, uint32_t bytes) = nullptr;
    int32_t (*seek)(DecoderFilterNode* self, uint32_t offset) = nullptr;
    // Flags and size are unsigned and leave no room for a result code: a kDecoderFailure (-1)
    // returned here would read as 4294967295.
    uint32_t (*getFlags)(DecoderFilterNode* self) = nullptr;
    uint32_t (*getSize)(DecoderFilterNode* self) = nullptr;
    int32_t (*sendMessage)(DecoderFilterNode* self, int32_t a, int32_t b, int32_t c) = nullptr;
};
struct DecoderOutputFilter {
    uint32_t version = 0;
    int32_t (*query)(DecoderQueryInfo* info, int32_t flags) = nullptr;
    int32_t (*create)(DecoderModuleInstance** out, int32_t id, AudioDecoder* decoder) = nullptr;
    void (*destroy)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*open)(DecoderFilterNode* self) = nullptr;
    int32_t (*close)(DecoderFilterNode* self) = nullptr;
    // Every write carries its own sample layout, so a filter that converts the data can pass on
    // changed values with the changed bytes, without relying on an earlier setFormat.
    int32_t (*write)(DecoderFilterNode* self, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                     uint32_t channels, uint32_t sampleRate) = nullptr;
    uint8_t* (*getBuffer)(DecoderFilterNode* self, uint32_t bytes) = nullptr;
    int32_t (*setFormat)(DecoderFilterNode* self, const DecoderFormat* format, uint32_t changeFlags) = nullptr;
    int32_t (*getControl)(DecoderFilterNode* self, DecoderControl* control, int32_t flags) = nullptr;
    int32_t (*queryValue)(DecoderFilterNode* self, uint32_t* value) = nullptr;
    uint32_t (*getCapabilities)(DecoderFilterNode* self) = nullptr;
    int32_t (*sendMessage)(DecoderFilterNode* self, int32_t a, int32_t b, int32_t c) = nullptr;
};
// One node type serves both sides, and only the descriptor of its own side is meaningful. The
// instance is a bare pointer, so deleting a node does not release it; that has to happen
// separately, before the pointer is lost.
struct DecoderFilterNode {
    int32_t id = 0;                                    // 0 is the side's terminal node
    DecoderModuleInstance* instance = nullptr;
    DecoderInputFilter input;                          // the copy of the descriptor of its side
    DecoderOutputFilter output;
    DecoderFilterNode* next = nullptr;                 // towards the module
    DecoderFilterNode* previous = nullptr;
    AudioDecoder* decoder = nullptr;
};

// A chain call from a filter to the node behind it.
int32_t DecoderChainInputOpen(DecoderFilterNode* node);
int32_t DecoderChainInputClose(DecoderFilterNode* node);
int32_t DecoderChainInputRead(DecoderFilterNode* node, uint8_t* buffer, uint32_t bytes);
int32_t DecoderChainInputSeek(DecoderFilterNode* node, uint32_t offset);
uint32_t DecoderChainInputFlags(DecoderFilterNode* node);
uint32_t DecoderChainInputSize(DecoderFilterNode* node);
int32_t DecoderChainInputMessage(DecoderFilterNode* node, int32_t a, int32_t b, int32_t c);
int32_t DecoderChainOutputOpen(DecoderFilterNode* node);
int32_t DecoderChainOutputClose(DecoderFilterNode* node);
int32_t DecoderChainOutputWrite(DecoderFilterNode* node, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                                uint32_t channels, uint32_t sampleRate);
uint8_t* DecoderChainOutputBuffer(DecoderFilterNode* node, uint32_t bytes);
int32_t DecoderChainOutputFormat(DecoderFilterNode* node, const DecoderFormat* format, uint32_t changeFlags);
int32_t DecoderChainOutputControl(DecoderFilterNode* node, DecoderControl* control, int32_t flags);
int32_t DecoderChainOutputValue(DecoderFilterNode* node, uint32_t* value);
uint32_t DecoderChainOutputCapabilities(DecoderFilterNode* node);
int32_t DecoderChainOutputMessage(DecoderFilterNode* node, int32_t a, int32_t b, int32_t c);

// The instance pointer and the open field are separate states, because a side can exist without
// being open. Offsets and sizes are 32-bit, which limits an input to just under 4 GiB.
struct AudioDecoderInput {
    uint32_t open = 0, flags = 0, position = 0, size = 0;
    std::unique_ptr<DecoderModuleInstance> instance;
    DecoderModuleNode* module = nullptr;
    std::string name;
    // Keeps "no name given" apart from an empty name, which the string alone could not express.
    bool hasName = false;
    std::string streamType = "unknown";
};
struct AudioDecoderOutput {
    uint32_t open = 0;
    // Starts with nearly every bit set, whereas the codec's mask starts at 0, so the two defaults
    // mean opposite things to a test made before a module has supplied its value.
    uint32_t capabilities = 0x7FBFFFFF;
    std::unique_ptr<DecoderModuleInstance> instance;
    DecoderModuleNode* module = nullptr;
    std::string name;
    bool hasName = false;
};
struct AudioDecoderCodec {
    std::unique_ptr<DecoderModuleInstance> instance;
    DecoderModuleNode* module = nullptr;
    uint32_t bufferBytes = 0;
    uint32_t capabilities = 0;
};

// Members are destroyed in reverse order of declaration: the property lists and moduleStore go
// before the codec, output and input instances. An instance whose destructor still needs a
// property or its module node must therefore be reset before the decoder itself is destroyed.
struct AudioDecoder {
    AudioDecoderInput input;
    AudioDecoderOutput output;
    AudioDecoderCodec codec;
    uint32_t inputModules = 0, outputModules = 0, codecModules = 0;
    DecoderStatus status;
    // status.streamType is a bare pointer that owns no text. If it points into a string such as
    // this one, assigning to the string can leave it dangling, so set the pointer again after each
    // change.
    std::string statusStreamType;
    DecoderFrame frame;
    uint32_t clientData = 0;
    DecoderNotify notify = nullptr;
    DecoderServices services{};
    std::vector<uint8_t> ownBuffer;
    DecoderCodecOptions options;
    // The unique_ptr elements keep node addresses stable when the vector grows, which the next and
    // previous links depend on. Vector order and links must agree: with filters A and B the vector
    // holds A, B, terminal, and A.next is B while B.next is the terminal node.
    std::vector<std::unique_ptr<DecoderFilterNode>> inputFilters;   // head first, terminal last
    std::vector<std::unique_ptr<DecoderFilterNode>> outputFilters;
    // Owns the nodes that the three list heads below reach through bare next pointers, so a node
    // must be unlinked from its list before it is erased here.
    std::vector<std::unique_ptr<DecoderModuleNode>> moduleStore;
    DecoderModuleNode* inputList = nullptr;
    DecoderModuleNode* outputList = nullptr;
    DecoderModuleNode* codecList = nullptr;
    std::unique_ptr<PropertyList> properties;
    std::unique_ptr<PropertyList> statusProperties;
    uint32_t playSeconds = 0, playMicroseconds = 0;
};

int32_t DecoderNew(AudioDecoder** out);
void DecoderDelete(AudioDecoder* decoder);
// clientData is 32 bits wide, so a 64-bit pointer does not fit; pass an id or a table index
// instead. Until a callback is set, notify is null and errors have no receiver.
void DecoderSetNotify(AudioDecoder* decoder, DecoderNotify notify, uint32_t clientData);
void DecoderNotifyError(AudioDecoder* decoder, int32_t sourceId, const char* message, const char* detail);

// DecoderVersionAccepted ignores the lowest byte of a version word: 0x040407 masks to 0x040400 and
// passes, 0x040500 does not, and neither does a descriptor left at its default of 0.
int32_t DecoderAddInputModule(AudioDecoder* decoder, const DecoderModule* module);
int32_t DecoderAddOutputModule(AudioDecoder* decoder, const DecoderModule* module);
int32_t DecoderAddCodecModule(AudioDecoder* decoder, const DecoderModule* module);
// The index field of info serves as both request and answer. After a device count query that
// answers 3 it holds 3, so set it again before asking about a device, and do not combine those two
// flags in one call.
int32_t DecoderInputModuleQuery(AudioDecoder* decoder, int32_t id, DecoderQueryInfo* info, int32_t flags);
int32_t DecoderOutputModuleQuery(AudioDecoder* decoder, int32_t id, DecoderQueryInfo* info, int32_t flags);
int32_t DecoderCodecModuleQuery(AudioDecoder* decoder, int32_t id, DecoderQueryInfo* info, int32_t flags);

int32_t DecoderAddInputFilter(AudioDecoder* decoder, const DecoderInputFilter* filter, int32_t position);
int32_t DecoderAddOutputFilter(AudioDecoder* decoder, const DecoderOutputFilter* filter, int32_t position);
// A node stores its id but no name, so a name can only be compared with what the descriptor's
// query reports. Id 0 belongs to the terminal node and never denotes a filter.
int32_t DecoderRemoveInputFilter(AudioDecoder* decoder, const char* name, int32_t id);
int32_t DecoderRemoveOutputFilter(AudioDecoder* decoder, const char* name, int32_t id);
// The callback returns nothing and so cannot stop the walk. Removing a filter from inside it would
// destroy a node the walk may still need; collect the ids and remove them afterwards.
void DecoderEnumInputFilters(AudioDecoder* decoder, void (*callback)(void*, DecoderFilterNode*), void* user);
void DecoderEnumOutputFilters(AudioDecoder* decoder, void (*callback)(void*, DecoderFilterNode*), void* user);

int32_t DecoderInputNew(AudioDecoder* decoder, const char* name, int32_t moduleId);
int32_t DecoderInputDelete(AudioDecoder* decoder);
int32_t DecoderInputOpen(AudioDecoder* decoder);
int32_t DecoderInputClose(AudioDecoder* decoder);
int32_t DecoderInputRead(AudioDecoder* decoder, uint8_t* buffer, uint32_t bytes);
int32_t DecoderInputSeek(AudioDecoder* decoder, uint32_t offset);
// A play ratio is not a byte ratio when the bitrate varies, since half the playing time need not
// be half the data; the codec entry ratioToOffsetRatio exists to convert between them.
int32_t DecoderInputSeekToRatio(AudioDecoder* decoder, float ratio);
int32_t DecoderInputSeekToTime(AudioDecoder* decoder, float seconds);
// The fields are unsigned parts of one time: 0, 1, 23, 45 means 60 + 23 + 0.45 = 83.45 seconds.
struct DecoderTimecode { uint32_t hours = 0, minutes = 0, seconds = 0, hundredths = 0; };
int32_t DecoderInputSeekToTimecode(AudioDecoder* decoder, const DecoderTimecode* timecode);
int32_t DecoderInputSendMessage(AudioDecoder* decoder, int32_t a, int32_t b, int32_t c);

int32_t DecoderOutputNew(AudioDecoder* decoder, const char* name, int32_t moduleId);
int32_t DecoderOutputDelete(AudioDecoder* decoder);
int32_t DecoderOutputOpen(AudioDecoder* decoder);
int32_t DecoderOutputClose(AudioDecoder* decoder);
int32_t DecoderOutputWrite(AudioDecoder* decoder, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                           uint32_t channels, uint32_t sampleRate);
int32_t DecoderOutputSetFormat(AudioDecoder* decoder, const DecoderFormat* format, uint32_t changeFlags);
int32_t DecoderOutputGetControl(AudioDecoder* decoder, DecoderControl* control, int32_t flags);
int32_t DecoderOutputSendMessage(AudioDecoder* decoder, int32_t a, int32_t b, int32_t c);

// No length is passed, so the caller's buffer must have room for a whole decoded frame. For 1152
// samples per channel in 16-bit stereo that is 1152 * 2 * 2 = 4608 bytes.
int32_t DecoderDecodeFrame(AudioDecoder* decoder, uint8_t* buffer);
int32_t DecoderPlay(AudioDecoder* decoder);
int32_t DecoderResetCodec(AudioDecoder* decoder);
int32_t DecoderSetChannels(AudioDecoder* decoder, int32_t mode);
// The modes run from 0 to 3 and result codes are negative, so the sign tells a mode from an error.
int32_t DecoderGetChannels(AudioDecoder* decoder);
// Each step halves the output rate: a 44100 Hz stream gives 22050 Hz at 1 and 11025 Hz at 2.
int32_t DecoderSetQuality(AudioDecoder* decoder, int32_t quality);
int32_t DecoderGetQuality(AudioDecoder* decoder);
// The table has no length argument and must hold 64 bytes: 32 left bands, then 32 right bands, so
// right band i is at index 32 + i.
int32_t DecoderSetEqualizer(AudioDecoder* decoder, const int8_t* table);
// The caller's array needs the full 64 bytes here too.
int32_t DecoderGetEqualizer(AudioDecoder* decoder, int8_t* table);

// The status and decoder property lists as the service table offers them.
int32_t DecoderSetStatusInteger(AudioDecoder* decoder, const char* name, int32_t value);
// Integers and strings have separate getters, with distinct codes for a missing property (-900)
// and one of the other type (-901). Check the result before using the value.
int32_t DecoderGetStatusInteger(AudioDecoder* decoder, const char* name, int32_t* value);
int32_t DecoderSetStatusString(AudioDecoder* decoder, const char* name, const char* value);
int32_t DecoderGetStatusString(AudioDecoder* decoder, const char* name, char* value, size_t capacity);
int32_t DecoderDeleteStatusProperty(AudioDecoder* decoder, const char* name);
int32_t DecoderSetPropertyInteger(AudioDecoder* decoder, const char* name, int32_t value);
int32_t DecoderGetPropertyInteger(AudioDecoder* decoder, const char* name, int32_t* value);
int32_t DecoderSetPropertyString(AudioDecoder* decoder, const char* name, const char* value);
int32_t DecoderGetPropertyString(AudioDecoder* decoder, const char* name, char* value, size_t capacity);
int32_t DecoderDeleteProperty(AudioDecoder* decoder, const char* name);
// Keep the handle, as it is all that DecoderUnwatchProperty accepts, and keep user valid until the
// watch is removed. Only the decoder's own properties can be watched; changes to status properties
// are signalled by bit 0 of status.changeFlags.
int32_t DecoderWatchProperty(AudioDecoder* decoder, const char* name, void* user, PropertyWatchCallback callback,
                             PropertyWatcher** handle);
int32_t DecoderUnwatchProperty(AudioDecoder* decoder, PropertyWatcher* handle);
