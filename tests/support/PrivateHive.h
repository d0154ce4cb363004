// Test isolation for the registry: a fresh temporary directory and a private hive file inside
// it, which HKEY_CURRENT_USER reaches while the object lives. The previous setting comes back
// and the directory is removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace orva::test {

// A directory of its own under the system's temporary directory, removed with its contents.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orva-test-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

class PrivateHive {
 public:
  explicit PrivateHive(const std::string& fileName = "registry.db") : m_hivePath(m_directory.File(fileName)) {
    if (const char* previous = std::getenv("ORVA_REGISTRY")) m_previous = previous;
    setenv("ORVA_REGISTRY", m_hivePath.c_str(), 1);
  }
  PrivateHive(const PrivateHive&) = delete;
  PrivateHive& operator=(const PrivateHive&) = delete;
  ~PrivateHive() {
    if (m_previous)
      setenv("ORVA_REGISTRY", m_previous->c_str(), 1);
    else
      unsetenv("ORVA_REGISTRY");
  }
  const std::string& HivePath() const { return m_hivePath; }
  const TemporaryDirectory& Directory() const { return m_directory; }

 private:
  TemporaryDirectory m_directory;
  std::string m_hivePath;
  std::optional<std::string> m_previous;
};

}  // namespace orva::test
