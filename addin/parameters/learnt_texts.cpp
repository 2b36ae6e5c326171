/*
 * Finds the rows that only the user's table file holds and later adds them to a new working table.
 * UserOnlyRows has to run before a new clsLanguage makes the user's file again, since it reads the
 * old content from disk. CarryLearntRows then filters those rows through CarriesOver, appends the
 * missing ones, reindexes and writes the user's file. Rows travel between the two as plain
 * LearntRow values, so no recordset has to stay open.
 */
#include "addin/parameters/learnt_texts.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translate.h"
#include "addin/parameters/translation_table.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"

namespace qv::modLanguage {

namespace {

std::optional<std::string> LearntValue(const Variant& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToString();
}

// Null where the field takes it, else the empty text (a working table made
// in memory has no nullable field).
void SetLearntValue(ado::Recordset& rs, const char* field, const std::optional<std::string>& v) {
  ado::Field& f = rs.Field(Variant(field));
  if (v) f.SetValue(Variant(*v));
  else f.SetValue((f.Attributes() & ado::adFldIsNullable) != 0 ? Variant::Null() : Variant(""));
}

// Every row of the table, read by field name; none when it cannot be read.
std::vector<LearntRow> RowsOfTable(ado::Recordset& rs) {
  std::vector<LearntRow> rows;
  const bool read = Try([&] {
    rs.SetFilter(Variant(""));
    if (rs.RecordCount() == 0) return;
    rs.MoveFirst();
    while (!rs.Eof()) {
      rows.push_back(LearntRow{LearntValue(rs.Field(Variant(kNativeField)).Value()),
                               LearntValue(rs.Field(Variant(kNativeTextField)).Value()),
                               LearntValue(rs.Field(Variant(kDefaultField)).Value()),
                               LearntValue(rs.Field(Variant(kDefaultTextField)).Value())});
      rs.MoveNext();
    }
  });
  // A read that fails halfway counts as no rows at all, never as a shorter table.
  if (!read) rows.clear();
  return rows;
}

std::vector<LearntRow> RowsOfFile(const std::filesystem::path& file) {
  auto rs = OpenTableFile(file);
  if (!rs) return {};
  auto rows = RowsOfTable(*rs);
  Try([&] { rs->Close(); });
  return rows;
}

bool HoldsRow(const std::vector<LearntRow>& rows, const LearntRow& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace

std::vector<LearntRow> UserOnlyRows(std::string_view language) {
  std::optional<std::filesystem::path> userFile = PerUserFilePath();
  if (!userFile) return {};
  std::vector<LearntRow> users = RowsOfFile(*userFile);
  if (users.empty()) return {};
  std::vector<LearntRow> languages;
  // If the name is not plain or the language's file cannot be read, this list stays empty and
  // every distinct row of the user counts as learnt.
  if (IsPlainTableName(language)) languages = RowsOfFile(LanguageFilePath(language));
  std::vector<LearntRow> only;
  for (const LearntRow& row : users) {
    if (!HoldsRow(languages, row) && !HoldsRow(only, row)) only.push_back(row);
  }
  return only;
}

bool CarriesOver(const LearntRow& row, std::string_view language) {
  if (row.native && FoldForLookup(*row.native) == FoldForLookup(language)) return true;
  if (!row.nativeText || row.nativeText->empty()) return true;
  if (!row.defaultText) return false;
  // For "français", a row with NativeText "Open" and DefaultText "Open" carries over, while a
  // Deutsch row with "Öffnen" for "Open" fails each test and is dropped.
  return *row.nativeText == *row.defaultText || *row.nativeText == LookupKey(*row.defaultText);
}

std::size_t CarryLearntRows(clsLanguage& tables, std::string_view language, const std::vector<LearntRow>& rows) {
  const std::shared_ptr<ado::Recordset> rs = tables.rs();
  if (!rs || rows.empty()) return 0;
  // One snapshot is enough: rows from UserOnlyRows hold no duplicates, so a row added below need
  // not be looked for again.
  const std::vector<LearntRow> present = RowsOfTable(*rs);
  std::size_t added = 0;
  for (const LearntRow& row : rows) {
    if (!CarriesOver(row, language) || HoldsRow(present, row)) continue;
    const bool stored = Try([&] {
      // Without the cancel, a value the table refuses would leave the new row pending when the
      // next AddNew comes.
      UndoOnThrow cancel([&] {
        Try([&] {
          if (rs->EditMode() != ado::adEditNone) rs->CancelUpdate();
        });
      });
      rs->AddNew();
      SetLearntValue(*rs, kNativeField, row.native);
      SetLearntValue(*rs, kNativeTextField, row.nativeText);
      SetLearntValue(*rs, kDefaultField, row.defaultLanguage);
      SetLearntValue(*rs, kDefaultTextField, row.defaultText);
      rs->Update();
    });
    if (stored) ++added;
  }
  if (added == 0) return 0;
  // The rows went straight into the recordset, so the index is built again to take them in.
  tables.Reindex();
  if (std::optional<std::filesystem::path> userFile = PerUserFilePath()) {
    // A failed write is ignored; the rows stay in the working table and are still counted.
    Try([&] { SaveTableFile(*rs, *userFile); });
  }
  return added;
}

}  // namespace qv::modLanguage
