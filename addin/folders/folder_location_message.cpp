/*
 * Turns a folder class into named fields and writes them to two messages: a hidden one inside the
 * class's own folder and a post in the folder of alias "Folders". One ordered field table drives
 * both writes, with a lookup that reads each field's current value from the class. The hidden
 * message is replaced: a new one is made, filled and saved before the old one is deleted. The post
 * is found or made, then updated in place, with steps that meet a deleted object tried again.
 * Errors inside either write are caught there, so the caller gets only True or False.
 */
#include "addin/folders/folder_location_message.h"

#include <chrono>
#include <thread>

#include "addin/folders/folder_directory.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kLocationModule = "ClientObject";
// A MAPI property tag: the property ID 0x001A is in the high word, and the type 0x001E, an 8-bit
// string, in the low word.
constexpr std::int32_t kLocationPR_MESSAGE_CLASS = 0x001A001E;
constexpr const char* kLocationPostClass = "IPM.Post";
// The field class of a list: an array of variants.
constexpr std::int32_t kLocationListClass = 8204;

// Looks the value up by the field's name alone; the kind in the table is not read here. Each name
// in FolderLocationFields needs a branch, because an unmatched one raises InvalidCall and so fails
// the write that asked for it. Names need not match the class member: "SaveAndCloseButton" reads
// AddSaveAndCloseButton.
Variant LocationValue(clsFolder& cls, const LocationField& field) {
  const std::string name = field.name;
  auto flag = [](bool b) { return Variant(b); };
  if (name == "GeneralDetails") return flag(cls.GeneralDetails);
  if (name == "DefaultField") return Variant(cls.DefaultField());
  if (name == "Enabled") return flag(cls.Enabled);
  if (name == "AssociatingKeyField") return Variant(cls.AssociatingKeyField());
  if (name == "AssociatedKeyField") return Variant(cls.AssociatedKeyField());
  if (name == "ReturnCustomFields") return flag(cls.ReturnCustomFields);
  if (name == "AllowLinks") return flag(cls.AllowLinks);
  if (name == "ReturnDefaultField") return flag(cls.ReturnDefaultField);
  if (name == "ConnectKeyField") return Variant(cls.ConnectKeyField);
  if (name == "Required") return flag(cls.Required);
  if (name == "DefaultTabFolderAlias") return Variant(cls.DefaultTabFolderAlias);
  if (name == "SaveAndCloseButton") return flag(cls.AddSaveAndCloseButton);
  if (name == "IncludeInLinks") return flag(cls.IncludeInLinks);
  if (name == "AssociatingKeyIsPrimary") return flag(cls.AssociatingKeyIsPrimary);
  if (name == "AssociatedKeyIsPrimary") return flag(cls.AssociatedKeyIsPrimary);
  if (name == "FolderItem") return Variant(cls.FolderItem());
  if (name == "FolderItems") return Variant(cls.FolderItems());
  if (name == "GetAssociatedFields") return flag(cls.GetAssociatedFields);
  if (name == "AssociatedFields") return StoredDefinitionList(cls.AssociatedFields);
  if (name == "GetAssociatingFields") return flag(cls.GetAssociatingFields);
  if (name == "AssociatingFields") return StoredDefinitionList(cls.AssociatingFields);
  if (name == "DefaultToolBar") return flag(cls.DefaultToolBar);
  if (name == "LinksToolBar") return flag(cls.LinksToolBar);
  if (name == "EmailToolBar") return flag(cls.EmailToolBar);
  if (name == "DefaultToolBarItems") return StoredDefinitionList(cls.DefaultToolBarItems);
  if (name == "RegardingToolBar") return flag(cls.RegardingToolBar);
  if (name == "RegardingToolBarItems") return StoredDefinitionList(cls.RegardingToolBarItems);
  if (name == "ActivateInspectorOnOpen") return flag(cls.ActivateInspectorOnOpen);
  if (name == "FormHeight") return Variant::Long(cls.FormHeight);
  if (name == "FormWidth") return Variant::Long(cls.FormWidth);
  if (name == "WriteFieldChangesUsingCDO") return flag(cls.WriteFieldChangesUsingCDO);
  if (name == "FieldAttributes") return StoredDefinitionList(cls.FieldAttributes);
  if (name == "Associations") return StoredDefinitionList(cls.Associations);
  Raise(err::InvalidCall, "FolderLocation", "no definition field \"" + name + "\"");
}

// Accepts either the error number or the text, so an error that arrives with another number but
// names OBJECT_DELETED still counts. RetryDeleted decides by this whether a step is run again.
bool LocationIsDeletedObject(const AutomationError& e) {
  return e.Number() == err::MAPI_E_OBJECT_DELETED || vb::Like(e.Description(), "*OBJECT_DELETED*");
}

// Decided by the wording of the description alone, not by the number. WriteFoldersMessage uses it
// to give False without a message box.
bool LocationIsNoPermission(const AutomationError& e) {
  return vb::Like(e.Description(), "*You do not have sufficient permission*");
}

// Builds "procedure - source", then a line with the number, a tab and the description. With a
// message at hand its subject follows after a blank line.
std::string LocationErrorText(const char* procedure, const AutomationError& e, const Variant& message) {
  std::string text = std::string(procedure) + " - " + e.Source() + "\r\n" + std::to_string(e.Number()) + "\t" +
                     e.Description();
  if (message.HoldsObject()) {
    std::string subject;
    // Reading the subject may fail on the very message that caused the error; the Try keeps the
    // first error as the one reported, with an empty subject.
    Try([&] { subject = GetMember(message, "Subject").ToString(); });
    text += "\r\n\r\nWriting folder message :- " + subject;
  }
  return text;
}

}  // namespace

// The order is part of the contract: WriteDefinition picks ranges by position counted from 1, with
// 1-15 for both messages, 16-17 and 33 for the hidden one alone, and 18-32 for both. A field
// inserted or moved here shifts those ranges, so they must be changed along with it.
const std::vector<LocationField>& FolderLocationFields() {
  using K = LocationFieldKind;
  static const std::vector<LocationField> fields = {
      {"GeneralDetails", K::Boolean},          {"DefaultField", K::Text},
      {"Enabled", K::Boolean},                 {"AssociatingKeyField", K::Text},
      {"AssociatedKeyField", K::Text},         {"ReturnCustomFields", K::Boolean},
      {"AllowLinks", K::Boolean},              {"ReturnDefaultField", K::Boolean},
      {"ConnectKeyField", K::Text},            {"Required", K::Boolean},
      {"DefaultTabFolderAlias", K::Text},      {"SaveAndCloseButton", K::Boolean},
      {"IncludeInLinks", K::Boolean},          {"AssociatingKeyIsPrimary", K::Boolean},
      {"AssociatedKeyIsPrimary", K::Boolean},  {"FolderItem", K::Text},
      {"FolderItems", K::Text},                {"GetAssociatedFields", K::Boolean},
      {"AssociatedFields", K::List},           {"GetAssociatingFields", K::Boolean},
      {"AssociatingFields", K::List},          {"DefaultToolBar", K::Boolean},
      {"LinksToolBar", K::Boolean},            {"EmailToolBar", K::Boolean},
      {"DefaultToolBarItems", K::List},        {"RegardingToolBar", K::Boolean},
      {"RegardingToolBarItems", K::List},      {"ActivateInspectorOnOpen", K::Boolean},
      {"FormHeight", K::Long},                 {"FormWidth", K::Long},
      {"WriteFieldChangesUsingCDO", K::Boolean}, {"FieldAttributes", K::List},
      {"Associations", K::List},
  };
  return fields;
}

const std::vector<std::string>& ObsoleteDefinitionFields() {
  static const std::vector<std::string> names = {"MenuBar", "ToolBar", "ToolBarItems", "SetAssociatedFields",
                                                 "SetAssociatingFields"};
  return names;
}

Variant StoredDefinitionList(const FolderTextList& list) {
  // Positions are kept, so that paired lists stay in step: a blank member
  // before a later one stands as the empty text.
  std::size_t used = 0;
  // Finds the length up to the last member that is not blank. For "A", " ", "B", "" the result is
  // 3, so "A", "", "B" are stored and the trailing blank is dropped. Members that are not blank
  // keep their own spaces, since trimming serves only the test.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!vb::Trim(list[i]).empty()) used = i + 1;
  }
  std::vector<Variant> values;
  for (std::size_t i = 0; i < used; ++i) values.emplace_back(vb::Trim(list[i]).empty() ? std::string() : list[i]);
  // An empty or wholly blank list still gives an array of one empty text, so the stored array has
  // at least one element.
  if (values.empty()) values.emplace_back(std::string());
  return Variant::MakeArray(std::move(values));
}

void ThreadRetryPause::Pause(std::int32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The four collaborators are kept as references, so they must outlive the writer.
FolderLocationWriter::FolderLocationWriter(FolderModel& model, stores::MessageSearch& search,
                                           FolderDefinitionCache& cache, RetryPause& pause)
    : model_(model), search_(search), cache_(cache), pause_(pause) {}

// The class given to Add is taken from the value, not from the table's kind: an array goes as 8204
// (array 8192 plus variant 12), anything else as its own variant type number.
void FolderLocationWriter::WriteField(const Variant& message, const std::string& name, const Variant& value) {
  // Added by name with the value's own type, so that a field stored before
  // with another type takes the new one.
  const std::int32_t fieldClass = value.IsArray() ? kLocationListClass : static_cast<std::int32_t>(value.Type());
  CallMember(GetMember(message, "Fields"), "Add", {Variant(name), Variant::Long(fieldClass), value});
}

void FolderLocationWriter::DeleteObsoleteFields(const Variant& message) {
  for (const std::string& name : ObsoleteDefinitionFields()) {
    // Each name has its own Try, so a field that is missing or cannot be deleted does not keep the
    // remaining names from being tried.
    Try([&] { CallMember(CallMember(message, "Fields", {Variant(name)}), "Delete"); });
  }
}

void FolderLocationWriter::CarryOwnedProperties(const Variant& from, const Variant& to) {
  // On a folder's first write there is no old message and so nothing to carry over.
  if (!from.HoldsObject()) return;
  for (const char* name : {kFolderDefaultsXmlField, kContextMenuXmlField}) {
    Variant value;
    // A property the old message does not have is not made.
    if (!Try([&] { value = GetMember(CallMember(from, "Fields", {Variant(name)}), "Value"); })) continue;
    // Outside the Try on purpose of the outcome: an error while storing a property that was read
    // fails the whole write, and the old message with that property stays.
    WriteField(to, name, value);
  }
}

// Fills the message but does not save it; the caller must call Update. The order of the steps
// matters, because the key fields are read back from the message after the first range has been
// written.
void FolderLocationWriter::WriteDefinition(const Variant& message, clsFolder& cls, bool post) {
  const std::vector<LocationField>& fields = FolderLocationFields();
  // Both ends are included and count from 1, so write(1, 15) takes elements 0 to 14 of the table.
  auto write = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i) WriteField(message, fields[i - 1].name, LocationValue(cls, fields[i - 1]));
  };
  write(1, 15);
  const std::size_t associations = cls.Associations.size();
  if (post) {
    // The post takes at most the first two associations: a class with three stores two here, while
    // the hidden message gets the full list as field 33.
    if (associations >= 1) {
      std::vector<Variant> pair;
      for (std::size_t i = 0; i < associations && i < 2; ++i) pair.emplace_back(cls.Associations[i]);
      WriteField(message, "Associations", Variant::MakeArray(std::move(pair)));
    }
  } else {
    // Must come before fields 16 and 17 are read, as the call works on the class and those fields
    // take their values from it.
    if (cls.FolderItem().empty()) cls.SetFolderLabels();
    write(16, 17);
  }
  if (associations >= 1) {
    // Each key field left empty is named after its association; one
    // association names only the associating key field.
    const std::string prefix = model_.Services().prefix.Prefix();
    const char* keyFields[] = {"AssociatingKeyField", "AssociatedKeyField"};
    for (std::size_t k = 0; k < 2 && k < associations; ++k) {
      // Read from the message, where fields 4 and 5 were just written from the class. The name
      // made below goes into the message only; the class's own key field is not set here.
      const std::string stored = GetMember(CallMember(message, "Fields", {Variant(keyFields[k])}), "Value").ToString();
      if (!stored.empty()) continue;
      const std::string singular =
          modQVL::Singular(model_.Services().tracer, model_.Services().boxes, cls.Associations[k]);
      // If the singular of the first association is "Contact", the associating key field becomes
      // the prefix followed by "PrimaryContactEntryID".
      WriteField(message, keyFields[k], Variant(prefix + "Primary" + singular + "EntryID"));
    }
  }
  // The post stops at 32, "FieldAttributes", because its shortened "Associations" was written
  // above and field 33 would replace it with the full list.
  write(18, post ? 32 : 33);
}

// Hands the draft back through the parameter as soon as it is made, so the caller can delete it
// even when a later step here throws. Gives Nothing when the saved draft cannot be opened through
// the CDO session.
Variant FolderLocationWriter::NewLocationMessage(const Variant& folder, const std::string& alias, Variant& draft) {
  Variant wrapper(CreateObject("Redemption.MAPIFolder"));
  LetMember(wrapper, "Item", folder);
  draft = CallMember(GetMember(wrapper, "HiddenItems"), "Add", {Variant(stores::kFolderLocationClass)});
  LetMember(draft, "Subject", Variant(alias));
  // The draft has to be saved before it is opened again, since an item gets its entry ID only on
  // saving.
  CallMember(draft, "Save");
  // Opened by its own ID: a search by subject could meet the old message,
  // which stays until the new one is written.
  Variant message = Variant::Nothing();
  Try([&] {
    message = CallMember(stores::CdoSession(model_.Services().objects), "GetMessage",
                         {GetMember(draft, "EntryID"), GetMember(wrapper, "StoreID")});
  });
  return message;
}

// Writes the description only when it differs. Any failure is ignored, so a folder whose
// description cannot be changed still gets its definition.
void FolderLocationWriter::MarkFolder(const Variant& folder) {
  Try([&] {
    if (GetMember(folder, "Description").ToString() != kQuorvelFolderDescription) {
      LetMember(folder, "Description", Variant(kQuorvelFolderDescription));
    }
  });
}

void FolderLocationWriter::KeepLinkFolders(const FolderClassPtr& cls) {
  std::vector<FolderClassPtr>& links = model_.LinkFolders();
  // An empty list is left empty, even for a class with IncludeInLinks set.
  if (links.empty()) return;
  const std::string alias = cls->FolderAlias();
  // Matched by alias, not by pointer, so another object for the same folder replaces the earlier
  // entry. Null entries go as well, which the sort below then need not meet.
  std::erase_if(links, [&](const FolderClassPtr& c) { return !c || c->FolderAlias() == alias; });
  if (cls->IncludeInLinks) {
    links.push_back(cls);
    links = SortFoldersClass(model_.Services().tracer, links);
  }
}

// For callers that hold neither message nor root: the current message is then searched by alias,
// and the new one is not handed back.
bool FolderLocationWriter::WriteFolderHiddenMessage(const FolderClassPtr& cls, bool refreshDefaults) {
  Variant message = Variant::Nothing();
  Variant root = Variant::Nothing();
  return WriteFolderHiddenMessage(cls, message, root, refreshDefaults);
}

bool FolderLocationWriter::WriteFolderHiddenMessage(const FolderClassPtr& cls, Variant& message, Variant& rootFolder,
                                                    bool refreshDefaults) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLocationModule, "WriteFolderHiddenMessage");
  if (!rootFolder.HoldsObject()) Try([&] { rootFolder = stores::QuorvelFolderOf(services.objects); });
  Variant old = message;
  // Cleared at once, so each return before the write has succeeded leaves the caller with Nothing
  // instead of the old message.
  message = Variant::Nothing();
  if (!cls) return false;

  Variant folder = Variant::Nothing();
  Try([&] { folder = cls->Folder(); });
  // A class without a folder has nowhere to keep its definition.
  if (!folder.HoldsObject()) return false;
  const std::string alias = cls->FolderAlias();
  // The search runs before the new message is made; both carry the alias as subject, so a later
  // search could return the new one.
  if (!old.HoldsObject()) {
    Try([&] { old = search_.FindMessageByKeyField(stores::kKeySubject, alias, folder, false, true); });
  }
  modQVL::DoEvents(services.tracer);
  modQVL::DoEvents(services.tracer);

  Variant draft = Variant::Nothing();
  Variant fresh = Variant::Nothing();
  // The old message is only read in this block, and Update comes last. An error at an earlier step
  // therefore leaves the stored definition untouched, with only the draft to clear away.
  const std::optional<AutomationError> failure = CaughtError([&] {
    fresh = NewLocationMessage(folder, alias, draft);
    if (!fresh.HoldsObject()) return;
    CarryOwnedProperties(old, fresh);
    DeleteObsoleteFields(fresh);
    WriteDefinition(fresh, *cls, false);
    MarkFolder(folder);
    CallMember(fresh, "Update");
  });
  // A draft that could not be opened also ends here, but without an error there is no text to
  // show.
  if (failure || !fresh.HoldsObject()) {
    if (failure) {
      runtime::ShowMessage(
          services.boxes, LocationErrorText("WriteFolderHiddenMessage", *failure, fresh.HoldsObject() ? fresh : draft));
    }
    // The half-made message goes; the folder keeps the definition it had.
    if (draft.HoldsObject()) Try([&] { CallMember(draft, "Delete"); });
    return false;
  }

  // The new definition is saved: the old one can go.
  if (old.HoldsObject()) {
    Try([&] { CallMember(old, "Delete"); });
    modQVL::DoEvents(services.tracer);
  }
  message = fresh;

  // Runs after the definition is saved, so a failure here does not change the result. The method
  // is read first and set only when it is something other than 1; an empty answer leaves the
  // folder as it is.
  Try([&] {
    Variant wrapper(CreateObject("Redemption.MAPIFolder"));
    LetMember(wrapper, "Item", folder);
    Variant method = CallMember(wrapper, "Fields", {Variant::Long(kPR_RESOLVE_METHOD)});
    if (method.IsEmpty()) return;
    if (method.ToLong() != kResolveLastWriterWins) {
      Args tag{Variant::Long(kPR_RESOLVE_METHOD)};
      Target(wrapper).Let("Fields", tag, Variant::Long(kResolveLastWriterWins));
    }
  });
  KeepLinkFolders(cls);
  // An error while rewriting the cache is ignored, as the message itself is already stored.
  if (refreshDefaults) Try([&] { cache_.RewriteFolderDefinitionCache(); });
  return true;
}

// Runs the step once and then up to five more times, six runs in all, with five pauses of 500 ms
// or 2.5 seconds at most. Any other error, or a deleted object on the sixth run, is thrown to the
// caller. The whole step is repeated, not just the call that failed.
template <class Step>
void FolderLocationWriter::RetryDeleted(Step&& step) {
  for (int attempt = 0;; ++attempt) {
    std::optional<AutomationError> e = CaughtError(step);
    if (!e) return;
    if (!LocationIsDeletedObject(*e) || attempt >= kDeletedObjectRetries) throw *e;
    pause_.Pause(kDeletedObjectPauseMs);
  }
}

bool FolderLocationWriter::WriteFoldersMessage(const FolderClassPtr& cls) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLocationModule, "WriteFoldersMessage");
  if (!cls) return false;
  Variant post = Variant::Nothing();
  bool written = false;
  const std::optional<AutomationError> failure = CaughtError([&] {
    Variant folder = Variant::Nothing();
    RetryDeleted([&] { folder = model_.Directory().GetFolderByAlias(kFolderPostsAlias); });
    // Leaves with written still False and no error, so a missing "Folders" folder shows nothing.
    if (!folder.HoldsObject()) return;
    Variant cdoFolder = Variant::Nothing();
    // The search and the Messages collection below work on the converted folder, not on the one
    // the directory returns.
    RetryDeleted([&] { cdoFolder = services.conversions.OutlookFolder2MapiFolder(folder); });
    const std::string alias = cls->FolderAlias();
    RetryDeleted([&] { post = search_.FindMessageByKeyField(stores::kKeySubject, alias, cdoFolder, false, false); });
    if (!post.HoldsObject()) {
      RetryDeleted([&] {
        post = CallMember(GetMember(cdoFolder, "Messages"), "Add");
        LetMember(post, "Subject", Variant(alias));
        // The class is set by its property tag while the post is new; a post that was found keeps
        // the class it has.
        CallMember(GetMember(post, "Fields"), "Add",
                   {Variant::Long(kLocationPR_MESSAGE_CLASS), Variant(std::string(kLocationPostClass))});
      });
    }
    if (!post.HoldsObject()) return;
    DeleteObsoleteFields(post);
    RetryDeleted([&] { WriteDefinition(post, *cls, true); });
    // The two True arguments are CDO's makePermanent and refreshObject: the changes are saved and
    // the object is reloaded from the store.
    RetryDeleted([&] { CallMember(post, "Update", {Variant(true), Variant(true)}); });
    modQVL::DoEvents(services.tracer);
    // Reached only after Update has succeeded, so True means the post is stored.
    written = true;
  });
  if (failure) {
    if (!LocationIsNoPermission(*failure)) {
      runtime::ShowMessage(services.boxes, LocationErrorText("WriteFoldersMessage", *failure, post));
    }
    return false;
  }
  return written;
}

}  // namespace qv::folders
