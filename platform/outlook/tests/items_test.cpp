// Folder contents: Add, Item, Find/FindNext, Restrict, Sort, user fields in
// filters, and the client's errors for bad filters and ids.
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

#include "platform/mapi/propvalue.h"
#include "platform/outlook/userfields.h"

namespace qv::outlook::testing {
namespace {

class ItemsTest : public ClientTest {
 protected:
  // Three saved contacts with a user property qvSearchKey on two of them.
  void Fill() {
    // Acme and acme differ only in case, so a comparison that ignores case finds two contacts.
    // Baker's and O'Brien carry an apostrophe, which a filter has to write doubled.
    for (auto [name, company, key] : {std::tuple<const char*, const char*, const char*>{"Ann Able", "Acme", "K1"},
                                      {"Bob O'Brien", "Baker's", ""},
                                      {"Cid Cole", "acme", "K3"}}) {
      auto c = NewItem(olContactItem);
      c->SetField("FullName", name);
      c->SetField("CompanyName", company);
      // An empty key means that the property is not added at all, so Bob stands for an item
      // without the field rather than one holding an empty text.
      if (*key) c->UserProps()->Add("qvSearchKey", olText, true, 0)->SetValue(key);
      c->Save();
    }
  }
  // Reads the names in the collection's own order, so one comparison checks both which items it
  // holds and how they are sorted.
  std::vector<std::string> Names(Items& items) {
    std::vector<std::string> out;
    for (auto& v : items.Enumerate()) out.push_back(AsItem(v)->GetField("FullName").ToString());
    return out;
  }
};

TEST_F(ItemsTest, FindRestrictAndSortByBuiltInAndUserFields) {
  Fill();
  auto items = ItemsOf(Folder(olFolderContacts));
  EXPECT_EQ(items->Count(), 3);

  // Matches Ann's Acme and Cid's acme. Find gives the first in folder order, FindNext goes on from
  // there, and null marks the end.
  auto found = items->Find("[CompanyName] = 'ACME'");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetField("FullName").ToString(), "Ann Able");
  auto next = items->FindNext();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->GetField("FullName").ToString(), "Cid Cole");
  EXPECT_EQ(items->FindNext(), nullptr);

  // Two apostrophes inside the quotes stand for one, so the text compared is Baker's.
  EXPECT_EQ(items->Find("[CompanyName] = 'Baker''s'")->GetField("FullName").ToString(), "Bob O'Brien");
  EXPECT_EQ(items->Find("[qvSearchKey] = 'k3'")->GetField("FullName").ToString(), "Cid Cole");

  // Greater than the empty text is how a filter asks for items that hold the field: Bob, who has
  // no key, drops out.
  auto keyed = items->Restrict("[qvSearchKey] > ''");
  EXPECT_EQ(Names(*keyed), (std::vector<std::string>{"Ann Able", "Cid Cole"}));
  auto notAcme = items->Restrict("NOT ([CompanyName] = 'acme')");
  EXPECT_EQ(Names(*notAcme), (std::vector<std::string>{"Bob O'Brien"}));

  // Sort works on the collection itself, so both the enumeration and the index of Item follow it:
  // descending, number 1 is Cid Cole.
  items->Sort("[FullName]", true);
  EXPECT_EQ(Names(*items), (std::vector<std::string>{"Cid Cole", "Bob O'Brien", "Ann Able"}));
  EXPECT_EQ(items->Item(Variant::Long(1))->GetField("FullName").ToString(), "Cid Cole");
}

// The unread message is made between two read ones, so a filter that merely took the first or the
// last row would fail.
TEST_F(ItemsTest, UnreadFlagFilters) {
  auto inbox = Folder(olFolderInbox);
  auto read = mapi::testing::AddMessage(*inbox, "read one");
  read->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(mapi::MSGFLAG_READ));
  read->SaveChanges();
  auto unread = mapi::testing::AddMessage(*inbox, "new one");
  // Without the MSGFLAG_READ bit the message counts as unread; UnRead is that bit turned round.
  unread->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(0));
  unread->SaveChanges();
  auto first = mapi::testing::AddMessage(*inbox, "read two");
  first->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(mapi::MSGFLAG_READ));
  first->SaveChanges();
  auto items = ItemsOf(inbox);
  auto r = items->Restrict("[UnRead] = True");
  ASSERT_EQ(r->Count(), 1);
  EXPECT_EQ(r->Item(Variant::Long(1))->Subject(), "new one");
  EXPECT_TRUE(r->Item(Variant::Long(1))->UnRead());
}

TEST_F(ItemsTest, UserFieldsGoToTheFoldersFieldList) {
  auto c = NewItem(olContactItem);
  auto status = c->UserProps()->Add("qvStatus", olText, true, 0);
  c->UserProps()->Add("qvDue", olDateTime, true, 0);
  // The third argument decides whether the field goes to the folder's list as well. With false it
  // stays on the item, so the folder lists two fields while the item counts three.
  c->UserProps()->Add("qvLocal", olNumber, false, 0);
  auto fields = FolderUserFields(*Folder(olFolderContacts));
  EXPECT_EQ(fields, (std::vector<UserFieldDef>{{"qvStatus", olText, 0}, {"qvDue", olDateTime, 0}}));
  // The stored value starts with the number of records that follow; each
  // name is followed by 38 bytes ending in W.
  auto blob = EncodeUserFields(fields);
  EXPECT_EQ(blob[0], 2);
  EXPECT_EQ(DecodeUserFields(blob), fields);
  // Same name and type again: the same property; another type: E_FAIL.
  EXPECT_EQ(c->UserProps()->Add("QVSTATUS", olText, true, 0)->Name(), "qvStatus");
  // ADD_FAILURE records the failure without throwing, so the catch below sees only what Add
  // raises.
  try {
    c->UserProps()->Add("qvStatus", olNumber, true, 0);
    ADD_FAILURE() << "a second type for the same name was accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::E_FAIL);
  }
  // Still qvStatus, qvDue and qvLocal: neither the repeated Add nor the refused one left a
  // property behind.
  EXPECT_EQ(c->UserProps()->Count(), 3);
  EXPECT_EQ(status->Type(), olText);
  // A date property nobody has set reads as the serial that stands for no date.
  EXPECT_EQ(c->UserProps()->Find("qvDue")->Value().ToDate().serial, kNoDateSerial);
}

// A collection keeps the fields its filters resolved, and resolves them
// again once the store changes: held across a change of the folder's field
// list, it answers as a collection made afterwards does.
TEST_F(ItemsTest, HeldCollectionResolvesFieldsAgainAfterTheFieldListChanges) {
  Fill();
  auto folder = Folder(olFolderContacts);
  auto dan = NewItem(olContactItem);
  // Dan is the only holder of qvRank, stored as the number 7; the first filter can find nobody
  // else.
  dan->SetField("FullName", "Dan Dee");
  dan->UserProps()->Add("qvRank", olNumber, true, 0)->SetValue(Variant(7.0));
  dan->Save();
  auto held = ItemsOf(folder);
  auto nameFound = [](const ItemPtr& item) { return item ? item->GetField("FullName").ToString() : std::string("-"); };
  const std::vector<std::string> filters = {"[qvRank] = 7", "[qvSearchKey] = 'k3'"};
  std::vector<std::string> before;
  // Searching here makes the held collection resolve both fields before the field list changes,
  // which the second half of the test depends on.
  for (const auto& f : filters) {
    before.push_back(nameFound(held->Find(f)));
    EXPECT_EQ(before.back(), nameFound(ItemsOf(folder)->Find(f))) << f;
  }
  EXPECT_EQ(before, (std::vector<std::string>{"Dan Dee", "Cid Cole"}));

  // The field list now says qvRank holds text: the numbers stored are no
  // longer what a filter on it compares.
  AddFolderUserField(*folder, UserFieldDef{"qvRank", olText, 0});
  std::vector<std::string> after;
  for (const auto& f : filters) {
    // The new collection sets the yardstick, and the held one, which resolved its fields under the
    // old list, has to match it.
    after.push_back(nameFound(ItemsOf(folder)->Find(f)));
    EXPECT_EQ(nameFound(held->Find(f)), after.back()) << f;
  }
  // Guards the test itself: if the new type changed no answer, a held collection with outdated
  // fields would pass the loop above too.
  EXPECT_NE(after, before) << "the change made no difference to a new collection";
}

TEST_F(ItemsTest, FilterErrorsAreTheClients) {
  Fill();
  auto items = ItemsOf(Folder(olFolderContacts));
  struct Case {
    std::string filter;
    std::string descriptionStart;
  };
  // Three kinds of refusal: a quote left open, a name that is not known, and names that are known
  // but may not stand in a condition.
  const Case cases[] = {
      {"[CompanyName] = 'Acme", "Cannot parse condition."},
      {"[NoSuchField] = 'x'", "The property \"NoSuchField\" is unknown."},
      {"[EntryID] = '00'", "The property \"EntryID\" in the condition is not valid."},
      {"[Body] = 'x'", "The property \"Body\" in the condition is not valid."},
  };
  for (const auto& c : cases) {
    try {
      items->Find(c.filter);
      ADD_FAILURE() << "accepted: " << c.filter;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::Exception) << c.filter;
      // rfind with position 0 can match only at the start, so a result of 0 means the description
      // begins with the expected text.
      EXPECT_EQ(e.Description().rfind(c.descriptionStart, 0), 0u) << e.Description();
    }
  }
  EXPECT_EQ(items->Count(), 3) << "a bad filter changes nothing";
}

// A search by terms finds what Find finds for the filter that writes the
// same terms out, item for item and in the same order, FindNext included.
TEST_F(ItemsTest, FindEqualToAnyFindsWhatTheFilterOfItsTermsFinds) {
  Fill();
  for (auto [name, mail1, mail2] : {std::tuple<const char*, const char*, const char*>{"Dee Dunn", "dee@x.test", ""},
                                    {"Eve O'Hara", "o'hara@x.test", "DEE@x.test"},
                                    {"Fay Fox", "", "fay@x.test"}}) {
    auto c = NewItem(olContactItem);
    c->SetField("FullName", name);
    if (*mail1) c->SetField("Email1Address", mail1);
    if (*mail2) c->SetField("Email2Address", mail2);
    c->Save();
  }
  using Terms = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    Terms terms;
  };
  // In the case of other fields Ann matches twice, by company and by key, and must still come
  // once: the whole folder gives Ann, Cid and Fay, in folder order and not in the order of the
  // terms.
  const Case cases[] = {
      {"one term", {{"Email1Address", "dee@x.test"}}},
      {"one term, another case", {{"Email1Address", "DEE@X.TEST"}}},
      {"one term, no match", {{"Email1Address", "nobody@x.test"}}},
      {"an apostrophe", {{"Email1Address", "o'hara@x.test"}}},
      {"one value in two fields",
       {{"Email1Address", "dee@x.test"}, {"Email2Address", "dee@x.test"}, {"Email3Address", "dee@x.test"}}},
      {"several values, fields in turn",
       {{"Email1Address", "fay@x.test"},
        {"Email1Address", "o'hara@x.test"},
        {"Email2Address", "fay@x.test"},
        {"Email2Address", "o'hara@x.test"}}},
      {"other fields", {{"CompanyName", "acme"}, {"FullName", "Fay Fox"}, {"qvSearchKey", "K1"}}},
      {"a field with blanks round its name", {{" Email2Address ", "fay@x.test"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string filter;
    // Joins the terms with OR, each as a bracketed field compared with its quoted value. A field
    // name is put in as it is, blanks included, so the filter and the terms are asked for the same
    // name.
    for (const auto& [field, value] : c.terms) {
      if (!filter.empty()) filter += " OR ";
      filter += "[" + field + "] = " + Quote(value);
    }
    // The second collection leaves Ann out, so the search by terms has to keep to the rows of a
    // restricted collection: for the other fields it gives only Cid and Fay.
    for (const std::shared_ptr<Items>& items :
         {ItemsOf(Folder(olFolderContacts)), ItemsOf(Folder(olFolderContacts))->Restrict("[FullName] <> 'Ann Able'")}) {
      std::vector<std::string> byFilter;
      for (ItemPtr i = items->Find(filter); i; i = items->FindNext()) byFilter.push_back(i->GetField("FullName").ToString());
      std::vector<std::string> byTerms;
      for (ItemPtr i = items->FindEqualToAny(c.terms); i; i = items->FindNext()) {
        byTerms.push_back(i->GetField("FullName").ToString());
      }
      EXPECT_EQ(byTerms, byFilter) << filter;
      // Terms handed over (a lone term's text taken, not copied) find the same.
      std::vector<std::string> byHandedTerms;
      for (ItemPtr i = items->FindEqualToAny(Terms(c.terms)); i; i = items->FindNext()) {
        byHandedTerms.push_back(i->GetField("FullName").ToString());
      }
      EXPECT_EQ(byHandedTerms, byFilter) << filter;
    }
  }
  // The same items as found by the filter, not only the same names.
  auto items = ItemsOf(Folder(olFolderContacts));
  // Only Eve holds this address in the second field; Dee has it in the first and must not be
  // found.
  const ItemPtr first = items->FindEqualToAny({{"Email2Address", "dee@x.test"}});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetField("FullName").ToString(), "Eve O'Hara");
  EXPECT_EQ(first->GetField("EntryID").ToString(), items->Find("[Email2Address] = 'dee@x.test'")->GetField("EntryID").ToString());
  // No terms: nothing, and FindNext has nothing to go on with.
  ASSERT_TRUE(items->Find("[CompanyName] = 'acme'"));
  // The Find just before has a second match waiting, Cid Cole. The search without terms has to
  // drop it, or the FindNext below would hand it out.
  EXPECT_EQ(items->FindEqualToAny({}), nullptr);
  EXPECT_EQ(items->FindNext(), nullptr);
  // A field no filter may name raises as the filter does.
  for (const char* field : {"NoSuchField", "Body"}) {
    // These start empty and are filled only when something is raised, so a call that accepts the
    // field shows up as an empty text in the checks below.
    std::string byFilter;
    std::string byTerms;
    try {
      items->Find(std::string("[") + field + "] = 'x'");
    } catch (const AutomationError& e) {
      byFilter = e.Description();
    }
    try {
      items->FindEqualToAny({{field, "x"}});
    } catch (const AutomationError& e) {
      byTerms = e.Description();
    }
    std::string byKeptTerms;
    // A const vector cannot be moved from, so this covers terms that are lent, next to the
    // temporary handed over above.
    const Terms kept{{field, "x"}};
    try {
      items->FindEqualToAny(kept);
    } catch (const AutomationError& e) {
      byKeptTerms = e.Description();
    }
    EXPECT_FALSE(byFilter.empty()) << field;
    EXPECT_EQ(byTerms, byFilter) << field;
    EXPECT_EQ(byKeptTerms, byFilter) << field;
  }
}

// The first match of one comparison found without a collection is the one
// a new collection's search by the same term finds - by a key with one
// holder, several or none, in any case, by a field the index does not
// settle - and raises as that search does; after a key is changed, an item
// is deleted and another moved away, the two still agree.
TEST_F(ItemsTest, FindFirstEqualFindsWhatANewCollectionFinds) {
  Fill();
  // Dee makes a third holder of Acme, after Ann and Cid, and the only holder of the e-mail
  // address.
  auto extra = SavedContact("Dee Dunn");
  extra->SetField("CompanyName", "Acme");
  extra->SetField("Email1Address", "dee@x.test");
  extra->Save();
  const FolderObjPtr folder = session->WrapFolder(Folder(olFolderContacts));
  // K1 has one holder, K9 none and ACME three. The blanks round some names and the empty value
  // must be treated just as the collection's search treats them.
  const std::pair<const char*, const char*> terms[] = {
      {"qvSearchKey", "K1"},         {"qvSearchKey", "k3"},       {"qvSearchKey", "K9"},
      {"CompanyName", "ACME"},       {"FullName", "Bob O'Brien"}, {" Email1Address ", "DEE@x.test"},
      {"Email1Address", "nobody"},   {"Subject", "Cid Cole"},     {"qvSearchKey", ""},
      {"  CompanyName", "acme"},     {"qvSearchKey   ", "K3"},
  };
  // Gives a missing item a text of its own, so that two searches finding nothing agree and one
  // finding nothing while the other succeeds does not.
  const auto entryIdOf = [](const ItemPtr& item) { return item ? item->EntryId() : std::string("(none)"); };
  const auto agree = [&](const std::string& when) {
    for (const auto& [field, text] : terms) {
      SCOPED_TRACE(when + ": [" + field + "] = '" + text + "'");
      // A new collection for each term, so nothing kept from an earlier search or from before a
      // write can shape the answer compared with.
      const ItemPtr byCollection = ItemsOf(folder->Folder())->FindEqualToAny({{field, text}});
      const ItemPtr first = Items::FindFirstEqual(*folder, field, text);
      EXPECT_EQ(entryIdOf(first), entryIdOf(byCollection));
      if (first) {
        EXPECT_EQ(first->TypeName(), "ContactItem");
      }
    }
  };
  agree("as saved");
  EXPECT_TRUE(Items::FindFirstEqual(*folder, "qvSearchKey", "k1")) << "a key is found in any case";
  EXPECT_FALSE(Items::FindFirstEqual(*folder, "qvSearchKey", "K9"));

  // A name of blanks only must raise as well, although blanks round a real name are accepted.
  for (const char* field : {"NoSuchField", "Body", "   "}) {
    std::string byCollection;
    std::string first;
    try {
      ItemsOf(folder->Folder())->FindEqualToAny({{field, "x"}});
    } catch (const AutomationError& e) {
      byCollection = e.Description();
    }
    try {
      Items::FindFirstEqual(*folder, field, "x");
    } catch (const AutomationError& e) {
      first = e.Description();
    }
    EXPECT_FALSE(first.empty()) << field;
    EXPECT_EQ(first, byCollection) << field;
  }

  auto items = ItemsOf(folder->Folder());
  // Both are fetched before the key changes, and found by name, which the changes below leave
  // alone.
  const ItemPtr ann = items->Find("[FullName] = 'Ann Able'");
  const ItemPtr cid = items->Find("[FullName] = 'Cid Cole'");
  ASSERT_TRUE(ann);
  ASSERT_TRUE(cid);
  // Moves Ann from K1 to K3: K3 then has two holders, Ann and Cid, and K1 has none. Deleting Cid
  // afterwards leaves Ann as the one holder of K3.
  ann->UserProps()->Find("qvSearchKey")->SetValue(Variant("K3"));
  ann->Save();
  agree("a key given to a second holder");
  EXPECT_TRUE(Items::FindFirstEqual(*folder, "qvSearchKey", "K3"));
  EXPECT_FALSE(Items::FindFirstEqual(*folder, "qvSearchKey", "K1"));
  cid->Delete();
  agree("one holder deleted");
  extra->Move(Folder(olFolderTasks));
  agree("an item moved away");
  // Dee was the only contact with this address, so once she is in the tasks folder a search of
  // this folder must come back empty.
  EXPECT_FALSE(Items::FindFirstEqual(*folder, "Email1Address", "dee@x.test"));
}

// The collection a folder makes in C++ is the one its Items member gives:
// the same rows, and followed by the session for the contents' events.
TEST_F(ItemsTest, NewItemsIsTheCollectionOfTheItemsMember) {
  Fill();
  const FolderObjPtr folder = session->WrapFolder(Folder(olFolderContacts));
  const std::shared_ptr<Items> made = folder->NewItems();
  // Goes through the member by its name, as automation does, to compare its collection with the
  // one from the C++ call.
  const Variant byName = GetMember(Variant(folder), "Items");
  const std::shared_ptr<Items> named = std::dynamic_pointer_cast<Items>(byName.AsObject());
  ASSERT_TRUE(made);
  ASSERT_TRUE(named);
  EXPECT_NE(made, named) << "a new collection each time, as the member gives";
  EXPECT_EQ(made->TypeName(), named->TypeName());
  EXPECT_EQ(made->Folder()->Id(), named->Folder()->Id());
  EXPECT_EQ(made->EntryIds(), named->EntryIds());
  EXPECT_EQ(made->Count(), 3);
  // One counter for each collection, to show that both raise the event, once each, rather than one
  // of them twice.
  int madeAdds = 0;
  int namedAdds = 0;
  const Connection madeHook = made->Events().On("ItemAdd", [&madeAdds](Args&) { ++madeAdds; });
  const Connection namedHook = named->Events().On("ItemAdd", [&namedAdds](Args&) { ++namedAdds; });
  // A new item enters the folder only when saved, so the one event and the fourth row both come
  // from the Save.
  auto c = NewItem(olContactItem);
  c->SetField("FullName", "Dan Dale");
  c->Save();
  EXPECT_EQ(madeAdds, 1);
  EXPECT_EQ(namedAdds, 1);
  // The same collection counted three before the save, so a held collection has to take in the new
  // row.
  EXPECT_EQ(made->Count(), 4);
  EXPECT_EQ(made->EntryIds(), named->EntryIds());
}

// Every save of an item with user properties names its fields to the
// folder's list: a field the list holds as it is writes nothing, a new one,
// another type or another spelling of the name is written.
TEST_F(ItemsTest, AFolderFieldAddedAgainAsItIsWritesNothing) {
  auto contacts = Folder(olFolderContacts);
  mapi::Store& store = *contacts->GetStore();
  struct Step {
    const char* what;
    UserFieldDef field;
    bool writes;
  };
  // The steps build on each other and must run in this order: repeating QVREGION writes nothing
  // only because the step before stored that spelling.
  const Step steps[] = {
      {"a new field", {"qvRegion", olText, 0}, true},
      {"the same again", {"qvRegion", olText, 0}, false},
      {"the same in another case of its name", {"QVREGION", olText, 0}, true},
      {"that spelling again", {"QVREGION", olText, 0}, false},
      {"another type", {"QVREGION", olNumber, 0}, true},
      {"another format", {"QVREGION", olNumber, 1}, true},
  };
  for (const auto& step : steps) {
    // Whether something was written is read from the store's change count, taken right before the
    // call.
    const std::uint64_t before = store.ChangeCount();
    AddFolderUserField(*contacts, step.field);
    EXPECT_EQ(store.ChangeCount() != before, step.writes) << step.what;
    const auto fields = FolderUserFields(*contacts);
    // The list keeps one field throughout: another case of the name, another type or another
    // format replaces the entry instead of adding a second.
    ASSERT_EQ(fields.size(), 1u) << step.what;
    EXPECT_EQ(fields.front(), step.field) << step.what;
  }
}

TEST_F(ItemsTest, KnowsFieldAnswersWhatAFilterMayName) {
  Fill();
  auto contacts = Folder(olFolderContacts);
  // A field that only the folder's list names, with no item holding it, has to be known too.
  AddFolderUserField(*contacts, UserFieldDef{"qvRegion", olText, 0});
  auto items = ItemsOf(contacts);
  // A name must be one whole field name. Put between brackets as it is, the one with OR in it
  // would read as a condition on FileAs followed by the start of another on Subject, so it must
  // count as unknown.
  const std::pair<const char*, bool> cases[] = {
      {"FileAs", true},          {"companyname", true},  {"UnRead", true},      {"qvRegion", true},
      {"qvSearchKey", true},     {"NoSuchField", false}, {"EntryID", false},    {"Body", false},
      {"", false},               {"  ", false},          {"FileAs] = 'x' OR [Subject", false},
      {"[FileAs", false},
  };
  for (const auto& [name, known] : cases) EXPECT_EQ(items->KnowsField(name), known) << '"' << name << '"';
  EXPECT_EQ(items->Count(), 3) << "asking filters nothing";
}

TEST_F(ItemsTest, AddMakesTheFoldersDefaultClassOrTheOneAsked) {
  auto contacts = ItemsOf(Folder(olFolderContacts));
  // An empty Variant asks for the folder's own kind: a contact here, a mail item in the inbox
  // below.
  EXPECT_EQ(contacts->Add(Variant())->TypeName(), "ContactItem");
  // A text names the message class. The longer class is kept as given, and the item still counts
  // as a contact.
  auto custom = contacts->Add(Variant("IPM.Contact.Customer"));
  EXPECT_EQ(custom->MessageClass(), "IPM.Contact.Customer");
  EXPECT_EQ(custom->Get("Class").ToLong(), olContact);
  // A number names the kind of item, and it wins over the folder's default: a contacts folder
  // makes a task.
  EXPECT_EQ(contacts->Add(Variant::Long(olTaskItem))->TypeName(), "TaskItem");
  EXPECT_EQ(ItemsOf(Folder(olFolderInbox))->Add(Variant())->TypeName(), "MailItem");
  EXPECT_EQ(contacts->Count(), 0) << "new items are not in the folder until saved";
}

TEST_F(ItemsTest, GetItemFromIdFindsTheSameObjectAndReportsBadIds) {
  auto c = SavedContact("Dee Dorn");
  auto again = session->Namespace()->GetItemFromID(c->EntryId(), c->StoreId());
  // Compares the pointers, not the contents: as long as the test holds the contact, its id must
  // lead to that very object.
  EXPECT_EQ(again, c) << "a saved item that is alive is handed out again";
  auto byIdOnly = session->Namespace()->GetItemFromID(c->EntryId(), "");
  EXPECT_EQ(byIdOnly, c);
  // Nothing at all, text that is not hexadecimal, and hexadecimal digits that name no item. Which
  // error number is raised is left open, only that it is not zero.
  for (std::string bad : {"", "XYZ", "00112233"}) {
    try {
      session->Namespace()->GetItemFromID(bad, "");
      ADD_FAILURE() << "accepted " << bad;
    } catch (const AutomationError& e) {
      EXPECT_NE(e.Number(), 0);
    }
  }
  c->Delete();
  // The test still holds the object after Delete, but it no longer stands for an item: reading a
  // field and saving both raise.
  EXPECT_THROW(c->GetField("FullName"), AutomationError);
  try {
    c->Save();
    ADD_FAILURE();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Description(), "The item has been moved or deleted.");
  }
}

TEST_F(ItemsTest, FoldersAddCopyRenameAndPaths) {
  auto contacts = session->WrapFolder(Folder(olFolderContacts));
  auto sub = std::make_shared<Folders>(session, contacts->Folder());
  auto added = sub->Add("Customers", olFolderContacts);
  EXPECT_EQ(added->DefaultMessageClass(), "IPM.Contact");
  // A second folder of the same name under one parent is refused, and the count of one at the end
  // shows that it left nothing behind.
  EXPECT_THROW(sub->Add("Customers", olFolderContacts), AutomationError);
  added->SetName("Clients");
  // The folder is found under its new name, in another case.
  EXPECT_EQ(sub->Item(Variant("clients"))->Name(), "Clients");
  // Takes what follows the last backslash, the folder's own part of the path, which has to show
  // the new name. The next check wants the path to start with two backslashes.
  EXPECT_EQ(added->FolderPath().substr(added->FolderPath().rfind('\\') + 1), "Clients");
  EXPECT_EQ(added->FolderPath().rfind("\\\\", 0), 0u);
  EXPECT_EQ(sub->Count(), 1);
}

// The collection reads its rows again after changes made around the client:
// through another store object on the same file (another program), one
// that keeps the number of items (a subject changed under a sort) too.
TEST_F(ItemsTest, ChangesMadeThroughAnotherConnectionAreSeen) {
  // Declared ahead of the stores: locals are destroyed in reverse order, so the directory goes
  // after the store pointers declared here.
  mapi::testing::TempDir dir;
  const std::string path = dir.File("shared.qvstore");
  mapi::StorePtr ours = fixture.profile->CreateStoreFile(path);
  mapi::FolderPtr inbox = ours->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  mapi::testing::AddMessage(*inbox, "b second");
  mapi::testing::AddMessage(*inbox, "c third");
  auto items = ItemsOf(inbox);
  items->Sort("[Subject]", false);
  // Reads through the same sorted collection at each call, so a second call shows whether it
  // notices changes made since the first.
  auto subjects = [&] {
    std::vector<std::string> out;
    for (auto& v : items->Enumerate()) out.push_back(AsItem(v)->GetField("Subject").ToString());
    return out;
  };
  ASSERT_EQ(subjects(), (std::vector<std::string>{"b second", "c third"}));

  mapi::StorePtr other = mapi::Store::Open(path);
  mapi::FolderPtr otherInbox = other->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  mapi::testing::AddMessage(*otherInbox, "d fourth");
  // The held collection has to count the row the other connection added.
  EXPECT_EQ(items->Count(), 3);
  for (const auto& m : otherInbox->Messages()) {
    // Changes just the one subject. The number of rows stays at three, so a collection that
    // watched only the count would keep its old order.
    if (m->GetString(mapi::tags::PR_SUBJECT) != "c third") continue;
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("a first"));
    m->SaveChanges();
  }
  // The changed message moves from behind b second to the front, which shows that the sort was
  // done again on the new subject.
  EXPECT_EQ(subjects(), (std::vector<std::string>{"a first", "b second", "d fourth"}));
}

}  // namespace
}  // namespace qv::outlook::testing
