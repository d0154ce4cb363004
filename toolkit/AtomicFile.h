// Atomic replacement of a file: the new contents go to a temporary file beside it, which is
// flushed to disk and renamed over the old one, and the directory is flushed. A reader, or a
// crash at any moment, sees the old file or the new one, whole; never a mixture.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orva {

// The file that `path` (UTF-8) designates once its symbolic links are followed: the last link's
// target even when that does not exist yet, `path` itself when it is no link. A relative target
// is taken from its link's directory. Gives up following after 40 links, as the system does.
std::string ResolveLinks(const std::string& path);

// What a replacement kept of the file it replaced: its owner and group are given to the new
// file only where the system allows this process to.
struct ReplacedFile {
  bool ownerKept = true;
  bool groupKept = true;
};

// Replaces (or creates) the file at `path` (UTF-8) with `contents`. Through a symbolic link the
// link's target is replaced and the link stays. A replaced file keeps its permission bits, and
// its owner and group where the process may give them (`replaced`, when given, says which); a
// new one gets 0666 less the umask. A file whose mode gives this user no write permission is
// not replaced (errno EACCES), even where its directory would allow it. `stillWanted`, when given, is asked just before the new file
// takes the old one's place; when it says no, nothing is replaced and errno is EAGAIN. On
// failure the old file is untouched, the temporary file is removed, the result is false and
// errno says why. False also when the directory cannot be flushed after the rename (the new
// file is then in place but maybe not durable).
bool ReplaceFileAtomically(const std::string& path, std::string_view contents,
                           const std::function<bool()>& stillWanted = {}, ReplacedFile* replaced = nullptr);

// Whether ReplaceFileAtomically may replace the file at `path` (UTF-8) as far as the file's own
// mode tells: true when there is no such file.
bool MayReplace(const std::string& path);

// Removes the temporary files that writers killed in the middle of ReplaceFileAtomically(path)
// left beside the file: those whose process is gone. A writer still at work keeps its own, even
// while a cleanup job's deletion of the lock file lets two writers hold the lock at once.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace orva
