#include "addin/parameters/script_runner.h"

#include <exception>

#include "addin/parameters/client_session.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/script/script_control.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/message_box.h"

namespace qv::scripts {

namespace {

using win::FileSystem;

constexpr const char* kScriptControlProgId = "MSScriptControl.ScriptControl";

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

bool Exists(const std::string& path) {
  bool exists = false;
  Try([&] { exists = !path.empty() && FileSystem::FileExists(path); });
  return exists;
}

// A path that names its file wherever the process happens to run: a script
// is never looked up in the current directory, which a user or another
// program may fill with files of its own.
bool IsRootedScriptPath(const std::string& path) {
  bool rooted = false;
  Try([&] { rooted = !path.empty() && FileSystem::NativePath(path).is_absolute(); });
  return rooted;
}

bool SameObject(const Variant& a, const Variant& b) {
  if (!a.IsObject() || !b.IsObject()) return false;
  return a.ToObject() == b.ToObject();
}

// What the script left in Application becomes the add-in's Application.
void KeepApplication(runtime::SessionObjects& objects, const Variant& before, const Variant& after) {
  if (SameObject(before, after) || (before.IsNothing() && after.IsNothing())) return;
  objects.Application = after;
}

void ShowCompileError(const std::string& description, const std::string& path) {
  const std::string text = description + "\r\n" + "File: " + path + "\r\n" + "Scripting will be disabled!";
  Try([&] { win::ShowMessageBox(text, win::mb::Exclamation, kScriptBoxTitle); });
}

Variant RunWithProgramFolder(client_object::ClientSession& session, const char* script) {
  Variant parameters(win::ProgramFolder().string());
  return ExecuteScript(session, script, Variant::Nothing(), parameters);
}

}  // namespace

std::string FindScriptFile(client_object::ClientSession& session, const std::string& script) {
  if (IsRootedScriptPath(script) && Exists(script)) return script;
  const std::string name = FileSystem::GetFileName(script);
  if (name.empty()) return {};
  std::string path = ReplaceAll(win::ProgramFolder().string() + "\\" + name, "\\\\", "\\");
  if (Exists(path)) return FileSystem::NativePath(path).string();
  if (!session.SessionStarted()) return {};
  parameters::ParameterRead read;
  read.defaultValue = Variant(std::string());
  Variant folder;
  Try([&] { folder = session.Parameters().GetParameter(kScriptsPathParameter, read); });
  std::string folderText;
  Try([&] { folderText = folder.ToString(); });
  if (!IsRootedScriptPath(folderText)) return {};
  path = folderText + "\\" + name;
  if (!Exists(path)) path = ReplaceAll(path, "\\\\", "\\");
  return Exists(path) ? FileSystem::NativePath(path).string() : std::string();
}

Variant ExecuteScript(client_object::ClientSession& session, const std::string& script, const Variant& item,
                      Variant& parameters) {
  const Variant client = session.GlobalClientObject();
  if (!client.IsObject() || client.IsNothing()) return Variant();

  const std::string path = FindScriptFile(session, script);
  if (path.empty()) return Variant(false);
  std::shared_ptr<script::ScriptControl> control;
  std::string code;
  const bool ready = Try([&] {
    control = std::dynamic_pointer_cast<script::ScriptControl>(CreateObject(kScriptControlProgId));
    code = FileSystem::ReadAllText(path, win::TextEncoding::Ansi);
  });
  if (!ready || !control || code.empty()) return Variant(false);

  Try([&] { control->SetLanguage("VBScript"); });
  try {
    control->AddCode(code);
  } catch (const AutomationError& e) {
    ShowCompileError(e.Description(), path);
    return Variant::Long(e.Number());
  }

  Try([&] { control->SetAllowUI(true); });
  Try([&] { control->SetTimeOut(-1); });
  Variant result(true);
  const Variant application = session.Objects().Application;
  const bool withParameters = !parameters.IsMissing();
  Args args{Variant(std::string("Main")),
            item.IsMissing() || item.IsEmpty() ? Variant::Nothing() : item,
            client,
            application,
            session.CdoSession()};
  if (withParameters) args.push_back(parameters);
  // A script without Main, or one that fails, leaves the result True.
  Try([&] { result = control->Run("Main", args); });
  // Run hands back what Main left in its by-reference parameters.
  if (args.size() > 3) {
    Try([&] { session.SetGlobalClientObject(args[2]); });
    Try([&] { KeepApplication(session.Objects(), application, args[3]); });
  }
  if (withParameters && args.size() > 5) parameters = args[5];
  return result;
}

Variant RunStartupScript(client_object::ClientSession& session) {
  return RunWithProgramFolder(session, kStartupScript);
}

Variant RunLoadFoldersScript(client_object::ClientSession& session, bool online, const std::string& storeLocation) {
  Variant parameters =
      Variant::MakeArray({Variant(win::ProgramFolder().string()), Variant(online), Variant(storeLocation)});
  return ExecuteScript(session, kLoadFoldersScript, Variant::Nothing(), parameters);
}

Variant RunStartupCompleteScript(client_object::ClientSession& session) {
  return RunWithProgramFolder(session, kStartupCompleteScript);
}

}  // namespace qv::scripts
