#pragma once
// Reading a file that comes from outside (a script, a recordset, a folder
// tree, a form, the settings) whole, safely: only a regular file of bounded
// size is read. A named pipe would block the reader for ever and a device
// such as /dev/zero would be read without end, so neither is read, nor is a
// link to one; a file that grows past the bound while it is read is refused
// at the bound. The program's own readers of outside files (script files,
// recordsets, folder trees, forms, the settings) go through here; the
// FileSystemObject, ADO streams and attachments a script asks for do not yet.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::win {

struct RegularFileRead {
  enum class Failure {
    None,
    Missing,     // there is no such file
    Directory,   // a folder stands there
    NotRegular,  // a device, a pipe or a socket (or a link to one)
    TooLarge,    // more than the bound; `size` says how much
    CannotOpen,  // the system refused: `systemError` says why
    CannotRead,  // a read failed: `systemError` says why
  };
  Failure failure = Failure::None;
  std::string bytes;  // the file's bytes when failure is None
  int systemError = 0;
  std::uint64_t size = 0;   // the bytes read, or (TooLarge) found
  std::uint64_t limit = 0;  // (TooLarge) the bound it passed

  bool Ok() const { return failure == Failure::None; }
  // The failure in a few words ("there is no such file", "is not a regular
  // file (a device, a pipe or a socket is not read)", "has 5000 bytes, more
  // than the 4096 it may have" ...), to follow the file's name.
  std::string Why() const;
};

// Reads the file at `path` if it is a regular file of at most `maxBytes`.
// Never blocks on a pipe, never reads more than maxBytes + one block.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace qv::win
