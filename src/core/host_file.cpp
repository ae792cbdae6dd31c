#include "core/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace korvane {

namespace {

namespace fs = std::filesystem;

// As many as the kernel follows before it calls the chain a loop.
constexpr int kMostLinksFollowed = 40;
// Enough of the target's name to tell whose a temporary file left by a
// crash was, short enough to stay within any file system's name limit.
constexpr size_t kNameKeptInTemporary = 64;

// Where a chain of symbolic links ends: the file itself for a name that is
// no link, nullopt for a loop or a link that cannot be read.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    fs::path target = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// A name of its own in the target's folder: the rename that ends the write
// must not cross file systems.
std::string TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = target.filename().string().substr(0, kNameKeptInTemporary);
  const std::string unique = std::to_string(getpid()) + "-" + std::to_string(counter++);
  return (target.parent_path() / ("." + name + "." + unique + ".korvane-tmp")).string();
}

// errno says why the write failed to whoever reports it; removing the
// temporary file must not change that.
void RemoveKeepingErrno(const std::string& path) {
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

// `sync`: wait until the bytes are on the disk; a device or a pipe has no
// disk to wait for (fsync fails there). The first failure is the one errno
// tells.
bool WriteAll(int fd, const uint8_t* bytes, size_t size, bool sync) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  // A full disk often shows only when the data leave the buffers.
  const bool ok = (size == 0 || std::fwrite(bytes, 1, size, file) == size) && std::fflush(file) == 0 &&
                  (!sync || ::fsync(::fileno(file)) == 0);
  const int saved = errno;
  const bool closed = std::fclose(file) == 0;
  if (!ok) errno = saved;
  return ok && closed;
}

// A device or a pipe keeps its node: its bytes are written into it, as
// before there was any temporary file.
WriteOutcome WriteInPlace(const std::string& path, const uint8_t* bytes, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return WriteOutcome::kCannotCreate;
  return WriteAll(fd, bytes, size, false) ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
}

#ifdef __EMSCRIPTEN__
// The browser's in-memory file system has neither renameat2 nor hard links,
// and only the page's one thread writes into it: nothing can take the name
// between the look and the rename.
WriteOutcome RenameIfFree(const std::string& temporary, const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) return WriteOutcome::kAlreadyExists;
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
}
#else
// Gives the temporary file the target's name, unless something has taken
// that name meanwhile. renameat2 does it in one step where the file system
// can; a hard link, which never replaces either, does it elsewhere.
WriteOutcome RenameIfFree(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return WriteOutcome::kWritten;
  if (errno == EEXIST) return WriteOutcome::kAlreadyExists;
  if (errno != EINVAL && errno != ENOSYS) return WriteOutcome::kWriteFailed;
  if (::link(temporary.c_str(), target.c_str()) != 0)
    return errno == EEXIST ? WriteOutcome::kAlreadyExists : WriteOutcome::kWriteFailed;
  ::unlink(temporary.c_str());
  return WriteOutcome::kWritten;
}
#endif

// The new name is on the disk too, so a power cut after the write does not
// bring the old file back.
void SyncFolder(const fs::path& target) {
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadHostFile(const std::string& path, size_t limit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  // A regular file's size spares the vector its doublings (a recording can
  // be hundreds of megabytes); a device tells 0 and grows as it is read.
  struct stat info {};
  if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(std::min(limit, static_cast<size_t>(info.st_size)));
  }
  uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - bytes.size());
    const size_t got = std::fread(chunk, 1, want, file);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size, Overwrite overwrite) {
  // Under kRefused a link is a taken name like any other.
  const std::optional<fs::path> resolved = overwrite == Overwrite::kAllowed ? FollowLinks(path) : fs::path(path);
  if (!resolved) return WriteOutcome::kCannotCreate;
  const std::string target = resolved->string();

  struct stat existing {};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (exists && overwrite == Overwrite::kRefused) return WriteOutcome::kAlreadyExists;
  if (exists && S_ISDIR(existing.st_mode)) return WriteOutcome::kCannotCreate;
  if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(target, bytes, size);

  const std::string temporary = TemporaryName(*resolved);
  // A new file gets the usual 0666 less the umask; a replaced one its own.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return WriteOutcome::kCannotCreate;
  if (exists) {
    ::fchmod(fd, existing.st_mode & 07777);
    // Only root may give a file away; anyone else's failure leaves the new
    // file theirs, as any editor's save does.
    [[maybe_unused]] const int given = ::fchown(fd, existing.st_uid, existing.st_gid);
  }
  if (!WriteAll(fd, bytes, size, true)) {
    RemoveKeepingErrno(temporary);
    return WriteOutcome::kWriteFailed;
  }
  WriteOutcome outcome = WriteOutcome::kWritten;
  if (overwrite == Overwrite::kRefused)
    outcome = RenameIfFree(temporary, target);
  else if (std::rename(temporary.c_str(), target.c_str()) != 0)
    outcome = WriteOutcome::kWriteFailed;
  if (outcome != WriteOutcome::kWritten) {
    RemoveKeepingErrno(temporary);
    return outcome;
  }
  SyncFolder(*resolved);
  return WriteOutcome::kWritten;
}

void CreateHostFileIfMissing(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return;
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) std::fclose(file);
}

}  // namespace korvane
