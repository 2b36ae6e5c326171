/*
 * Attaches personal folders files to the Outlook profile, detaches them again, and copies a folder
 * set out of one. Both jobs compare the top-level folders before and after AddStore and match the
 * new store to its file path, which decides what may be closed later. WizardPstFiles keeps that
 * knowledge between its opening and closing calls, so KeepStoreOf must come before the closing
 * one. CreateFolderSetFromPST does everything in one call: attach, copy, rename, set views,
 * commit, detach. Automation calls mostly run inside Try, so a failing folder or store is skipped
 * or reported instead of ending the wizard.
 */
#include "addin/dialogs/wizard_stores.h"

#include <algorithm>
#include <optional>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/unit_of_work.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/message_box.h"

namespace qv::dialogs {

namespace {

constexpr const char* kWizardModule = "frmSelectFolder";
// The second button is No, so pressing Enter without reading declines.
constexpr std::int32_t kWizardYesNoQuestionNo = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;

Variant WizardNameSpace(const runtime::SessionObjects& objects) {
  return CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
}

// The file path a store file's store id carries; empty for other stores.
std::string WizardStoreFilePath(const std::string& storeIdHex) {
  mapi::Bytes bytes;
  // Text that is not hex and an id that does not parse both give an empty path, which
  // WizardSamePath never matches.
  if (!mapi::TryFromHex(storeIdHex, bytes)) return {};
  auto info = mapi::eid::ParseStoreId(bytes);
  if (!info) return {};
  return info->path;
}

// Two paths of the same file: the same after the platform's own spelling,
// without regard to case.
bool WizardSamePath(const std::string& a, const std::string& b) {
  // Without this test, two stores that have no file would count as the same file.
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  auto left = std::filesystem::weakly_canonical(win::FileSystem::NativePath(a), ec);
  // When the path cannot be resolved, the unresolved native spelling is compared instead.
  if (ec) left = win::FileSystem::NativePath(a);
  auto right = std::filesystem::weakly_canonical(win::FileSystem::NativePath(b), ec);
  if (ec) right = win::FileSystem::NativePath(b);
  // Files spelled Sets.pst and SETS.PST in the same folder compare equal.
  return vb::LCase(left.string()) == vb::LCase(right.string());
}

// Takes the ids by which a later listing can tell new subfolders from old ones. Outlook
// collections count from 1, and each item has its own Try, so one unreadable subfolder does not
// end the list.
std::vector<std::string> WizardSubfolderIds(const Variant& folder) {
  std::vector<std::string> ids;
  Try([&] {
    Variant folders = GetMember(folder, "Folders");
    const long count = GetMember(folders, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Try([&] {
        ids.push_back(
            GetMember(CallMember(folders, "Item", {Variant::Long(static_cast<std::int32_t>(i))}), "EntryID").ToString());
      });
    }
  });
  return ids;
}

bool WizardContains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The snapshot that callers take before and after AddStore. An entry is added only after all three
// values were read, so there are no half-filled ones; if the collection itself cannot be read, the
// list is empty.
std::vector<WizardPstFiles::TopFolder> WizardTopFolders(const runtime::SessionObjects& objects) {
  std::vector<WizardPstFiles::TopFolder> tops;
  Try([&] {
    Variant folders = GetMember(WizardNameSpace(objects), "Folders");
    const long count = GetMember(folders, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Try([&] {
        Variant folder = CallMember(folders, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        WizardPstFiles::TopFolder top;
        top.folderId = GetMember(folder, "EntryID").ToString();
        top.storeId = GetMember(folder, "StoreID").ToString();
        top.name = GetMember(folder, "Name").ToString();
        tops.push_back(std::move(top));
      });
    }
  });
  return tops;
}

void WizardPstFiles::PSTfiles(const std::string& folder) {
  modQVL::TraceScope trace(ctx_.tracer, kWizardModule, "PSTfiles");
  // listed_ alone picks the direction. Declining the question sets it back to false, so the next
  // call opens and asks again; closing leaves it true, so a further call tries again the stores
  // that could not be closed.
  if (listed_) Close();
  else Open(folder);
  End();
}

void WizardPstFiles::Open(const std::string& given) {
  const std::string folder = given.empty() ? win::ProgramFolder().string() : given;
  // Taken before the first AddStore, so Before() never contains a store opened below.
  before_ = WizardTopFolders(ctx_.objects);
  // Set before the folder is checked: a missing folder, or one with no matching files, still
  // counts as listed, and the next call then closes nothing.
  listed_ = true;
  if (!win::FileSystem::FolderExists(folder)) return;

  std::vector<std::string> files;
  // If the listing fails, files stays empty and the user is not asked.
  Try([&] { files = win::FileSystem::ListFiles(folder); });
  bool asked = false;
  bool openedAny = false;
  for (const auto& name : files) {
    // Lower-casing the name lets OLD.PST match the lower-case pattern.
    if (!vb::Like(vb::LCase(win::FileSystem::GetFileName(name)), "*.pst")) continue;
    // The question waits for the first matching file and is asked once, whatever the number of
    // files.
    if (!asked) {
      asked = true;
      const std::string prompt =
          ctx_.translator.Translate(
              "Quorvel has detected Personal Folders (.PST) file(s) in your Quorvel Program Files Folder.") +
          "\r\n" + ctx_.translator.Translate("Do you wish to include them in your list of available folders?");
      if (runtime::ShowMessage(ctx_.boxes, prompt, kWizardYesNoQuestionNo) != win::answer::Yes) {
        // Nothing has been attached yet at this point, so undoing the listing takes no more than
        // these two members.
        listed_ = false;
        before_.clear();
        return;
      }
      panel_ = ctx_.translator.Translate("Loading Personal Folders (.PST) files from your Quorvel Program Files folder...");
    }
    modQVL::DoEvents(ctx_.tracer);
    const std::string path = win::FileSystem::BuildPath(folder, win::FileSystem::GetFileName(name));
    // Taken anew for each file, so that the difference after AddStore belongs to this file and not
    // to one attached earlier in the loop.
    const auto known = WizardTopFolders(ctx_.objects);
    // A file that will not attach is passed over and the rest are still tried.
    if (!Try([&] { CallMember(WizardNameSpace(ctx_.objects), "AddStore", {Variant(path)}); })) continue;
    // The store this call brought into the profile, found by its file: a file
    // that was attached already is not ours to close.
    for (const auto& top : WizardTopFolders(ctx_.objects)) {
      const bool wasThere = std::any_of(known.begin(), known.end(),
                                        [&](const TopFolder& k) { return k.storeId == top.storeId; });
      // Both tests are needed. The id shows that the store is new, and the path shows that it came
      // from this file and not from someone attaching another store meanwhile.
      if (!wasThere && WizardSamePath(WizardStoreFilePath(top.storeId), path)) {
        opened_.push_back(top);
        openedAny = true;
      }
    }
  }
  // One renewal after the loop covers all the files; with nothing opened, the session is left
  // alone.
  if (openedAny) {
    modQVL::DoEvents(ctx_.tracer);
    Try([&] { ctx_.services.RenewCdoSession(); });
    modQVL::DoEvents(ctx_.tracer);
  }
}

// Has to be called before the closing call, which looks the id up in keptStoreIds_. A folder whose
// store id is unreadable or empty is ignored, and a repeated store is recorded once.
void WizardPstFiles::KeepStoreOf(const Variant& folder) {
  std::string storeId;
  if (!Try([&] { storeId = GetMember(folder, "StoreID").ToString(); }) || storeId.empty()) return;
  if (!WizardContains(keptStoreIds_, storeId)) keptStoreIds_.push_back(storeId);
}

void WizardPstFiles::Close() {
  bool closedAny = false;
  std::vector<TopFolder> stillOpen;
  for (const auto& top : opened_) {
    if (WizardContains(keptStoreIds_, top.storeId)) {
      // A kept store remains in opened_, so Opened() still reports it after closing.
      stillOpen.push_back(top);
      continue;
    }
    // After opening, the panel still shows the loading text, so testing for an empty panel would
    // not be enough. The closing text is set again for each store until one has been removed.
    if (panel_.empty() || !closedAny) {
      panel_ = ctx_.translator.Translate(
          "Closing Personal Folders (.PST) files from your Quorvel Program Files folder...");
      modQVL::DoEvents(ctx_.tracer);
    }
    modQVL::DoEvents(ctx_.tracer);
    const bool removed = Try([&] {
      // The folder is fetched again by its two ids, as no folder object is kept from the opening.
      Variant ns = WizardNameSpace(ctx_.objects);
      CallMember(ns, "RemoveStore", {CallMember(ns, "GetFolderFromID", {Variant(top.folderId), Variant(top.storeId)})});
    });
    if (removed) closedAny = true;
    else stillOpen.push_back(top);  // Outlook refused: the store stays, silently.
  }
  // Replaced only after the loop, which is still reading the old list.
  opened_ = std::move(stillOpen);
  if (closedAny) {
    modQVL::DoEvents(ctx_.tracer);
    // The session is renewed before the CDO folders of the old one are dropped. Each step has its
    // own Try, so a failed renewal does not prevent the drop.
    Try([&] { ctx_.services.RenewCdoSession(); });
    modQVL::DoEvents(ctx_.tracer);
    Try([&] { ctx_.services.DropCdoFolders(); });
    modQVL::DoEvents(ctx_.tracer);
  }
}

void WizardPstFiles::End() {
  // An error from the status window is swallowed, so it cannot spoil an opening or closing that is
  // already done.
  Try([&] {
    if (ctx_.status.Loaded()) ctx_.status.Unload();
  });
}

void WizardNewPublicSet::Log(std::string& log, const std::string& line) {
  log += ctx_.translator.Translate(line) + "\r\n";
}

bool WizardNewPublicSet::CreateFolderSetFromPST(const std::string& pstPath, const std::string& location,
                                                std::string& log, Variant& copy) {
  modQVL::TraceScope trace(ctx_.tracer, kWizardModule, "CreateFolderSetFromPST");
  copy = Variant::Nothing();
  // The last part of the location names the new root, the parts before it
  // the public folder it is made under.
  const auto slash = location.find_last_of('\\');
  // For "\\Public Folders\All Public Folders\Sales" the root name is "Sales" and the parent path
  // is "\\Public Folders\All Public Folders". A location ending in a backslash gives an empty name
  // and is refused below.
  const std::string rootName = slash == std::string::npos ? location : location.substr(slash + 1);
  const std::string parentPath = slash == std::string::npos ? std::string() : location.substr(0, slash);

  Variant parent = Variant::Nothing();
  Try([&] { parent = ctx_.services.GetFolderByPath(parentPath); });
  if (!parent.HoldsObject() || rootName.empty()) {
    runtime::ShowMessage(ctx_.boxes, ctx_.translator.Translate("Invalid Public Folder location!"),
                         win::mb::Exclamation);
    log.clear();
    return false;
  }

  // Assigned, not appended, so text left in the caller's log from an earlier import disappears.
  log = ctx_.translator.Translate("Importing {" + pstPath + "}...") + "\r\n";

  // Attach the file and find its store by the file's path. A file that was
  // attached before stays attached afterwards. The attachment is for this
  // import only: a program killed before the file is closed again does not
  // keep it in the profile.
  const auto attachedForNow = outlook::TemporaryAttachmentsFor(ctx_.objects.Application);
  const auto known = WizardTopFolders(ctx_.objects);
  const bool added = Try([&] { CallMember(WizardNameSpace(ctx_.objects), "AddStore", {Variant(pstPath)}); });
  std::optional<WizardPstFiles::TopFolder> fileTop;
  bool attachedHere = false;
  if (added) {
    for (const auto& top : WizardTopFolders(ctx_.objects)) {
      if (!WizardSamePath(WizardStoreFilePath(top.storeId), pstPath)) continue;
      fileTop = top;
      // A file that was already attached is found here too and used as the source, but
      // attachedHere stays false and the closing step leaves it in the profile.
      attachedHere = std::none_of(known.begin(), known.end(),
                                  [&](const WizardPstFiles::TopFolder& k) { return k.storeId == top.storeId; });
      break;
    }
  }
  if (!fileTop) {
    runtime::ShowMessage(
        ctx_.boxes, ctx_.translator.Translate("Unable to open the Personal Folders (.PST) file {" + pstPath + "}."),
        win::mb::Exclamation);
    return false;
  }

  Log(log, "Refreshing MAPI Session...");
  // Comes after the attachment, so that CDO can see the new store before the marker is searched
  // for.
  Try([&] { ctx_.services.RenewCdoSession(); });

  Variant source = Variant::Nothing();
  Try([&] {
    source = CallMember(WizardNameSpace(ctx_.objects), "GetFolderFromID",
                        {Variant(fileTop->folderId), Variant(fileTop->storeId)});
  });
  if (source.HoldsObject()) {
    Variant marked = Variant::Nothing();
    Try([&] { marked = ctx_.services.RootFolderBelow(source); });
    // The marked folder is the real root of the set. Without a marker, the file's top folder is
    // copied.
    if (marked.HoldsObject()) source = marked;
  }

  bool result = false;
  if (source.HoldsObject()) {
    Log(log, "Copying Folder Structure...");
    // The copy is the subfolder of the parent that was not there before:
    // the client may name it after the source with a suffix of its own.
    const auto beforeIds = WizardSubfolderIds(parent);
    AutomationError failure(0, "", "");
    // The copy, its name and its views are one unit of work in the parent's
    // store: a kill or a failure on the way leaves no set there, never part
    // of one that a later import would collide with. It ends before any box.
    std::unique_ptr<mapi::UnitOfWork> build;
    const bool copied = Try([&] {
      // Starting the unit inside the same Try means that a failure to start it is handled as a
      // failed copy. It may also be null, which the commit below allows for.
      build = outlook::UnitOfWorkFor(parent);
      copy = CallMember(source, "CopyTo", {parent});
    }, &failure);
    std::vector<Variant> fresh;
    // Runs after a failed copy as well, because the same list then names the remains to delete.
    Try([&] {
      Variant folders = GetMember(parent, "Folders");
      const long count = GetMember(folders, "Count").ToLong();
      for (long i = 1; i <= count; ++i) {
        Variant sub = CallMember(folders, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        if (!WizardContains(beforeIds, GetMember(sub, "EntryID").ToString())) fresh.push_back(sub);
      }
    });
    if (!copied) {
      // A copy that failed half-way is removed again.
      for (const auto& partial : fresh) Try([&] { CallMember(partial, "Delete"); });
      // Dropping the unit without Commit discards its work, and it happens before the message box
      // so the unit is not held open while the user reads.
      build.reset();
      copy = Variant::Nothing();
      runtime::ShowMessage(ctx_.boxes, failure.Description(), win::mb::Exclamation);
    } else {
      // CopyTo may return no object. A single new subfolder must then be the copy; with none or
      // several the choice is unclear, so copy stays Nothing and the call returns false.
      if (!copy.HoldsObject() && fresh.size() == 1) copy = fresh.front();
      if (copy.HoldsObject()) {
        AutomationError renameFailure(0, "", "");
        // The name is set before the views, so the view set-up already sees the final root name.
        if (Try([&] { LetMember(copy, "Name", Variant(rootName)); }, &renameFailure)) {
          Log(log, "Setting Default Views...");
          // A failure here is ignored: the set is still committed and the call can still succeed.
          Try([&] { ctx_.services.SetupDefaultViews(copy); });
          // Success needs the commit, if there is a unit. A commit error lands in renameFailure,
          // so the box below shows the right text.
          result = !build || Try([&] { build->Commit(); }, &renameFailure);
          if (!result) {
            // Without the commit the folder does not last, so the caller must not receive it.
            copy = Variant::Nothing();
            runtime::ShowMessage(ctx_.boxes, renameFailure.Description(), win::mb::Exclamation);
          }
        } else {
          // A set that cannot carry the chosen name is no set of ours.
          Try([&] { CallMember(copy, "Delete"); });
          build.reset();
          copy = Variant::Nothing();
          runtime::ShowMessage(ctx_.boxes, renameFailure.Description(), win::mb::Exclamation);
        }
      }
    }
  }

  // Reached after success and after a failed copy alike. The unit of work has gone out of scope by
  // now, so it ends before the file is detached.
  if (attachedHere) {
    Log(log, "Closing PST File...");
    Try([&] {
      Variant ns = WizardNameSpace(ctx_.objects);
      CallMember(ns, "RemoveStore",
                 {CallMember(ns, "GetFolderFromID", {Variant(fileTop->folderId), Variant(fileTop->storeId)})});
    });
  }
  return result;
}

}  // namespace qv::dialogs
