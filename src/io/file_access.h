// What the job asks of the file system beyond plain reading and writing: input read only
// from regular files, output files created under an exclusive lock, and file identities.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kova::io {

// Reads a whole regular file. False for a path that names nothing, a folder, a device or
// a pipe (which could block or never end), a file that cannot be read, or a path that
// holds a NUL byte (the system would see a shorter, different name).
bool readRegularFile(const std::string& path, std::string& text);

enum class OutputOpen { ok, cannotCreate, inUse };

// Creates or replaces a regular file for writing, holding an exclusive advisory lock on
// it until it is closed. The file is truncated only once the lock is held, so a job that
// finds the file in use by another running job leaves it as it is (inUse).
OutputOpen createLockedOutput(const std::string& path, std::FILE*& stream);

// A file's identity: the same file under any name, link or relative path.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of an existing file; none when the path names nothing.
std::optional<FileIdentity> identityOf(const std::string& path);

// The first of `files` that is the same file as `written`; none when `written` does not
// exist yet or is none of them.
std::optional<std::string> sameFileAmong(const std::string& written, const std::vector<std::string>& files);

// A file name placed in a folder; an empty folder leaves the name as it is (the working folder).
std::string inFolder(const std::string& folder, const std::string& name);

}  // namespace kova::io
