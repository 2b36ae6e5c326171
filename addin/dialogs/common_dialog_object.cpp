/*
 * Offers the common dialogs as an object whose properties are set first and whose Show methods
 * then run a dialog through a gCommonDialog. Such a method copies the properties into an argument
 * record, names this object as the event sink and copies results back, so what one call leaves
 * behind is the input of the next. Messages of a hooked dialog return through the layer to the
 * hook methods here, which raise events. The layer is made on first use and kept, because the
 * custom colours and the print device context live in it. Members makes the same properties and
 * methods reachable by name, and ChooseFileToOpen wraps one open dialog in a single call.
 */
#include "addin/dialogs/common_dialog_object.h"

#include <algorithm>
#include <filesystem>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "platform/automation/error.h"
#include "platform/automation/std_font.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/gdi.h"
#include "platform/windows/help_and_modules.h"
#include "platform/windows/system_colors.h"
#include "platform/windows/window_registry.h"

namespace qv::dialogs {

namespace {

// HELPWININFO: wStructSize, x, y, dx, dy, wMax (32-bit each but the first
// two bytes), then a two-byte empty member name: 26 bytes.
constexpr std::size_t kHelpWinInfoBytes = 26;

// Writes the value lowest byte first: 26 becomes 1A 00 00 00. The caller must leave four bytes
// from at onwards. The unsigned copy keeps the shifts well defined for negative positions.
void PutHelpLong(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A memory block for WinHelp's position, freed on every way out.
class HelpBlock {
 public:
  // Owns the block for the object's lifetime, so the handle may be used only while the HelpBlock
  // exists.
  explicit HelpBlock(std::string bytes) : handle_(win::CurrentGlobalMemory().Alloc(std::move(bytes))) {}
  ~HelpBlock() { win::CurrentGlobalMemory().Free(handle_); }
  HelpBlock(const HelpBlock&) = delete;
  HelpBlock& operator=(const HelpBlock&) = delete;
  std::int32_t Handle() const { return handle_; }

 private:
  std::int32_t handle_;
};

std::string HelpSource() {
  // The add-in's file name without extension, then the class.
  return "Quorvel.cCommonDialog";
}

}  // namespace

// Objects are created here under shared ownership, because the Show methods hand out a reference
// to the object itself as the event sink.
std::shared_ptr<cCommonDialog> cCommonDialog::Make(DialogHookModule& hooks) {
  return std::make_shared<cCommonDialog>(Key{}, hooks);
}

cCommonDialog::cCommonDialog(Key, DialogHookModule& hooks) : hooks_(hooks) {}

cCommonDialog::~cCommonDialog() = default;

// Made on first use and then reused by every dialog of this object. A new layer for each call
// would lose the custom colours and delete the device context of the last print dialog.
gCommonDialog& cCommonDialog::Layer() {
  if (!layer_) layer_ = std::make_unique<gCommonDialog>(hooks_);
  return *layer_;
}

// ----- font -----

std::shared_ptr<StdFont> cCommonDialog::Font() {
  // Created on demand, so the font properties can be read or set before the font dialog was ever
  // shown. ShowFont passes this same object on, which is how the user's choice shows up in the
  // properties without being copied.
  if (!font_) font_ = std::make_shared<StdFont>();
  return font_;
}

bool cCommonDialog::FontBold() { return Font()->Bold(); }
void cCommonDialog::SetFontBold(bool on) { Font()->SetBold(on); }
bool cCommonDialog::FontItalic() { return Font()->italic; }
void cCommonDialog::SetFontItalic(bool on) { Font()->italic = on; }
std::string cCommonDialog::FontName() { return Font()->name; }
void cCommonDialog::SetFontName(const std::string& name) { Font()->name = name; }
std::int32_t cCommonDialog::FontSize() { return static_cast<std::int32_t>(vb::RoundHalfEven(Font()->size)); }
void cCommonDialog::SetFontSize(std::int32_t points) { Font()->SetSize(points); }
bool cCommonDialog::FontStrikethru() { return Font()->strikethrough; }
void cCommonDialog::SetFontStrikethru(bool on) { Font()->strikethrough = on; }
bool cCommonDialog::FontUnderline() { return Font()->underline; }
void cCommonDialog::SetFontUnderline(bool on) { Font()->underline = on; }

std::int32_t cCommonDialog::CustomColor(std::int32_t i) { return Layer().CustomColor(i); }
void cCommonDialog::SetCustomColor(std::int32_t i, std::int32_t color) { Layer().SetCustomColor(i, color); }

// ----- hook methods: each raises its event -----

void cCommonDialog::WMCommand(std::int32_t hDlg, std::int32_t& wParam, std::int32_t& lParam) {
  // The event's handlers may replace the second and third argument, so both are read back
  // afterwards into the caller's variables.
  Args args{Variant(hDlg), Variant(wParam), Variant(lParam)};
  events_.Raise("Command", args);
  wParam = args[1].ToLong();
  lParam = args[2].ToLong();
}

void cCommonDialog::DialogClose() { events_.Raise("DialogClosed"); }

std::int32_t cCommonDialog::TypeChange(std::int32_t hDlg) {
  Args args{Variant(hDlg)};
  events_.Raise("FileTypeChanged", args);
  // The event carries no answer, so the hook always reports 0. The same holds for InitDialog,
  // FileChange and FolderChange.
  return 0;
}

std::int32_t cCommonDialog::InitDialog(std::int32_t hDlg) {
  Args args{Variant(hDlg)};
  events_.Raise("DialogInitialised", args);
  return 0;
}

std::int32_t cCommonDialog::FileChange(std::int32_t hDlg) {
  Args args{Variant(hDlg)};
  events_.Raise("SelectionChanged", args);
  return 0;
}

std::int32_t cCommonDialog::FolderChange(std::int32_t hDlg) {
  Args args{Variant(hDlg)};
  events_.Raise("FolderChanged", args);
  return 0;
}

bool cCommonDialog::ConfirmOK() {
  // The argument is a cancel flag that starts as false. A handler sets it to True to refuse the
  // choice, and the result is its opposite; with no handler the choice is accepted.
  Args args{Variant(false)};
  events_.Raise("Confirm", args);
  return !args[0].ToBool();
}

// ----- multiple selection -----

void cCommonDialog::ParseMultiFileName(std::string& sDir, std::vector<std::string>& sFiles,
                                       std::int32_t& iFileCount) const {
  // Splits FileName into a folder and file names, in one of two ways depending on whether it holds
  // a pair of NULs. For a multiple selection sDir and iFileCount are continued, not reset: pass an
  // empty folder and a count of 0 to start afresh.
  const std::string name = FileName.value_or("");
  auto addFile = [&](const std::string& text) {
    // The array always follows the count. The checks keep a count that the caller passed in as
    // negative from becoming a huge size or an index below zero.
    ++iFileCount;
    sFiles.resize(static_cast<std::size_t>(std::max(iFileCount, 0)));
    if (iFileCount > 0) sFiles[static_cast<std::size_t>(iFileCount - 1)] = text;
  };
  // The first pair of NULs ends the list; the padding that ShowFileDialog adds after it is never
  // looked at.
  const std::size_t pair = name.find(std::string(2, '\0'));
  if (pair != std::string::npos) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    const std::string list = name.substr(0, pair);
    while (true) {
      const std::size_t end = list.find('\0', start);
      texts.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // For C:\d, NUL, a.txt, NUL, b.txt, NUL, NUL the three texts give the folder C:\d and the
    // files a.txt and b.txt, count 2. If sDir already holds a text, the first entry is counted as
    // a file instead.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      if (sDir.empty()) sDir = texts[i];
      else addFile(texts[i]);
    }
    // The last text is always a file. When just one file was chosen it is the only text, so the
    // file entry holds the full path and sDir stays as it was.
    addFile(texts.back());
    return;
  }
  // A plain path: earlier contents of the array and the count are replaced.
  iFileCount = 1;
  sFiles.assign(1, "");
  // Searched backwards for a separator ("\", and "/" as paths here have it).
  const std::size_t p = name.find_last_of("\\/");
  // A separator at position 0 does not split, so "/a.txt" gives an empty folder and the file
  // "/a.txt".
  if (p != std::string::npos && p > 0) {
    sDir = name.substr(0, p);
    sFiles[0] = name.substr(p + 1);
  } else {
    sDir.clear();
    sFiles[0] = name;
  }
}

// ----- the dialog's window -----

std::int32_t cCommonDialog::DialogWindow(std::int32_t hDlg) const {
  // An explorer-style file dialog gives its hook a child window, and the dialog itself is the
  // parent. The other dialogs pass their own window. fileDialog_ must therefore be set before the
  // dialog is shown, as every Show method does on its first line.
  return fileDialog_ ? win::CurrentWindows().Parent(hDlg) : hDlg;
}

void cCommonDialog::CentreDialog(std::int32_t hDlg, const Variant& oCentreTo) {
  win::WindowRegistry& windows = win::CurrentWindows();
  const std::int32_t window = DialogWindow(hDlg);
  // A window without a rectangle counts as all zeros.
  const win::Rect d = windows.GetRect(window).value_or(win::Rect{});
  win::Rect t{};
  std::int32_t target = 0;
  // Tries three targets in turn: the window of the object given, the work area when the object has
  // no usable hWnd, and the whole screen when there is no work area.
  if (Try([&] { target = GetMember(oCentreTo, "hWnd").ToLong(); })) {
    t = windows.GetRect(target).value_or(win::Rect{});
  } else if (auto area = windows.WorkArea()) {
    t = *area;
  } else {
    t = {0, 0, windows.ScreenWidth(), windows.ScreenHeight()};
  }
  // Leaves the dialog where it is when the target has no extent on the positive side of the
  // screen, for example when its rectangle could not be read and is all zeros.
  if (t.right < 1 || t.bottom < 1) return;
  const std::int32_t width = d.right - d.left;
  const std::int32_t height = d.bottom - d.top;
  // Half the spare room goes to the left: a target from 100 to 900 and a dialog 300 wide give 100
  // + (800 - 300) / 2 = 350. A dialog wider than its target gets a negative offset and sticks out
  // on both sides.
  const std::int32_t x = t.left + ((t.right - t.left) - width) / 2;
  const std::int32_t y = t.top + ((t.bottom - t.top) - height) / 2;
  windows.Move(window, win::Rect{x, y, x + width, y + height});
}

void cCommonDialog::GetDialogSize(std::int32_t hDlg, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                  std::int32_t& height) const {
  // All four results are 0 when the window has no rectangle.
  const win::Rect r = win::CurrentWindows().GetRect(DialogWindow(hDlg)).value_or(win::Rect{});
  left = r.left;
  top = r.top;
  width = r.right - r.left;
  height = r.bottom - r.top;
}

// ----- help -----

void cCommonDialog::SetHelpPosition(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                                    std::int32_t windowType) {
  std::string info(kHelpWinInfoBytes, '\0');
  // The structure starts with its own size; the five values follow at steps of four bytes. Bytes
  // 24 and 25 stay NUL and form the empty member name.
  PutHelpLong(info, 0, static_cast<std::int32_t>(kHelpWinInfoBytes));
  PutHelpLong(info, 4, x);
  PutHelpLong(info, 8, y);
  PutHelpLong(info, 12, dx);
  PutHelpLong(info, 16, dy);
  PutHelpLong(info, 20, windowType);
  // Must stay alive until WinHelp has returned, since only the handle is passed on.
  HelpBlock block(std::move(info));
  win::CurrentHelp().WinHelp(hWnd, HelpFile.value_or(""), kHelpSetWinPos, block.Handle());
}

void cCommonDialog::ShowHelp() {
  fileDialog_ = false;
  // These two commands need a data block, while the call below passes 0 as data. Window positions
  // go through SetHelpPosition.
  if (HelpCommand == kHelpMultiKey || HelpCommand == kHelpSetWinPos) {
    Raise(kInvalidHelpCommand, HelpSource(), "Invalid WinHelp Command Passed to ShowHelp function.");
  }
  win::HelpService& help = win::CurrentHelp();
  // A nonzero result means success.
  if (help.WinHelp(hWnd, HelpFile.value_or(""), HelpCommand, 0) != 0) return;
  // Read straight after the failed call, before another system call can replace the code.
  const std::int32_t code = help.LastError();
  // FormatMessage into 256 characters.
  Raise(code, HelpSource(), win::SystemMessage(code).substr(0, 256));
}

// ----- the dialogs -----

void cCommonDialog::FillFileArgs(FileDialogArgs& a) {
  // Copies the properties as they stand, so ShowOpen and ShowSave must correct Flags and
  // FilterIndex before calling this. Unset texts for name, title and filter become empty, while
  // the folder, dialog title and extension are passed on as unset.
  a.fileName = FileName.value_or("");
  a.fileTitle = FileTitle.value_or("");
  a.filter = Filter.value_or("");
  a.filterIndex = FilterIndex;
  a.initDir = InitDir;
  a.dlgTitle = DialogTitle;
  a.defaultExt = DefaultExt;
  a.owner = hWnd;
  a.flags = Flags;
  a.hook = HookDialog;
  a.hInstance = hInstance;
  a.templateName = TemplateName;
  // Given on every call; the layer holds it only when a.hook is set.
  a.eventSink = Variant(Self<cCommonDialog>());
}

// Runs after a cancel as well. The layer has then cleared the record, so FileName ends up empty
// and Flags 0; an empty FileName is how a caller recognises a cancelled dialog. Flags have to be
// set again before the next call.
void cCommonDialog::TakeFileResults(const FileDialogArgs& a) {
  FileName = a.fileName;
  FileTitle = a.fileTitle;
  Filter = a.filter;
  FilterIndex = a.filterIndex;
  Flags = a.flags;
}

void cCommonDialog::ShowOpen() {
  fileDialog_ = true;
  FileDialogArgs a;
  // The layer takes these choices from the Booleans and not from a.flags, so each bit has to be
  // translated here or it is lost.
  a.fileMustExist = (Flags & ofn::FileMustExist) != 0;
  a.multiSelect = (Flags & ofn::AllowMultiSelect) != 0;
  a.readOnly = (Flags & ofn::ReadOnly) != 0;
  a.hideReadOnly = (Flags & ofn::HideReadOnly) != 0;
  // A template can be used only with a loaded module that contains it.
  if ((Flags & ofn::EnableTemplate) && hInstance < 1) Flags &= ~ofn::EnableTemplate;
  // Filter entries count from 1, so an index left at 0 selects the first.
  if (FilterIndex == 0) FilterIndex = 1;
  FillFileArgs(a);
  Layer().CdGetOpenFileName2(a);
  TakeFileResults(a);
}

void cCommonDialog::ShowSave() {
  fileDialog_ = true;
  FileDialogArgs a;
  // Of the user's choices, overwriting is the one Boolean the layer reads for a save dialog; it
  // always hides the read-only box itself.
  a.overWritePrompt = (Flags & ofn::OverwritePrompt) != 0;
  if ((Flags & ofn::EnableTemplate) && hInstance < 1) Flags &= ~ofn::EnableTemplate;
  FillFileArgs(a);
  Layer().CdGetSaveFileName2(a);
  TakeFileResults(a);
}

void cCommonDialog::ShowColor() {
  fileDialog_ = false;
  ColorArgs a;
  std::int32_t start = 0;
  // Color may be a system colour reference such as 0x8000000F. It is resolved to a plain RGB value
  // for the dialog, with -1 standing for one that cannot be resolved.
  a.color = win::TranslateOleColor(Color, start) ? start : -1;
  a.anyColor = (Flags & cc::AnyColor) != 0;
  a.fullOpen = (Flags & cc::FullOpen) != 0;
  a.disableFullOpen = (Flags & cc::PreventFullOpen) != 0;
  a.owner = hWnd;
  a.flags = Flags;
  a.hook = HookDialog;
  a.eventSink = Variant(Self<cCommonDialog>());
  // Copied only on confirmation, because the layer sets a.color to -1 on cancel and that would
  // overwrite Color.
  if (Layer().CdChooseColor(a)) Color = a.color;
}

void cCommonDialog::ShowFont() {
  fileDialog_ = false;
  FontArgs a;
  a.curFont = Font();
  // -1 lets the layer make a printer context of its own if Flags asks for printer fonts, and
  // delete it again when the dialog closes.
  a.printerDC = -1;
  a.owner = hWnd;
  a.color = FontColor;
  a.minSize = Min;
  a.maxSize = Max;
  a.flags = Flags;
  a.hook = HookDialog;
  a.eventSink = Variant(Self<cCommonDialog>());
  Layer().CdChooseFont(a);
  // Harmless after a cancel, as a.color still holds FontColor then. Flags does change in either
  // case: it comes back with the bits the layer added, such as ScreenFonts.
  FontColor = a.color;
  Flags = a.flags;
}

void cCommonDialog::ShowPrinter() {
  fileDialog_ = false;
  // Checked before the conversion to 16 bits below, which would otherwise turn 32,768 into
  // -32,768.
  if (Copies < -32768 || Copies > 32767) Raise(err::Overflow, HelpSource(), StandardDescription(err::Overflow));
  PrintArgs a;
  a.copies = static_cast<std::int16_t>(Copies);
  // Page numbers are off unless PageNums is set, whereas the selection is on unless NoSelection is
  // set.
  a.disablePageNumbers = !(Flags & pd::PageNums);
  a.disableSelection = (Flags & pd::NoSelection) != 0;
  a.showPrintToFile = !(Flags & pd::HidePrintToFile);
  a.disablePrintToFile = (Flags & pd::DisablePrintToFile) != 0;
  a.printToFile = (Flags & pd::PrintToFile) != 0;
  a.collate = (Flags & pd::Collate) != 0;
  a.preventWarning = (Flags & pd::NoWarning) != 0;
  a.printRange = 0;
  a.hdc = printerDC_;
  a.fromPage = FromPage;
  a.toPage = ToPage;
  a.owner = hWnd;
  a.printer = ObjectProperty;
  a.flags = Flags;
  a.hook = HookDialog;
  a.eventSink = Variant(Self<cCommonDialog>());
  const bool confirmed = Layer().CdPrintDlg(a);
  FromPage = a.fromPage;
  ToPage = a.toPage;
  // Asked from the layer and not taken from the record, so it is the context held now. The layer
  // owns it and deletes it at the next print dialog, so it must not be deleted through this copy.
  printerDC_ = Layer().PrintDC();
  // Kept from before when the user cancels.
  if (confirmed) Copies = a.copies;
}

// ----- custom templates -----

void cCommonDialog::cdLoadLibrary(const std::string& dllName) { hInstance = win::CurrentModules().LoadLibrary(dllName); }

void cCommonDialog::cdFreeLibrary() {
  // An hInstance of 0 or less stands for no loaded module, so there is nothing to free.
  if (hInstance > 0) win::CurrentModules().FreeLibrary(hInstance);
}

// ----- by name -----

namespace {

// By name, an unset text reads as "", so a caller cannot tell it from an empty one. Writing ""
// through the table makes the property set.
Variant OptionalText(const std::optional<std::string>& text) { return Variant(text.value_or("")); }

}  // namespace

const MemberTable& cCommonDialog::Members() const {
  using C = cCommonDialog;
  // Built once, on the first call, and shared by all objects of the class. The functions in it
  // therefore capture nothing and receive the object as their first parameter.
  static const MemberTable table = [] {
    MemberTable t;
    // The hook methods the layer calls.
    t.Method<C>(
        "WMCommand",
        [](C& c, Args& a) {
          // The count is checked before any argument is read, since a[0] to a[2] are not checked
          // themselves.
          ArgCount(a, 3, 3, "WMCommand");
          std::int32_t w = a[1].ToLong(), l = a[2].ToLong();
          c.WMCommand(a[0].ToLong(), w, l);
          // Both values go back into the argument list. The mask 0b110 marks the second and third
          // argument as changed by the call, with the lowest bit standing for the first.
          a[1] = Variant(w);
          a[2] = Variant(l);
          return Variant();
        },
        0b110);
    t.Method<C>("DialogClose", [](C& c, Args& a) {
      ArgCount(a, 0, 0, "DialogClose");
      c.DialogClose();
      return Variant();
    });
    t.Method<C>("TypeChange", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "TypeChange");
      return Variant(c.TypeChange(a[0].ToLong()));
    });
    t.Method<C>("InitDialog", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "InitDialog");
      return Variant(c.InitDialog(a[0].ToLong()));
    });
    t.Method<C>("FileChange", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "FileChange");
      return Variant(c.FileChange(a[0].ToLong()));
    });
    t.Method<C>("FolderChange", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "FolderChange");
      return Variant(c.FolderChange(a[0].ToLong()));
    });
    t.Method<C>("ConfirmOK", [](C& c, Args& a) {
      ArgCount(a, 0, 0, "ConfirmOK");
      // True accepts the choice, the opposite of the flag the Confirm event carries.
      return Variant(c.ConfirmOK());
    });
    t.Method<C>("CentreDialog", [](C& c, Args& a) {
      ArgCount(a, 2, 2, "CentreDialog");
      c.CentreDialog(a[0].ToLong(), a[1]);
      return Variant();
    });
    // The properties forms set and read.
    t.Property<C>(
        "CancelError", [](C& c) { return Variant(c.CancelError); },
        [](C& c, const Variant& v) { c.CancelError = v.ToBool(); });
    t.Property<C>(
        "FileName", [](C& c) { return OptionalText(c.FileName); },
        [](C& c, const Variant& v) { c.FileName = v.ToString(); });
    t.Property<C>(
        "Filter", [](C& c) { return OptionalText(c.Filter); }, [](C& c, const Variant& v) { c.Filter = v.ToString(); });
    t.Property<C>(
        "FilterIndex", [](C& c) { return Variant(c.FilterIndex); },
        [](C& c, const Variant& v) { c.FilterIndex = v.ToLong(); });
    t.Property<C>(
        "DialogTitle", [](C& c) { return OptionalText(c.DialogTitle); },
        [](C& c, const Variant& v) { c.DialogTitle = v.ToString(); });
    t.Property<C>(
        "InitDir", [](C& c) { return OptionalText(c.InitDir); },
        [](C& c, const Variant& v) { c.InitDir = v.ToString(); });
    t.Property<C>(
        "DefaultExt", [](C& c) { return OptionalText(c.DefaultExt); },
        [](C& c, const Variant& v) { c.DefaultExt = v.ToString(); });
    t.Property<C>(
        "FileTitle", [](C& c) { return OptionalText(c.FileTitle); },
        [](C& c, const Variant& v) { c.FileTitle = v.ToString(); });
    t.Property<C>(
        "Flags", [](C& c) { return Variant(c.Flags); }, [](C& c, const Variant& v) { c.Flags = v.ToLong(); });
    t.Property<C>(
        "hWnd", [](C& c) { return Variant(c.hWnd); }, [](C& c, const Variant& v) { c.hWnd = v.ToLong(); });
    t.Property<C>(
        "Color", [](C& c) { return Variant(c.Color); }, [](C& c, const Variant& v) { c.Color = v.ToLong(); });
    t.Property<C>(
        "Copies", [](C& c) { return Variant(c.Copies); }, [](C& c, const Variant& v) { c.Copies = v.ToLong(); });
    t.Property<C>(
        "HookDialog", [](C& c) { return Variant(c.HookDialog); },
        [](C& c, const Variant& v) { c.HookDialog = v.ToBool(); });
    t.Property<C>(
        "FontColor", [](C& c) { return Variant(c.FontColor); }, [](C& c, const Variant& v) { c.FontColor = v.ToLong(); });
    t.Property<C>(
        "FromPage", [](C& c) { return Variant(c.FromPage); }, [](C& c, const Variant& v) { c.FromPage = v.ToLong(); });
    t.Property<C>(
        "ToPage", [](C& c) { return Variant(c.ToPage); }, [](C& c, const Variant& v) { c.ToPage = v.ToLong(); });
    t.Property<C>(
        "HelpCommand", [](C& c) { return Variant(c.HelpCommand); },
        [](C& c, const Variant& v) { c.HelpCommand = v.ToLong(); });
    t.Property<C>(
        "HelpContext", [](C& c) { return OptionalText(c.HelpContext); },
        [](C& c, const Variant& v) { c.HelpContext = v.ToString(); });
    t.Property<C>(
        "HelpFile", [](C& c) { return OptionalText(c.HelpFile); },
        [](C& c, const Variant& v) { c.HelpFile = v.ToString(); });
    t.Property<C>(
        "HelpKey", [](C& c) { return OptionalText(c.HelpKey); },
        [](C& c, const Variant& v) { c.HelpKey = v.ToString(); });
    t.Property<C>(
        "Max", [](C& c) { return Variant(c.Max); }, [](C& c, const Variant& v) { c.Max = v.ToLong(); });
    t.Property<C>(
        "MaxFileSize", [](C& c) { return Variant(c.MaxFileSize); },
        [](C& c, const Variant& v) { c.MaxFileSize = v.ToLong(); });
    t.Property<C>(
        "Min", [](C& c) { return Variant(c.Min); }, [](C& c, const Variant& v) { c.Min = v.ToLong(); });
    t.Property<C>(
        "PrinterDefault", [](C& c) { return Variant(c.PrinterDefault); },
        [](C& c, const Variant& v) { c.PrinterDefault = v.ToBool(); });
    t.Property<C>(
        "hInstance", [](C& c) { return Variant(c.hInstance); },
        [](C& c, const Variant& v) { c.hInstance = v.ToLong(); });
    t.Property<C>(
        "TemplateName", [](C& c) { return Variant(c.TemplateName); },
        [](C& c, const Variant& v) { c.TemplateName = v.ToLong(); });
    // Registered as an object property, so the value is passed on as a reference to an object and
    // not converted as the numbers and texts are.
    t.ObjectProperty<C>(
        "Object", [](C& c) { return c.ObjectProperty; }, [](C& c, const Variant& v) { c.ObjectProperty = v; });
    // Has no setter: the font cannot be exchanged by name, but its members can be changed through
    // the object returned.
    t.ObjectProperty<C>("Font", [](C& c) { return Variant(c.Font()); });
    t.Property<C>(
        "FontBold", [](C& c) { return Variant(c.FontBold()); }, [](C& c, const Variant& v) { c.SetFontBold(v.ToBool()); });
    t.Property<C>(
        "FontItalic", [](C& c) { return Variant(c.FontItalic()); },
        [](C& c, const Variant& v) { c.SetFontItalic(v.ToBool()); });
    t.Property<C>(
        "FontName", [](C& c) { return Variant(c.FontName()); },
        [](C& c, const Variant& v) { c.SetFontName(v.ToString()); });
    t.Property<C>(
        "FontSize", [](C& c) { return Variant(c.FontSize()); },
        [](C& c, const Variant& v) { c.SetFontSize(v.ToLong()); });
    t.Property<C>(
        "FontStrikethru", [](C& c) { return Variant(c.FontStrikethru()); },
        [](C& c, const Variant& v) { c.SetFontStrikethru(v.ToBool()); });
    t.Property<C>(
        "FontUnderline", [](C& c) { return Variant(c.FontUnderline()); },
        [](C& c, const Variant& v) { c.SetFontUnderline(v.ToBool()); });
    // at checks the index argument, so a call without one throws and does not read past the list.
    t.IndexedProperty<C>(
        "CustomColor", [](C& c, Args& a) { return Variant(c.CustomColor(a.at(0).ToLong())); },
        [](C& c, Args& a, const Variant& v) { c.SetCustomColor(a.at(0).ToLong(), v.ToLong()); });
    t.Method<C>("cdLoadLibrary", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "cdLoadLibrary");
      c.cdLoadLibrary(a[0].ToString());
      return Variant();
    });
    // Arguments are not counted here or in the Show methods below; surplus ones are ignored.
    t.Method<C>("cdFreeLibrary", [](C& c, Args&) {
      c.cdFreeLibrary();
      return Variant();
    });
    t.Method<C>("SetHelpPosition", [](C& c, Args& a) {
      ArgCount(a, 5, 5, "SetHelpPosition");
      c.SetHelpPosition(a[0].ToLong(), a[1].ToLong(), a[2].ToLong(), a[3].ToLong(), a[4].ToLong());
      return Variant();
    });
    t.Method<C>(
        "GetDialogSize",
        [](C& c, Args& a) {
          ArgCount(a, 5, 5, "GetDialogSize");
          std::int32_t left = 0, top = 0, width = 0, height = 0;
          c.GetDialogSize(a[0].ToLong(), left, top, width, height);
          // The window stays an input; the four results replace the arguments after it, which the
          // mask 0b11110 marks.
          a[1] = Variant(left);
          a[2] = Variant(top);
          a[3] = Variant(width);
          a[4] = Variant(height);
          return Variant();
        },
        0b11110);
    t.Method<C>("ShowOpen", [](C& c, Args&) {
      c.ShowOpen();
      return Variant();
    });
    t.Method<C>("ShowSave", [](C& c, Args&) {
      c.ShowSave();
      return Variant();
    });
    t.Method<C>("ShowColor", [](C& c, Args&) {
      c.ShowColor();
      return Variant();
    });
    t.Method<C>("ShowFont", [](C& c, Args&) {
      c.ShowFont();
      return Variant();
    });
    t.Method<C>("ShowPrinter", [](C& c, Args&) {
      c.ShowPrinter();
      return Variant();
    });
    t.Method<C>("ShowHelp", [](C& c, Args&) {
      c.ShowHelp();
      return Variant();
    });
    return t;
  }();
  return table;
}

// Runs one open dialog on an object of its own and returns the chosen path, made absolute, or
// nothing when the user cancels. The flags must not ask for multiple selection, because FileName
// is treated as a single path here.
std::optional<std::string> ChooseFileToOpen(DialogHookModule& hooks, const OpenFileRequest& request) {
  auto dialog = cCommonDialog::Make(hooks);
  dialog->DialogTitle = request.title;
  dialog->Flags = request.flags;
  dialog->InitDir = request.initialFolder;
  dialog->Filter = request.filter;
  dialog->FilterIndex = 1;
  dialog->ShowOpen();
  const std::string chosen = dialog->FileName.value_or("");
  // ShowOpen gives no result of its own; a cancelled or too long choice shows as an empty name.
  if (chosen.empty()) return std::nullopt;
  std::error_code ec;
  // With an error code this does not throw; on failure the path is returned just as the dialog
  // gave it.
  const auto absolute = std::filesystem::absolute(chosen, ec);
  // Works on the text alone and does not need the file to exist: "/data/x/../a.txt" becomes
  // "/data/a.txt".
  return ec ? chosen : absolute.lexically_normal().string();
}

}  // namespace qv::dialogs
