// Feeds arbitrary bytes to the cursor-file reader, as LoadPicture reads a
// cursor file from the program folder. Any input must end in a picture
// whose size and hot spot agree with each other, or in an AutomationError:
// no crash, no read outside the input, no undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/automation/error.h"
#include "platform/windows/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const qv::win::Picture p = qv::win::ReadCursorFile(bytes);
    const bool sound = p.width > 0 && p.width <= 256 && p.height > 0 && p.height <= 256 && p.hotSpotX >= 0 &&
                       p.hotSpotX < p.width && p.hotSpotY >= 0 && p.hotSpotY < p.height && p.bytes == bytes;
    if (!sound) std::abort();
  } catch (const qv::AutomationError&) {
    // A broken file is refused: the expected outcome.
  }
  return 0;
}
