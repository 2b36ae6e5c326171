#pragma once
// What the import of a database (access_import.h) hands the two steps that
// write into the folders: the rows of each chosen table made into items
// (ImportRecordsStep, called once per table of the import set, in order)
// and, after the last table, the link columns made into links and
// association items (ImportLinksStep, called once). The run owns the
// database, the status window, the questions and the end of the run; a
// step reads what it is given here and reports how it ended.
//
// Nothing here runs SQL: the database is read-only and opens tables by the
// names its catalogue gives; a column name that reaches a recordset is one
// the catalogue lists (ImportDatabase::ColumnName), and a value that reaches
// a filter text goes through QuoteFilterValue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/provider.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::sync {

// The open database of a run (Access through libmdb, or SQLite), read-only.
class ImportDatabase {
 public:
  virtual ~ImportDatabase() = default;
  // The file's name without its folder, for status texts.
  virtual std::string FileName() = 0;
  // The catalogue's user tables (no system tables, no views), in its order.
  virtual std::vector<std::string> TableNames() = 0;
  // A table's columns in table order (name, ADO type, size); empty when the
  // catalogue has no such table.
  virtual std::vector<ado::ColumnInfo> Columns(const std::string& table) = 0;
  // The catalogue's spelling of a column of the table, compared without
  // regard to case; empty when the table has no such column. Every column
  // name a step reads from a recordset goes through here first.
  virtual std::string ColumnName(const std::string& table, const std::string& column) = 0;
  // The whole table, opened by its catalogue name, as a read-only
  // recordset on its first row. Raises an AutomationError whose description
  // says what is wrong when the table cannot be read (a damaged file).
  virtual std::shared_ptr<ado::Recordset> OpenTable(const std::string& table) = 0;
};

// One table of the import set: a table of the database whose name is the
// alias of a folder class of the set and that has a key column.
struct ImportTable {
  std::string table;         // the catalogue's name of the table
  std::string alias;         // the folder class's FolderAlias (the same name)
  Variant folderClass;       // the session's clsFolder (runtime::FolderClassFace)
  Variant folder;            // its client folder
  std::string keyField;      // the key column; also the class's ConnectKeyField now
  std::vector<ado::ColumnInfo> columns;  // the catalogue's columns, in table order
};

// A link column found in a table of the import set: a column named "qv*ID"
// (any case) that holds the key of another folder's items. Its name is the
// same on both sides. The entries come in the order of the import set, then
// of each table's columns; the two columns of an association table follow
// each other.
struct ImportLink {
  std::string table;   // the catalogue's name of the table holding the column
  std::string column;  // the column, as the catalogue spells it
  std::string target;  // the alias of the folder the column points to
  // "table:column;target:column", the form the run's trace shows.
  std::string Text() const { return table + ":" + column + ";" + target + ":" + column; }
};

// The status window, the cancel flag and the product's box, as the steps use
// them. Texts are translated on their way to the screen; the parts of a text
// in braces are values that translation passes over (ImportValue makes one).
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void SetStatus(const std::string& text) = 0;
  // The progress bar: its value and maximum.
  virtual void SetProgress(long value, long max) = 0;
  // Lets pending window messages through (the Cancel button among them).
  virtual void DoEvents() = 0;
  // The status window's cancel flag; the run clears it at its end.
  virtual bool CancelRequested() = 0;
  // The product's box ("Quorvel"), the status window hidden while it is up;
  // the answer.
  virtual std::int32_t ShowMessage(const std::string& text, std::int32_t style) = 0;
};

// A value inside a text for translation: in braces, its own braces made
// parentheses so that it stays one value.
std::string ImportValue(const std::string& value);
// A value as quoted text of a filter (the mail client's Find and Restrict,
// a recordset's Filter): in apostrophes, each apostrophe doubled.
std::string QuoteFilterValue(const std::string& value);

// What the records step made of one table, for the link step and the run.
struct ImportedItems {
  std::string alias;                  // the table's folder alias
  std::vector<std::string> entryIds;  // the EntryIDs of the items this run made
  // The key field the rows were imported by and each made item's key value
  // as the row gave it (beside entryIds). Kept only when the folder held no
  // items before the table's rows went in, so the link step can open the
  // item of a key by its EntryID instead of searching the folder for it.
  std::string keyField = {};
  std::vector<std::string> keys = {};
  bool onlyItemsOfFolder = false;
  // The first items made, beside entryIds, as the records step left them
  // (saved): the link step takes one up instead of opening it again by its
  // EntryID while it holds nothing unsaved (import_held_items.h). Held only
  // when the run has links to make, and no more than the run's
  // itemsHeldMost over all its tables.
  std::vector<Variant> items = {};
};

// The run as the steps see it: read-only but for what the steps report.
struct ImportRun {
  ImportDatabase& database;
  ImportProgress& progress;
  // "Check for existing items?" answered Yes: a row whose key an item of
  // the folder holds already (or an earlier row of this run) makes none.
  bool checkExisting = false;
  // The import set, in catalogue order.
  const std::vector<ImportTable>& tables;
  // The link columns found, in order.
  const std::vector<ImportLink>& links;
  // Filled by the records step, one entry per table imported.
  std::vector<ImportedItems> imported;
  // Problems a step met and went on past (a value that is no number, a row
  // whose items were not found ...), each one line for the person, not yet
  // translated, values in braces (ImportValue); the run translates them and
  // shows them under its closing message.
  std::vector<std::string> notes;
  // The most items the records step keeps open for the link step over the
  // whole run (ImportedItems::items): an item held is a few kilobytes, and
  // a table of any size is imported.
  std::size_t itemsHeldMost = 20000;
};

// How a step ended.
enum class ImportStepEnd {
  Done,       // the run goes on
  Cancelled,  // the cancel flag was found set: the run ends, answering False
  Failed,     // the step told the person why (its box) and the run ends, answering False
};

// The rows of one table made into items of its folder.
class ImportRecordsStep {
 public:
  virtual ~ImportRecordsStep() = default;
  // `rows` is the table opened by name, filtered to the rows whose key is
  // not Null, on its first row. The step appends what it made to
  // run.imported.
  virtual ImportStepEnd ImportRows(const ImportTable& table, ado::Recordset& rows, ImportRun& run) = 0;
};

// The link columns of the run made into links and association items, after
// every table's rows; then the items this run imported into "Journals" get
// that folder's message class. The run shows "Import Complete" after a step
// that ended Done.
class ImportLinksStep {
 public:
  virtual ~ImportLinksStep() = default;
  virtual ImportStepEnd CreateLinks(ImportRun& run) = 0;
};

}  // namespace qv::sync
