#pragma once
// An index over the rows of a translation table, kept beside the recordset so
// that a lookup costs a hash probe instead of a filter over every row. It
// answers exactly what the lookup filters of translation_table.h would show
// (text compared without regard to case, Null never equal), in table order.
// The recordset stays the stored form; whoever changes its rows other than
// through the index's owner rebuilds the index.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/index_values.h"
#include "addin/parameters/translation_key_table.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::modLanguage {

class TranslationIndex {
 public:
  // One row of the table as last read or written, as it is handed to Add.
  struct Entry {
    double bookmark = 0;
    Variant native;
    Variant nativeText;
    Variant defaultLanguage;
    Variant defaultText;
  };
  // The same row as the index keeps it.
  struct Row {
    double bookmark = 0;
    IndexValue native;
    IndexValue nativeText;
    IndexValue defaultLanguage;
    IndexValue defaultText;
  };
  using Id = std::size_t;
  using Ids = std::vector<Id>;
  // A key's rows in table order, read through the index: valid until the
  // index is cleared or rebuilt.
  using Rows = TranslationKeyTable::Rows;

  // Where the four fields stand in the table (files may order them differently).
  struct Ordinals {
    std::size_t native = 0;
    std::size_t nativeText = 1;
    std::size_t defaultLanguage = 2;
    std::size_t defaultText = 3;
  };

  TranslationIndex() = default;
  // Rows and their values point into the index.
  TranslationIndex(const TranslationIndex&) = delete;
  TranslationIndex& operator=(const TranslationIndex&) = delete;

  // Reads every row of `rs` as a clone of it shows them, so the recordset's
  // filter, sort and current row stay as they are. Raises what the recordset raises (3704
  // closed, 3265 a field missing); the index is empty then.
  void Rebuild(ado::Recordset& rs);
  void Clear();

  // Rows whose Default is "English" and whose DefaultText equals `text`.
  Rows DefaultRows(std::string_view text) const;
  // Rows whose Native equals `language` and whose NativeText equals `text`.
  Rows NativeRows(std::string_view language, std::string_view text) const;

  const Row& At(Id id) const { return rows_.at(id); }
  // Whether the row's NativeText is a text holding neither "''" nor "{var}":
  // Translate hands such a text back as it is.
  bool NativeTextIsPlain(Id id) const { return plainNative_.at(id) != 0; }
  std::size_t Size() const { return rows_.size(); }
  // Changes with every change of the rows (Rebuild, Clear, Add, SetNative):
  // an answer read from this index and kept under its version holds while
  // the version is the same. Another index counts on its own, so a kept
  // answer also names the index it came from (TranslationMemo).
  std::uint64_t Version() const { return version_; }
  const Ordinals& FieldOrdinals() const { return ordinals_; }

  // A row just added at the end of the table.
  Id Add(const Entry& entry);
  // A row whose Native and NativeText were just changed.
  void SetNative(Id id, const Variant& native, const Variant& nativeText);

 private:
  // What the rows linked before this one share with it (their languages).
  struct LinkMemo;
  // A row's keys, made before they go into the maps.
  struct RowKeys;
  void Link(Id id, LinkMemo& memo);
  void KeysOf(Id id, LinkMemo& memo, RowKeys& keys);
  void RowDefaultKey(LinkMemo& memo, RowKeys& keys, std::string_view language, std::string_view text,
                    bool languageKept);
  // Which of "'" and "{" the text holds (IndexProbeKey's notes).
  unsigned RowNativeKey(LinkMemo& memo, RowKeys& keys, std::string_view language, std::string_view text,
                       bool languageKept);
  void Insert(Id id, const RowKeys& keys);

  std::uint64_t version_ = 0;
  Ordinals ordinals_;
  IndexValueStore values_;
  std::vector<Row> rows_;
  std::vector<unsigned char> plainNative_;  // beside rows_, 1 for plain
  // Keys are folded texts; a lookup probes with a folded view of its text
  // (made on the stack for a short text), so it allocates nothing.
  TranslationKeyTable byDefault_;
  TranslationKeyTable byNative_;
};

}  // namespace qv::modLanguage
