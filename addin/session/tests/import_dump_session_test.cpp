// Everything a database import leaves in the folder set, in full: every
// stored property of every item and hidden item of every folder below the
// set's root, after companies and contacts joined by a link column were
// imported with their link step on a started session. The dump is held to
// the one kept beside this test, which the import made before the steps
// kept anything for a run; what a run keeps must change nothing stored.
//
// The store's own ids (entry ids, search keys, record keys, change keys,
// wherever they appear in a value) are numbered in the order they first
// appear; a time shows only that it is one (two saves may fall in the same
// tick or not); named properties are shown by their names.
// QUORVEL_WRITE_IMPORT_DUMP=<file> writes the dump there instead of
// comparing, for a change that means to alter what the import stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/tests/import_session_fixture.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::session {
namespace {

constexpr int kDumpContacts = 12;
constexpr int kDumpCompanies = 3;

Variant DumpText(const std::string& text) { return Variant(text); }

// The store's ids, numbered as they first appear.
class DumpNumbers {
 public:
  // Learns the ids a message or folder carries, before any value is shown.
  void LearnIds(const std::vector<std::pair<mapi::PropTag, mapi::PropValue>>& props) {
    for (const auto& [tag, value] : props) {
      if (!IsIdTag(tag) || value.Type() != mapi::PT_BINARY || value.Bin().empty()) continue;
      const std::string hex = mapi::ToHex(value.Bin());
      if (ids_.count(hex) == 0) ids_.emplace(hex, "#id" + std::to_string(ids_.size() + 1));
    }
  }
  // The text with every id it holds (in either case) replaced by its number.
  // The dump shows tens of thousands of texts and a store holds hundreds of
  // ids: a text without a run of hex digits as long as the shortest id
  // holds none of them and is passed over whole.
  std::string Text(std::string text) const {
    if (!HasHexRun(text, shortest_)) return text;
    for (const Spellings& id : byLength_) {
      for (const std::string* spelled : {&id.shown, &id.lower}) {
        for (std::size_t at = text.find(*spelled); at != std::string::npos;
             at = text.find(*spelled, at + id.number.size())) {
          text.replace(at, spelled->size(), id.number);
        }
      }
    }
    return text;
  }
  // The ids longest first, so no id is replaced inside a longer one.
  void Seal() {
    std::vector<std::pair<std::string, std::string>> sorted(ids_.begin(), ids_.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    byLength_.clear();
    for (const auto& [hex, number] : sorted) byLength_.push_back({hex, Lower(hex), number});
    shortest_ = byLength_.empty() ? 0 : byLength_.back().shown.size();
  }

 private:
  static bool IsIdTag(mapi::PropTag tag) {
    switch (tag) {
      case mapi::tags::PR_ENTRYID:
      case mapi::tags::PR_SEARCH_KEY:
      case mapi::tags::PR_RECORD_KEY:
      case mapi::tags::PR_INSTANCE_KEY:
      case mapi::tags::PR_CHANGE_KEY:
      case mapi::tags::PR_PARENT_ENTRYID:
      case mapi::tags::PR_STORE_ENTRYID:
      case mapi::tags::PR_STORE_RECORD_KEY:
        return true;
      default:
        return false;
    }
  }
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  // Whether the text holds `length` hex digits in a row (any text does
  // when length is 0).
  static bool HasHexRun(const std::string& text, std::size_t length) {
    std::size_t run = 0;
    for (const char c : text) {
      run = std::isxdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
      if (run >= length) return true;
    }
    return length == 0;
  }
  struct Spellings {
    std::string shown, lower, number;  // shown: as ToHex spells it
  };
  std::map<std::string, std::string> ids_;
  std::vector<Spellings> byLength_;
  std::size_t shortest_ = 0;
};

class ImportDumpSessionTest : public test::ImportSessionTest {
 protected:
  // The kept dump is every item of the set after a profile's first start
  // and the import: the session starts on the shipped set itself, not on
  // what an earlier start left (a later start adds to the parameter items).
  ImportDumpSessionTest() { firstStart_ = true; }

  void SetUp() override {
    ImportSessionTest::SetUp();
    path = (folder.Path() / "sample.sqlite").string();
    sync::test::SampleTable companies{"Companies", {{"qvCompanyID"}, {"CompanyName"}, {"City"}}, {}};
    for (int i = 0; i < kDumpCompanies; ++i) {
      companies.rows.push_back({DumpText("C" + std::to_string(i)), DumpText("Company " + std::to_string(i)),
                                DumpText("Town " + std::to_string(i))});
    }
    sync::test::SampleTable contacts{
        "Contacts", {{"qvContactID"}, {"FirstName"}, {"LastName"}, {"FullName"}, {"E-Mail"}, {"Phone"}, {"qvCompanyID"}}, {}};
    for (int i = 0; i < kDumpContacts; ++i) {
      const std::string n = std::to_string(i);
      contacts.rows.push_back({DumpText("K" + n), DumpText("First" + n), DumpText("Last" + n),
                               DumpText("First" + n + " Last" + n), DumpText("c" + n + "@example.org"),
                               DumpText("555 " + n), DumpText("C" + std::to_string(i % kDumpCompanies))});
    }
    sync::test::WriteSampleDatabase(path, {companies, contacts});
  }

  sync::ImportStepEnd Import() {
    return RunImportSteps(path, {{"Companies", "qvCompanyID"}, {"Contacts", "qvContactID"}},
                          {{"Contacts", "qvCompanyID", "Companies"}}, false);
  }

  // The folders below the set's root, each before its subfolders.
  static void Walk(const mapi::FolderPtr& folder, const std::string& path, std::vector<std::pair<std::string, mapi::FolderPtr>>& into) {
    into.push_back({path, folder});
    for (const mapi::FolderPtr& sub : folder->Subfolders()) Walk(sub, path + "\\" + sub->Name(), into);
  }

  static std::vector<std::pair<mapi::PropTag, mapi::PropValue>> Props(const mapi::MessagePtr& m) {
    std::vector<std::pair<mapi::PropTag, mapi::PropValue>> props;
    for (const mapi::PropTag tag : m->PropTags()) {
      if (auto value = m->Get(tag)) props.emplace_back(tag, *value);
    }
    return props;
  }

  std::string Dump() {
    std::vector<std::pair<std::string, mapi::FolderPtr>> folders;
    Walk(set.root, "", folders);
    const mapi::StorePtr& store = set.root->GetStore();
    struct Shown {
      std::string where;
      std::vector<std::pair<mapi::PropTag, mapi::PropValue>> props;
    };
    std::vector<Shown> shown;
    DumpNumbers numbers;
    for (const auto& [where, f] : folders) {
      for (const bool hidden : {false, true}) {
        int position = 0;
        for (const mapi::MessagePtr& m : f->Messages(hidden)) {
          shown.push_back({where + (hidden ? " hidden " : " item ") + std::to_string(++position), Props(m)});
          numbers.LearnIds(shown.back().props);
        }
      }
    }
    numbers.Seal();
    std::ostringstream out;
    for (const Shown& s : shown) {
      std::vector<std::string> lines;
      for (const auto& [tag, value] : s.props) {
        std::string name;
        const std::uint16_t id = static_cast<std::uint16_t>(tag >> 16);
        if (id >= 0x8000) {
          if (const auto named = store->NameFromTag(tag)) {
            name = named->set.ToString() + (named->IsId() ? "lid" + std::to_string(named->Lid()) : named->Text());
          }
        }
        if (name.empty()) name = mapi::ToHex({static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
        name += "/" + std::to_string(tag & 0xFFFF);
        lines.push_back(name + " = " + ValueText(value, numbers));
      }
      std::sort(lines.begin(), lines.end());
      out << "== " << s.where << "\n";
      for (const std::string& line : lines) out << line << "\n";
    }
    return out.str();
  }

  static std::string ValueText(const mapi::PropValue& value, DumpNumbers& numbers) {
    switch (value.Type()) {
      case mapi::PT_BINARY:
      case mapi::PT_CLSID:
        return numbers.Text(mapi::ToHex(value.Bin()));
      case mapi::PT_STRING8:
        return numbers.Text(value.Str());
      case mapi::PT_SYSTIME:
        return "#time";
      case mapi::PT_R4:
      case mapi::PT_DOUBLE:
      case mapi::PT_APPTIME: {
        std::ostringstream text;
        text.precision(17);
        text << value.Real();
        return text.str();
      }
      case mapi::PT_NULL:
        return "(null)";
      default:
        break;
    }
    if (value.IsMulti()) {
      std::string text = "[";
      for (const mapi::PropValue& element : value.Values()) text += ValueText(element, numbers) + "; ";
      return text + "]";
    }
    return std::to_string(value.Int());
  }

  qv::testing::TempFolder folder{"import-dump"};
  std::string path;
};

TEST_F(ImportDumpSessionTest, EveryItemOfTheSetReadsAsTheKeptDump) {
  ASSERT_EQ(Import(), sync::ImportStepEnd::Done) << ::testing::PrintToString(progress.messages);
  const std::string dump = Dump();
  if (const char* write = std::getenv("QUORVEL_WRITE_IMPORT_DUMP"); write != nullptr && *write != '\0') {
    std::ofstream(write, std::ios::binary) << dump;
    GTEST_SKIP() << "the dump was written to " << write;
  }
  const std::string keptPath = qv::testing::SourcePath("addin/session/tests/data/import_dump.txt");
  std::ifstream keptFile(keptPath, std::ios::binary);
  ASSERT_TRUE(keptFile) << keptPath;
  std::ostringstream kept;
  kept << keptFile.rdbuf();
  // Line by line, so a difference shows where it is.
  std::istringstream a(kept.str());
  std::istringstream b(dump);
  std::string lineA;
  std::string lineB;
  int line = 0;
  std::string where;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    ++line;
    if (!moreA && !moreB) break;
    if (moreB && lineB.rfind("== ", 0) == 0) where = lineB;
    ASSERT_EQ(moreA ? lineA : "(end)", moreB ? lineB : "(end)") << "line " << line << " of " << where;
  }
}

}  // namespace
}  // namespace qv::session
