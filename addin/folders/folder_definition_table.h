#pragma once
// The folder-definition table: the definitions of a whole folder set in one
// ADO recordset, one row per folder class and one column per definition
// member of clsFolder, kept as the recordset's persisted XML in a string
// property of a message in the root folder (the folder definition cache and
// the saved folder defaults). The columns are fixed - 36, in alphabetical
// order, each named as the member it holds - and every column maps to its
// member through one typed table (FolderDefinitionColumns), so the writer,
// the cache reader and the restore of saved defaults read and write classes
// the same way.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// Text columns are this many characters wide; a text (or a joined list)
// that is longer widens its column in the table written, so it is kept
// whole (the readers take the width from the stored schema).
inline constexpr long kDefinitionTextWidth = 1024;
inline constexpr std::size_t kDefinitionColumnCount = 36;
// The separator of list members in a list column.
inline constexpr char kDefinitionListSeparator = ';';

enum class DefinitionKind { Boolean, Text, List };

// One column: its name (the member's name), its kind and how the member is
// read and written. Exactly one of `flag`, `list` or the two text functions
// is set, by kind. `written` is False for the columns the writer leaves
// empty (FolderItem, FolderItems, FolderPath).
struct FolderDefinitionColumn {
  std::string_view name;
  DefinitionKind kind;
  bool written = true;
  bool FolderClassSettings::*flag = nullptr;
  FolderTextList FolderClassSettings::*list = nullptr;
  std::string (*getText)(clsFolder&) = nullptr;
  void (*setText)(clsFolder&, const std::string&) = nullptr;
};

// The 36 columns in table order.
const std::array<FolderDefinitionColumn, kDefinitionColumnCount>& FolderDefinitionColumns();
// The column of that name (letter case ignored); nullptr when there is none.
const FolderDefinitionColumn* FindDefinitionColumn(std::string_view name);

// A list as one column text: members in order joined with ";"; a member that
// is empty once trimmed leaves its place empty (so "a", "", "c" is "a;;c"),
// empty members at the end are dropped, and no members give "". Within a
// member "%" is written "%25" and ";" "%3B", so a member holding ";" stays
// one member (a reader that only splits at ";" still counts the members
// right) instead of coming back as two.
std::string JoinDefinitionList(const FolderTextList& members);
// A column text as a list: the non-empty parts between ";" in order,
// untrimmed, with "%3B" (any case) and "%25" read back as ";" and "%".
FolderTextList SplitDefinitionList(std::string_view text);

// The value the writer stores for a column of a class: a Boolean for
// Boolean columns; for text columns the member as its reading accessor
// returns it, for list columns the joined list; "" for the columns never
// written. A member that cannot be read (a neighbour raised) gives "" or
// False.
Variant DefinitionColumnValue(const FolderDefinitionColumn& column, clsFolder& cls);
// Sets the member of a column from a stored value: Booleans from
// True/False (Null and Empty are False), texts as text (Null is ""), lists
// as a new list split from the text. A value that does not convert leaves
// the member as it was; returns whether the member was set.
bool SetDefinitionMember(const FolderDefinitionColumn& column, clsFolder& cls, const Variant& value);

// The two aliases an association folder's alias names: "Associations A to
// B" gives A and B (the text from its 14th character, split at " to ", each
// part trimmed, empty parts left out).
FolderTextList AssociationsFromAlias(const std::string& alias);

// One row of the table: the values of the 36 columns in column order.
using FolderDefinitionRow = std::array<Variant, kDefinitionColumnCount>;
// The row the writer stores for a class (DefinitionColumnValue of each
// column).
FolderDefinitionRow DefinitionRowOf(clsFolder& cls);

// The table in memory, open, holding the rows in order: the 36 fields
// (adBoolean, and adVarChar of kDefinitionTextWidth characters or as wide
// as the longest text of the column), attributes adFldUnspecified. Raises
// what the recordset raises.
std::shared_ptr<ado::Recordset> BuildFolderDefinitionTable(const std::vector<FolderDefinitionRow>& rows);
// The table as its persisted XML text (adPersistXML).
std::string FolderDefinitionTableXml(ado::Recordset& table);
// The table read back from its XML text; nullptr for an empty text. Raises
// for a text that is not a persisted recordset.
std::shared_ptr<ado::Recordset> LoadFolderDefinitionTable(const std::string& xml);

// The current row's value of a column, Null when the table has no such
// column (a table written by another version).
Variant DefinitionTableValue(ado::Recordset& table, const FolderDefinitionColumn& column);
// A filter that selects the rows of one alias: FolderAlias = '<alias>' with
// each apostrophe doubled, so that any alias is one quoted value.
std::string DefinitionAliasFilter(const std::string& alias);

}  // namespace qv::folders
