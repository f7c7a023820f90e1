// Regular-file input, locked output files and file identities (POSIX).
#include "io/file_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kova::io {

namespace {

bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Closes a descriptor on every way out of a function that does not hand it on.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int d) : fd(d) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int release() {
    const int d = fd;
    fd = -1;
    return d;
  }
};

bool isRegular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool readRegularFile(const std::string& path, std::string& text) {
  text.clear();
  if (path.empty() || holdsNul(path)) return false;
  // Non-blocking, so that opening a pipe without a writer does not wait for one.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.fd < 0 || !isRegular(in.fd)) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      text.clear();
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

OutputOpen createLockedOutput(const std::string& path, std::FILE*& stream) {
  stream = nullptr;
  if (path.empty() || holdsNul(path)) return OutputOpen::cannotCreate;
  Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (out.fd < 0 || !isRegular(out.fd)) return OutputOpen::cannotCreate;
  if (::flock(out.fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? OutputOpen::inUse : OutputOpen::cannotCreate;
  if (::ftruncate(out.fd, 0) != 0) return OutputOpen::cannotCreate;
  stream = ::fdopen(out.fd, "wb");
  if (stream == nullptr) return OutputOpen::cannotCreate;
  out.release();  // the stream owns it now; closing the stream releases the lock
  return OutputOpen::ok;
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || holdsNul(path) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::optional<std::string> sameFileAmong(const std::string& written, const std::vector<std::string>& files) {
  const std::optional<FileIdentity> target = identityOf(written);
  if (!target) return std::nullopt;
  for (const std::string& file : files) {
    if (identityOf(file) == target) return file;
  }
  return std::nullopt;
}

std::string inFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace kova::io
