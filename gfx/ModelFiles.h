#pragma once
// Rules shared by the model loaders.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// A model's name: the characters after the last '\' (or '/') of its path up to the last '.' after
// it; the whole tail when it has no '.'. Cut to 63 characters, the size of the name fields.
std::string ModelBaseName(const std::string& path);

class ByteReader;

// Reads a float that must be finite: an infinity or NaN fails the reader, so no position the
// device would have to turn into pixels is ever one.
float ReadFiniteF32(ByteReader& in);

// Reads a model file whole and hands it to `parse`. A file that does not open is reported as
// "Couldn't open <kind> sourcefile <path>", one that `parse` refuses as "Broken <kind> sourcefile
// <path>", both in a box with the loader's caption; either gives false.
bool LoadModelFile(const char* path, const char* kind, const char* caption,
                   const std::function<bool(std::span<const uint8_t>)>& parse);

// Reads a fixed text field of `field` bytes. A text that fills the field without a terminator is
// refused (false), so no name is ever read past its field.
bool ReadNameField(ByteReader& in, size_t field, std::string& out);
