#pragma once
// A folder of its own for one test, removed with everything in it (read-only
// files and folders included) when the object goes away.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv::testing {

class TempFolder {
 public:
  // Under the system's temporary folder, named "quorvel-<prefix>-XXXXXX".
  explicit TempFolder(std::string_view prefix = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }
  // A subfolder, created (with its parents) when missing.
  std::filesystem::path Sub(std::string_view relative) const;
  // Writes a file below the folder (creating its folders); returns its path.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// TMPDIR pointed at a folder of its own for the object's life, so that a
// test counting the temporary folders a call leaves behind does not count
// those of other programs running at once. Made after whatever the test
// keeps for the whole program, which stays where it was made.
class PrivateTmpDir {
 public:
  PrivateTmpDir();
  ~PrivateTmpDir();
  PrivateTmpDir(const PrivateTmpDir&) = delete;
  PrivateTmpDir& operator=(const PrivateTmpDir&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_{"private-tmp"};
  std::optional<std::string> saved_;
};

}  // namespace qv::testing
