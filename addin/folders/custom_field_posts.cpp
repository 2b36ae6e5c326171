/*
 * Carries user-defined field definitions between the folders and posts in the "Custom Fields"
 * folder. ReadCustomFields goes from folders to posts, one for each folder alias and field, with
 * the alias as subject and "name, type" as body. WriteCustomFields goes the other way: it parses
 * the posts, groups them by folder, deletes the folder's old definitions and adds the fields
 * through AddFieldToFolder. CustomFieldBody and ParseCustomFieldBody are the two ends of one text
 * format and have to change together.
 */
#include "addin/folders/custom_field_posts.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kCustomFieldsPostClass = "IPM.Post";
// Outlook keeps a folder's user-defined fields in a message of this class; WriteCustomFields
// deletes it to start from an empty list.
constexpr const char* kCustomFieldsDefinitionsClass = "IPC.MS.REN.USERFIELDS";
constexpr const char* kCustomFieldsPageProgId = "QuorvelPP.Quorvel";
constexpr std::int32_t kCustomFieldsText = 1;

// A member that can't be read gives empty text, which the callers treat as no match.
std::string CustomFieldsText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

// Traces the entry under one procedure name and the exit under another.
class CustomFieldsTrace {
 public:
  CustomFieldsTrace(modQVL::ExecutionLog& log, const char* entry, const char* exit)
      : log_(log), exit_(exit) {
    modQVL::TraceExecution(log_, "ClientObject", entry, modQVL::kInitialize);
  }
  ~CustomFieldsTrace() { modQVL::TraceExecution(log_, "ClientObject", exit_, modQVL::kTerminate); }
  CustomFieldsTrace(const CustomFieldsTrace&) = delete;
  CustomFieldsTrace& operator=(const CustomFieldsTrace&) = delete;

 private:
  modQVL::ExecutionLog& log_;
  // Only the pointer is kept, so the text has to outlive the trace object; the string literals
  // passed here do.
  const char* exit_;
};

// The posts already in the "Custom Fields" folder, by folder alias and
// field name (any case), each with the further copies earlier exports left.
struct CustomFieldsKnownPost {
  Variant message;
  // The text the post holds now, compared in writePost to decide whether an update is needed.
  std::string body;
  std::vector<Variant> copies;
};
using CustomFieldsKey = std::pair<std::string, std::string>;

// Lower-casing both parts makes ("Contacts", "Status") and ("contacts", "STATUS") the same key.
CustomFieldsKey CustomFieldsKeyOf(const std::string& alias, const std::string& name) {
  return {vb::LCase(alias), vb::LCase(name)};
}

}  // namespace

std::string CustomFieldBody(const std::string& name, const std::string& typeText) { return name + ", " + typeText; }

// Tests against a list and not a range: 7 passes, 8 does not. 0 passes too, and AddFieldToFolder
// turns it into text.
bool IsUserPropertyType(std::int32_t type) {
  static constexpr std::int32_t kTypes[] = {0, 1, 3, 5, 6, 7, 11, 12, 14, 18, 19, 20};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// "Status, 1" splits into "Status" and " 1" and gives the field Status of type 1. A body with a
// second comma makes three parts and is refused.
std::optional<CustomFieldEntry> ParseCustomFieldBody(const std::string& body) {
  const std::vector<std::string> parts = vb::Split(body, ",");
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return std::nullopt;
  // Trim serves only the test for a blank name; the name itself is returned with its spaces.
  if (vb::Trim(parts[0]).empty() || parts[0].find_first_of("[]\r\n") != std::string::npos) return std::nullopt;
  std::string digits;
  for (char c : parts[1]) {
    if (c == ' ' || c == '\r' || c == '\n') continue;
    if (c < '0' || c > '9') return std::nullopt;
    digits.push_back(c);
  }
  // Nine digits reach at most 999999999, which fits in 32 bits, so stoi cannot overflow.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  const std::int32_t type = std::stoi(digits);
  if (!IsUserPropertyType(type)) return std::nullopt;
  return CustomFieldEntry{parts[0], type};
}

CustomFieldPosts::CustomFieldPosts(FolderModel& model, CustomFieldNeighbours& neighbours)
    : model_(model), neighbours_(neighbours) {}

bool CustomFieldPosts::AddFieldToFolder(const Variant& folder, const std::string& fieldName, std::int32_t fieldType) {
  FolderClassServices& s = model_.Services();
  CustomFieldsTrace trace(s.tracer, "AddFieldToFolder", "oClientObject.AddFieldToFolder");
  if (fieldType == 0) fieldType = kCustomFieldsText;
  Variant clientFolder = folder;
  // Items is an Outlook member, so a CDO folder is converted first; a failed conversion becomes
  // Nothing and ends in False below.
  if (TypeNameOf(folder) == "Folder") {
    clientFolder = ValueOr([&] { return s.conversions.MapiFolder2OutlookFolder(folder); }, Variant::Nothing());
  }
  if (!clientFolder.HoldsObject()) return false;
  // The item is never saved: only the folder-fields flag outlasts it.
  Variant item = ValueOr([&] { return CallMember(GetMember(clientFolder, "Items"), "Add"); }, Variant::Nothing());
  if (!item.HoldsObject()) return false;
  // The last argument is Outlook's AddToFolderFields: True puts the field in the folder's list as
  // well as on the item.
  Variant property = ValueOr(
      [&] {
        return CallMember(GetMember(item, "UserProperties"), "Add",
                          {Variant(fieldName), Variant::Long(fieldType), Variant(true)});
      },
      Variant::Nothing());
  return property.HoldsObject();
}

bool CustomFieldPosts::FolderPropertyPage() {
  modQVL::TraceScope trace(model_.Services().tracer, "ClientObject", "FolderPropertyPage");
  // The page is created only to see whether that works, and is released on return.
  ObjectPtr page = ValueOr([] { return CreateObject(kCustomFieldsPageProgId); }, ObjectPtr());
  return page != nullptr;
}

void CustomFieldPosts::ReadCustomFields() {
  FolderClassServices& s = model_.Services();
  modQVL::TraceScope trace(s.tracer, "ClientObject", "ReadCustomFields");
  const std::string prefix = ValueOr([&] { return s.prefix.Prefix(); }, std::string());
  // The posts folder is looked up when the first post is due: a folder set
  // without it fails there, as a folder set without fields does not.
  Variant posts = Variant::Nothing();
  std::map<CustomFieldsKey, CustomFieldsKnownPost> known;
  auto openPosts = [&] {
    if (posts.HoldsObject()) return;
    FolderClassPtr cls = model_.Directory().GetFolderClassByAlias(kCustomFieldsAlias);
    if (!cls) Raise(err::ObjectNotSet, "ReadCustomFields", "There is no folder \"Custom Fields\" in the folder set.");
    posts = cls->MAPIFolder();
    if (!posts.HoldsObject()) {
      Raise(err::ObjectNotSet, "ReadCustomFields", "The folder \"Custom Fields\" cannot be opened.");
    }
    Variant messages = GetMember(posts, "Messages");
    const std::int32_t count = GetMember(messages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant m = CallMember(messages, "Item", {Variant::Long(i)});
      const std::string body = CustomFieldsText(m, "Text");
      auto entry = ParseCustomFieldBody(body);
      // A post whose body doesn't parse stays out of the map, so the export neither updates nor
      // deletes it.
      if (!entry) continue;
      // The first post found for a key is the one kept; try_emplace leaves it alone when another
      // turns up, and that one joins the copies.
      auto [it, fresh] = known.try_emplace(CustomFieldsKeyOf(CustomFieldsText(m, "Subject"), entry->name),
                                           CustomFieldsKnownPost{m, body, {}});
      if (!fresh) it->second.copies.push_back(m);
    }
  };
  auto writePost = [&](const std::string& alias, const std::string& name, const std::string& typeText) {
    openPosts();
    const std::string body = CustomFieldBody(name, typeText);
    auto it = known.find(CustomFieldsKeyOf(alias, name));
    if (it != known.end()) {
      // Copies go even when the kept post is already right, so this stands before the comparison.
      // Clearing the list stops a second call for the same key from deleting them again.
      for (const Variant& copy : it->second.copies) CallMember(copy, "Delete");
      it->second.copies.clear();
      if (it->second.body == body) return;
      LetMember(it->second.message, "Text", Variant(body));
      CallMember(it->second.message, "Update");
      it->second.body = body;
      return;
    }
    Variant m = CallMember(GetMember(posts, "Messages"), "Add");
    LetMember(m, "Subject", Variant(alias));
    LetMember(m, "Text", Variant(body));
    LetMember(m, "Type", Variant(kCustomFieldsPostClass));
    CallMember(m, "Update");
    // Recording the new post lets a repeat of the same field in this run find it and not add
    // another.
    known.emplace(CustomFieldsKeyOf(alias, name), CustomFieldsKnownPost{m, body, {}});
  };
  AutomationError caught(0);
  // The first error ends the whole export; posts written before it stay, and the error is shown in
  // a box below.
  const bool done = Try(
      [&] {
        for (const FolderClassPtr& cls : model_.Folders().Classes()) {
          if (!cls->Folder().HoldsObject()) continue;
          Variant cdoFolder = s.conversions.OutlookFolder2MapiFolder(cls->Folder());
          bool withTypes = true;
          std::string list = neighbours_.userFields.GetUserDefinedFields(cdoFolder, withTypes, "");
          // With the prefix "Abc.", the list "QVL.Status:1|Due:5" becomes "Abc.Status:1|Due:5" and
          // yields the bodies "Abc.Status, 1" and "Due, 5". An entry without exactly one colon is
          // passed over.
          list = vb::Replace(vb::Replace(list, "QVL.", prefix), "QV$.", prefix);
          for (const std::string& entry : vb::Split(list, "|")) {
            if (!entry.empty()) {
              const std::vector<std::string> parts = vb::Split(entry, ":");
              if (parts.size() == 2 && !parts[0].empty()) writePost(cls->FolderAlias(), parts[0], vb::Trim(parts[1]));
            }
            modQVL::DoEvents(s.tracer);
          }
        }
      },
      &caught);
  if (done) return;
  std::string title;
  s.boxes.Show("ReadCustomFields - " + caught.Source() + "\r\n" + std::to_string(caught.Number()) + "\t" +
                   caught.Description(),
               0, title);
}

void CustomFieldPosts::WriteCustomFields() {
  FolderClassServices& s = model_.Services();
  modQVL::TraceScope trace(s.tracer, "ClientObject", "WriteCustomFields");
  Variant posts = ValueOr([&] { return model_.Directory().GetFolderByAlias(kCustomFieldsAlias); }, Variant::Nothing());
  if (!posts.HoldsObject()) return;
  const std::string postsId = CustomFieldsText(posts, "EntryID");
  // Every post is read and checked before any folder's list is touched.
  struct FolderFields {
    Variant folder;
    std::vector<CustomFieldEntry> fields;
  };
  std::vector<FolderFields> targets;
  std::map<std::string, std::size_t> byFolderId;
  Variant items = ValueOr([&] { return GetMember(posts, "Items"); }, Variant::Nothing());
  const std::int32_t count = ValueOr([&] { return GetMember(items, "Count").ToLong(); }, 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant item = ValueOr([&] { return CallMember(items, "Item", {Variant::Long(i)}); }, Variant::Nothing());
    if (!item.HoldsObject()) continue;
    FolderClassPtr cls = model_.Folders().Item(CustomFieldsText(item, "Subject"));
    if (!cls) continue;
    Variant folder = ValueOr([&] { return cls->Folder(); }, Variant::Nothing());
    if (!folder.HoldsObject()) continue;
    const std::string folderId = CustomFieldsText(folder, "EntryID");
    // The posts folder is never a target itself, and a folder without an ID cannot be grouped.
    if (folderId.empty() || EqualsNoCase(folderId, postsId)) continue;
    auto entry = ParseCustomFieldBody(CustomFieldsText(item, "Body"));
    if (!entry) continue;
    // The map holds an index because push_back may move the elements. The first folder gets 0, and
    // a later post for it finds 0 again, so two aliases of one folder share a single target.
    auto [it, fresh] = byFolderId.try_emplace(folderId, targets.size());
    if (fresh) targets.push_back({folder, {}});
    targets[it->second].fields.push_back(*entry);
  }
  for (const FolderFields& t : targets) {
    Variant definitions = ValueOr(
        [&] {
          return neighbours_.search.FindMessageByKeyField(stores::kKeyMessageClass, kCustomFieldsDefinitionsClass,
                                                          t.folder, false, true);
        },
        Variant::Nothing());
    // The old definitions have to go before the fields are added, or the new ones would go with
    // them. A failed delete is ignored and the fields are still added. A folder without a valid
    // post never becomes a target and keeps its list.
    if (definitions.HoldsObject()) Try([&] { CallMember(definitions, "Delete"); });
    for (const CustomFieldEntry& f : t.fields) AddFieldToFolder(t.folder, f.name, f.type);
  }
}

}  // namespace qv::folders
