/*
 * Builds a modal window with a version line and a picture, and can start the system's information
 * program from it. Design creates the controls and their click handlers; OnLoad then puts in the
 * translated captions, the version and the picture. A click on System Info goes through
 * StartSysInfo to StartFromRegistry, which finds the program with GetKeyValue. A failure on that
 * path ends in a message to the user.
 */
#include "addin/dialogs/frm_about.h"

#include "platform/automation/try.h"
#include "platform/forms/picture_object.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/program_start.h"
#include "platform/windows/registry_keys.h"

namespace qv::dialogs {

namespace {

// The product picture the program ships beside it.
constexpr const char* kAboutPicture = "QVabout.bmp";

std::string AboutValueText(const win::RegValue& value) {
  switch (value.type) {
    case win::RegType::Sz:
    case win::RegType::ExpandSz: {
      std::string text = value.data;
      // Registry text may carry its terminating NUL in the data; it is cut at the first one, so
      // "ab\0" becomes "ab". Otherwise a path built from the text would hold the NUL.
      const auto nul = text.find('\0');
      if (nul != std::string::npos) text.resize(nul);
      return text;
    }
    case win::RegType::Dword:
      return std::to_string(value.dword);
    default:
      return {};
  }
}

}  // namespace

bool GetKeyValue(win::Hive root, const std::string& key, const std::string& valueName, std::string& text) {
  text.clear();
  win::RegistryKey opened;
  if (win::OpenRegistryKey(root, key, win::key_access::kRead, opened) != win::key_result::kSuccess) return false;
  win::RegValue value;
  const std::int32_t read = opened.QueryValue(valueName, value);
  opened.Close();
  if (read != win::key_result::kSuccess) return false;
  // Only the kinds held in data have a length to test: 1024 characters still pass, 1025 fail. A
  // Dword has its own field and skips the test.
  if ((value.type == win::RegType::Sz || value.type == win::RegType::ExpandSz || value.type == win::RegType::Binary) &&
      value.data.size() > kKeyValueBuffer) {
    return false;
  }
  text = AboutValueText(value);
  return true;
}

frmAboutQuorvel::frmAboutQuorvel(const AboutParts& parts) : WindowForm("frmAboutQuorvel"), parts_(parts) {}

void frmAboutQuorvel::Design() {
  wiring_.clear();
  SetCaption("frmAboutQuorvel");
  SetClientSize(5865, 4095);
  SetControlBox(false);
  auto image = Add<forms::Image>("Image1");
  image->Move(30, 120, 1740, 3375);
  image->SetStretch(true);
  image->SetBorderStyle(1);
  auto details = Add<forms::TextBox>("txtDetails");
  details->Move(1980, 600, 3735, 270);
  details->SetMultiLine(true);
  details->SetLocked(true);
  auto sysInfo = Add<forms::CommandButton>("cmdSysInfo");
  sysInfo->Move(3180, 3540, 1275, 495);
  sysInfo->SetCaption("&System Info");
  auto ok = Add<forms::CommandButton>("cmdOK");
  ok->Move(4500, 3540, 1275, 495);
  ok->SetCaption("&OK");
  ok->SetDefault(true);
  // With no control box, OK takes both Enter and Esc, so the keyboard can close the window.
  ok->SetCancel(true);

  wiring_.push_back(ok->Events().On("Click", [this](Args&) { Unload(); }));
  wiring_.push_back(sysInfo->Events().On("Click", [this](Args&) { StartSysInfo(); }));
  // The window's own background; its controls' clicks are theirs.
  wiring_.push_back(Events().On("Click", [this](Args&) { Unload(); }));
}

void frmAboutQuorvel::OnLoad() {
  // Each step has its own Try: one that fails leaves the others to run and its control as Design
  // set it.
  Try([&] { SetCaption(T("About Quorvel")); });
  // One translated text for every version: the version is its placeholder.
  Try([&] { txtDetails()->SetText(T("Version {" + parts_.state.VersionText + "}")); });
  Try([&] { cmdSysInfo()->SetCaption(T("System Info")); });
  Try([&] { cmdOK()->SetCaption(T("OK")); });
  Try([&] {
    const std::string picture = win::FileSystem::BuildPath(win::ProgramFolder().string(), kAboutPicture);
    if (win::FileSystem::FileExists(picture)) Image1()->SetPicture(Variant(ObjectPtr(forms::LoadPicture(picture))));
  });
}

bool frmAboutQuorvel::StartFromRegistry() {
  std::string path;
  if (GetKeyValue(win::Hive::LocalMachine, kSysInfoPathKey, kSysInfoPathValue, path)) {
    // A PATH that is found settles the choice: when this start throws, the error goes to
    // StartSysInfo and the folder below is not tried.
    win::StartProgram(path, win::kShellNormalFocus);
    return true;
  }
  std::string folder;
  if (GetKeyValue(win::Hive::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue, folder)) {
    const std::string program = win::FileSystem::BuildPath(folder, kSysInfoProgram);
    if (win::FileSystem::FileExists(program)) {
      win::StartProgram(program, win::kShellNormalFocus);
      return true;
    }
  }
  return false;
}

void frmAboutQuorvel::StartSysInfo() {
  bool started = false;
  // started stays false both when nothing is found and when the start throws, so both cases reach
  // the message.
  Try([&] { started = StartFromRegistry(); });
  if (!started) runtime::ShowMessage(parts_.boxes, kSysInfoUnavailable, 0);
}

void AboutWindow::Show() {
  current_ = std::make_shared<frmAboutQuorvel>(parts_);
  current_->Show(true);
}

}  // namespace qv::dialogs
