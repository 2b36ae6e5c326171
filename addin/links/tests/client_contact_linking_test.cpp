// ClientObject.AddLink, called by name as forms' scripts and imports call
// it, on the client's own items.
#include "addin/links/client_contact_linking.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/links/test_support/links_session_fixture.h"
#include "platform/automation/object.h"

namespace qv::links {
namespace {

// AddLink is called by name on the global object with real saved items, and its effects are read
// back from three places: the item's client Links, its link-list field and the link records. The
// activity in the shared session state decides whether the company's key also goes into the link
// list, so a test sets it before the call. A task gets a client link, while a contact gets a link
// record instead.
class ClientContactLinkingTest : public test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    HandMembers(members);
  }
  // The item that receives the link comes first and the item linked to it second.
  void AddLink(const Variant& to, const Variant& from) {
    CallMember(Variant(ObjectPtr(global)), "AddLink", {to, from});
  }
  // Declared before the members, which are constructed from it.
  runtime::SessionState state;
  ClientContactLinking members{linking, records, state};
};

struct ImportListCase {
  const char* what;
  const char* activity;
  std::string listBefore;
  // The list after: "<list>" stands for the list before, "<key>" for the
  // company's search key.
  std::string listAfter;
};

// The list is put in before the key, so key marks inside the list are expanded too. With the key
// K, "AAAA;<key>;" becomes "AAAA;K;". The search restarts at the beginning after each replacement,
// so a value must not contain its own mark or the loop would not end.
std::string ClientLinkingExpand(std::string text, const std::string& list, const std::string& key) {
  for (auto [mark, value] : {std::pair<std::string, std::string>{"<list>", list}, {"<key>", key}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
  }
  return text;
}

TEST_F(ClientContactLinkingTest, AnImportAlsoPutsTheKeyIntoAnotherItemsLinkListOnce) {
  const std::vector<ImportListCase> cases = {
      {"no import", "", "", ""},
      {"an import, empty list", kImportActivity, "", "<key>;"},
      {"an import, a list without its last ';'", kImportActivity, "AAAA", "AAAA;<key>;"},
      {"an import, a list holding the key", kImportActivity, "<key>;", "<key>;"},
  };
  // One company serves all the rows, so the key stays the same, while each row gets a new task
  // whose links and list start empty.
  const Variant company = Of(SavedContact("Acme"));
  const std::string key = identity.SearchKey(company);
  for (const auto& c : cases) {
    state.ActivityState = Variant(std::string(c.activity));
    const Variant task = Of(SavedTask("Call"));
    const std::string before = ClientLinkingExpand(c.listBefore, "", key);
    // Rows with an empty list leave the field unwritten, so the import also has to cope with an
    // item that has no list yet.
    if (!before.empty()) fields.WriteUserProperty(task, kLinkListField, Variant(before));

    AddLink(task, company);

    // The client link is made once in each row, even where the list already holds the key.
    EXPECT_EQ(OutlookLinks(task), 1) << c.what;
    EXPECT_EQ(Text(task, kLinkListField), ClientLinkingExpand(c.listAfter, before, key)) << c.what;
  }
}

TEST_F(ClientContactLinkingTest, AContactLinkedDuringAnImportListsTheKeyOnce) {
  state.ActivityState = Variant(std::string(kImportActivity));
  const Variant company = Of(SavedContact("Acme"));
  const Variant contact = Of(SavedContact("Ann Lee"));
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  // AddLink is given the wrapper, yet the results are read from the contact it wraps.
  wrapper->With("GetClassItem", contact);

  AddLink(Variant(ObjectPtr(wrapper)), company);

  EXPECT_EQ(Text(contact, kLinkListField), identity.SearchKey(company) + ";");
  EXPECT_EQ(records.LinkedEntryIDs(contact).size(), 1u);
  EXPECT_EQ(OutlookLinks(contact), 0);
}

TEST_F(ClientContactLinkingTest, NothingOnEitherSideLinksNothing) {
  state.ActivityState = Variant(std::string(kImportActivity));
  const Variant company = Of(SavedContact("Acme"));
  const Variant task = Of(SavedTask("Call"));

  AddLink(task, Variant::Nothing());
  AddLink(Variant::Nothing(), company);

  EXPECT_EQ(OutlookLinks(task), 0);
  EXPECT_EQ(Text(task, kLinkListField), "");
  // Nothing passed as the second item is accepted quietly, but leaving the argument out raises an
  // error.
  EXPECT_THROW(CallMember(Variant(ObjectPtr(global)), "AddLink", {task}), AutomationError);
}

}  // namespace
}  // namespace qv::links
