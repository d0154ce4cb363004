// FileIdentity: which file a path named when it was looked at, so that a writer can tell that
// another one replaced the file since: a replacement gives another inode, and a file changed in
// place another size or time of change.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

namespace orva {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The identity of the file at `path` (UTF-8), following links; none when there is no such file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace orva
