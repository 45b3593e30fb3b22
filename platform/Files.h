#pragma once
// Game paths ('\' or '/' separated, relative to the game folder) resolved on a case-sensitive file
// system: each component is matched without regard to case. Absolute paths and ".." components
// are refused, so a name taken from a data file never leaves the game folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::files {

// The game folder, "." (the working directory) unless a test sets another.
void SetRoot(const std::string& root);
const std::string& Root();

// The host path of a game path, each existing component in its on-disk case; components that do
// not exist keep the given spelling. Empty when the path is refused.
std::string Resolve(const std::string& gamePath);

bool Exists(const std::string& gamePath);
bool CanOpenForRead(const std::string& gamePath);
// Reads a whole file; false (out emptied) when it cannot be opened or read.
bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out);
// Reads any game file into memory unchanged, reporting a missing file to the user: a file that
// does not open shows "Couldn't open %s." under "File open failed"; no memory or a failed read gives
// nothing without a message. An empty file gives an empty buffer, not nothing.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& gamePath);
// Writes through a temporary file and a rename, so readers see the old or the new file whole.
bool WriteFileAtomic(const std::string& gamePath, const void* data, size_t size);
bool AppendToFile(const std::string& gamePath, const void* data, size_t size);  // creates the file
bool CreateEmptyFile(const std::string& gamePath);                              // truncates
// Creates a file that must not exist yet and writes it whole; a failed write leaves no file.
enum class NewFileResult { kWritten, kExists, kFailed };
NewFileResult WriteNewFile(const std::string& gamePath, const void* data, size_t size);

enum class DeleteResult { kDeleted, kMissing, kFailed };
DeleteResult DeleteFile(const std::string& gamePath);
bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath);
bool MakeExecutable(const std::string& gamePath);
bool CreateDirectory(const std::string& gamePath);
bool RemoveDirectory(const std::string& gamePath);

// Host-path helpers for the platform's own files (registry, settings).
bool ReadHostFile(const std::string& hostPath, std::vector<uint8_t>& out);
bool WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t size);

}  // namespace platform::files
