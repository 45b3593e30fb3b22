/*
 * Carries out file operations on game paths by turning each into a host path first and then making
 * plain POSIX calls. Resolve is the gate: it walks the path from the root folder one component at
 * a time, and an empty result makes the calling operation fail before it touches the disk. The two
 * host-path functions skip that gate and do the actual work for their game-path counterparts.
 * Failures come back as return values, and one reading function also shows a message box.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/System.h"

namespace platform::files {
namespace {

std::string& RootPath() {
    static std::string root = ".";
    return root;
}

bool IsDirectory(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool PathExists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to case, or `name` itself.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    // The exact spelling wins, which settles the choice when entries differ only in case;
    // otherwise the first match in directory order is taken.
    if (PathExists(dir + "/" + name)) return name;
    DIR* d = opendir(dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) { found = e->d_name; break; }
    }
    closedir(d);
    return found;
}

// write may take fewer bytes than asked or be interrupted by a signal, so this goes on until
// nothing is left. A size of zero succeeds without a call.
bool WriteAll(int fd, const void* data, size_t size) {
    auto p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0) { if (errno == EINTR) continue; return false; }
        p += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// The root is kept non-empty because an empty string from Resolve means a refused path.
void SetRoot(const std::string& root) { RootPath() = root.empty() ? "." : root; }
const std::string& Root() { return RootPath(); }

std::string Resolve(const std::string& gamePath) {
    if (gamePath.empty() || gamePath[0] == '/' || gamePath[0] == '\\') return {};
    std::string path = RootPath();
    size_t start = 0;
    // Running up to and including size() lets a trailing separator end in an empty part, which is
    // skipped. With the root "." and a folder "Data" on disk, "DATA\.\a.txt" becomes
    // "./Data/a.txt" if no entry matches the file name.
    while (start <= gamePath.size()) {
        size_t end = gamePath.find_first_of("/\\", start);
        if (end == std::string::npos) end = gamePath.size();
        std::string part = gamePath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        path += "/" + MatchComponent(path, part);
    }
    return path;
}

bool Exists(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    return !p.empty() && PathExists(p);
}

bool CanOpenForRead(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    // Opening a directory read-only succeeds on POSIX, so a folder must be ruled out beforehand.
    if (p.empty() || IsDirectory(p)) return false;
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool ReadHostFile(const std::string& hostPath, std::vector<uint8_t>& out) {
    out.clear();
    if (IsDirectory(hostPath)) return false;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) { if (errno == EINTR) continue; ok = false; break; }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    close(fd);
    // Bytes read before the error are dropped, so a caller does not take a partial file for a
    // whole one.
    if (!ok) out.clear();
    return ok;
}

bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out) {
    std::string p = Resolve(gamePath);
    if (p.empty()) { out.clear(); return false; }
    return ReadHostFile(p, out);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& gamePath) {
    if (!CanOpenForRead(gamePath)) {
        sys::MessageBox(nullptr, "Couldn't open " + gamePath + ".", "File open failed");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    try {
        // Two arguments select the overload that returns bool, so this is not a recursive call.
        if (!ReadWholeFile(gamePath, bytes)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t size) {
    // The temporary file sits beside its target because rename cannot cross file systems; the
    // process id keeps two processes from sharing one.
    std::string temp = hostPath + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data is flushed to disk before the rename, so the final name does not come to point at
    // contents that were still unwritten.
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temp.c_str(), hostPath.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

bool WriteFileAtomic(const std::string& gamePath, const void* data, size_t size) {
    std::string p = Resolve(gamePath);
    return !p.empty() && WriteHostFileAtomic(p, data, size);
}

bool AppendToFile(const std::string& gamePath, const void* data, size_t size) {
    std::string p = Resolve(gamePath);
    if (p.empty()) return false;
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    return (close(fd) == 0) && ok;
}

bool CreateEmptyFile(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    if (p.empty()) return false;
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    return close(fd) == 0;
}

NewFileResult WriteNewFile(const std::string& gamePath, const void* data, size_t size) {
    std::string p = Resolve(gamePath);
    if (p.empty()) return NewFileResult::kFailed;
    // O_EXCL makes the existence check and the creation one step, so no other process can create
    // the file in between. It also means the unlink below removes only a file made here.
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? NewFileResult::kExists : NewFileResult::kFailed;
    const bool ok = WriteAll(fd, data, size);
    if (close(fd) == 0 && ok) return NewFileResult::kWritten;
    unlink(p.c_str());   // a half-written picture is no screenshot
    return NewFileResult::kFailed;
}

DeleteResult DeleteFile(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    if (p.empty()) return DeleteResult::kFailed;
    if (unlink(p.c_str()) == 0) return DeleteResult::kDeleted;
    // ENOENT also covers a missing parent folder, which is thus reported as kMissing.
    return errno == ENOENT ? DeleteResult::kMissing : DeleteResult::kFailed;
}

bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath) {
    std::string from = Resolve(fromGamePath), to = Resolve(toGamePath);
    // rename replaces an existing target file without asking.
    return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

bool MakeExecutable(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    struct stat st;
    if (p.empty() || stat(p.c_str(), &st) != 0) return false;
    return chmod(p.c_str(), st.st_mode | S_IXUSR | S_IXGRP | S_IXOTH) == 0;
}

bool CreateDirectory(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    // A folder that already exists counts as success, while a file of that name does not. mkdir
    // makes only the last component, so the parent must exist.
    return !p.empty() && (mkdir(p.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(p)));
}

bool RemoveDirectory(const std::string& gamePath) {
    std::string p = Resolve(gamePath);
    return !p.empty() && rmdir(p.c_str()) == 0;
}

}  // namespace platform::files
