/*
 * Moves custom table views between Outlook folders and XML files and sets each folder's default
 * view. A save runs in three passes: it collects the views of all walked folders in memory, writes
 * them, then clears out old files. A restore goes the other way, from file name to alias to folder
 * to view, and ends in SetupDefaultViews if it updated something. That method first gathers the
 * folders and then treats them one by one. Failures at a single folder, view or file are caught on
 * the spot, so the loops carry on with the next one.
 */
#include "addin/folders/folder_views.h"

#include <set>
#include <utility>

#include "addin/folders/folder_view_files.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/outlook/views.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_replace.h"
#include "platform/windows/file_system.h"
#include "platform/windows/message_box.h"

namespace qv::folders {

namespace {

constexpr std::int32_t kViewsParentEntryId = 0x0E090102;
constexpr std::int32_t kViewsMessageClass = 0x001A001E;
constexpr std::int32_t kViewsEntryId = 0x0FFF0102;

using FS = win::FileSystem;

// One view file a save is about to write.
struct PendingViewFile {
  std::string fileName;
  std::string xml;
  // The lower-case alias, so that a failed write can protect the earlier files of the same folder
  // in the clean-up.
  std::string aliasKey;
};

// A value that holds no object gives an empty list, so callers can loop over a missing collection
// without a test.
std::vector<Variant> ViewsMembersOf(const Variant& collection) {
  if (!collection.HoldsObject()) return {};
  return collection.AsObject()->Enumerate();
}

// Unloads the status window on every way out of a save or a restore.
class ViewsStatusUnload {
 public:
  explicit ViewsStatusUnload(runtime::StatusWindow& status) : status_(status) {}
  // Wrapped in Try because an error that leaves a destructor while another is under way would end
  // the process.
  ~ViewsStatusUnload() { Try([&] { status_.Unload(); }); }
  ViewsStatusUnload(const ViewsStatusUnload&) = delete;
  ViewsStatusUnload& operator=(const ViewsStatusUnload&) = delete;

 private:
  runtime::StatusWindow& status_;
};

}  // namespace

std::string FolderViews::ViewsFolder() {
  return FS::NativePath(win::ProgramFolder().string() + "\\" + kViewsFolderName).string();
}

void FolderViews::Pump() { modQVL::DoEvents(n_.model.Services().tracer); }

// Works in three passes over `pending`, `writtenNames` and `keptAliases`: read, write, clean up.
// The order matters, since the clean-up decides by what the first two passes recorded.
std::int32_t FolderViews::SaveViews2XML(const Variant& fromFolderSet, const std::string&) {
  ViewsStatusUnload unload(n_.status);
  if (!fromFolderSet.HoldsObject()) return 0;
  const std::string folder = ViewsFolder();
  // A failure to create the folder is not looked at here; the second existence test decides
  // whether the save goes on.
  if (!FS::FolderExists(folder)) Try([&] { FS::CreateFolder(folder); });
  if (!FS::FolderExists(folder)) return 0;

  // The status window is only decoration: if it cannot be shown, the save still runs.
  Try([&] {
    n_.status.SetCaption(n_.translator.Translate("Quorvel Views"));
    n_.status.SetStatusLine(n_.translator.Translate("Loading Views..."));
    n_.status.ShowModeless();
  });
  std::vector<SystemFolderEntry> entries;
  Try([&] { entries = n_.walk.OutlookFoldersHierarchy(fromFolderSet); });
  const int folders = static_cast<int>(entries.size());
  Try([&] { n_.status.SetProgress(0, folders); });

  // First read every view, so that nothing on disk changes before the
  // views are known; a folder whose views cannot be read keeps its files.
  std::vector<PendingViewFile> pending;
  // Lower-case aliases whose earlier files survive the clean-up. An alias gets in when its views
  // could not be listed, when a view's file name was refused or when a write failed.
  std::set<std::string> keptAliases;
  for (int i = 0; i < folders; ++i) {
    const SystemFolderEntry& entry = entries[static_cast<std::size_t>(i)];
    // Without an alias there is no file name to build, and without a folder there are no views to
    // read.
    if (entry.alias.empty() || !entry.folder.HoldsObject()) continue;
    // Collected per folder first, then moved to `pending` in one go after the listing has ended.
    std::vector<PendingViewFile> found;
    const bool listed = Try([&] {
      for (const Variant& view : ViewsMembersOf(GetMember(entry.folder, "Views"))) {
        // Only custom views of the table type are saved; other view types and Outlook's standard
        // views are passed over.
        if (GetMember(view, "Standard").ToBool() || GetMember(view, "ViewType").ToLong() != kTableViewType) continue;
        const std::string name = GetMember(view, "Name").ToString();
        const auto saveOption = static_cast<std::int32_t>(GetMember(view, "SaveOption").ToLong());
        PendingViewFile file;
        file.aliasKey = LowerAscii(entry.alias);
        file.xml = GetMember(view, "XML").ToString();
        AutomationError refused(0);
        // A refused name costs only this one view: the user sees the error's text, the folder's
        // other views are still saved, and its earlier files are kept.
        if (Try([&] { file.fileName = ViewFileName(entry.alias, saveOption, name); }, &refused)) {
          found.push_back(std::move(file));
        } else {
          keptAliases.insert(file.aliasKey);
          std::string title = runtime::kProductTitle;
          n_.boxes.Show(refused.Description(), win::mb::Exclamation, title);
        }
      }
    });
    // An error part-way through the listing leaves it unknown which views the folder still has, so
    // none of its earlier files may be taken for outdated.
    if (!listed) keptAliases.insert(LowerAscii(entry.alias));
    for (auto& file : found) pending.push_back(std::move(file));
  }

  const std::string processing = "Processing {" + std::to_string(pending.size()) + "} view(s)...";
  Try([&] { n_.status.SetStatusLine(n_.translator.Translate(processing)); });
  Pump();

  // Each file is replaced in one step: a reader, or a save that fails
  // half-way, never finds a file half written.
  std::int32_t written = 0;
  std::set<std::string> writtenNames;
  for (const PendingViewFile& file : pending) {
    // The name goes into `writtenNames` only after a successful write; a failed one protects the
    // alias instead, so the earlier file is not removed below.
    if (Try([&] { win::ReplaceFileText(folder + "/" + file.fileName, file.xml, win::TextEncoding::Ansi); })) {
      ++written;
      writtenNames.insert(file.fileName);
    } else {
      keptAliases.insert(file.aliasKey);
    }
    // Progress follows the files written, not the files tried, so after a failed write the bar
    // ends short of its maximum.
    Try([&] { n_.status.SetProgress(written, static_cast<int>(pending.size())); });
    Pump();
  }

  // Only now do the files of views that no longer exist go.
  std::vector<std::string> saved;
  Try([&] { saved = FS::ListFiles(folder, kSavedViewPattern); });
  for (const std::string& name : saved) {
    // A listed file goes unless this run wrote it or its alias is among the kept ones. If
    // "Contacts" lost one of two views and raised no error, the file of the lost view is deleted
    // here.
    if (writtenNames.count(name)) continue;
    const auto parts = ParseViewFileName(name);
    if (parts && keptAliases.count(LowerAscii(parts->alias))) continue;
    Try([&] { FS::DeleteFile(folder + "/" + name, true); });
    Pump();
  }

  std::string title = runtime::kProductTitle;
  std::string text(1, '{');
  text += std::to_string(written);
  text += "} views saved to the {";
  text += folder;
  text += "} folder.";
  n_.boxes.Show(text, win::mb::Information, title);
  return written;
}

// Each file is handled on its own: its name gives the alias, the save option and the view name,
// its content the definition. A file whose name does not parse, or whose alias leads to no folder,
// is skipped without a message.
std::int32_t FolderViews::RestoreViewsFromXML(const std::string& viewsFolderPath, bool overWrite) {
  ViewsStatusUnload unload(n_.status);
  if (!FS::FolderExists(viewsFolderPath)) return 0;
  Try([&] { n_.status.SetCaption(n_.translator.Translate("Restore Views")); });
  std::vector<std::string> files;
  Try([&] { files = FS::ListFiles(viewsFolderPath, "*"); });
  // Counts every file listed, including those skipped below, so the closing message can report far
  // more views processed than updated.
  const auto processed = static_cast<std::int32_t>(files.size());
  std::int32_t updated = 0;
  for (const std::string& fileName : files) {
    const auto parts = ParseViewFileName(fileName);
    if (!parts) continue;
    Variant target = ValueOr([&] { return n_.model.Directory().GetFolderByAlias(parts->alias); }, Variant::Nothing());
    if (!target.HoldsObject()) continue;
    // The online folder is preferred to a locally cached one; without one the folder found by
    // alias stays the target.
    Variant online = n_.cached.TryGetPublicFolder(target);
    if (online.HoldsObject()) target = online;
    // A target that is still a cached public folder is left out. Only a clear True skips it; a
    // test without an answer lets the restore go on.
    if (Test([&] { return n_.classes.IsCachedPublicFolder(target); }) == Tri::True) continue;
    const std::string folderName = ValueOr([&] { return GetMember(target, "Name").ToString(); }, std::string());

    Try([&] {
      n_.status.SetStatusLine(n_.translator.Translate("Restoring Views for folder {" + folderName + "}"));
      n_.status.ShowModeless();
    });
    Pump();

    const std::string viewName = parts->viewName;
    Variant views = ValueOr([&] { return GetMember(target, "Views"); }, Variant::Nothing());
    if (!views.HoldsObject()) continue;
    // A view that does not exist and a lookup that fails look the same here: both lead to the
    // attempt to add the view.
    Variant view = ValueOr([&] { return CallMember(views, "Item", {Variant(viewName)}); }, Variant::Nothing());
    if (!view.HoldsObject()) {
      view = ValueOr(
          [&] {
            // The save option from the file name is used only for a new view; a view that exists
            // already gets just the new XML.
            return CallMember(views, "Add",
                              {Variant(viewName), Variant::Long(kTableViewType), Variant::Long(parts->saveOption)});
          },
          Variant::Nothing());
    } else if (!overWrite) {
      // Without `overWrite` an existing view stays as it is and does not count as updated.
      continue;
    }
    // The file's content is the view's definition as the client gave it.
    const bool saved = Try([&] {
      const std::string xml = FS::ReadAllText(viewsFolderPath + "/" + fileName, win::TextEncoding::Ansi);
      // The XML has to be set before Save, which stores the changed definition.
      LetMember(view, "XML", Variant(xml));
      CallMember(view, "Save");
    });
    ++updated;
    // An error-free Save is not taken as proof: the view must also be found again by name.
    // Otherwise the count goes back by one and the user is told.
    const bool found = saved && Try([&] { CallMember(views, "Item", {Variant(viewName)}); });
    if (!found) {
      --updated;
      std::string title = runtime::kProductTitle;
      n_.boxes.Show("Failed to create view {" + viewName + "} on folder {" + folderName + "}!", win::mb::Exclamation,
                    title);
    }
  }

  if (updated > 0) {
    Try([&] {
      n_.status.SetStatusLine(n_.translator.Translate("Setting Default Views..."));
      n_.status.ShowModeless();
    });
    Pump();
    // Runs after all files, so that a "Quorvel" view restored just now can already be picked as a
    // default view.
    SetupDefaultViews(stores::QuorvelFolderOf(n_.objects));
  }
  std::string title = runtime::kProductTitle;
  std::string text(1, '{');
  text += std::to_string(processed);
  text += "} views processed, {";
  text += std::to_string(updated);
  text += "} views updated.";
  n_.boxes.Show(text, win::mb::Information, title);
  return updated;
}

// Gives the folders to treat, from one of two sources: without a root the classes of the current
// folder set, with one the folder-location messages found under it. Folders that cannot be opened
// are left out.
std::vector<Variant> FolderViews::DefaultViewFolders(const Variant& rootFolder) {
  std::vector<Variant> folders;
  if (!rootFolder.HoldsObject()) {
    for (const FolderClassPtr& cls : n_.model.Folders().Classes()) {
      Variant folder = ValueOr([&] { return cls->Folder(); }, Variant::Nothing());
      if (folder.HoldsObject()) folders.push_back(folder);
    }
    return folders;
  }
  Variant found = ValueOr(
      [&] {
        return n_.hiddenMessages.FindMessageBySubjectAndType(rootFolder, "", stores::kFolderLocationClass, false,
                                                             true, "");
      },
      Variant::Nothing());
  const std::string storeId = ValueOr([&] { return GetMember(rootFolder, "StoreID").ToString(); }, std::string());
  Variant nameSpace = ValueOr([&] { return stores::NameSpaceOf(n_.objects); }, Variant::Nothing());
  for (const Variant& message : ValueOr([&] { return ViewsMembersOf(found); }, std::vector<Variant>())) {
    Variant folder = ValueOr(
        [&] {
          // A folder-location message lies in the folder it describes, so its parent entry ID
          // leads to that folder. The ID is opened in the root's store, whose StoreID was read
          // once above.
          const std::string parentId = stores::FieldValue(message, kViewsParentEntryId).ToString();
          return CallMember(nameSpace, "GetFolderFromID", {Variant(parentId), Variant(storeId)});
        },
        Variant::Nothing());
    if (folder.HoldsObject()) folders.push_back(folder);
  }
  return folders;
}

// Makes two independent settings on one folder, the conflict method and the default view. The
// first is tried even when the hidden items cannot be reached.
void FolderViews::SetupDefaultView(const Variant& folder) {
  Variant utils = ValueOr([&] { return stores::MAPIUtils(n_.objects); }, Variant::Nothing());
  Variant hidden = ValueOr(
      [&] {
        // The hidden items are reached through a Redemption wrapper set on the Outlook folder.
        Variant wrapper(CreateObject("Redemption.MAPIFolder"));
        LetMember(wrapper, "Item", folder);
        return GetMember(wrapper, "HiddenItems");
      },
      Variant::Nothing());
  // Only a folder that does not resolve conflicts by the last writer yet is
  // written.
  Try([&] {
    // A property that cannot be read comes back as an empty, non-numeric Variant and so counts as
    // not set: the value is then written.
    Variant method = ValueOr([&] { return CallMember(utils, "HrGetOneProp", {folder, Variant::Long(kResolveMethodTag)}); },
                             Variant());
    if (method.IsNumeric() && method.ToLong() == kLastWriterWins) return;
    CallMember(utils, "HrSetOneProp",
               {folder, Variant::Long(kResolveMethodTag), Variant::Long(kLastWriterWins), Variant(true)});
  });
  if (!hidden.HoldsObject()) return;
  const long count = ValueOr([&] { return GetMember(hidden, "Count").ToLong(); }, 0L);
  // The collection counts from 1, so the last index is `count` itself.
  for (long i = 1; i <= count; ++i) {
    Variant item = ValueOr([&] { return CallMember(hidden, "Item", {Variant::Long(i)}); }, Variant::Nothing());
    const bool named =
        Test([&] {
          // Subject and message class must both fit, since another kind of hidden item may carry
          // the same subject. An item that cannot be read counts as no match.
          return item.HoldsObject() && GetMember(item, "Subject").ToString() == kProductViewName &&
                 CallMember(item, "Fields", {Variant::Long(kViewsMessageClass)}).ToString() == outlook::kNamedViewClass;
        }) == Tri::True;
    if (!named) continue;
    Try([&] {
      // The entry ID goes through a hex string and back, so that HrSetOneProp is handed the array
      // built by HrStringToArr.
      const Variant entryId = CallMember(item, "Fields", {Variant::Long(kViewsEntryId)});
      const Variant hex = CallMember(utils, "HrArrToString", {entryId});
      const Variant bytes = CallMember(utils, "HrStringToArr", {hex});
      CallMember(utils, "HrSetOneProp", {folder, Variant::Long(kDefaultViewEntryIdTag), bytes, Variant(true)});
    });
    // The first match settles it, even if writing the property failed; later items of the same
    // name are not tried.
    break;
  }
}

void FolderViews::SetupDefaultViews(const Variant& rootFolder) {
  modQVL::TraceScope trace(n_.model.Services().tracer, "ClientObject", "SetupDefaultViews");
  // The list of folders is complete before the first one is changed.
  for (const Variant& folder : DefaultViewFolders(rootFolder)) SetupDefaultView(folder);
}

}  // namespace qv::folders
