// The translation index against the lookup filters it stands for, where its
// way of keeping rows could differ from them: several rows under one key
// (which comes first), empty texts, Null, values that are not text, a table
// read back from its file (texts still escaped there), and rows added or
// changed after the index was built.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/translation_index.h"
#include "addin/parameters/translation_table.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "platform/ado/fields.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::modLanguage::test {
namespace {

std::vector<double> FilterBookmarksOf(ado::Recordset& rs, const std::string& filter) {
  std::vector<double> out;
  rs.SetFilter(Variant(filter));
  for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Bookmark().ToDouble());
  rs.SetFilter(Variant(""));
  return out;
}

std::vector<double> RowBookmarksOf(const TranslationIndex& index, const TranslationIndex::Rows& rows) {
  std::vector<double> out;
  for (auto id : rows) out.push_back(index.At(id).bookmark);
  return out;
}

const std::vector<std::string> kProbeTexts = {"Open", "open", "OPEN", "", " ", "Close", "Fermer", "fermer", "Ouvrir",
                                              "ouvrir", "Été", "été", "ÉTÉ", "Tom & Co", "<b>", "\"quoted\"",
                                              "It's", "Missing", "Chiudere", "Aprire"};
const std::vector<std::string> kProbeLanguages = {"français", "FRANÇAIS", "italiano", "", "Deutsch"};

// Every lookup the probes make, the index's rows against the filter's.
void ExpectIndexAnswersAsTheFilter(const TranslationIndex& index, ado::Recordset& rs) {
  for (const auto& text : kProbeTexts) {
    SCOPED_TRACE("text '" + text + "'");
    EXPECT_EQ(RowBookmarksOf(index, index.DefaultRows(text)), FilterBookmarksOf(rs, DefaultLookupFilter(text)));
    for (const auto& language : kProbeLanguages) {
      SCOPED_TRACE("language '" + language + "'");
      EXPECT_EQ(RowBookmarksOf(index, index.NativeRows(language, text)),
                FilterBookmarksOf(rs, NativeLookupFilter(language, text)));
    }
  }
}

// Rows sharing keys in every way the filter tells apart or not: the same
// text in several cases and languages, interleaved with others, empty
// texts, Null, texts the file must escape.
std::vector<Row> RowsSharingKeys() {
  return {
      English("Open", "français", "Ouvrir"),
      English("Close", "français", "Fermer"),
      English("OPEN", "italiano", "Aprire"),
      English("open", "français", "ouvrir"),
      English("", "français", ""),
      English("Été", "français", "Été"),
      Row{std::string("français"), std::nullopt, std::string("English"), std::string("Open")},
      Row{std::nullopt, std::string("Ouvrir"), std::string("English"), std::nullopt},
      English("Tom & Co", "français", "<b>"),
      English("\"quoted\"", "", "\"quoted\""),
      English("It's", "français", "Ouvrir"),
      English("ÉTÉ", "FRANÇAIS", "ÉTÉ"),
      English(" ", "français", " "),
      English("Close", "italiano", "Chiudere"),
      English("Open", "FRANÇAIS", "OUVRIR"),
  };
}

TEST(TranslationIndexRows, SeveralRowsUnderOneKeyComeInTableOrder) {
  auto rs = MakeTable(RowsSharingKeys());
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.Size(), RowsSharingKeys().size());
  ExpectIndexAnswersAsTheFilter(index, *rs);
  // The first row in table order is the one a lookup takes.
  EXPECT_EQ(index.At(index.DefaultRows("OPEN").front()).nativeText.AsString(), "Ouvrir");
  EXPECT_EQ(index.DefaultRows("open").size(), 5u);
  EXPECT_EQ(index.NativeRows("Français", "OUVRIR").size(), 4u);
}

TEST(TranslationIndexRows, EmptyTextsAreKeysAndNullIsNone) {
  auto rs = MakeTable(RowsSharingKeys());
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.DefaultRows("").size(), 1u);
  const auto& row = index.At(index.DefaultRows("").front());
  EXPECT_TRUE(row.nativeText.IsString());
  EXPECT_EQ(row.nativeText.AsString(), "");
  // The row with a Null NativeText is under no native key, and reads Null.
  const auto& untranslated = index.At(6);
  EXPECT_TRUE(untranslated.nativeText.IsNull());
  EXPECT_FALSE(untranslated.nativeText.IsString());
  EXPECT_TRUE(untranslated.nativeText.ToVariant().IsNull());
  EXPECT_FALSE(index.NativeTextIsPlain(6));
  EXPECT_EQ(index.NativeRows("", "\"quoted\"").size(), 1u);
}

// What the index keeps of a row reads as the recordset's value of it.
TEST(TranslationIndexRows, RowsReadAsTheTableHoldsThem) {
  auto rs = MakeTable(RowsSharingKeys());
  TranslationIndex index;
  index.Rebuild(*rs);
  const std::vector<Row> rows = RowsOf(*rs);
  ASSERT_EQ(index.Size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& kept = index.At(i);
    const std::optional<std::string> values[] = {rows[i].native, rows[i].nativeText, rows[i].defaultLanguage,
                                                 rows[i].defaultText};
    const IndexValue* stored[] = {&kept.native, &kept.nativeText, &kept.defaultLanguage, &kept.defaultText};
    for (std::size_t f = 0; f < 4; ++f) {
      EXPECT_EQ(stored[f]->IsNull(), !values[f].has_value()) << f;
      if (values[f]) {
        EXPECT_EQ(stored[f]->AsString(), *values[f]) << f;
      }
      EXPECT_EQ(TextOf(stored[f]->ToVariant()), values[f]) << f;
    }
  }
}

// A value that is not text (a file of another tool may hold one) keeps its
// type and is compared through its text, as the filter compares it.
TEST(TranslationIndexRows, ValuesThatAreNotTextKeepTheirType) {
  auto rs = MakeTable({English("Open", "français", "Ouvrir")});
  TranslationIndex index;
  index.Rebuild(*rs);
  const auto id = index.Add(TranslationIndex::Entry{9, Variant("français"), Variant::Long(12), Variant("English"),
                                                    Variant::Double(2.5)});
  const auto& row = index.At(id);
  EXPECT_FALSE(row.nativeText.IsString());
  EXPECT_FALSE(row.nativeText.IsNull());
  EXPECT_EQ(row.nativeText.ToVariant().Type(), VarType::Long);
  EXPECT_EQ(row.nativeText.ToString(), "12");
  EXPECT_EQ(index.NativeRows("français", "12"), (TranslationIndex::Ids{id}));
  EXPECT_EQ(index.DefaultRows(Variant::Double(2.5).ToString()), (TranslationIndex::Ids{id}));
  EXPECT_FALSE(index.NativeTextIsPlain(id));
}

// The table saved and opened again: the index reads its texts where they lie
// in the file's text (some still escaped there), and answers as it did.
TEST(TranslationIndexRows, TableReadFromItsFileAnswersAsInMemory) {
  testing::TestEnvironment env;
  const std::filesystem::path file = env.ProgramFolder() / "index-table.xml";
  auto inMemory = MakeTable(RowsSharingKeys());
  inMemory->Save(Variant(file.string()));
  auto rs = ado::Recordset::OpenXml(file.string());
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.Size(), RowsSharingKeys().size());
  ExpectIndexAnswersAsTheFilter(index, *rs);
  EXPECT_EQ(index.At(index.DefaultRows("tom & co").front()).nativeText.AsString(), "<b>");
  EXPECT_EQ(index.At(index.NativeRows("", "\"QUOTED\"").front()).defaultText.AsString(), "\"quoted\"");
}

// The row at `bookmark` of `rs` changed as Translate changes it.
void SetNativeInTable(ado::Recordset& rs, double bookmark, const Variant& native, const Variant& nativeText) {
  rs.SetFilter(Variant(""));
  rs.SetBookmark(Variant(bookmark));
  rs.Field(Variant(kNativeField)).SetValue(native);
  rs.Field(Variant(kNativeTextField)).SetValue(nativeText);
  rs.Update();
}

TranslationIndex::Entry AddToTable(ado::Recordset& rs, const Row& row) {
  rs.AddNew();
  rs.Field(Variant(kNativeField)).SetValue(ValueOf(row.native));
  rs.Field(Variant(kNativeTextField)).SetValue(ValueOf(row.nativeText));
  rs.Field(Variant(kDefaultField)).SetValue(ValueOf(row.defaultLanguage));
  rs.Field(Variant(kDefaultTextField)).SetValue(ValueOf(row.defaultText));
  rs.Update();
  return TranslationIndex::Entry{rs.Bookmark().ToDouble(), ValueOf(row.native), ValueOf(row.nativeText),
                                 ValueOf(row.defaultLanguage), ValueOf(row.defaultText)};
}

// Rows changed and added after the index was built, as Translate changes
// them (in the table and the index alike): moved into a key before, between
// and after rows already there, out of it, to Null and back, to an empty
// text. After each step the index answers as the filter and as an index
// built afresh from the table.
TEST(TranslationIndexRows, RowsChangedOrAddedAfterTheBuildAnswerAsTheFilter) {
  auto rs = MakeTable(RowsSharingKeys());
  TranslationIndex index;
  index.Rebuild(*rs);
  struct Change {
    std::optional<std::size_t> row;  // nullopt: a row added
    Row values;                      // only Native and NativeText for a change
  };
  const std::vector<Change> changes = {
      {13, Row{std::string("français"), std::string("Ouvrir"), {}, {}}},
      {0, Row{std::string("italiano"), std::string("Chiudere"), {}, {}}},
      {std::nullopt, English("Open", "français", "Ouvrir")},
      {3, Row{std::string("FRANÇAIS"), std::string("OUVRIR"), {}, {}}},
      {6, Row{std::string("français"), std::string("Ouvrir"), {}, {}}},
      {std::nullopt, English("", "français", "")},
      {10, Row{std::nullopt, std::nullopt, {}, {}}},
      {4, Row{std::string("français"), std::string("Fermer"), {}, {}}},
      {std::nullopt, Row{std::string("italiano"), std::nullopt, std::string("ENGLISH"), std::string("close")}},
      {10, Row{std::string("italiano"), std::string("aprire"), {}, {}}},
      {0, Row{std::string("français"), std::string(""), {}, {}}},
  };
  for (std::size_t step = 0; step < changes.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const Change& c = changes[step];
    if (c.row) {
      const Variant native = ValueOf(c.values.native);
      const Variant nativeText = ValueOf(c.values.nativeText);
      SetNativeInTable(*rs, index.At(*c.row).bookmark, native, nativeText);
      index.SetNative(*c.row, native, nativeText);
    } else {
      index.Add(AddToTable(*rs, c.values));
    }
    ExpectIndexAnswersAsTheFilter(index, *rs);
    TranslationIndex fresh;
    fresh.Rebuild(*rs);
    ASSERT_EQ(fresh.Size(), index.Size());
    for (const auto& text : kProbeTexts) {
      EXPECT_EQ(RowBookmarksOf(index, index.DefaultRows(text)), RowBookmarksOf(fresh, fresh.DefaultRows(text)));
      for (const auto& language : kProbeLanguages) {
        EXPECT_EQ(RowBookmarksOf(index, index.NativeRows(language, text)),
                  RowBookmarksOf(fresh, fresh.NativeRows(language, text)));
      }
    }
    for (std::size_t id = 0; id < index.Size(); ++id) {
      EXPECT_EQ(index.NativeTextIsPlain(id), fresh.NativeTextIsPlain(id)) << id;
      EXPECT_EQ(TextOf(index.At(id).nativeText.ToVariant()), TextOf(fresh.At(id).nativeText.ToVariant())) << id;
    }
  }
}

// Texts the index folds in steps of sixteen and eight bytes and a character
// at a time: accents and capitals before, across and after those steps'
// edges (a two-byte character across the edge of a step of sixteen, with
// a step the fold cannot take after it), "'" and "{" where a step ends or in a short tail, texts one byte
// either side of sixteen. Each row is found by its text in upper and lower
// case as the filter finds it, and its translation is handed back as it is
// exactly when it holds neither "''" nor "{var}".
std::vector<std::string> TextsAcrossFoldSteps() {
  return {"Texte d'état numéro 12",
          "TEXTE D''ÉTAT NUMÉRO 12",
          "abcdefghijklmno'",
          "ABCDEFGHIJKLMNOP'",
          "Abcdefgh{var}",
          "ÀBCDEFGHIJKLMNOPQRSTUVWXYZ {VAR}",
          "ABCDEFGÉIJKLMNOPQRSTUVWXYZ",
          "abcdefghijklmnopqrstuvwxyÉ",
          "É",
          "Ä'{",
          "aéaéaéaéaéaéaéaéaéaé ZZZZZZZZ''",
          "Ωμέγα ΣΊΣΥΦΟΣ and Words",
          "Москва ZZZZZZZZZZZZ {",
          "ABCDEFGHIJKLMNOÉTÉ après l'été",
          "abcdefghijklmnoÉ中文 AND MORE TEXT",
          "ABC×DEFßGHIJÿKL\u00a0MNOPQ ÀÖØÞ àöøþ",
          "ÉÈÊËÀÂÄÔÖÙÛÜÇ éèêëàâäôöùûüç",
          "short",
          "",
          "A{var",
          "x''y"};
}

TEST(TranslationIndexRows, TextsFoldedInEveryStepAnswerAsTheFilter) {
  std::vector<Row> rows;
  for (const std::string& text : TextsAcrossFoldSteps()) {
    rows.push_back(English(text, "Français", text));
    rows.push_back(English(vb::LCase(text), "FRANÇAIS", vb::UCase(text)));
  }
  auto rs = MakeTable(rows);
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.Size(), rows.size());
  for (const std::string& text : TextsAcrossFoldSteps()) {
    SCOPED_TRACE("text '" + text + "'");
    for (const std::string& probe : {text, vb::UCase(text), vb::LCase(text)}) {
      EXPECT_EQ(RowBookmarksOf(index, index.DefaultRows(probe)), FilterBookmarksOf(*rs, DefaultLookupFilter(probe)));
      for (const std::string language : {"français", "FRANÇAIS"}) {
        EXPECT_EQ(RowBookmarksOf(index, index.NativeRows(language, probe)),
                  FilterBookmarksOf(*rs, NativeLookupFilter(language, probe)));
      }
    }
  }
  for (std::size_t id = 0; id < index.Size(); ++id) {
    const std::string text(index.At(id).nativeText.AsString());
    const bool plain = text.find("''") == std::string::npos && text.find("{var}") == std::string::npos;
    EXPECT_EQ(index.NativeTextIsPlain(id), plain) << text;
  }
}

// The texts of a table read from its file are the index's without a copy:
// they stay its own when the table is closed and gone, its rows used or
// not, and the index answers as it did.
TEST(TranslationIndexRows, TextsOfATableReadFromItsFileOutliveTheTable) {
  testing::TestEnvironment env;
  const std::filesystem::path file = env.ProgramFolder() / "index-outlived.xml";
  MakeTable(RowsSharingKeys())->Save(Variant(file.string()));
  for (const bool rowsUsed : {false, true}) {
    SCOPED_TRACE(rowsUsed ? "rows used" : "rows as read");
    auto rs = ado::Recordset::OpenXml(file.string());
    if (rowsUsed) (void)rs->GetRows();
    TranslationIndex index;
    index.Rebuild(*rs);
    auto textsOf = [&](TranslationIndex::Id id) {
      const TranslationIndex::Row& row = index.At(id);
      return std::vector<std::optional<std::string>>{TextOf(row.native.ToVariant()), TextOf(row.nativeText.ToVariant()),
                                                     TextOf(row.defaultLanguage.ToVariant()),
                                                     TextOf(row.defaultText.ToVariant())};
    };
    std::vector<std::vector<std::optional<std::string>>> texts;
    for (std::size_t id = 0; id < index.Size(); ++id) texts.push_back(textsOf(id));
    std::vector<std::vector<double>> found;
    for (const auto& text : kProbeTexts) {
      found.push_back(RowBookmarksOf(index, index.DefaultRows(text)));
      for (const auto& language : kProbeLanguages) found.push_back(RowBookmarksOf(index, index.NativeRows(language, text)));
    }
    rs->Close();
    rs.reset();
    for (std::size_t id = 0; id < index.Size(); ++id) EXPECT_EQ(textsOf(id), texts[id]) << id;
    std::size_t at = 0;
    for (const auto& text : kProbeTexts) {
      EXPECT_EQ(RowBookmarksOf(index, index.DefaultRows(text)), found[at++]) << text;
      for (const auto& language : kProbeLanguages) {
        EXPECT_EQ(RowBookmarksOf(index, index.NativeRows(language, text)), found[at++]) << text << " " << language;
      }
    }
  }
}

// Rows deleted after the load (pending or not) are no rows of an index built
// again; the rows added after them are, in table order.
TEST(TranslationIndexRows, RowsDeletedAfterTheLoadAreNoneOfTheIndexBuiltAgain) {
  testing::TestEnvironment env;
  const std::filesystem::path file = env.ProgramFolder() / "index-deleted.xml";
  MakeTable(RowsSharingKeys())->Save(Variant(file.string()));
  auto rs = ado::Recordset::OpenXml(file.string());
  for (const double bookmark : {1.0, 4.0, 15.0}) {
    rs->SetBookmark(Variant(bookmark));
    rs->Delete();
  }
  AddToTable(*rs, English("open", "français", "ouvert"));
  rs->SetBookmark(Variant(2.0));
  rs->Delete();
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.Size(), RowsSharingKeys().size() - 3);
  ExpectIndexAnswersAsTheFilter(index, *rs);
  EXPECT_EQ(index.At(index.DefaultRows("OPEN")[2]).nativeText.AsString(), "ouvert");
}

// Every character from U+0080 to U+00FF, alone, between ASCII and inside
// a step of sixteen bytes, found in either case as the filter finds it.
TEST(TranslationIndexRows, LatinOneCharactersFoldAsTheFilterFoldsThem) {
  std::vector<Row> rows;
  std::vector<std::string> texts;
  for (char32_t c = 0x80; c <= 0xFF; ++c) {
    std::string character;
    vb::utf8::Append(character, c);
    texts.push_back(character);
    texts.push_back("Ab" + character + "Cd" + character);
    texts.push_back("Abcdefghijklm" + character + "Nopqrstuvwxyz" + character + "Z");
  }
  for (const std::string& text : texts) rows.push_back(English(text, "français", text));
  auto rs = MakeTable(rows);
  TranslationIndex index;
  index.Rebuild(*rs);
  for (const std::string& text : texts) {
    for (const std::string& probe : {vb::UCase(text), vb::LCase(text)}) {
      SCOPED_TRACE("probe '" + probe + "'");
      EXPECT_EQ(RowBookmarksOf(index, index.DefaultRows(probe)), FilterBookmarksOf(*rs, DefaultLookupFilter(probe)));
      EXPECT_EQ(RowBookmarksOf(index, index.NativeRows("français", probe)),
                FilterBookmarksOf(*rs, NativeLookupFilter("français", probe)));
    }
  }
}

}  // namespace
}  // namespace qv::modLanguage::test
