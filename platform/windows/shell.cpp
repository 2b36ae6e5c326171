/*
 * Works out what a shell request would give and logs it. Execute settles the file name first, then
 * tests for a scheme, a folder and a file in that order. The request goes into requests_ whatever
 * the outcome, and a handler, if set, runs on the stored entry when the result is above 32.
 */
#include "platform/windows/shell.h"

#include "platform/automation/object.h"
#include "platform/windows/file_system.h"

namespace qv::win {

namespace {
bool HasScheme(const std::string& target) {
  const std::size_t colon = target.find(':');
  // "C:\..." is a drive, not a scheme: a scheme has two letters or more.
  if (colon == std::string::npos || colon < 2) return false;
  // Letters may stand anywhere, but digits and "+", "-", "." count only from the second character
  // on: "mailto:" passes, "1ab:" does not.
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && (c == '+' || c == '-' || c == '.')) ||
          (i > 0 && c >= '0' && c <= '9')))
      return false;
  }
  return true;
}
}  // namespace

std::int32_t Shell::Execute(std::string verb, std::string file, std::string parameters, std::string directory,
                            std::int32_t showCommand) {
  ShellRequest request{verb.empty() ? std::string("open") : LowerAscii(verb), std::move(file), std::move(parameters),
                       std::move(directory), showCommand, 0};
  // A bare file name is looked for in the working folder the request
  // names, as ShellExecute looks for it there.
  if (!request.directory.empty() && !request.file.empty() && !HasScheme(request.file) &&
      request.file.find_first_of("\\/") == std::string::npos && request.file.find(':') == std::string::npos) {
    const std::string inDirectory = FileSystem::BuildPath(request.directory, request.file);
    if (FileSystem::FileExists(inDirectory) || FileSystem::FolderExists(inDirectory)) request.file = inDirectory;
  }
  if (HasScheme(request.file)) {
    request.result = kSuccess;
  } else if (FileSystem::FolderExists(request.file)) {
    const bool folderVerb = request.verb == "open" || request.verb == "explore" || request.verb == "find";
    request.result = folderVerb ? kSuccess : kNoAssociation;
  } else if (FileSystem::FileExists(request.file)) {
    request.result = kSuccess;
  } else {
    const std::string parent = FileSystem::GetParentFolderName(request.file);
    // An empty parent gives 2, because there is no folder to report as missing.
    request.result = !parent.empty() && !FileSystem::FolderExists(parent) ? kPathNotFound : kFileNotFound;
  }
  requests_.push_back(request);
  // The handler gets a reference into requests_, valid until the vector next grows or is cleared.
  // The return value comes from the local copy.
  if (handler_ && request.result > 32) handler_(requests_.back());
  return request.result;
}

}  // namespace qv::win
