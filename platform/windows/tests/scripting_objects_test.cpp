// The FileSystemObject, TextStream and Dictionary as scripts reach them: by
// name, through CreateObject.
#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/windows/dictionary.h"
#include "platform/windows/progids.h"
#include "platform/windows/test_support/temp_dir.h"
#include "platform/automation/try.h"
#include "testing/small_stack.h"

namespace qv::win {
namespace {

// Registers the names before each look-up, so a test can run alone or in any order.
Variant Create(const char* progId) {
  RegisterProgIds();
  return Variant(CreateObject(progId));
}

class FsoTest : public ::testing::Test {
 protected:
  // Built before fso and destroyed after it, so the folder is there for as long as the object that
  // works in it.
  test::TempDir dir;
  Variant fso = Create("Scripting.FileSystemObject");
  Variant Call(const Variant& target, const char* name, Args args = {}) { return CallMember(target, name, args); }
  std::string P(const std::string& name) const { return dir / name; }
};

// Writes a file through one stream and reads it back through another, checking the position each
// stream reports on the way.
TEST_F(FsoTest, WriteLinesThenReadThemBack) {
  EXPECT_EQ(TypeNameOf(fso), "FileSystemObject");
  Variant ts = Call(fso, "CreateTextFile", {Variant(P("out.txt")), Variant(true)});
  EXPECT_EQ(TypeNameOf(ts), "TextStream");
  Call(ts, "WriteLine", {Variant("first")});
  Call(ts, "Write", {Variant("M\xC3\xBCller")});
  Call(ts, "WriteBlankLines", {Variant(2)});
  Call(ts, "WriteLine");
  EXPECT_EQ(GetMember(ts, "Line").ToLong(), 5);
  Call(ts, "Close");
  // The two UTF-8 bytes C3 BC become the single byte FC, since a stream created without the
  // Unicode argument stores one byte for this character. Callers still see UTF-8 in both
  // directions.
  EXPECT_EQ(dir.Read("out.txt"), "first\r\nM\xFCller\r\n\r\n\r\n");

  Variant in = Call(fso, "OpenTextFile", {Variant(P("out.txt")), Variant(1)});
  EXPECT_EQ(Call(in, "ReadLine").ToString(), "first");
  // Read counts characters, not bytes: three characters come back as four UTF-8 bytes. Column
  // counts from 1 in the same way, so it is 4 afterwards.
  EXPECT_EQ(Call(in, "Read", {Variant(3)}).ToString(), "M\xC3\xBC" "l");
  EXPECT_EQ(GetMember(in, "Column").ToLong(), 4);
  EXPECT_FALSE(GetMember(in, "AtEndOfLine").ToBool());
  EXPECT_EQ(Call(in, "ReadLine").ToString(), "ler");
  Call(in, "SkipLine");
  EXPECT_EQ(Call(in, "ReadAll").ToString(), "\r\n");
  EXPECT_TRUE(GetMember(in, "AtEndOfStream").ToBool());
  // Reading past the end raises 62, while writing to a stream opened for reading raises 54.
  EXPECT_EQ(ErrorNumberOf([&] { Call(in, "ReadLine"); }), 62);
  EXPECT_EQ(ErrorNumberOf([&] { Call(in, "Write", {Variant("x")}); }), 54);
}

TEST_F(FsoTest, OpenTextFileModesAndErrors) {
  dir.Write("log.txt", "a\n");
  // Mode 8 appends: the existing "a" line keeps its bare line feed and the new line gets CR LF, so
  // the stream does not rewrite what was there.
  Variant app = Call(fso, "OpenTextFile", {Variant(P("log.txt")), Variant(8)});
  Call(app, "WriteLine", {Variant("b")});
  Call(app, "Close");
  EXPECT_EQ(dir.Read("log.txt"), "a\nb\r\n");
  EXPECT_EQ(ErrorNumberOf([&] { Call(app, "WriteLine", {Variant("c")}); }), 52) << "closed";

  struct E {
    const char* name;
    Args args;
    std::int32_t number;
  };
  // The arguments are path, mode, create and format. No case may leave none.txt behind, because
  // the second relies on it still being missing after the first. A missing file gives 53, a
  // missing folder 76 even with create set, and an unknown mode or format 5.
  const std::vector<E> cases = {
      {"read missing", {Variant(P("none.txt")), Variant(1)}, 53},
      {"append missing without create", {Variant(P("none.txt")), Variant(8), Variant(false)}, 53},
      {"write into missing folder", {Variant(P("no/x.txt")), Variant(2), Variant(true)}, 76},
      {"bad mode", {Variant(P("log.txt")), Variant(3)}, 5},
      {"bad format", {Variant(P("log.txt")), Variant(1), Variant(false), Variant(7)}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf([&] { Call(fso, "OpenTextFile", c.args); }), c.number) << c.name;
  // With create set, appending to a missing file makes it. The file must exist for the last check,
  // where CreateTextFile with overwrite off raises 58.
  Variant created = Call(fso, "OpenTextFile", {Variant(P("new.txt")), Variant(8), Variant(true)});
  Call(created, "Close");
  EXPECT_TRUE(Call(fso, "FileExists", {Variant(P("new.txt"))}).ToBool());
  EXPECT_EQ(ErrorNumberOf([&] { Call(fso, "CreateTextFile", {Variant(P("new.txt")), Variant(false)}); }), 58);
}

TEST_F(FsoTest, ReadAllOfAnEmptyFileRaises62) {
  dir.Write("empty.txt", "");
  Variant in = Call(fso, "OpenTextFile", {Variant(P("empty.txt"))});
  EXPECT_TRUE(GetMember(in, "AtEndOfStream").ToBool());
  // An empty file is already at its end, so ReadAll raises the same 62 as any read past the end
  // instead of returning empty text.
  EXPECT_EQ(ErrorNumberOf([&] { Call(in, "ReadAll"); }), 62);
}

TEST_F(FsoTest, UnicodeTextFiles) {
  Variant ts = Call(fso, "CreateTextFile", {Variant(P("u.txt")), Variant(true), Variant(true)});
  Call(ts, "Write", {Variant("Hi")});
  Call(ts, "Close");
  // FF FE is the UTF-16 little-endian byte order mark, followed by two bytes for each letter. The
  // length 6 is spelled out because the zero bytes would otherwise cut the literal short.
  EXPECT_EQ(dir.Read("u.txt"), std::string("\xFF\xFEH\0i\0", 6));
  Variant in = Call(fso, "OpenTextFile", {Variant(P("u.txt")), Variant(1), Variant(false), Variant(-1)});
  EXPECT_EQ(Call(in, "ReadAll").ToString(), "Hi");
}

TEST_F(FsoTest, FilesAndFoldersObjects) {
  dir.Write("data/b.mdb", "12");
  dir.Write("data/a.txt", "1");
  dir.Write("data/sub/c.txt", "123");
  Variant folder = Call(fso, "GetFolder", {Variant(P("data"))});
  EXPECT_EQ(TypeNameOf(folder), "Folder");
  EXPECT_EQ(GetMember(folder, "Name").ToString(), "data");
  // The size takes in subfolders, 2 + 1 + 3 = 6 bytes, whereas Files below counts just the two
  // files directly in the folder.
  EXPECT_EQ(GetMember(folder, "Size").ToLong(), 6);
  Variant files = GetMember(folder, "Files");
  EXPECT_EQ(GetMember(files, "Count").ToLong(), 2);
  std::vector<std::string> names;
  for (const auto& f : files.AsObject()->Enumerate()) names.push_back(GetMember(f, "Name").ToString());
  // b.mdb was written first, yet a.txt is listed first: the expected order is by name, not by
  // creation.
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.mdb"}));
  Variant file = Call(files, "Item", {Variant("b.mdb")});
  EXPECT_EQ(GetMember(file, "Size").ToLong(), 2);
  EXPECT_EQ(GetMember(file, "Type").ToString(), "MDB File");
  EXPECT_EQ(GetMember(GetMember(file, "ParentFolder"), "Path").ToString(), P("data"));
  EXPECT_EQ(ErrorNumberOf([&] { Call(files, "Item", {Variant("zz.txt")}); }), 53);
  Variant subs = GetMember(folder, "SubFolders");
  EXPECT_EQ(GetMember(subs, "Count").ToLong(), 1);
  Call(subs, "Add", {Variant("added")});
  EXPECT_TRUE(Call(fso, "FolderExists", {Variant(P("data/added"))}).ToBool());
  // Setting Name renames the file on disk, and the same object follows it: Path gives the new
  // place and Delete below removes the renamed file.
  LetMember(file, "Name", Variant("renamed.mdb"));
  EXPECT_TRUE(Call(fso, "FileExists", {Variant(P("data/renamed.mdb"))}).ToBool());
  EXPECT_EQ(GetMember(file, "Path").ToString(), P("data/renamed.mdb"));
  Call(file, "Delete");
  EXPECT_FALSE(Call(fso, "FileExists", {Variant(P("data/renamed.mdb"))}).ToBool());
  EXPECT_EQ(ErrorNumberOf([&] { Call(fso, "GetFile", {Variant(P("nope"))}); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { Call(fso, "GetFolder", {Variant(P("nope"))}); }), 76);
}

TEST_F(FsoTest, PathFunctionsByName) {
  EXPECT_EQ(Call(fso, "BuildPath", {Variant("/a"), Variant("b.txt")}).ToString(), "/a/b.txt");
  // Only the last extension is cut off, so "y.tar.gz" gives "y.tar" here and "gz" below.
  EXPECT_EQ(Call(fso, "GetBaseName", {Variant("C:\\x\\y.tar.gz")}).ToString(), "y.tar");
  EXPECT_EQ(Call(fso, "GetExtensionName", {Variant("y.tar.gz")}).ToString(), "gz");
  // The folder differs between machines, so the test asks only that the path is not empty.
  EXPECT_EQ(GetMember(Call(fso, "GetSpecialFolder", {Variant(2)}), "Path").ToString().empty(), false);
  EXPECT_EQ(ErrorNumberOf([&] { Call(fso, "GetFileName"); }), 450);
}

class DictionaryTest : public ::testing::Test {
 protected:
  Variant d = Create("Scripting.Dictionary");
  Variant Call(const char* name, Args args = {}) { return CallMember(d, name, args); }
};

TEST_F(DictionaryTest, AddItemExistsRemoveInOrder) {
  Call("Add", {Variant("b"), Variant(2)});
  Call("Add", {Variant("a"), Variant(1)});
  // Added as a Long and looked up below as the Double 10.0, which finds it, and as the text "10",
  // which does not.
  Call("Add", {Variant::Long(10), Variant("ten")});
  EXPECT_EQ(GetMember(d, "Count").ToLong(), 3);
  EXPECT_EQ(GetMember(d, "Item", {Variant("a")}).ToLong(), 1);
  EXPECT_TRUE(Call("Exists", {Variant(10.0)}).ToBool()) << "numbers compare by value";
  EXPECT_FALSE(Call("Exists", {Variant("10")}).ToBool()) << "text and number are different keys";
  EXPECT_FALSE(Call("Exists", {Variant("A")}).ToBool()) << "binary comparison by default";
  const Variant keys = Call("Keys");
  ASSERT_TRUE(keys.IsArray());
  EXPECT_EQ(keys.AsArray().LBound(), 0);
  // Keys and Items follow the order of adding: "b" comes first though "a" sorts before it.
  // Removing "b" then moves "a" to the front.
  EXPECT_EQ(keys.AsArray().data[0].ToString(), "b");
  EXPECT_EQ(Call("Items").AsArray().data[2].ToString(), "ten");
  Call("Remove", {Variant("b")});
  EXPECT_EQ(Call("Keys").AsArray().data[0].ToString(), "a");
  EXPECT_EQ(ErrorNumberOf([&] { Call("Add", {Variant("a"), Variant(0)}); }), 457);
  EXPECT_EQ(ErrorNumberOf([&] { Call("Remove", {Variant("zz")}); }), kElementNotFound);
  Call("RemoveAll");
  EXPECT_EQ(GetMember(d, "Count").ToLong(), 0);
}

TEST_F(DictionaryTest, ReadingAMissingItemAddsIt) {
  // The read itself answers Empty and enters the key, so a caller that only wants to test for a
  // key must use Exists.
  EXPECT_TRUE(GetMember(d, "Item", {Variant("ghost")}).IsEmpty());
  EXPECT_TRUE(Call("Exists", {Variant("ghost")}).ToBool());
  Args key{Variant("x")};
  // Assigning to an item that is not there adds it, without an Add beforehand.
  d.AsObject()->Let("Item", key, Variant(5));
  EXPECT_EQ(GetMember(d, "", {Variant("x")}).ToLong(), 5) << "Item is the default member";
}

TEST_F(DictionaryTest, TextCompareModeAndKeyRename) {
  // Must come before the first Add, since the mode cannot change once the dictionary has items.
  LetMember(d, "CompareMode", Variant(1));
  Call("Add", {Variant("Smith"), Variant(1)});
  EXPECT_TRUE(Call("Exists", {Variant("SMITH")}).ToBool());
  EXPECT_EQ(ErrorNumberOf([&] { LetMember(d, "CompareMode", Variant(0)); }), 5) << "not with items in it";
  Args old{Variant("smith")};
  // Renames a key in place. The old key is found under the text comparison, so "smith" reaches
  // "Smith", and enumeration then yields the new key as spelled here.
  d.AsObject()->Let("Key", old, Variant("Jones"));
  EXPECT_TRUE(Call("Exists", {Variant("jones")}).ToBool());
  EXPECT_FALSE(Call("Exists", {Variant("Smith")}).ToBool());
  EXPECT_EQ(d.AsObject()->Enumerate().front().ToString(), "Jones");
}

// Both dictionaries are empty, so a comparison by content would take b for a; only the same object
// counts as the same key.
TEST_F(DictionaryTest, ObjectKeysByIdentity) {
  auto a = Dictionary::Create();
  auto b = Dictionary::Create();
  Call("Add", {Variant(ObjectPtr(a)), Variant(1)});
  EXPECT_TRUE(Call("Exists", {Variant(ObjectPtr(a))}).ToBool());
  EXPECT_FALSE(Call("Exists", {Variant(ObjectPtr(b))}).ToBool());
}

// The end of a chain: counts that it was freed.
class ChainEnd : public Object {
 public:
  // Keeps a reference to the caller's counter, which must therefore outlive the whole chain.
  explicit ChainEnd(int& freed) : freed_(freed) {}
  ~ChainEnd() override { ++freed_; }
  std::string TypeName() const override { return "ChainEnd"; }

 private:
  int& freed_;
};

// Far longer than a release that recursed once per link could follow on the
// small stack the chains are freed on.
constexpr int kChainLength = 20000;

TEST(Dictionary, AChainOfDictionariesIsFreedWithoutRecursion) {
  // Each dictionary holds the next as an item, or as a key.
  for (bool asKey : {false, true}) {
    int freed = 0;
    Variant head(std::make_shared<ChainEnd>(freed));
    // Each turn wraps the previous head in a new dictionary and makes that the head. The local d
    // goes away at the end of the turn, so head is left as the only outside hold on all 20000
    // links.
    for (int i = 0; i < kChainLength; ++i) {
      auto d = Dictionary::Create();
      if (asKey) d->Add(head, Variant(i));
      else d->Add(Variant("next"), head);
      head = Variant(ObjectPtr(d));
    }
    // Dropping head releases the entire chain on the small stack. The count of 1 proves that the
    // release went all the way down to the innermost object.
    qv::testing::RunOnSmallStack([&] { head = Variant(); });
    EXPECT_EQ(freed, 1) << (asKey ? "keys" : "items");
  }
}

TEST(Dictionary, RemoveAllFreesAChainWithoutRecursion) {
  int freed = 0;
  auto root = Dictionary::Create();
  Variant head(std::make_shared<ChainEnd>(freed));
  for (int i = 0; i < kChainLength; ++i) {
    auto d = Dictionary::Create();
    d->Add(Variant("next"), head);
    head = Variant(ObjectPtr(d));
  }
  root->Add(Variant("chain"), head);
  // The chain must now be held by root alone; a head still pointing at it would keep it alive
  // through RemoveAll, and freed would stay 0.
  head = Variant();
  qv::testing::RunOnSmallStack([&] { root->RemoveAll(); });
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(root->Count(), 0);
}

}  // namespace
}  // namespace qv::win
