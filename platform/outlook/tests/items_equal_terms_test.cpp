// Items::FindEqualToAny answers a batch of terms without looking up those
// on a field no item of the folder holds. Whatever it skips, its items must
// be those a reading of every item of the folder, field by field, picks,
// in the folder's order - before and after this session or another
// connection to the store file fills such a field for the first time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "testing/test_environment.h"

namespace qv::outlook::testing {
namespace {

using EqualTerms = std::vector<std::pair<std::string, std::string>>;

struct EqualTermsCase {
  const char* what;
  EqualTerms terms;
};

// Email2Address and Email3Address are held by no contact as made.
const EqualTermsCase kEqualTermsCases[] = {
    {"the held field alone", {{"Email1Address", "a@x.test"}, {"Email1Address", "C@X.TEST"}}},
    {"a value in every field",
     {{"Email1Address", "b@x.test"}, {"Email2Address", "b@x.test"}, {"Email3Address", "b@x.test"}}},
    {"values in the unheld fields alone",
     {{"Email2Address", "a@x.test"}, {"Email2Address", "new@x.test"}, {"Email3Address", "new@x.test"}}},
    {"one unheld term", {{"Email3Address", "new@x.test"}}},
    {"unheld fields between held ones",
     {{"Email2Address", "new@x.test"}, {"Email1Address", "c@x.test"}, {"Email3Address", "other@x.test"},
      {"CompanyName", "Acme"}}},
    {"nothing matches anywhere", {{"Email1Address", "nobody@x.test"}, {"Email2Address", "nobody@x.test"}}},
};

class ItemsEqualTermsTest : public StoreFileSessionTest {
 protected:
  void SetUp() override {
    StoreFileSessionTest::SetUp();
    folder_ = fixture_.file->Root()->CreateSubfolder("Searched", "IPF.Contact");
    const std::pair<const char*, const char*> made[] = {
        {"Ann", "a@x.test"}, {"Bob", "b@x.test"}, {"Cid", "c@x.test"}, {"Dee", ""}, {"Eve", "a@x.test"}};
    for (const auto& [name, mail] : made) {
      ItemPtr c = std::make_shared<Items>(session_, folder_)->Add(Variant(std::string("IPM.Contact")));
      c->SetField("FullName", Variant(std::string(name)));
      if (*mail) c->SetField("Email1Address", Variant(std::string(mail)));
      if (std::string(name) == "Dee") c->SetField("CompanyName", Variant(std::string("Acme")));
      c->Save();
    }
  }

  // The items any term holds for, found by reading each item's fields.
  std::vector<std::string> ReadOneByOne(const EqualTerms& terms) {
    std::vector<std::string> out;
    auto items = std::make_shared<Items>(session_, folder_);
    for (long i = 1; i <= items->Count(); ++i) {
      ItemPtr item = items->Item(Variant::Long(i));
      for (const auto& [field, text] : terms) {
        if (vb::LCase(item->GetField(field).ToString()) == vb::LCase(text)) {
          out.push_back(item->EntryId());
          break;
        }
      }
    }
    return out;
  }

  std::vector<std::string> Found(const EqualTerms& terms) {
    auto items = std::make_shared<Items>(session_, folder_);
    std::vector<std::string> out;
    for (ItemPtr i = items->FindEqualToAny(terms); i; i = items->FindNext()) out.push_back(i->EntryId());
    return out;
  }

  void ExpectEveryCaseAsReadOneByOne(const std::string& when) {
    for (const EqualTermsCase& c : kEqualTermsCases) {
      EXPECT_EQ(Found(c.terms), ReadOneByOne(c.terms)) << when << ": " << c.what;
    }
  }

  mapi::FolderPtr folder_;
};

TEST_F(ItemsEqualTermsTest, TermsOnUnheldFieldsFindWhatReadingEveryItemFinds) {
  ExpectEveryCaseAsReadOneByOne("as made");
  EXPECT_EQ(Found(kEqualTermsCases[0].terms).size(), 3u) << "the held field is searched";
  EXPECT_TRUE(Found(kEqualTermsCases[2].terms).empty());

  // This session fills Email2Address of one contact.
  ItemPtr bob = std::make_shared<Items>(session_, folder_)->Find("[FullName] = 'Bob'");
  ASSERT_TRUE(bob);
  bob->SetField("Email2Address", Variant(std::string("new@x.test")));
  bob->Save();
  ExpectEveryCaseAsReadOneByOne("after this session fills a field");
  EXPECT_EQ(Found(kEqualTermsCases[2].terms), std::vector<std::string>{bob->EntryId()});
}

TEST_F(ItemsEqualTermsTest, AnItemAnotherConnectionAddsWithAnUnheldFieldIsFound) {
  // Asked once, so that the folder's answer for the fields is read and kept.
  ExpectEveryCaseAsReadOneByOne("as made");
  auto items = std::make_shared<Items>(session_, folder_);
  const mapi::Restriction r = items->Compile("[Email3Address] = 'x'");
  ASSERT_EQ(r.kind, mapi::Restriction::Kind::Property);

  mapi::StorePtr theirs = mapi::Store::Open(path_);
  mapi::MessagePtr added = theirs->FolderById(folder_->Id())->CreateMessage();
  added->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
  added->Set(r.tag, mapi::PropValue::String("NEW@x.test"));
  added->SaveChanges();

  ExpectEveryCaseAsReadOneByOne("after another connection's item");
  EXPECT_EQ(Found(kEqualTermsCases[3].terms).size(), 1u) << "the other connection's item is found";
  EXPECT_EQ(Found(kEqualTermsCases[2].terms).size(), 1u);
}

}  // namespace
}  // namespace qv::outlook::testing
