/*
 * Writes a folder's place as a path and finds folders again by path or by name. GetFolderPath
 * refuses a value that is no object and passes the rest to GetFolderPathByFolder, which resolves
 * the folder and then reads the client's FolderPath or has BuildFolderPath put one together.
 * BuildFolderPath returns its text only after GetFolderByPath has followed it to a folder.
 * FindCDOFolderByName stands apart, searching CDO collections and showing its errors in a box.
 */
#include "addin/stores/folder_paths.h"

#include <vector>

#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::stores {

namespace {

constexpr const char* kPathsModule = "modQVL";

std::string PathsClientVersion(const runtime::SessionObjects& objects) {
  return ValueOr([&] { return GetMember(objects.Application, "Version").ToString(); }, std::string());
}

std::string PathsErrorText(const AutomationError& e) {
  return e.Source() + "\n" + std::to_string(e.Number()) + "\t" + e.Description();
}

}  // namespace

std::string FolderPaths::GetFolderPathByFolder(const Variant& folder) {
  modQVL::TraceScope trace(ctx_.tracer, kPathsModule, "GetFolderPathByFolder", folder);
  Variant resolved = ValueOr([&] { return resolver_.ResolveFolder(folder); }, Variant::Nothing());
  std::string path;
  // An unreadable version is empty text and does not match "9*", so FolderPath is tried. A version
  // 9 client builds the path by hand only when the folder lacks that member.
  if (!vb::Like(PathsClientVersion(ctx_.objects), "9*") || HasMember(resolved, "FolderPath")) {
    Try([&] { path = GetMember(resolved, "FolderPath").ToString(); });
  } else {
    path = BuildFolderPath(resolved);
  }
  return path;
}

std::string FolderPaths::GetFolderPath(const Variant& folder) {
  modQVL::TraceScope trace(ctx_.tracer, kPathsModule, "GetFolderPath", folder);
  if (!folder.IsObject()) {
    // The procedure takes a client folder: any other value is refused as the
    // call is made.
    runtime::ShowStandardError(ctx_.boxes, "GetFolderPath",
                               AutomationError(err::TypeMismatch, "Quorvel", StandardDescription(err::TypeMismatch)));
    return {};
  }
  return GetFolderPathByFolder(folder);
}

std::string FolderPaths::BuildFolderPath(const Variant& folder) {
  if (!folder.HoldsObject()) return {};
  std::string text;
  Variant current = folder;
  // The bound ends the walk even if the chain of parents does not.
  for (int depth = 0; depth < 1000; ++depth) {
    // Built forwards into a string of its own: the parent's name goes first.
    Try([&] {
      std::string above = "\\";
      above += GetMember(current, "Name").ToString();
      above += text;
      text = std::move(above);
    });
    Variant parent = Variant::Nothing();
    // A top-level folder's Parent is the NameSpace, not a MAPIFolder, which ends the walk after
    // the store's name.
    if (!Try([&] { parent = GetMember(current, "Parent"); }) || !parent.HoldsObject() ||
        parent.AsObject()->TypeName() != "MAPIFolder") {
      break;
    }
    current = parent;
  }
  if (text.empty()) return {};
  // For Sub in Inbox of Store the text has grown from "\Sub" to "\Store\Inbox\Sub"; its single
  // leading backslash is exchanged for two.
  text = "\\\\" + text.substr(1);
  return GetFolderByPath(text).HoldsObject() ? text : std::string();
}

Variant FolderPaths::GetFolderByPath(const std::string& path) {
  const std::string single = vb::Replace(path, "\\\\", "\\");
  Variant found = Variant::Nothing();
  Variant nameSpace = ValueOr([&] { return NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  // "\\Store\Inbox" has become "\Store\Inbox" and splits into "", "Store" and "Inbox": the empty
  // part is skipped, Store comes from the NameSpace and Inbox from Store's Folders.
  for (const std::string& part : vb::Split(single, "\\")) {
    if (!found.HoldsObject()) {
      if (part.empty()) continue;
      if (!Try([&] { found = CallMember(GetMember(nameSpace, "Folders"), "Item", {Variant(part)}); }) ||
          !found.HoldsObject()) {
        return Variant::Nothing();
      }
      continue;
    }
    Variant next = Variant::Nothing();
    if (!Try([&] { next = CallMember(GetMember(found, "Folders"), "Item", {Variant(part)}); }) || !next.HoldsObject()) {
      return Variant::Nothing();
    }
    found = next;
  }
  return found;
}

Variant FolderPaths::FindCDOFolderByName(const std::string& name, const Variant& folders) {
  Variant result = Variant::Nothing();
  AutomationError error(0, {}, {});
  const std::string wanted = vb::LCase(name);
  if (!Try(
          [&] {
            const std::int32_t count = GetMember(folders, "Count").ToLong();
            // Keeps the folders already fetched, so the deeper search need not ask the collection
            // for them again.
            std::vector<Variant> level;
            for (std::int32_t i = 1; i <= count; ++i) {
              Variant folder = CallMember(folders, "Item", {Variant::Long(i)});
              if (vb::LCase(GetMember(folder, "Name").ToString()) == wanted) {
                result = folder;
                return;
              }
              level.push_back(folder);
            }
            for (const Variant& folder : level) {
              // The nested call shows its own error and gives Nothing, so a branch that fails does
              // not stop the search in the remaining folders.
              Variant below = FindCDOFolderByName(name, GetMember(folder, "Folders"));
              if (below.HoldsObject()) {
                result = below;
                return;
              }
            }
          },
          &error)) {
    std::string title;
    ctx_.boxes.Show(PathsErrorText(error), 0, title);
    return Variant::Nothing();
  }
  return result;
}

}  // namespace qv::stores
