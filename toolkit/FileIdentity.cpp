// IdentityOf over stat.
#include "toolkit/FileIdentity.h"

#include <sys/stat.h>

namespace orva {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  // Whatever makes stat fail gives no identity, so an unsearchable directory looks the same as a
  // missing file.
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

}  // namespace orva
