/*
 * Maps a folder class to a row of the definition table and back, driven by one static list of
 * columns. Each column carries a kind and the matching way to reach its member: a flag pointer, a
 * list pointer or a getter and setter pair. DefinitionRowOf fills a row in column order, and
 * BuildFolderDefinitionTable appends its fields in the same order, so one index serves the column
 * list, the row and the new recordset. A loaded table is read by column name instead, and
 * SetDefinitionMember puts such a value into a class. Lists travel as one joined text with the
 * separator escaped inside members.
 */
#include "addin/folders/folder_definition_table.h"

#include <algorithm>

#include "addin/runtime/folder_class_face.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

using DefinitionColumns = std::array<FolderDefinitionColumn, kDefinitionColumnCount>;

// The kind decides which pointer is followed later, so each of these three helpers fills only the
// pointers its kind uses and leaves the rest null. The member pointer is typed on
// FolderClassSettings, so the flag must be a member that clsFolder inherits from there.
FolderDefinitionColumn TableColumnOfFlag(std::string_view name, bool FolderClassSettings::*flag) {
  return {name, DefinitionKind::Boolean, true, flag, nullptr, nullptr, nullptr};
}

FolderDefinitionColumn TableColumnOfList(std::string_view name, FolderTextList FolderClassSettings::*list) {
  return {name, DefinitionKind::List, true, nullptr, list, nullptr, nullptr};
}

// Captureless lambdas convert to these plain function pointers; one that captures would not
// compile. With `written` false the column still exists in the table, but DefinitionColumnValue
// stores an empty text in it.
FolderDefinitionColumn TableColumnOfText(std::string_view name, std::string (*get)(clsFolder&),
                                      void (*set)(clsFolder&, const std::string&), bool written = true) {
  return {name, DefinitionKind::Text, written, nullptr, nullptr, get, set};
}

// The order here is the order of the row slots and of the recordset's fields. The array's size is
// fixed by kDefinitionColumnCount, so a new column needs that constant raised: one entry too many
// does not compile, and one too few leaves an entry with no name and null pointers at the end.
const DefinitionColumns& MakeDefinitionColumns() {
  static const DefinitionColumns columns = {
      TableColumnOfFlag("ActivateInspectorOnOpen", &clsFolder::ActivateInspectorOnOpen),
      TableColumnOfFlag("AddSaveAndCloseButton", &clsFolder::AddSaveAndCloseButton),
      TableColumnOfFlag("AllowLinks", &clsFolder::AllowLinks),
      TableColumnOfList("AssociatedFields", &clsFolder::AssociatedFields),
      TableColumnOfText(
          "AssociatedKeyField", [](clsFolder& c) { return c.AssociatedKeyField(); },
          [](clsFolder& c, const std::string& v) { c.SetAssociatedKeyField(v); }),
      TableColumnOfFlag("AssociatedKeyIsPrimary", &clsFolder::AssociatedKeyIsPrimary),
      TableColumnOfList("AssociatingFields", &clsFolder::AssociatingFields),
      TableColumnOfText(
          "AssociatingKeyField", [](clsFolder& c) { return c.AssociatingKeyField(); },
          [](clsFolder& c, const std::string& v) { c.SetAssociatingKeyField(v); }),
      TableColumnOfFlag("AssociatingKeyIsPrimary", &clsFolder::AssociatingKeyIsPrimary),
      TableColumnOfList("Associations", &clsFolder::Associations),
      TableColumnOfText(
          "ConnectKeyField", [](clsFolder& c) { return c.ConnectKeyField; },
          [](clsFolder& c, const std::string& v) { c.ConnectKeyField = v; }),
      TableColumnOfText(
          "DefaultField", [](clsFolder& c) { return c.DefaultField(); },
          [](clsFolder& c, const std::string& v) { c.SetDefaultField(v); }),
      TableColumnOfText(
          "DefaultTabFolderAlias", [](clsFolder& c) { return c.DefaultTabFolderAlias; },
          [](clsFolder& c, const std::string& v) { c.DefaultTabFolderAlias = v; }),
      TableColumnOfFlag("DefaultToolBar", &clsFolder::DefaultToolBar),
      TableColumnOfList("DefaultToolBarItems", &clsFolder::DefaultToolBarItems),
      TableColumnOfFlag("EmailToolBar", &clsFolder::EmailToolBar),
      TableColumnOfFlag("Enabled", &clsFolder::Enabled),
      TableColumnOfList("FieldAttributes", &clsFolder::FieldAttributes),
      TableColumnOfText(
          "FolderAlias", [](clsFolder& c) { return c.FolderAlias(); },
          [](clsFolder& c, const std::string& v) { c.SetFolderAlias(v); }),
      TableColumnOfText(
          "FolderID", [](clsFolder& c) { return c.FolderID(); },
          [](clsFolder& c, const std::string& v) { c.SetFolderID(v); }),
      TableColumnOfText(
          "FolderItem", [](clsFolder& c) { return c.FolderItem(); },
          [](clsFolder& c, const std::string& v) { c.SetFolderItem(v); }, false),
      TableColumnOfText(
          "FolderItems", [](clsFolder& c) { return c.FolderItems(); },
          [](clsFolder& c, const std::string& v) { c.SetFolderItems(v); }, false),
      TableColumnOfText(
          "FolderPath", [](clsFolder& c) { return c.FolderPath(); },
          [](clsFolder& c, const std::string& v) { c.SetFolderPath(v); }, false),
      TableColumnOfFlag("GeneralDetails", &clsFolder::GeneralDetails),
      TableColumnOfFlag("GetAssociatedFields", &clsFolder::GetAssociatedFields),
      TableColumnOfFlag("GetAssociatingFields", &clsFolder::GetAssociatingFields),
      TableColumnOfFlag("IncludeInLinks", &clsFolder::IncludeInLinks),
      TableColumnOfFlag("LinksToolBar", &clsFolder::LinksToolBar),
      TableColumnOfText(
          "ParentFolderAlias", [](clsFolder& c) { return c.ParentFolderAlias(); },
          [](clsFolder& c, const std::string& v) { c.SetParentFolderAlias(v); }),
      TableColumnOfFlag("RegardingToolBar", &clsFolder::RegardingToolBar),
      TableColumnOfList("RegardingToolBarItems", &clsFolder::RegardingToolBarItems),
      TableColumnOfFlag("Required", &clsFolder::Required),
      TableColumnOfFlag("ReturnCustomFields", &clsFolder::ReturnCustomFields),
      TableColumnOfFlag("ReturnDefaultField", &clsFolder::ReturnDefaultField),
      TableColumnOfText(
          "StoreID", [](clsFolder& c) { return c.StoreID(); },
          [](clsFolder& c, const std::string& v) { c.SetStoreID(v); }),
      TableColumnOfFlag("WriteFieldChangesUsingCDO", &clsFolder::WriteFieldChangesUsingCDO),
  };
  return columns;
}

// An empty text counts as blank, since all_of holds for an empty range. Only spaces and tabs are
// tested, so a line break makes a member non-blank.
bool DefinitionBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char ch) { return ch == ' ' || ch == '\t'; });
}

std::string EscapeDefinitionMember(const std::string& member) {
  std::string out;
  out.reserve(member.size());
  for (char ch : member) {
    // The percent sign must be escaped as well, or a member that really contains "%3B" would come
    // back as a separator. It is stored as "%253B", which the reader turns into "%3B" again.
    if (ch == '%') {
      out += "%25";
    } else if (ch == kDefinitionListSeparator) {
      out += "%3B";
    } else {
      out += ch;
    }
  }
  return out;
}

std::string UnescapeDefinitionMember(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    // The bound asks for two characters after the sign, so "50%" keeps its last character as it
    // is. Decoded output is not scanned again: in "%253B" the first three characters give a
    // percent sign, and "3B" then follows as plain text. Any other code is copied unchanged.
    if (part[i] == '%' && i + 2 < part.size()) {
      const std::string_view code = part.substr(i + 1, 2);
      if (code == "25") {
        out += '%';
        i += 2;
        continue;
      }
      if (code == "3B" || code == "3b") {
        out += kDefinitionListSeparator;
        i += 2;
        continue;
      }
    }
    out += part[i];
  }
  return out;
}

// Characters as the recordset counts them (code points of UTF-8 text).
long DefinitionTextLength(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
  // such as "é" counts as 1.
  return static_cast<long>(
      std::count_if(text.begin(), text.end(), [](unsigned char ch) { return (ch & 0xC0) != 0x80; }));
}

}  // namespace

const std::array<FolderDefinitionColumn, kDefinitionColumnCount>& FolderDefinitionColumns() {
  return MakeDefinitionColumns();
}

// The pointer refers to the static column list and so stays valid for the rest of the run; callers
// may also subtract the list's start from it to get the index. An unknown name gives nullptr.
const FolderDefinitionColumn* FindDefinitionColumn(std::string_view name) {
  for (const FolderDefinitionColumn& column : FolderDefinitionColumns()) {
    if (EqualsNoCase(column.name, name)) return &column;
  }
  return nullptr;
}

// Blank members at the end are cut off first, while one in the middle adds nothing between its two
// separators. For "a", " ", "b", "" the count falls from 4 to 3, and the text is "a", two
// separators and "b". A list of blanks alone gives an empty text.
std::string JoinDefinitionList(const FolderTextList& members) {
  std::size_t used = members.size();
  while (used > 0 && DefinitionBlank(members[used - 1])) --used;
  std::string joined;
  for (std::size_t i = 0; i < used; ++i) {
    if (i > 0) joined += kDefinitionListSeparator;
    if (!DefinitionBlank(members[i])) joined += EscapeDefinitionMember(members[i]);
  }
  return joined;
}

FolderTextList SplitDefinitionList(std::string_view text) {
  FolderTextList members;
  std::size_t start = 0;
  // The text is cut before the parts are unescaped, so an escaped separator cannot split a member.
  // For "a", separator, "b" the length is 3: the first pass takes 0 to 1, the second 2 to 3, and
  // start is then 4, which ends the loop. A part of no length adds no member, so an empty text
  // gives an empty list.
  while (start <= text.size()) {
    std::size_t end = text.find(kDefinitionListSeparator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) members.push_back(UnescapeDefinitionMember(text.substr(start, end - start)));
    start = end + 1;
  }
  return members;
}

Variant DefinitionColumnValue(const FolderDefinitionColumn& column, clsFolder& cls) {
  switch (column.kind) {
    case DefinitionKind::Boolean:
      return Variant(cls.*column.flag);
    case DefinitionKind::List:
      return Variant(JoinDefinitionList(cls.*column.list));
    case DefinitionKind::Text:
      if (!column.written) return Variant(std::string());
      // A getter that raises gives an empty text, so one unreadable property does not cost the
      // class its row.
      return Variant(ValueOr([&] { return column.getText(cls); }, std::string()));
  }
  return Variant(std::string());
}

bool SetDefinitionMember(const FolderDefinitionColumn& column, clsFolder& cls, const Variant& value) {
  // Null and Empty reset the member to false, an empty list or an empty text. Any other value is
  // converted before it is assigned or passed to the setter, so a failed conversion leaves the
  // member as it was and the result is false.
  return Try([&] {
    const bool unset = value.IsNull() || value.IsEmpty();
    switch (column.kind) {
      case DefinitionKind::Boolean:
        cls.*column.flag = unset ? false : value.ToBool();
        break;
      case DefinitionKind::List:
        cls.*column.list = unset ? FolderTextList{} : SplitDefinitionList(value.ToString());
        break;
      case DefinitionKind::Text:
        column.setText(cls, unset ? std::string() : value.ToString());
        break;
    }
  });
}

// Drops the first 13 characters of the alias, whatever they are, and cuts the rest at " to ". If
// "Contacts to Tasks" remains, the separator is found at 8, giving "Contacts"; start moves to 12
// and the last part is "Tasks". An alias of 13 characters or fewer gives an empty list, and parts
// that are blank after trimming are left out.
FolderTextList AssociationsFromAlias(const std::string& alias) {
  FolderTextList parts;
  const std::string rest = alias.size() > 13 ? alias.substr(13) : std::string();
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find(" to ", start);
    if (end == std::string::npos) end = rest.size();
    std::string part = vb::Trim(rest.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    start = end + 4;
  }
  return parts;
}

FolderDefinitionRow DefinitionRowOf(clsFolder& cls) {
  FolderDefinitionRow row;
  const auto& columns = FolderDefinitionColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) row[i] = DefinitionColumnValue(columns[i], cls);
  return row;
}

std::shared_ptr<ado::Recordset> BuildFolderDefinitionTable(const std::vector<FolderDefinitionRow>& rows) {
  const auto& columns = FolderDefinitionColumns();
  auto table = ado::Recordset::Create();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == DefinitionKind::Boolean) {
      table->Fields().Append(std::string(columns[i].name), ado::adBoolean, 0, ado::adFldUnspecified);
      continue;
    }
    // The standard width is a minimum: one longer value in any row widens the column for the whole
    // table, so each text fits its field. This is why the rows must be complete before the first
    // field is appended.
    long width = kDefinitionTextWidth;
    for (const FolderDefinitionRow& row : rows) {
      if (row[i].IsString()) width = std::max(width, DefinitionTextLength(row[i].ToString()));
    }
    table->Fields().Append(std::string(columns[i].name), ado::adVarChar, width, ado::adFldUnspecified);
  }
  // Rows committed at once, so the persisted text holds plain rows rather
  // than pending insertions.
  table->SetLockType(ado::adLockOptimistic);
  // ADO takes appended fields only while the recordset is closed, so the columns and the lock type
  // have to be set before this call.
  table->Open();
  for (const FolderDefinitionRow& row : rows) {
    table->AddNew();
    for (std::size_t i = 0; i < columns.size(); ++i) table->SetValue(i, row[i]);
    table->Update();
  }
  return table;
}

std::string FolderDefinitionTableXml(ado::Recordset& table) { return table.SaveToString(); }

// An empty text is answered here without being parsed. ReadFolderDefaults copes with both a
// nullptr and a raise from this call.
std::shared_ptr<ado::Recordset> LoadFolderDefinitionTable(const std::string& xml) {
  if (xml.empty()) return nullptr;
  return ado::Recordset::FromXmlString(xml);
}

// The field is found by name, so a table whose columns stand in another order can still be read. A
// column the table lacks gives Null, which SetDefinitionMember treats as unset.
Variant DefinitionTableValue(ado::Recordset& table, const FolderDefinitionColumn& column) {
  std::size_t index = 0;
  if (!Try([&] { index = table.FieldIndex(Variant(std::string(column.name))); })) return Variant::Null();
  return table.Value(index);
}

// A quote inside the alias is doubled, as ADO filter texts require, or it would end the literal
// early: the alias Client's gives FolderAlias = 'Client''s'.
std::string DefinitionAliasFilter(const std::string& alias) {
  std::string quoted;
  for (char ch : alias) {
    quoted += ch;
    if (ch == '\'') quoted += '\'';
  }
  return "FolderAlias = '" + quoted + "'";
}

}  // namespace qv::folders
