/*
 * Reports whether a folder itself, not its subfolders, holds a regular .xml file in any letter
 * case; a folder that can't be opened gives false.
 */
#include "addin/session/explorer_menu_services.h"

#include <filesystem>
#include <system_error>

#include "platform/automation/vbruntime.h"

namespace qv::session {

bool SessionViewFiles::HasViewFiles(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && vb::Like(vb::LCase(it->path().filename().string()), "*.xml")) return true;
  }
  return false;
}

}  // namespace qv::session
