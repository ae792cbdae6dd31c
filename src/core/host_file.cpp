#include "core/host_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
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
// tells. The descriptor stays open.
bool WriteAll(int fd, const uint8_t* bytes, size_t size, bool sync) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    // A full disk may take a short write first and tell only on the next.
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return !sync || ::fsync(fd) == 0;
}

bool CloseKeepingErrno(int fd) {
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (closed) errno = saved;
  return closed;
}

// A device or a pipe keeps its node: its bytes are written into it, as
// before there was any temporary file. A pipe that nobody reads would hold
// the open forever: O_NONBLOCK makes it fail at once (ENXIO) instead.
WriteOutcome WriteInPlace(const std::string& path, const uint8_t* bytes, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return WriteOutcome::kCannotCreate;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool written = WriteAll(fd, bytes, size, false);
  const bool closed = CloseKeepingErrno(fd);
  return written && closed ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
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

bool ModeIsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Where a write of `path` lands and what is there now.
struct WriteTarget {
  WriteOutcome refusal = WriteOutcome::kWritten;  // anything else: nothing may be written
  bool inPlace = false;                           // a device or a pipe
  fs::path resolved;
  bool exists = false;
  struct stat existing {};
};

WriteTarget FindWriteTarget(const std::string& path, Overwrite overwrite) {
  WriteTarget t;
  // Under kRefused a link is a taken name like any other.
  const std::optional<fs::path> resolved = overwrite == Overwrite::kAllowed ? FollowLinks(path) : fs::path(path);
  if (!resolved) {
    errno = ELOOP;
    t.refusal = WriteOutcome::kCannotCreate;
    return t;
  }
  t.resolved = *resolved;
  t.exists = ::lstat(t.resolved.c_str(), &t.existing) == 0;
  if (!t.exists) return t;
  if (overwrite == Overwrite::kRefused) {
    t.refusal = WriteOutcome::kAlreadyExists;
  } else if (S_ISDIR(t.existing.st_mode)) {
    errno = EISDIR;
    t.refusal = WriteOutcome::kCannotCreate;
  } else if (!S_ISREG(t.existing.st_mode)) {
    t.inPlace = true;
  } else if (IsReadOnlyHostFile(t.resolved.string())) {
    t.refusal = WriteOutcome::kReadOnly;
  }
  return t;
}

// The temporary file beside the target, with the target's permissions (a
// new file gets the usual 0666 less the umask), or -1.
int CreateTemporary(const WriteTarget& t, std::string& temporary) {
  temporary = TemporaryName(t.resolved);
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 || !t.exists) return fd;
  ::fchmod(fd, t.existing.st_mode & 07777);
  // Only root may give a file away; anyone else's failure leaves the new
  // file theirs, as any editor's save does.
  [[maybe_unused]] const int given = ::fchown(fd, t.existing.st_uid, t.existing.st_gid);
  return fd;
}

// A file with other names keeps its inode: the flushed temporary file's
// bytes are copied over it, then it is cut to their length.
bool CopyOver(int temporaryFd, const std::string& target) {
  const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (out < 0) return false;
  std::vector<uint8_t> chunk(1 << 16);
  off_t at = 0;
  bool ok = true;
  for (;;) {
    const ssize_t got = ::pread(temporaryFd, chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    // `out` was opened at offset 0 and moves with every write.
    if (!WriteAll(out, chunk.data(), static_cast<size_t>(got), false)) {
      ok = false;
      break;
    }
    at += got;
  }
  ok = ok && ::ftruncate(out, at) == 0 && ::fsync(out) == 0;
  const bool closed = CloseKeepingErrno(out);
  return ok && closed;
}

// The flushed temporary file becomes the target. It is removed on any
// failure, and after a copy over a hard-linked file.
WriteOutcome FinishWrite(int fd, const std::string& temporary, const WriteTarget& t, Overwrite overwrite) {
  WriteOutcome outcome = WriteOutcome::kWritten;
  const std::string target = t.resolved.string();
  if (t.exists && t.existing.st_nlink > 1) {
    if (!CopyOver(fd, target)) outcome = WriteOutcome::kWriteFailed;
    CloseKeepingErrno(fd);
    RemoveKeepingErrno(temporary);
    return outcome;
  }
  if (!CloseKeepingErrno(fd)) {
    outcome = WriteOutcome::kWriteFailed;
  } else if (overwrite == Overwrite::kRefused) {
    outcome = RenameIfFree(temporary, target);
  } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    outcome = WriteOutcome::kWriteFailed;
  }
  if (outcome != WriteOutcome::kWritten) {
    RemoveKeepingErrno(temporary);
    return outcome;
  }
  SyncFolder(t.resolved);
  return WriteOutcome::kWritten;
}

// ".NAME.PID-N.korvane-tmp": the process id of a temporary file of `name`,
// or 0 for any other name.
pid_t TemporaryOwner(const std::string& entry, const std::string& name) {
  // Built by appending: GCC 12 sees a false overlap in "." + std::string&&.
  std::string prefix = ".";
  prefix.append(name, 0, kNameKeptInTemporary);
  prefix += '.';
  const std::string suffix = ".korvane-tmp";
  if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix))
    return 0;
  const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return 0;
  if (middle.find_first_not_of("0123456789-") != std::string::npos || middle.find('-', dash + 1) != std::string::npos)
    return 0;
  long long pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    pid = pid * 10 + (middle[i] - '0');
    if (pid > std::numeric_limits<pid_t>::max()) return 0;
  }
  return static_cast<pid_t>(pid);
}

}  // namespace

int OpenHostFileForReading(const std::string& path, ReadProblem* problem) {
  ReadProblem ignored;
  ReadProblem& why = problem ? *problem : ignored;
  why = ReadProblem::kNone;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    why = ReadProblem::kCannotOpen;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    why = ReadProblem::kNotRegularFile;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::vector<uint8_t>> ReadHostFile(const std::string& path, size_t limit, ReadProblem* problem) {
  const int fd = OpenHostFileForReading(path, problem);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  // The size spares the vector its doublings (a recording can be hundreds
  // of megabytes); a file still growing is read on to the limit.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    bytes.reserve(std::min(limit, static_cast<size_t>(info.st_size)));
  uint8_t chunk[65536];
  bool failed = false;
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  CloseKeepingErrno(fd);
  if (failed) {
    if (problem) *problem = ReadProblem::kReadFailed;
    return std::nullopt;
  }
  return bytes;
}

bool IsReadOnlyHostFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The mode first: root may write anything, yet a file marked read-only
  // is meant to stay as it is.
  if (ModeIsReadOnly(info)) {
    errno = EACCES;
    return true;
  }
  // faccessat's errno stays: EROFS says more than a refusal.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

HostFileIdentity IdentifyHostFile(const std::string& path) {
  HostFileIdentity identity;
  const std::optional<fs::path> resolved = FollowLinks(path);
  if (!resolved) return identity;
  identity.path = resolved->string();
  struct stat info {};
  identity.exists = ::lstat(identity.path.c_str(), &info) == 0;
  if (identity.exists) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  return identity;
}

FileSince CompareWithHostFile(const HostFileIdentity& identity) {
  struct stat info {};
  if (::lstat(identity.path.c_str(), &info) != 0) return identity.exists ? FileSince::kGone : FileSince::kSame;
  if (!identity.exists) return FileSince::kReplaced;
  return info.st_dev == identity.device && info.st_ino == identity.inode ? FileSince::kSame : FileSince::kReplaced;
}

int OpenHostFileForAppending(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool CanWriteHostFile(const std::string& path) {
  const WriteTarget t = FindWriteTarget(path, Overwrite::kAllowed);
  if (t.refusal != WriteOutcome::kWritten) return false;
  if (t.inPlace) {
    // Opening a device or a pipe for writing changes nothing in it; a pipe
    // that nobody reads fails here (ENXIO) rather than at the end of a run.
    const int fd = ::open(t.resolved.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  if (t.exists) return ::faccessat(AT_FDCWD, t.resolved.c_str(), W_OK, AT_EACCESS) == 0;
  // A new file, or a dangling link's target: its folder must take it.
  const fs::path folder = t.resolved.has_parent_path() ? t.resolved.parent_path() : fs::path(".");
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::optional<fs::path> resolved = FollowLinks(path);
  if (!resolved) return;
  const std::string name = resolved->filename().string();
  if (name.empty()) return;
  const fs::path folder = resolved->has_parent_path() ? resolved->parent_path() : fs::path(".");
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    const pid_t owner = TemporaryOwner(entry, name);
    if (owner <= 0 || owner == getpid()) continue;
    // EPERM: the process runs, as someone else.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(it->path(), ignored))) fs::remove(it->path(), ignored);
  }
}

HostFileLock::HostFileLock(HostFileLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

HostFileLock& HostFileLock::operator=(HostFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool HostFileLock::Holds(const std::string& path) const {
  if (fd_ < 0 || path != path_) return false;
  struct stat held {}, named {};
  return ::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

void HostFileLock::Release() {
  if (fd_ >= 0) CloseKeepingErrno(fd_);
  fd_ = -1;
  path_.clear();
}

#ifdef __EMSCRIPTEN__
// The page is the only one that writes its in-memory files.
LockOutcome HostFileLock::Take(const std::string& path) {
  Release();
  (void)path;
  return LockOutcome::kUnavailable;
}
#else
LockOutcome HostFileLock::Take(const std::string& path) {
  if (Holds(path)) return LockOutcome::kHeld;
  Release();
  // Another Korvane's write-back may give the name a new file between the
  // open and the lock, leaving this one locking the file it replaced: the
  // lock counts only once the name still holds the file locked.
  constexpr int kAttempts = 8;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return LockOutcome::kUnavailable;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !(S_ISREG(held.st_mode) || S_ISDIR(held.st_mode))) {
      CloseKeepingErrno(fd);
      return LockOutcome::kUnavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool elsewhere = errno == EWOULDBLOCK;
      CloseKeepingErrno(fd);
      return elsewhere ? LockOutcome::kHeldElsewhere : LockOutcome::kUnavailable;
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      fd_ = fd;
      path_ = path;
      return LockOutcome::kHeld;
    }
    CloseKeepingErrno(fd);
  }
  return LockOutcome::kUnavailable;
}
#endif

WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size, Overwrite overwrite,
                           HostFileLock* lock) {
  const WriteTarget t = FindWriteTarget(path, overwrite);
  if (t.refusal != WriteOutcome::kWritten) return t.refusal;
  if (t.inPlace) return WriteInPlace(t.resolved.string(), bytes, size);
  std::string temporary;
  const int fd = CreateTemporary(t, temporary);
  if (fd < 0) return WriteOutcome::kCannotCreate;
  if (!WriteAll(fd, bytes, size, true)) {
    CloseKeepingErrno(fd);
    RemoveKeepingErrno(temporary);
    return WriteOutcome::kWriteFailed;
  }
  // The new file is locked while it still has its temporary name, which no
  // other Korvane looks for; a second open of it keeps the lock after the
  // write closes its own.
  const bool replacesFile = !(t.exists && t.existing.st_nlink > 1);
  int locked = -1;
#ifndef __EMSCRIPTEN__
  if (lock && replacesFile) {
    locked = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (locked >= 0 && ::flock(locked, LOCK_EX | LOCK_NB) != 0) {
      CloseKeepingErrno(locked);
      locked = -1;
    }
  }
#endif
  const WriteOutcome outcome = FinishWrite(fd, temporary, t, overwrite);
  if (!lock) return outcome;
  if (outcome != WriteOutcome::kWritten) {
    if (locked >= 0) CloseKeepingErrno(locked);
    return outcome;
  }
  if (locked >= 0) {
    lock->Release();
    lock->fd_ = locked;
    lock->path_ = path;
  } else {
    // A file copied over in place is still the one locked; a replaced one
    // whose temporary file could not be locked is locked now.
    if (replacesFile) lock->Release();
    lock->Take(path);
  }
  return outcome;
}

HostFileWriter::HostFileWriter(const std::string& path) {
  const WriteTarget t = FindWriteTarget(path, Overwrite::kAllowed);
  refusal_ = t.refusal;
  if (refusal_ != WriteOutcome::kWritten) return;
  target_ = path;
  if (t.inPlace) {
    fd_ = ::open(t.resolved.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  } else {
    fd_ = CreateTemporary(t, temporary_);
  }
  if (fd_ < 0) refusal_ = WriteOutcome::kCannotCreate;
}

HostFileWriter::~HostFileWriter() {
  if (fd_ < 0) return;
  CloseKeepingErrno(fd_);
  if (!temporary_.empty()) RemoveKeepingErrno(temporary_);
}

bool HostFileWriter::Fail() {
  if (!failed_) error_ = errno;
  failed_ = true;
  return false;
}

bool HostFileWriter::Write(const uint8_t* bytes, size_t size) {
  if (!ok()) return false;
  return WriteAll(fd_, bytes, size, false) || Fail();
}

bool HostFileWriter::WriteAt(uint64_t offset, const uint8_t* bytes, size_t size) {
  if (!ok()) return false;
  if (::pwrite(fd_, bytes, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size)) return true;
  if (temporary_.empty() && errno == ESPIPE) return true;  // a pipe: what has gone cannot change
  return Fail();
}

WriteOutcome HostFileWriter::Commit() {
  if (fd_ < 0) return refusal_;
  const int fd = fd_;
  fd_ = -1;
  if (temporary_.empty()) {
    const bool closed = CloseKeepingErrno(fd);
    if (failed_) errno = error_;
    return !failed_ && closed ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
  }
  if (failed_ || ::fsync(fd) != 0) {
    if (failed_) errno = error_;
    CloseKeepingErrno(fd);
    RemoveKeepingErrno(temporary_);
    return WriteOutcome::kWriteFailed;
  }
  // The target is looked at again: it may have changed during the writes.
  WriteTarget t = FindWriteTarget(target_, Overwrite::kAllowed);
  if (t.refusal != WriteOutcome::kWritten || t.inPlace) {
    CloseKeepingErrno(fd);
    RemoveKeepingErrno(temporary_);
    return t.inPlace ? WriteOutcome::kCannotCreate : t.refusal;
  }
  return FinishWrite(fd, temporary_, t, Overwrite::kAllowed);
}

void CreateHostFileIfMissing(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return;
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) std::fclose(file);
}

}  // namespace korvane
