// ReplaceFileAtomically over POSIX: O_EXCL temporary "NAME.tmpPID.N" beside the link's target,
// fsync, rename, fsync of the directory; the temporaries' names let a later writer find them.
#include "toolkit/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace orva {
namespace {

constexpr const char* kTemporaryMark = ".tmp";
constexpr int kMaxLinks = 40;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    contents.remove_prefix(std::size_t(written));
  }
  return true;
}

// Creates a temporary file that no other writer uses, in the directory of `path`.
int CreateTemporary(const std::string& path, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The process that made `name`, when it is one of CreateTemporary's names for the file named
// `target`; 0 otherwise.
pid_t TemporaryOwner(std::string_view name, const std::string& target) {
  const std::string prefix = target + kTemporaryMark;
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dot = name.find('.');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dot == std::string_view::npos || !digits(name.substr(0, dot)) || !digits(name.substr(dot + 1))) return 0;
  const unsigned long long owner = std::strtoull(std::string(name.substr(0, dot)).c_str(), nullptr, 10);
  return owner > 0 && owner <= unsigned(INT_MAX) ? pid_t(owner) : pid_t(INT_MAX);
}

// Whether the process `owner` is gone, so that what it left is stale.
bool IsGone(pid_t owner) { return ::kill(owner, 0) != 0 && errno == ESRCH; }

// The mode, owner and group of the file being replaced go to the new one. Giving the owner
// needs privileges a user seldom has; the group alone is then tried, and failing that the new
// file is the writer's: the replacement is still wanted, so only the mode decides.
bool KeepAttributes(int fd, const struct stat& old, ReplacedFile& replaced) {
  replaced.ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  replaced.groupKept = replaced.ownerKept || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Whether the mode of the file gives this process's user write permission, by the class of
// owner, group or others it falls in; the superuser needs one write bit, as editors ask before
// they override a file that nobody may write.
bool ModeLetsWrite(const struct stat& file) {
  const uid_t user = ::geteuid();
  if (user == 0) return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (user == file.st_uid) return (file.st_mode & S_IWUSR) != 0;
  const auto inGroup = [&file] {
    if (::getegid() == file.st_gid) return true;
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i)
      if (groups[i] == file.st_gid) return true;
    return false;
  };
  return (file.st_mode & (inGroup() ? S_IWGRP : S_IWOTH)) != 0;
}

bool SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

std::string ResolveLinks(const std::string& path) {
  std::string resolved = path;
  for (int links = 0; links < kMaxLinks; ++links) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(resolved.c_str(), target, sizeof target);
    if (length <= 0 || std::size_t(length) >= sizeof target) return resolved;
    const std::string next(target, std::size_t(length));
    resolved = next.front() == '/' || resolved.find('/') == std::string::npos
                   ? next
                   : DirectoryOf(resolved) + "/" + next;
  }
  return resolved;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents,
                           const std::function<bool()>& stillWanted, ReplacedFile* replaced) {
  const std::string target = ResolveLinks(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // The directory would let the file be replaced; its own mode says it must not be written.
  if (!MayReplace(target)) {
    errno = EACCES;
    return false;
  }
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  ReplacedFile kept;
  bool written = (!exists || KeepAttributes(fd, old, kept)) &&
                 WriteAll(fd, contents) && ::fsync(fd) == 0;
  // The first failure is the one to tell: the clean-up below may set errno again.
  int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) written = false, error = errno;
  if (written && stillWanted && !stillWanted()) written = false, error = EAGAIN;
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) written = false, error = errno;
  if (!written) {
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  if (replaced) *replaced = kept;
  // The new file is in place either way; a failed directory flush is reported all the same,
  // since the rename may not survive a power cut.
  return SyncDirectory(DirectoryOf(target));
}

bool MayReplace(const std::string& path) {
  struct stat file {};
  return ::stat(ResolveLinks(path).c_str(), &file) != 0 || !S_ISREG(file.st_mode) || ModeLetsWrite(file);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string target = ResolveLinks(path);
  const std::string directory = DirectoryOf(target);
  DIR* entries = ::opendir(directory.c_str());
  if (!entries) return;
  const std::string name = NameOf(target);
  while (const dirent* entry = ::readdir(entries))
    if (const pid_t owner = TemporaryOwner(entry->d_name, name); owner != 0 && IsGone(owner))
      ::unlinkat(::dirfd(entries), entry->d_name, 0);
  ::closedir(entries);
}

}  // namespace orva
