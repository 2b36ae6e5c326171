/*
 * Writes the columns of folders as tab-separated text files and stores each as the attachment of
 * an item in the definitions folder, for one alias or for the whole folder set. The run finds the
 * folders and hands them one by one to WriteOne, whose outcome decides whether a folder is
 * counted, named in the closing message or passed over. A new item is saved before the earlier
 * ones of its name are deleted, so a failure keeps the old definition. The automation member
 * reaches this code through a shared link that is emptied on destruction.
 */
#include "addin/sync/field_definition_files.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "addin/folders/safe_file_name.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/constants.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::sync {

namespace {

constexpr int kDefinitionMessageStyle = 48;  // OK, exclamation

// A name or word holds no field separator or line break of the file.
std::string DefinitionCell(const std::string& text) {
  // Each separator becomes one space, so a cell keeps its length and a row keeps its three cells;
  // a CR LF pair turns into two spaces.
  std::string cell = text;
  for (char& c : cell) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return cell;
}

std::string ItemSubject(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "Subject").ToString(); }, std::string());
}

// The items of the folder whose subject is one of the names (any case).
std::vector<Variant> ItemsNamed(const Variant& folder, const std::vector<std::string>& names) {
  std::vector<Variant> found;
  Try([&] {
    const Variant items = GetMember(folder, "Items");
    const std::int32_t count = GetMember(items, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      // The inner Try confines an unreadable item to itself, so the rest of the folder is still
      // searched. Matches are only collected, because deleting during a walk by index would shift
      // the later items and skip some.
      Try([&] {
        const Variant item = CallMember(items, "Item", {Variant::Long(i)});
        const std::string subject = vb::LCase(ItemSubject(item));
        for (const std::string& name : names) {
          if (subject == vb::LCase(name)) {
            found.push_back(item);
            break;
          }
        }
      });
    }
  });
  return found;
}

}  // namespace

std::string DefinitionNamePart(const std::string& alias, bool replaceSpaces) {
  if (!replaceSpaces) return alias;
  // "Sales Orders" becomes "Sales_Orders". Only a whole name of "e-mail", in any case, has its
  // hyphen changed as well: "E-Mail Log" gives "E-Mail_Log".
  const std::string part = vb::Replace(alias, " ", "_");
  return vb::LCase(part) == "e-mail" ? std::string("E_Mail") : part;
}

std::string DefinitionTypeWord(int adoType) {
  switch (adoType) {
    case ado::adLongVarChar:
    case ado::adLongVarWChar:
      return "Memo";
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adTinyInt:
    case ado::adUnsignedTinyInt:
    case ado::adUnsignedSmallInt:
    case ado::adUnsignedInt:
    case ado::adBigInt:
    case ado::adUnsignedBigInt:
      return "Integer";
    case ado::adSingle:
    case ado::adDouble:
    case ado::adDecimal:
    case ado::adNumeric:
      return "Number";
    case ado::adCurrency:
      return "Currency";
    case ado::adBoolean:
      return "Boolean";
    case ado::adDate:
    case ado::adDBDate:
    case ado::adDBTime:
    case ado::adDBTimeStamp:
      return "Date";
    case ado::adBinary:
    case ado::adVarBinary:
    case ado::adLongVarBinary:
      return "Binary";
    default:
      // Text types of limited length have no case of their own and arrive here, as does any type
      // not listed; FieldDefinitionText then writes their defined size.
      return "String";
  }
}

std::string FieldDefinitionText(const ado::Recordset& columns) {
  std::string text;
  for (const ado::FieldDef& def : columns.Definitions()) {
    const std::string word = DefinitionTypeWord(def.type);
    // Only text and binary columns have a length of their own; the fixed
    // types' storage sizes and a memo's unlimited size are no column width.
    const bool sized = (word == "String" || word == "Binary") && def.definedSize > 0;
    // A text column "Name" of size 50 gives the cells Name, String, 50; an integer column "Count"
    // gives Count, Integer, 0.
    text += DefinitionCell(def.name) + '\t' + word + '\t' + std::to_string(sized ? def.definedSize : 0) + "\r\n";
  }
  return text;
}

FieldDefinitionFiles::Outcome FieldDefinitionFiles::WriteOne(const Variant& definitions, const std::string& alias,
                                                             const Variant& folder, bool replaceSpaces) {
  const std::string namePart = DefinitionNamePart(alias, replaceSpaces);
  const std::string subject = namePart + kDefinitionExtension;
  // The earlier items under either form of the name, found before the new
  // one exists and removed only once it is saved.
  const std::string otherForm = DefinitionNamePart(alias, !replaceSpaces);
  // Searching both forms lets a run with the other replaceSpaces setting replace the earlier item
  // instead of adding a second. For an alias without spaces the two names can be equal, yet an
  // item is listed once, since the search stops at its first match.
  const std::vector<Variant> earlier = ItemsNamed(definitions, {subject, otherForm + kDefinitionExtension});

  const Variant fields = ValueOr([&] { return n_.folderFieldsToRS(folder); }, Variant::Nothing());
  const auto rs = fields.HoldsObject() ? std::dynamic_pointer_cast<ado::Recordset>(fields.AsObject()) : nullptr;
  // Fields that cannot be read, or that are no recordset, count as zero columns, so the folder is
  // passed over and not reported as failed.
  const long columns = rs ? ValueOr([&] { return static_cast<long>(rs->Definitions().size()); }, 0L) : 0;
  const std::string countStep = columns == 0 ? std::string("CountRS0") : "CountRS" + std::to_string(columns);
  { modQVL::TraceScope count(n_.tracer, "ClientObject", countStep.c_str()); }
  if (columns == 0) return Outcome::NoColumns;
  // The last look at Cancel before anything is written: from here on the folder is carried
  // through. The outcome keeps a cancelled folder out of both the count and the failure message.
  if (n_.cancel.CancelRequested()) return Outcome::NoColumns;

  // The alias comes from the folder definitions: made one safe name, the
  // file cannot leave the private folder.
  std::optional<win::PrivateTempFolder> temp;
  if (!Try([&] { temp.emplace("qvttx"); })) return Outcome::Failed;
  const std::string path = temp->File(modQuorvel::SafeFileName(subject));
  const std::string text = FieldDefinitionText(*rs);
  {
    // Binary mode keeps each CR LF as written; text mode on Windows would add another CR and upset
    // the size comparison below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error shows in the stream's state, and releases
    // the file before it is attached.
    out.close();
    if (!out) return Outcome::Failed;
  }
  std::error_code sizeError;
  if (std::filesystem::file_size(path, sizeError) != text.size() || sizeError) return Outcome::Failed;

  const bool saved = Try([&] {
    Variant item = CallMember(GetMember(definitions, "Items"), "Add", {Variant(kDefinitionClass)});
    LetMember(item, "Subject", Variant(subject));
    LetMember(item, "Body", Variant(std::string()));
    // Attaching by value puts a copy of the file into the item, which then no longer depends on
    // the temporary path. The file must still exist at this point, so temp has to stay in scope.
    CallMember(GetMember(item, "Attachments"), "Add", {Variant(path), Variant::Long(outlook::olByValue)});
    CallMember(item, "Save");
  });
  if (!saved) return Outcome::Failed;
  // Each deletion stands alone: an old item that cannot be deleted stays, and the new one still
  // counts as saved.
  for (const Variant& old : earlier) Try([&] { CallMember(old, "Delete"); });
  return Outcome::Saved;
}

int FieldDefinitionFiles::CreateFieldDefinitionFiles(const std::string& alias, bool replaceSpaces) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "CreateFieldDefinitionFiles");
  int saved = 0;
  const Variant definitions =
      ValueOr([&] { return n_.folderSet.GetFolderByAlias(kReportDefinitionsAlias); }, Variant::Nothing());
  if (!definitions.HoldsObject()) {
    runtime::ShowMessage(n_.boxes, "Cannot find Folder Alias Report Definitions.", kDefinitionMessageStyle);
    Try([&] { n_.cancel.ClearCancel(); });
    return saved;
  }

  std::vector<stores::FolderClassPtr> classes;
  // An empty alias means every class of the set. An alias that is not found leaves the list empty,
  // and the run then ends with 0 and no message.
  if (alias.empty()) {
    classes = ValueOr([&] { return n_.folderSet.Classes(); }, std::vector<stores::FolderClassPtr>());
  } else if (stores::FolderClassPtr one = ValueOr([&] { return n_.folderSet.Find(alias); }, stores::FolderClassPtr())) {
    classes.push_back(one);
  }
  const bool withStatus = alias.empty();
  const int total = static_cast<int>(classes.size());
  if (withStatus) {
    // Trouble with the status window must not stop the files from being made, so its calls are
    // kept in their own Try.
    Try([&] {
      n_.status.SetCaption(n_.translator.Translate("Crystal Reports"));
      n_.status.SetProgress(0, total);
      n_.status.SetStatusLine(
          n_.translator.Translate("Processing {" + std::to_string(total) + "} Field Definition Files..."));
      n_.cancel.ShowCancel();
      modQVL::DoEvents(n_.tracer);
      n_.status.ShowModeless();
    });
  }

  std::vector<std::string> failed;
  for (int i = 0; i < total; ++i) {
    // Catches a Cancel pressed while the status window was being set up, before the first folder
    // is begun.
    if (withStatus && n_.cancel.CancelRequested()) break;
    const stores::FolderClassPtr& cls = classes[static_cast<std::size_t>(i)];
    // A raise for one folder ends only that folder's turn; the loop goes on with the next.
    Try([&] {
      const Variant folder = cls->Folder();
      if (!folder.HoldsObject()) return;
      const std::string folderAlias = cls->FolderAlias();
      switch (WriteOne(definitions, folderAlias, folder, replaceSpaces)) {
        case Outcome::Saved:
          ++saved;
          break;
        case Outcome::Failed:
          failed.push_back(folderAlias);
          break;
        case Outcome::NoColumns:
          break;
      }
    });
    // Pending window messages are handled first, so that a click on Cancel is seen by the check at
    // the end of this turn.
    modQVL::DoEvents(n_.tracer);
    if (withStatus) Try([&] { n_.status.SetProgress(i + 1, total); });
    if (n_.cancel.CancelRequested()) break;
  }

  if (withStatus) {
    Try([&] { n_.status.Unload(); });
    modQVL::DoEvents(n_.tracer);
  }
  // A request left set would make WriteOne pass over the folders of the next run.
  Try([&] { n_.cancel.ClearCancel(); });
  if (!failed.empty()) {
    std::string names;
    for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
    // The box translates the prompt: the folder names stand in braces, so
    // the translation learns the fixed text only.
    runtime::ShowMessage(n_.boxes, "The Field Definition File could not be made for {" + names + "}.",
                         kDefinitionMessageStyle);
  }
  return saved;
}

FieldDefinitionMembers::FieldDefinitionMembers(FieldDefinitionFiles& files)
    : link_(std::make_shared<Link>(Link{&files})) {}

// Registered members hold the link themselves and may outlive this object; the null pointer turns
// their later calls into no-ops.
FieldDefinitionMembers::~FieldDefinitionMembers() { link_->files = nullptr; }

void FieldDefinitionMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFieldDefinitionsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("CreateFieldDefinitionFiles", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 2, "CreateFieldDefinitionFiles");
      if (!link->files) return Variant();
      // An omitted alias becomes the empty one, which asks for the whole folder set.
      const std::string alias =
          !a.empty() && !a[0].IsMissing() ? ValueOr([&] { return a[0].ToString(); }, std::string()) : "";
      const bool replaceSpaces = a.size() > 1 && !a[1].IsMissing() && a[1].ToBool();
      link->files->CreateFieldDefinitionFiles(alias, replaceSpaces);
      // The number of saved files is not handed to the automation caller, who gets an empty value
      // either way.
      return Variant();
    });
  });
}

}  // namespace qv::sync
