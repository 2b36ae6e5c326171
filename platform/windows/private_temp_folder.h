#pragma once
// A folder of one's own under the temporary special folder: made with a name
// nobody can guess or take first, readable and writable by its owner only,
// and removed with everything in it when the object goes. For files a
// procedure writes only to read them back at once (a saved attachment it
// opens again), where a fixed name in the shared temporary folder would
// let another process read, replace or pre-create the file.
#include <filesystem>
#include <string>

namespace qv::win {

class PrivateTempFolder {
 public:
  // Makes "<prefix>XXXXXX" (random) with mode 0700 in the temporary special
  // folder of the current environment. Raises 76 (path not found) when the
  // temporary folder is missing and 70 (permission denied) when the folder
  // cannot be made in it.
  explicit PrivateTempFolder(const std::string& prefix = "quorvel-");
  // Removes the folder and its contents; failures are passed over.
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of a file of that name in the folder (nothing is created).
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace qv::win
