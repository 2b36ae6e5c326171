#pragma once
// A file that lines are appended to one after another (a log), kept open
// from one line to the next. Each line is written to the system as it comes
// (no buffer in the process), so a program that ends abruptly loses none
// that was appended. Before each line the path is looked at once: a file
// removed or moved aside (rotated) since the last line is opened again at
// the path, a file made read-only or a folder in its place is refused as
// FileSystem::AppendText refuses it, so the lines land where AppendText
// would put them and fail where it fails.
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/windows/text_codec.h"

namespace qv::win {

class KeptAppendFile {
 public:
  KeptAppendFile() = default;
  // A copy opens the file for itself at its first line: two owners of one
  // descriptor would close it under each other.
  KeptAppendFile(const KeptAppendFile&) noexcept {}
  KeptAppendFile& operator=(const KeptAppendFile& other) noexcept;
  KeptAppendFile(KeptAppendFile&& other) noexcept;
  KeptAppendFile& operator=(KeptAppendFile&& other) noexcept;
  ~KeptAppendFile();

  // FileSystem::AppendText(path, text, encoding), with its errors: a
  // missing folder 76, a read-only file or a folder in its place 70, a
  // failed write 57.
  void Append(std::string_view path, std::string_view text, TextEncoding encoding = TextEncoding::Ansi);
  // Lets the file go; the next line opens it again.
  void Close() noexcept;
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Open();

  int fd_ = -1;
  // The path as the caller gave it and as the system reads it: the same
  // text the next time needs no conversion.
  std::string path_;
  std::filesystem::path native_;
  // Which file the descriptor holds, to tell it from one at the path now.
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace qv::win
