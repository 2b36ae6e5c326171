/*
 * Connects the folder-table tests to a built mail store. Field reads go to the CDO message, unless
 * a test sets readBack to stand in for the table's text. StoredText and StoreText work on a
 * message loaded afresh by its id, and StoredTable parses what StoredText returns. SetUp must run
 * first, since it logs on the session the other helpers use.
 */
#include "addin/folders/tests/folder_table_fixture.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"

namespace qv::folders::test {

Variant CdoMessageFields::MAPIFieldValue(const Variant& message, const std::string& name) {
  loggingAtRead.push_back(tracer_.LoggingOn);
  // The switch is recorded before this return, so replaced reads are counted in loggingAtRead too.
  // Other properties still come from the message.
  if (readBack && (name == kFolderCacheProperty || name == kSavedDefaultsProperty)) return readBack(name);
  // A name made only of digits is a property tag. It is parsed as 64 bits and then narrowed, so a
  // tag above the signed range wraps: 2147483678 becomes -2147483618, the signed Long with the
  // same bits.
  const bool tag = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
  Variant field = Variant::Nothing();
  if (!Try([&] {
        field = CallMember(message, "Fields", {tag ? Variant::Long(static_cast<std::int32_t>(std::stoll(name)))
                                                   : Variant(name)});
      })) {
    // A missing field reads as an empty string, not as an error.
    return Variant(std::string());
  }
  return GetMember(field, "Value");
}

// The name is passed as it stands: digits are not turned into a tag, and readBack is not asked.
bool CdoMessageFields::MAPIFieldExists(const Variant& message, const std::string& name) {
  return Try([&] { CallMember(message, "Fields", {Variant(name)}); });
}

Variant CdoMessageFields::MapiMessage2OutlookItem(const Variant& message) {
  return CallMember(stores::NameSpaceOf(objects_), "GetItemFromID",
                    {GetMember(message, "ID"), GetMember(message, "StoreID")});
}

// Writes are dropped, so a test sees no user property change through this class.
void CdoMessageFields::WriteUserProperty(const Variant&, const std::string&, const Variant&) {}

Variant CdoMessageFields::FormFieldValue(const Variant&, const std::string& name) {
  return readBack ? readBack(name) : Variant(std::string());
}

void FolderTableTest::SetUp() {
  FolderModelTest::SetUp();
  LogOn();
}

FolderClassPtr FolderTableTest::AddClass(const std::string& alias, const std::string& folderId) {
  FolderClassPtr cls = model.NewFolderClass();
  cls->SetFolderAlias(alias);
  cls->SetFolderID(folderId);
  model.Folders().add(cls, alias);
  return cls;
}

Variant FolderTableTest::UseRoot() {
  Variant root = OutlookFolder(store.root);
  general->With("QuorvelFolder", root);
  return root;
}

mapi::MessagePtr FolderTableTest::MessageBySubject(const mapi::FolderPtr& folder, const std::string& subject,
                                                    bool hidden) {
  for (const mapi::MessagePtr& m : folder->Messages(hidden)) {
    if (m->GetString(mapi::tags::PR_SUBJECT) == subject) return m;
  }
  return nullptr;
}

std::string FolderTableTest::StoredText(const mapi::MessagePtr& message, const std::string& property) {
  mapi::MessagePtr fresh = mapi::Message::Load(message->GetStore(), message->Id());
  // The last argument is false here and true in StoreText, so a read does not register the name;
  // tag 0 then means no text.
  const mapi::PropTag tag =
      fresh->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, property), mapi::PT_STRING8, false);
  if (tag == 0) return {};
  return fresh->GetString(tag);
}

void FolderTableTest::StoreText(const mapi::MessagePtr& message, const std::string& property,
                                const std::string& text) {
  mapi::MessagePtr fresh = mapi::Message::Load(message->GetStore(), message->Id());
  const mapi::PropTag tag =
      fresh->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, property), mapi::PT_STRING8, true);
  fresh->Set(tag, mapi::PropValue::String(text));
  fresh->SaveChanges(true);
}

std::shared_ptr<ado::Recordset> FolderTableTest::StoredTable(const mapi::MessagePtr& message,
                                                             const std::string& property) {
  return LoadFolderDefinitionTable(StoredText(message, property));
}

std::vector<std::string> FolderTableTest::Aliases(ado::Recordset& table) {
  std::vector<std::string> aliases;
  // An ADO recordset without records has no first record to move to, so the empty table returns
  // before MoveFirst.
  if (table.RecordCount() == 0) return aliases;
  const FolderDefinitionColumn* alias = FindDefinitionColumn("FolderAlias");
  for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
    aliases.push_back(DefinitionTableValue(table, *alias).ToString());
  }
  return aliases;
}

std::vector<std::string> FolderTableTest::Aliases(colFolders& set) {
  std::vector<std::string> aliases;
  for (const FolderClassPtr& cls : set.Classes()) aliases.push_back(cls->FolderAlias());
  return aliases;
}

std::vector<std::string> FolderTableTest::ErrorLogTexts() const {
  std::vector<std::string> texts;
  for (const std::string& line : ErrorLogLines()) {
    // Only the first TAB splits the line, so later ones stay in the text; a line without a TAB is
    // kept whole.
    const std::size_t tab = line.find('\t');
    std::string text = tab == std::string::npos ? line : line.substr(tab + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    texts.push_back(text);
  }
  return texts;
}

}  // namespace qv::folders::test
