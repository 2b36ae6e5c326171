/*
 * Builds the session's folder classes from the stored folder properties when they can be read, and
 * otherwise by walking the folder tree. GetQuorvelFolders runs the whole load: the reader first,
 * then SlowPath, which collects location messages through OutlookFoldersHierarchy and turns them
 * into classes with ClassFromLocationMessage. FolderWalk carries the entries, the duplicates and a
 * complete flag, and that flag helps decide whether defaults are written. The cancel request is
 * shared session state, checked between steps and also raised here when the load fails.
 * SessionFolderSetLoading sets the old folder set aside, to be restored or dropped.
 */
#include "addin/folders/folder_set_load.h"

#include <utility>

#include "addin/runtime/error_report.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/root_test.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::folders {

namespace {

constexpr const char* kLoadModule = "modFolders";
constexpr std::int32_t kLoadMessageClassTag = 0x001A001E;

std::string LoadText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return ValueOr([&] { return value.ToString(); }, std::string());
}

// The elements of an array value as texts; a single value counts as one.
std::vector<std::string> LoadElements(const Variant& value) {
  std::vector<std::string> texts;
  if (value.IsArray()) {
    // An element without text still takes its place as an empty text. Associations relies on this:
    // an array of an empty text and B stays two texts, where LoadList would shorten it to B.
    for (const Variant& element : value.AsArray().data) texts.push_back(LoadText(element));
  } else if (!value.IsNull() && !value.IsEmpty()) {
    texts.push_back(LoadText(value));
  }
  return texts;
}

FolderTextList LoadList(const Variant& value) {
  FolderTextList list;
  for (std::string& text : LoadElements(value)) {
    if (!text.empty()) list.push_back(std::move(text));
  }
  return list;
}

// One folder-location message's fields, read as the load reads them.
class LocationFields {
 public:
  // The message is read field by field and never written meanwhile: held,
  // it is bound for reading once, not at each field.
  LocationFields(DefinitionMessageFields& fields, const Variant& message)
      : fields_(fields), message_(message), hold_(fields.HoldMessage(message)) {}
  bool Has(const std::string& name) {
    return ValueOr([&] { return fields_.MAPIFieldExists(message_, name); }, false);
  }
  Variant Value(const std::string& name) {
    return ValueOr([&] { return fields_.MAPIFieldValue(message_, name); }, Variant());
  }
  // A Boolean field into a member; a value that does not convert leaves it.
  void Flag(const std::string& name, bool& member) {
    // A missing field leaves the member alone, so a default has to be assigned before the call, as
    // is done for GeneralDetails and Enabled.
    if (!Has(name)) return;
    Try([&] { member = Value(name).ToBool(); });
  }
  std::string Text(const std::string& name) { return LoadText(Value(name)); }

 private:
  DefinitionMessageFields& fields_;
  Variant message_;
  std::shared_ptr<void> hold_;
};

}  // namespace

bool FolderWalk::Contains(const std::string& alias) const {
  for (const FolderWalkEntry& entry : entries) {
    if (EqualsNoCase(entry.alias, alias)) return true;
  }
  return false;
}

// Reads one location message into a new class. Flags and fields that are absent keep the new
// class's own values unless a default is set here. The class is not added to the set, which is
// left to SlowPath, but it does join the model's LinkFolders when IncludeInLinks is set.
FolderClassPtr FolderSetLoader::ClassFromLocationMessage(const Variant& message, const std::string& alias,
                                                         const Variant& folder, const std::string& rootStoreId) {
  FolderClassPtr cls = model_.NewFolderClass();
  LocationFields f(n_.fields, message);
  cls->SetFolderAlias(alias);
  cls->GeneralDetails = false;
  f.Flag("GeneralDetails", cls->GeneralDetails);
  cls->Enabled = true;
  f.Flag("Enabled", cls->Enabled);
  if (f.Has("AssociatingKeyField")) {
    cls->SetAssociatingKeyField(f.Text("AssociatingKeyField"));
    cls->SetAssociatedKeyField(f.Text("AssociatedKeyField"));
  }
  f.Flag("ReturnDefaultField", cls->ReturnDefaultField);
  if (f.Has("DefaultField")) cls->SetDefaultField(f.Text("DefaultField"));
  cls->ConnectKeyField = f.Has("ConnectKeyField") ? f.Text("ConnectKeyField") : std::string();
  if (f.Has("DefaultToolBar")) {
    f.Flag("DefaultToolBar", cls->DefaultToolBar);
  } else {
    cls->DefaultToolBar = true;
    cls->Required = false;
  }
  if (f.Has("AssociatingFields")) cls->AssociatingFields = LoadList(f.Value("AssociatingFields"));
  // The alias gives a first pair and the Associations field overrides it. The field clears that
  // pair even when it holds fewer than two texts or an empty first one, so a damaged field means
  // no associations at all.
  if (vb::Like(alias, "Associations *")) cls->Associations = AssociationsFromAlias(alias);
  if (f.Has("Associations")) {
    const std::vector<std::string> pair = LoadElements(f.Value("Associations"));
    cls->Associations.clear();
    if (pair.size() >= 2 && !pair[0].empty()) cls->Associations = {pair[0], pair[1]};
    if (f.Has("AssociatedFields")) cls->AssociatedFields = LoadList(f.Value("AssociatedFields"));
  }
  f.Flag("GetAssociatingFields", cls->GetAssociatingFields);
  f.Flag("GetAssociatedFields", cls->GetAssociatedFields);
  // The alias is sought as text within one constant, ignoring case. On a match the class gets the
  // folder opened from the entry ID stored in the message; if that fails, the error is dropped and
  // the class goes on with the IDs set below.
  if (vb::InStr(1, kMainFolderAliases, alias, vb::CompareMode::Text) > 0) {
    Try([&] {
      Variant parentId = f.Value(kParentEntryIdField);
      Variant opened = CallMember(stores::NameSpaceOf(n_.objects), "GetFolderFromID",
                                  {Variant(LoadText(parentId)), Variant(rootStoreId)});
      if (opened.HoldsObject()) cls->SetFolder(opened);
    });
  }
  cls->SetFolderID(ValueOr([&] { return GetMember(folder, "EntryID").ToString(); }, std::string()));
  cls->SetStoreID(rootStoreId);
  f.Flag("ReturnCustomFields", cls->ReturnCustomFields);
  f.Flag("AllowLinks", cls->AllowLinks);
  if (f.Has("DefaultTabFolderAlias")) cls->DefaultTabFolderAlias = f.Text("DefaultTabFolderAlias");
  cls->DefaultToolBarItems = f.Has("DefaultToolBarItems") ? LoadList(f.Value("DefaultToolBarItems")) : FolderTextList{};
  // Without a field of its own, RegardingToolBar is true exactly when there are default items, so
  // DefaultToolBarItems must be filled before this point.
  if (f.Has("RegardingToolBar")) {
    f.Flag("RegardingToolBar", cls->RegardingToolBar);
  } else {
    cls->RegardingToolBar = !cls->DefaultToolBarItems.empty();
  }
  cls->RegardingToolBarItems =
      f.Has("RegardingToolBarItems") ? LoadList(f.Value("RegardingToolBarItems")) : FolderTextList{};
  f.Flag("LinksToolBar", cls->LinksToolBar);
  f.Flag("EmailToolBar", cls->EmailToolBar);
  f.Flag("ActivateInspectorOnOpen", cls->ActivateInspectorOnOpen);
  f.Flag("SaveAndCloseButton", cls->AddSaveAndCloseButton);
  f.Flag("IncludeInLinks", cls->IncludeInLinks);
  // The class joins the model's list at once. SlowPath therefore empties the list before the walk,
  // or a second load would list the same folders twice.
  if (cls->IncludeInLinks) model_.LinkFolders().push_back(cls);
  f.Flag("AssociatingKeyIsPrimary", cls->AssociatingKeyIsPrimary);
  f.Flag("AssociatedKeyIsPrimary", cls->AssociatedKeyIsPrimary);
  f.Flag("WriteFieldChangesUsingCDO", cls->WriteFieldChangesUsingCDO);
  if (f.Has("FieldAttributes")) {
    FolderTextList attributes;
    // Entries that differ only in case count as one and the first spelling stays: Name, name, City
    // becomes Name, City.
    for (std::string& entry : LoadList(f.Value("FieldAttributes"))) {
      bool seen = false;
      for (const std::string& kept : attributes) seen = seen || EqualsNoCase(kept, entry);
      if (!seen) attributes.push_back(std::move(entry));
    }
    cls->FieldAttributes = std::move(attributes);
  }
  if (f.Has("FolderItem")) cls->SetFolderItem(f.Text("FolderItem"));
  if (f.Has("FolderItems")) cls->SetFolderItems(f.Text("FolderItems"));
  cls->SetFolderPath("");
  return cls;
}

void FolderSetLoader::TraceLoadStep(const char* step) {
  modQVL::TraceExecution(n_.tracer, kLoadModule, step, modQVL::kInitialize);
  modQVL::TraceExecution(n_.tracer, kLoadModule, step, modQVL::kTerminate);
}

void FolderSetLoader::AdvanceWalkProgress() {
  if (!ValueOr([&] { return n_.status.Loaded(); }, false)) return;
  // The number of folders is not known during the walk, so the maximum moves ahead of the value:
  // after 98 of 100 comes 99 of 100, then 100 of 101. The bar thus does not look full while
  // folders are still being found.
  if (progressMax_ <= progressValue_ + 1) ++progressMax_;
  ++progressValue_;
  Try([&] { n_.status.SetProgress(progressValue_, progressMax_); });
}

Variant FolderSetLoader::FindLocationMessage(const Variant& parent, const Variant& folder, const Variant& root) {
  Variant wrapper(CreateObject("Redemption.MAPIFolder"));
  LetMember(wrapper, "Item", folder);
  Variant hidden = GetMember(wrapper, "HiddenItems");
  const std::string name = GetMember(folder, "Name").ToString();
  std::string subject;
  // The expected subject follows from the folder's name and place. A folder named Contacts to
  // Orders gives Associations Contacts to Orders at any depth, since the name is tested first.
  // Contacts directly under the root gives Contacts, and Open under Orders gives Orders Open.
  if (vb::Like(name, "* to *")) {
    subject = "Associations " + name;
  } else if (n_.conversions.IsSameFolderOrItem(parent, root)) {
    subject = name;
  } else {
    subject = GetMember(parent, "Name").ToString() + " " + name;
  }
  Variant item = CallMember(hidden, "Item", {Variant(subject)});
  if (item.HoldsObject()) return item;
  // No item came back for the expected subject, as can happen once a folder has been renamed, so
  // the hidden items are searched by message class, counting from 1. The first match wins.
  const std::int32_t count = GetMember(hidden, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant candidate = CallMember(hidden, "Item", {Variant::Long(i)});
    // A Redemption item's Fields(tag) is the property's value.
    const std::string messageClass = LoadText(CallMember(candidate, "Fields", {Variant::Long(kLoadMessageClassTag)}));
    if (vb::LCase(messageClass) == vb::LCase(stores::kFolderLocationClass)) return candidate;
    modQVL::DoEvents(n_.tracer);
  }
  return Variant::Nothing();
}

void FolderSetLoader::OutlookFoldersHierarchy(const Variant& parent, const Variant& folders, FolderWalk& walk) {
  modQVL::TraceScope trace(n_.tracer, kLoadModule, "OutlookFoldersHierarchy");
  const Variant root = stores::QuorvelFolderOf(n_.objects);
  const std::string rootStoreId = ValueOr([&] { return GetMember(root, "StoreID").ToString(); }, std::string());
  // While nothing is collected, the marker message of the parent is taken first. That claims its
  // alias, and a folder using the same one later counts as a duplicate. A failing search is
  // dropped and leaves the complete flag as it is.
  if (walk.entries.empty()) {
    Try([&] {
      Variant marker = n_.search.FindMessageByKeyField(stores::kKeySubject, stores::kRootMarkerSubject, parent, false,
                                                       true);
      if (marker.HoldsObject()) walk.entries.push_back({GetMember(marker, "Subject").ToString(), marker, parent});
    });
  }
  std::int32_t count = 0;
  AutomationError error(0, {}, {});
  if (!Try([&] { count = GetMember(folders, "Count").ToLong(); }, &error)) {
    // Without a count nothing below this parent can be read. Marking the walk incomplete keeps
    // GetQuorvelFolders from writing the reduced set, while the caller's loop still goes on to the
    // parent's siblings.
    runtime::ShowStandardError(n_.boxes, "OutlookFoldersHierarchy", error);
    walk.complete = false;
    return;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant folder = Variant::Nothing();
    if (!Try([&] { folder = CallMember(folders, "Item", {Variant::Long(i)}); }, &error)) {
      runtime::ShowStandardError(n_.boxes, "OutlookFoldersHierarchy", error);
      walk.complete = false;
      continue;
    }
    // A folder whose message cannot be read is reported and left out; its
    // subfolders and the folders after it are still walked.
    const bool read = Try(
        [&] {
          Variant item = FindLocationMessage(parent, folder, root);
          // A folder without a location message is no error: it gets no entry, the walk stays
          // complete and its subfolders are still visited.
          if (!item.HoldsObject()) return;
          Variant message = CallMember(stores::CdoSession(n_.objects), "GetMessage",
                                       {GetMember(item, "EntryID"), Variant(rootStoreId)});
          AdvanceWalkProgress();
          modQVL::DoEvents(n_.tracer);
          if (!message.HoldsObject()) return;
          const std::string alias = GetMember(message, "Subject").ToString();
          // The first folder met keeps the alias. A later one is only noted for the report with
          // its own name, such as Orders (Old orders), and gets no class.
          if (walk.Contains(alias)) {
            walk.duplicates.push_back(alias + " (" + GetMember(folder, "Name").ToString() + ")");
            return;
          }
          walk.entries.push_back({alias, message, folder});
        },
        &error);
    if (!read) {
      runtime::ShowStandardError(n_.boxes, "OutlookFoldersHierarchy", error);
      walk.complete = false;
    }
    Variant subfolders = Variant::Nothing();
    if (!Try([&] { subfolders = GetMember(folder, "Folders"); }, &error)) {
      runtime::ShowStandardError(n_.boxes, "OutlookFoldersHierarchy", error);
      walk.complete = false;
      continue;
    }
    // The walk goes depth first: a folder's whole subtree comes before its next sibling, and this
    // order decides which of two folders with one alias is kept.
    OutlookFoldersHierarchy(folder, subfolders, walk);
  }
}

FolderWalk FolderSetLoader::LoadQuorvelFolders() {
  FolderWalk walk;
  const Variant root = stores::QuorvelFolderOf(n_.objects);
  Variant folders = Variant::Nothing();
  if (!root.HoldsObject() || !Try([&] { folders = GetMember(root, "Folders"); })) {
    walk.complete = false;
    return walk;
  }
  OutlookFoldersHierarchy(root, folders, walk);
  return walk;
}

void FolderSetLoader::ReportDuplicates(const FolderWalk& walk) {
  if (walk.duplicates.empty()) return;
  std::string text = kDuplicateFoldersText;
  for (const std::string& duplicate : walk.duplicates) {
    modQVL::WriteErrorReport("OutlookFoldersHierarchy - duplicate alias " + duplicate);
    text += "\n" + duplicate;
  }
  runtime::ShowMessage(n_.boxes, text, win::mb::Exclamation);
}

bool FolderSetLoader::SlowPath(bool& walkComplete, std::size_t& count) {
  const bool showing = ValueOr([&] { return n_.status.Loaded(); }, false);
  progressValue_ = 0;
  progressMax_ = 100;
  if (showing) Try([&] { n_.status.SetProgress(0, progressMax_); });
  // The walk fills a set of its own: nothing a refused cache read or an
  // earlier load left stays under it.
  model_.NewFolderSet();
  model_.LinkFolders().clear();
  FolderWalk walk = LoadQuorvelFolders();
  walkComplete = walk.complete;
  count = walk.entries.size();
  modQVL::DoEvents(n_.tracer);
  ReportDuplicates(walk);
  if (session_.CancelRequested()) return false;
  if (ValueOr([&] { return n_.status.Loaded(); }, false)) {
    Try([&] {
      n_.status.SetProgress(0, static_cast<int>(count));
      n_.status.SetStatusLine(n_.translator.Translate(ProcessingFoldersStatus(count)));
    });
  }
  modQVL::DoEvents(n_.tracer);
  const std::string rootStoreId =
      ValueOr([&] { return GetMember(stores::QuorvelFolderOf(n_.objects), "StoreID").ToString(); }, std::string());
  int position = 0;
  for (const FolderWalkEntry& entry : walk.entries) {
    ++position;
    // A cancel here leaves the set partly filled; returning false keeps GetQuorvelFolders from
    // writing it as the defaults.
    if (session_.CancelRequested()) return false;
    if (!entry.message.HoldsObject() || entry.alias.empty()) continue;
    modQVL::DoEvents(n_.tracer);
    FolderClassPtr cls = ClassFromLocationMessage(entry.message, entry.alias, entry.folder, rootStoreId);
    // The alias is the key in the set, so a class already standing under it is removed before the
    // new one is added.
    model_.Folders().Remove(cls->FolderAlias());
    cls->SetFolderPath("");
    model_.Folders().add(cls, cls->FolderAlias());
    if (ValueOr([&] { return n_.status.Loaded(); }, false)) {
      Try([&] { n_.status.SetProgress(position, static_cast<int>(count)); });
    }
    modQVL::DoEvents(n_.tracer);
  }
  return true;
}

bool FolderSetLoader::GetQuorvelFolders() {
  modQVL::TraceScope trace(n_.tracer, kLoadModule, "GetQuorvelFolders");
  bool result = false;
  const Variant root = stores::QuorvelFolderOf(n_.objects);
  Variant marker = Variant::Nothing();
  Try([&] {
    marker = n_.search.FindMessageByKeyField(stores::kKeySubject, stores::kRootMarkerSubject,
                                             n_.conversions.ResolveFolder(root), true, true);
  });
  // The language check runs before the folder properties are read. A missing marker or a failing
  // check does not stop the load.
  if (marker.HoldsObject()) Try([&] { session_.CheckFolderLanguage(marker); });

  if (reader_.ReadFolderProperties(false)) {
    result = true;
  } else if (!session_.CancelRequested()) {
    bool walkComplete = false;
    std::size_t count = 0;
    if (SlowPath(walkComplete, count)) {
      // A walk that ends with no classes counts as a failed load: cancel is requested and the
      // result stays false.
      if (model_.Folders().Count() == 0) {
        session_.RequestCancel();
        runtime::ShowMessage(n_.boxes, kUnableToLoadFoldersText, win::mb::Exclamation);
      } else {
        // Offline, a location such as Exchange Public Folders matches Exch* and is not written;
        // any other location may be written online or offline. An OnLine call that raises counts
        // as offline.
        const std::string setupAs = stores::SetupAsOf(n_.objects);
        // A walk that could not read the whole tree would hand every user
        // the reduced set: only a complete one is written.
        if (walkComplete && ValueOr([&] { return n_.status.Loaded(); }, false) && !session_.CancelRequested() &&
            (ValueOr([&] { return session_.OnLine(); }, false) || !vb::Like(setupAs, "Exch*"))) {
          Try([&] { n_.status.SetStatusLine(n_.translator.Translate(WritingDefaultsStatus(count))); });
          modQVL::DoEvents(n_.tracer);
          stores_.WriteFolderProperties(false);
        }
        TraceLoadStep("GetQuorvelFolders - 1");
        result = true;
      }
    }
  }

  const bool cancelled = session_.CancelRequested();
  if (cancelled) result = false;
  if (!cancelled && ValueOr([&] { return n_.status.Loaded(); }, false)) modQVL::DoEvents(n_.tracer);
  // The script runs only after the set is filled by either path, and an error in it does not fail
  // the load.
  if (!cancelled) {
    Try([&] {
      session_.RunLoadFoldersScript(ValueOr([&] { return session_.OnLine(); }, false), stores::SetupAsOf(n_.objects));
    });
  }
  // This test follows both paths and has the last word: without a users folder that can be
  // reached, the load fails and cancel is requested, even when ReadFolderProperties succeeded.
  FolderClassPtr users = model_.Folders().Item(std::string(kUsersAlias));
  if (!users || !ValueOr([&] { return users->Folder(); }, Variant::Nothing()).HoldsObject()) {
    TraceLoadStep("GetQuorvelFolders - No users folder");
    Try([&] { win::ShowMessageBox(kNoUsersFolderText, win::mb::Exclamation, "Quorvel"); });
    result = false;
    session_.RequestCancel();
  }
  return result;
}

// The set taken out of the model is held in previous_ until RestorePreviousSet puts it back or
// DropSet discards it.
void SessionFolderSetLoading::BeginNewSet() { previous_ = model_.TakeFolderSet(); }

void SessionFolderSetLoading::RestorePreviousSet() {
  if (previous_) model_.PutFolderSet(std::move(previous_));
}

// Gives the model a fresh set and lets go of the one set aside, so a later RestorePreviousSet
// finds nothing to put back.
void SessionFolderSetLoading::DropSet() {
  model_.NewFolderSet();
  previous_.reset();
}

}  // namespace qv::folders
