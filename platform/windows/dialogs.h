#pragma once
// Requests for the common dialogs and the input box, and what a confirmed
// dialog gives back. A presenter answers them; nullopt means the user cancelled.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/window_registry.h"

namespace qv::win {

// What a hooked common dialog sends its hook procedure. `hDlg` is the window
// the hook belongs to (for an explorer-style file dialog a child of the
// dialog's frame); `notifyCode` is the code of a WM_NOTIFY's header.
struct HookMessage {
  std::int32_t hDlg = 0;
  std::uint32_t msg = 0;
  std::int32_t wParam = 0;
  std::int32_t lParam = 0;
  std::int32_t notifyCode = 0;
};
// The hook's answer; for CDN_FILEOK a nonzero answer refuses the choice and
// keeps the dialog open.
using DialogHook = std::function<std::int32_t(const HookMessage&)>;

namespace wm {
constexpr std::uint32_t Destroy = 0x2;
constexpr std::uint32_t Notify = 0x4E;
constexpr std::uint32_t InitDialog = 0x110;
constexpr std::uint32_t Command = 0x111;
}  // namespace wm

namespace cdn {
constexpr std::int32_t SelChange = -602;
constexpr std::int32_t FolderChange = -603;
constexpr std::int32_t FileOk = -606;
constexpr std::int32_t TypeChange = -607;
}  // namespace cdn

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;        // empty: the dialog's own title
  std::string initialDir;   // empty: no start folder
  std::string fileName;     // the name the dialog starts with
  // Descriptions and patterns alternately, "|"-separated:
  // "Access Database (*.MDB)|*.MDB|All Files (*.*)|*.*".
  std::string filter;
  std::int32_t filterIndex = 1;  // 1-based
  std::string defaultExt;
  std::int32_t flags = 0;   // the OFN_ flags as the caller gave them
  bool multiSelect = false;
  bool fileMustExist = false;
  bool overwritePrompt = false;
  bool readOnly = false;      // the read-only box starts ticked
  bool hideReadOnly = false;  // and is not shown
  std::int32_t owner = 0;
  DialogHook hook;            // none: no hook

  // The filter as (description, pattern) pairs; a trailing description
  // without a pattern is dropped.
  std::vector<std::pair<std::string, std::string>> Filters() const;
};

struct FileDialogResult {
  // Full paths of the chosen files (one unless multiSelect).
  std::vector<std::string> files;
  std::int32_t filterIndex = 1;
  bool readOnly = false;
};

struct FolderPickerRequest {
  std::string title;        // the text above the tree
  std::string startFolder;
  std::int32_t owner = 0;
};

struct PrintDialogRequest {
  std::int32_t flags = 0;   // the PD_ flags as the caller gave them
  std::int32_t fromPage = 1;
  std::int32_t toPage = -1;
  std::int32_t copies = 1;
  bool collate = false;
  bool printToFile = false;
  bool allowPageNumbers = true;
  bool allowSelection = true;
  std::int32_t owner = 0;
  DialogHook hook;
};

struct PrintDialogResult {
  std::string printerName;
  std::int32_t printRange = 0;  // 0 all, 1 pages, 2 selection
  std::int32_t fromPage = 1;
  std::int32_t toPage = -1;
  std::int32_t copies = 1;
  bool collate = false;
  bool printToFile = false;
  std::int32_t orientation = 1;   // 1 portrait, 2 landscape
  std::int32_t paperSize = 9;     // 9 A4, 1 letter
  std::int32_t printQuality = -4; // high
};

struct ColorDialogRequest {
  std::int32_t color = 0;       // RGB the dialog starts on
  bool anyColor = false;        // any colour, else solid colours only
  bool fullOpen = false;        // opens with the custom colour part shown
  bool preventFullOpen = false;
  std::array<std::int32_t, 16> customColors{};
  std::int32_t owner = 0;
  DialogHook hook;
};

struct ColorDialogResult {
  std::int32_t color = 0;
  std::array<std::int32_t, 16> customColors{};  // as the user left them
};

// A font as the font dialog shows and returns it.
struct FontChoice {
  std::string faceName;
  std::int32_t pointSizeTenths = 0;  // 120 for 12 points
  std::int32_t weight = 400;         // 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::int32_t color = 0;            // with effects
  bool operator==(const FontChoice&) const = default;
};

struct FontDialogRequest {
  FontChoice font;
  std::int32_t flags = 0;      // the CF_ flags
  std::int32_t minSize = 0;    // points; both 0: no limit
  std::int32_t maxSize = 0;
  std::int32_t printerDC = 0;  // the printer whose fonts are offered
  std::int32_t owner = 0;
  DialogHook hook;
};

struct PageSetupRequest {
  bool millimetres = false;    // margins in hundredths of a millimetre, else thousandths of an inch
  Rect margins;                // left, top, right, bottom
  Rect minMargins;
  bool disableMargins = false, disableOrientation = false, disablePaper = false, disablePrinter = false;
  std::int32_t owner = 0;
  DialogHook hook;
};

struct PageSetupResult {
  Rect margins;
  Rect minMargins;
  std::string printerName;
  std::int32_t copies = 1;
  std::int32_t orientation = 1;
  std::int32_t paperSize = 9;
  std::int32_t printQuality = -4;
};

// What PrintDlg and PageSetupDlg hand back beside the values: handles the
// caller owns and must release (DeleteDC, GlobalFree). The settings block
// holds a DEVMODE (ANSI layout, 156 bytes), the names block a DEVNAMES.
struct PrinterHandles {
  std::int32_t hDC = 0;        // 0 unless a device context was asked for
  std::int32_t hDevMode = 0;
  std::int32_t hDevNames = 0;
};

struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

}  // namespace qv::win
