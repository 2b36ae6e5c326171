// ADODB.Stream: text in character sets, positions in bytes, files.
#include <gtest/gtest.h>

#include "platform/ado/recordset.h"
#include "platform/ado/stream.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"

namespace qv::ado {
namespace {

using testing::RaisedAdo;
using testing::TempDir;

// An open, empty stream with no source. It starts as text in the two-byte Unicode set, which tests
// that set no charset rely on.
std::shared_ptr<Stream> Opened() {
  auto s = Stream::Create();
  s->Open(Variant(), adModeUnknown, adOpenStreamUnspecified);
  return s;
}

TEST(Stream, RecordsetThroughAStreamAsTheProductDoesIt) {
  auto rs = testing::People();
  auto out = Opened();
  rs->Save(Variant(ObjectPtr(out)), adPersistXML);
  // Save leaves the position behind what it wrote, and ReadText reads from the current position,
  // so the stream must be rewound first. The same holds for the stream handed to Open below.
  out->SetPosition(0);
  std::string text = out->ReadText();
  EXPECT_EQ(text, rs->SaveToString());

  auto in = Opened();
  in->WriteText(text);
  in->SetPosition(0);
  auto back = Recordset::Create();
  back->Open(Variant(ObjectPtr(in)));
  EXPECT_EQ(back->RecordCount(), 6);
  EXPECT_EQ(testing::Ids(*back), testing::Ids(*rs));
}

TEST(Stream, TextIsStoredInTheCharacterSetAndPositionCountsBytes) {
  struct Case {
    const char* charset;
    const char* text;
    long size;  // with the byte order mark ADO writes
  };
  // Sizes are mark plus text: "abc" takes 2 + 3 * 2 = 8 bytes in Unicode and 3 + 3 = 6 in UTF-8.
  // The accented word has 5 bytes in UTF-8, so 8 with the mark, but 3 in windows-1252, which has
  // no mark. The surrogate pair takes 2 + 4 = 6.
  const Case cases[] = {
      {"Unicode", "abc", 8},
      {"utf-8", "abc", 6},
      {"UTF-8", "\xC3\xA9t\xC3\xA9", 8},
      {"windows-1252", "\xC3\xA9t\xC3\xA9", 3},
      {"iso-8859-1", "abc", 3},
      {"unicodeFFFE", "\xF0\x9F\x98\x80", 6},  // a surrogate pair
  };
  for (const Case& c : cases) {
    auto s = Opened();
    s->SetCharset(c.charset);
    s->WriteText(c.text);
    EXPECT_EQ(s->Size(), c.size) << c.charset;
    EXPECT_EQ(s->Position(), c.size) << c.charset;
    EXPECT_TRUE(s->EOS());
    s->SetPosition(0);
    // The mark counts in Size and Position but must not come back as a character.
    EXPECT_EQ(s->ReadText(), c.text) << c.charset;
  }
  auto s = Opened();
  s->WriteText("abcdef");
  s->SetPosition(0);
  EXPECT_EQ(s->ReadText(2), "ab");
  EXPECT_EQ(s->Position(), 6);  // BOM and two UTF-16 units
  EXPECT_EQ(s->ReadText(), "cdef");
  s->SetPosition(6);
  // SetEOS cuts the stream at the current position: 2 + 6 * 2 = 14 bytes shrink to 6, which leaves
  // the mark and "ab".
  s->SetEOS();
  EXPECT_EQ(s->Size(), 6);
  s->SetPosition(0);
  EXPECT_EQ(s->ReadText(), "ab");
}

TEST(Stream, LinesAndSeparators) {
  auto s = Opened();
  s->WriteText("one", adWriteLine);
  s->WriteText("two", adWriteLine);
  // The last line is written without a separator, so reading it must stop at the end of the
  // stream.
  s->WriteText("three");
  s->SetPosition(0);
  EXPECT_EQ(s->ReadText(adReadLine), "one");
  s->SkipLine();
  EXPECT_EQ(s->ReadText(adReadLine), "three");
  EXPECT_TRUE(s->EOS());

  auto lf = Opened();
  lf->SetCharset("utf-8");
  lf->SetLineSeparator(adLF);
  lf->WriteText("a\r\nb\nc");
  lf->SetPosition(0);
  // Only LF ends a line here, so the CR before it stays in the text.
  EXPECT_EQ(lf->ReadText(adReadLine), "a\r");
  EXPECT_EQ(lf->ReadText(adReadLine), "b");
}

TEST(Stream, RulesOfTypeCharsetStateAndPosition) {
  auto s = Stream::Create();
  EXPECT_EQ(s->State(), adStateClosed);
  EXPECT_EQ(RaisedAdo([&] { s->WriteText("x"); }), 3704);
  EXPECT_EQ(RaisedAdo([&] { s->Position(); }), 3704);
  // A refused Open must leave the stream closed, or the plain Open that follows would raise 3705.
  EXPECT_EQ(RaisedAdo([&] { s->Open(Variant("http://example.invalid/file")); }), 3001);
  s->Open();
  EXPECT_EQ(RaisedAdo([&] { s->Open(); }), 3705);
  EXPECT_EQ(RaisedAdo([&] { s->SetCharset("klingon"); }), 3001);
  s->WriteText("abc");
  EXPECT_EQ(RaisedAdo([&] { s->SetCharset("utf-8"); }), 3001);  // only at position 0
  EXPECT_EQ(RaisedAdo([&] { s->SetType(adTypeBinary); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { s->SetPosition(100); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { s->Write("x"); }), 3219);
  s->SetPosition(0);
  // At position 0 the type may change, and the stored bytes stay as they are: the first two read
  // back are the UTF-16 mark written with "abc".
  s->SetType(adTypeBinary);
  EXPECT_EQ(RaisedAdo([&] { s->ReadText(); }), 3219);
  EXPECT_EQ(s->Read(2), "\xFF\xFE");
  s->Close();
  EXPECT_EQ(s->State(), adStateClosed);
}

TEST(Stream, SaveToFileAndLoadFromFile) {
  TempDir dir;
  std::string path = dir.File("text.txt");
  auto s = Opened();
  s->SetCharset("utf-8");
  s->WriteText("h\xC3\xA9llo");
  s->SaveToFile(path);
  EXPECT_EQ(testing::ReadFile(path), "\xEF\xBB\xBFh\xC3\xA9llo");
  // Saving writes the whole stream yet leaves the position at its end, so this is added after the
  // text and does not overwrite it.
  s->WriteText("!");
  EXPECT_EQ(RaisedAdo([&] { s->SaveToFile(path); }), 3004);  // the file exists
  // The refused save must leave the old file untouched; replacing it takes adSaveCreateOverWrite.
  EXPECT_EQ(testing::ReadFile(path), "\xEF\xBB\xBFh\xC3\xA9llo");
  s->SaveToFile(path, adSaveCreateOverWrite);
  EXPECT_EQ(testing::ReadFile(path), "\xEF\xBB\xBFh\xC3\xA9llo!");

  auto in = Opened();
  in->SetCharset("utf-8");
  in->LoadFromFile(path);
  // Loading leaves the position at 0, so the text can be read without rewinding.
  EXPECT_EQ(in->Position(), 0);
  EXPECT_EQ(in->ReadText(), "h\xC3\xA9llo!");
  EXPECT_EQ(RaisedAdo([&] { in->LoadFromFile(dir.File("missing.txt")); }), 3002);
  EXPECT_EQ(RaisedAdo([&] { s->SaveToFile(dir.File("no/dir/x.txt")); }), 3004);
}

}  // namespace
}  // namespace qv::ado
