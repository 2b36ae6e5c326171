// An item's link recordset and link list: reading, saving, adding and
// removing links by EntryID, on the client's own items.
#include "addin/links/link_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"

namespace qv::links {
namespace {

// Works on contacts that are really saved, so each has an EntryID and can be opened again by it.
// The recordset text and the link list are two separate user properties, and many tests here check
// that one changes while the other does not.
class LinkRecordsTest : public test::LinkPartsTest {
 protected:
  Variant Contact(const std::string& name) { return Of(SavedContact(name)); }
  std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  // A link recordset of these EntryIDs in its stored form.
  static std::string StoredText(const std::vector<std::string>& ids) {
    auto recordset = NewLinkRecordset();
    for (const auto& id : ids) {
      // Each row is begun with AddNew and committed with Update before the next. The ids are
      // written as given, so a text can hold ids that belong to no item.
      recordset->AddNew();
      recordset->Field(Variant(kLinkEntryIdField)).SetValue(Variant(id));
      recordset->Update();
    }
    return LinkRecordsetText(*recordset);
  }
};

struct StoredLinksCase {
  const char* what;
  std::string text;
  StoredLinks stored;
};

// Reading sorts the text into None, Read or Unreadable, yet in each case hands back a recordset
// with the single EntryID field. A caller therefore has to look at stored, since an unreadable
// text also gives no rows.
TEST_F(LinkRecordsTest, WhatTheStoredTextHoldsDecidesTheRecordsetRead) {
  // A proper recordset whose only column is not EntryID, so it is refused for its fields and not
  // for its form.
  auto other = ado::Recordset::Create();
  other->Fields().Append("Name", ado::adVarChar, 50);
  other->Open();
  other->AddNew();
  other->Field(Variant("Name")).SetValue(Variant("x"));
  other->Update();
  // The recordset after the DOCTYPE is one that reads well by itself, so the DTD alone is what
  // gets it refused.
  const std::string withDoctype =
      "<!DOCTYPE xml [<!ENTITY e 'x'>]>" + StoredText({"00AA"});
  const std::vector<StoredLinksCase> cases = {
      {"missing", "<none>", StoredLinks::None},
      {"empty", "", StoredLinks::None},
      {"a link recordset", StoredText({"00AA", "00BB"}), StoredLinks::Read},
      {"text that is no recordset", "not a recordset", StoredLinks::Unreadable},
      {"a document with a DTD", withDoctype, StoredLinks::Unreadable},
      {"a recordset without EntryID", other->SaveToString(), StoredLinks::Unreadable},
      {"text over the limit", std::string(kLinkRecordsetMaxText + 1, ' '), StoredLinks::Unreadable},
  };
  for (const auto& c : cases) {
    const Variant contact = Contact("Ann Lee");
    if (c.text != "<none>") fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(c.text));

    LinkRecordsetRead read = records.ReadLinksRecordset(contact);

    EXPECT_EQ(read.stored, c.stored) << c.what;
    // A problem text is present exactly when the links are unreadable; missing and empty texts are
    // not problems.
    EXPECT_EQ(read.problem.empty(), c.stored != StoredLinks::Unreadable) << c.what << ": " << read.problem;
    // Asserted because the checks below dereference the recordset.
    ASSERT_TRUE(read.recordset) << c.what;
    ASSERT_EQ(read.recordset->Fields().Count(), 1) << c.what;
    EXPECT_EQ(read.recordset->Field(Variant(0)).Name(), kLinkEntryIdField) << c.what;
    EXPECT_EQ(read.recordset->Field(Variant(0)).Type(), ado::adVarChar) << c.what;
    EXPECT_EQ(read.recordset->Field(Variant(0)).DefinedSize(), kLinkEntryIdSize) << c.what;
    // The one readable case stores two ids, and the others must give no rows, not a partly read
    // recordset.
    EXPECT_EQ(read.recordset->RecordCount(), c.stored == StoredLinks::Read ? 2 : 0) << c.what;
  }
}

// Additions keep their order in both properties: the recordset holds the EntryIDs, and the list
// holds the matching search keys, each closed by a semicolon. Removal deals with the recordset
// alone.
TEST_F(LinkRecordsTest, ALinkListRoundTripsThroughTheStoredText) {
  const Variant contact = Contact("Ann Lee");
  std::vector<std::string> ids;
  std::string keys;
  for (const char* name : {"Acme", "Bolt Ltd", "Crane plc"}) {
    const Variant linked = Contact(name);
    ids.push_back(IdOf(linked));
    keys += identity.SearchKey(linked) + ";";
    EXPECT_EQ(records.AddLinkByID(contact, IdOf(linked)), LinkUpdate::Changed) << name;
  }

  EXPECT_EQ(records.LinkedEntryIDs(contact), ids);
  EXPECT_EQ(Text(contact, kLinkListField), keys);
  // The stored text is the recordset as XML, and reads back the same.
  const std::string stored = Text(contact, kLinksRecordsetField);
  EXPECT_EQ(ReadLinkRecordsetText(stored).stored, StoredLinks::Read);
  EXPECT_EQ(LinkRowEntryIds(*ReadLinkRecordsetText(stored).recordset), ids);

  EXPECT_EQ(records.RemoveLinkByID(contact, ids[1]), LinkUpdate::Changed);
  // Taking out the middle link must leave the first and third in their old order.
  EXPECT_EQ(records.LinkedEntryIDs(contact), (std::vector<std::string>{ids[0], ids[2]}));
  EXPECT_EQ(Text(contact, kLinkListField), keys) << "the list is the link rebuild's to recompute";
}

// Adding the same link three times, the last time with the id in lower case, must leave one row
// and one key. Only the first call reports Changed.
TEST_F(LinkRecordsTest, AddLinkByIdAddsOneRowAndTheKeyOnce) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  const std::string companyId = IdOf(company);
  std::string lowerId = companyId;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (auto& c : lowerId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  EXPECT_EQ(records.AddLinkByID(contact, companyId), LinkUpdate::Changed);
  EXPECT_EQ(records.AddLinkByID(contact, companyId), LinkUpdate::Unchanged);
  EXPECT_EQ(records.AddLinkByID(contact, lowerId), LinkUpdate::Unchanged) << "EntryIDs compare without case";

  // The row keeps the id as it was first given; the lower case form does not replace it.
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{companyId});
  const std::string key = identity.SearchKey(company);
  // With an empty key the last check would only compare with a lone semicolon.
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(Text(contact, kLinkListField), key + ";");
}

// While a WritesHeld object lives, additions for its item are kept back, and they are written when
// it goes out of scope. Callers must not notice in the meantime: duplicates, LinkExistsByID and
// LinkedEntryIDs already answer with the held links.
TEST_F(LinkRecordsTest, AdditionsHeldForAnItemAreWrittenOnceAsOneByOne) {
  const Variant company = Contact("Acme");
  const Variant other = Contact("Bob Roe");
  const Variant plain = Contact("Cy Poe");
  const Variant held = Contact("Ann Lee");
  const Variant third = Contact("Di Lu");
  // The plain contact gets the same links in the same order without a hold, as the measure for the
  // held one.
  records.AddLinkByID(plain, IdOf(company));
  records.AddLinkByID(plain, IdOf(other));
  {
    LinkRecords::WritesHeld once(records, held);
    EXPECT_EQ(records.AddLinkByID(held, IdOf(company)), LinkUpdate::Changed);
    EXPECT_EQ(Text(held, kLinksRecordsetField), "") << "nothing written before the hold ends";
    EXPECT_EQ(Text(held, kLinkListField), "");
    // What is held answers as the stored text would.
    EXPECT_EQ(records.AddLinkByID(held, IdOf(company)), LinkUpdate::Unchanged);
    EXPECT_TRUE(records.LinkExistsByID(held, company));
    EXPECT_EQ(records.AddLinkByID(held, IdOf(other)), LinkUpdate::Changed);
    EXPECT_EQ(records.LinkedEntryIDs(held), (std::vector<std::string>{IdOf(company), IdOf(other)}));
    {
      // One item at a time: another is written at once.
      LinkRecords::WritesHeld second(records, third);
      EXPECT_EQ(records.AddLinkByID(third, IdOf(company)), LinkUpdate::Changed);
      EXPECT_EQ(Text(third, kLinkListField), identity.SearchKey(company) + ";");
    }
    // The end of the inner hold must not write out what the outer one still keeps.
    EXPECT_EQ(Text(held, kLinkListField), "");
  }
  // The stored texts must be identical, not just hold the same ids.
  EXPECT_EQ(Text(held, kLinksRecordsetField), Text(plain, kLinksRecordsetField));
  EXPECT_EQ(Text(held, kLinkListField), identity.SearchKey(company) + ";" + identity.SearchKey(other) + ";");
  EXPECT_EQ(Text(held, kLinkListField), Text(plain, kLinkListField));
  EXPECT_EQ(records.LinkedEntryIDs(held), (std::vector<std::string>{IdOf(company), IdOf(other)}));
}

TEST_F(LinkRecordsTest, HeldAdditionsReadBetweenThemAndAfterAreThoseMadeOneByOne) {
  // With and without a run of links (which keeps what an addition wrote):
  // additions held for an item, asked about between them (the rows, the
  // text itself), and one more after the hold, leave what the same
  // additions leave made one by one.
  for (const bool run : {false, true}) {
    SCOPED_TRACE(run ? "during a run of links" : "outside a run");
    // Begun and ended by hand for the second pass only. Contacts are made anew in each pass, so
    // nothing carries over from the first.
    if (run) records.KeyRun().Begin();
    std::vector<std::string> ids;
    for (const char* name : {"Acme", "Bob Roe", "Cy Poe", "Di Lu"}) ids.push_back(IdOf(Contact(name)));
    const Variant plain = Contact("Eve Ash");
    const Variant held = Contact("Ann Lee");
    // Only three of the four ids; the fourth is added to both contacts after the hold has ended.
    for (std::size_t i = 0; i < 3; ++i) records.AddLinkByID(plain, ids[i]);
    {
      LinkRecords::WritesHeld once(records, held);
      EXPECT_EQ(records.AddLinkByID(held, ids[0]), LinkUpdate::Changed);
      EXPECT_EQ(records.LinkedEntryIDs(held), std::vector<std::string>{ids[0]});
      // A repeated id between two additions must be recognised from the held rows, since the
      // stored text is still empty.
      EXPECT_EQ(records.AddLinkByID(held, ids[0]), LinkUpdate::Unchanged);
      EXPECT_EQ(records.AddLinkByID(held, ids[1]), LinkUpdate::Changed);
      EXPECT_EQ(records.LinkedEntryIDs(held), (std::vector<std::string>{ids[0], ids[1]}));
      // The text asked for in the middle is the one the additions made.
      const LinkRecordsetRead read = records.ReadLinksRecordset(held);
      // Reads as stored links although the property has not been written, so ReadLinksRecordset
      // answers from the held additions too.
      EXPECT_EQ(read.stored, StoredLinks::Read);
      EXPECT_EQ(LinkRowEntryIds(*read.recordset), (std::vector<std::string>{ids[0], ids[1]}));
      EXPECT_EQ(records.AddLinkByID(held, ids[2]), LinkUpdate::Changed);
      EXPECT_EQ(Text(held, kLinksRecordsetField), "") << "nothing written before the hold ends";
    }
    EXPECT_EQ(Text(held, kLinksRecordsetField), Text(plain, kLinksRecordsetField));
    EXPECT_EQ(Text(held, kLinkListField), Text(plain, kLinkListField));
    EXPECT_EQ(records.LinkedEntryIDs(held), records.LinkedEntryIDs(plain));
    // What is remembered from the hold must agree with what was written, or this addition would
    // lose earlier rows or add them twice.
    EXPECT_EQ(records.AddLinkByID(held, ids[3]), LinkUpdate::Changed);
    EXPECT_EQ(records.AddLinkByID(plain, ids[3]), LinkUpdate::Changed);
    EXPECT_EQ(Text(held, kLinksRecordsetField), Text(plain, kLinksRecordsetField)) << "an addition after the hold";
    EXPECT_EQ(records.LinkedEntryIDs(held), ids);
    if (run) records.KeyRun().End();
  }
}

// The recordset alone decides whether a link is there. Its row is enough for Unchanged, and the
// list is not mended although the company's key is missing from it.
TEST_F(LinkRecordsTest, AnEntryIdAlreadyInTheRecordsetLeavesTheListAloneEvenWithoutItsKey) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(StoredText({IdOf(company)})));
  fields.WriteUserProperty(contact, kLinkListField, Variant("OTHERKEY;"));

  EXPECT_EQ(records.AddLinkByID(contact, IdOf(company)), LinkUpdate::Unchanged);

  EXPECT_EQ(Text(contact, kLinkListField), "OTHERKEY;");
  EXPECT_EQ(records.LinkedEntryIDs(contact).size(), 1u);
}

// The reverse case: the list has the key but the recordset has no row. The row is added, while the
// key is found in the list ignoring case and is not appended a second time.
TEST_F(LinkRecordsTest, AKeyAlreadyListedInAnotherCaseIsNotAppended) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  std::string lower = identity.SearchKey(company);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fields.WriteUserProperty(contact, kLinkListField, Variant(lower + ";"));

  records.AddLinkByID(contact, IdOf(company));

  EXPECT_EQ(Text(contact, kLinkListField), lower + ";");
  EXPECT_EQ(records.LinkedEntryIDs(contact).size(), 1u);
}

// The quote in the id would end the string early in a filter such as EntryID = '...', so adding,
// finding and removing must work without depending on one. The id need not belong to an item that
// exists either.
TEST_F(LinkRecordsTest, AnEntryIdThatCouldNotMakeAFilterIsStillAddedAndFound) {
  const Variant contact = Contact("Ann Lee");
  const std::string odd = "00AB'CD";

  EXPECT_EQ(records.AddLinkByID(contact, odd), LinkUpdate::Changed);
  EXPECT_EQ(records.AddLinkByID(contact, odd), LinkUpdate::Unchanged);
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{odd});
  EXPECT_EQ(records.RemoveLinkByID(contact, odd), LinkUpdate::Changed);
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
}

// With the last row gone the property becomes an empty text and not a recordset without rows, and
// an empty text reads back as None.
TEST_F(LinkRecordsTest, ARecordsetWithoutRowsIsSavedAsEmptyText) {
  const Variant contact = Contact("Ann Lee");
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(StoredText({"00AA"})));
  auto recordset = records.GetLinksRecordset(contact);
  // Delete works on the current row, so the recordset is placed on its first row beforehand.
  recordset->MoveFirst();
  recordset->Delete();

  records.SaveLinksRecordset(contact, *recordset);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), "");
}

// An id that is not in the recordset, an empty id and a Nothing item all give Unchanged without an
// error, for adding as well as removing where tried. The stored text must stay exactly the same.
TEST_F(LinkRecordsTest, RemovingALinkNotThereChangesNothing) {
  const Variant contact = Contact("Ann Lee");
  const std::string stored = StoredText({"00AA"});
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(stored));

  EXPECT_EQ(records.RemoveLinkByID(contact, "00BB"), LinkUpdate::Unchanged);
  EXPECT_EQ(records.RemoveLinkByID(contact, ""), LinkUpdate::Unchanged);
  EXPECT_EQ(records.RemoveLinkByID(Variant::Nothing(), "00AA"), LinkUpdate::Unchanged);
  EXPECT_EQ(records.AddLinkByID(Variant::Nothing(), "00AA"), LinkUpdate::Unchanged);
  EXPECT_EQ(records.AddLinkByID(contact, ""), LinkUpdate::Unchanged);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), stored);
}

// Unreadable links must not be taken for an empty recordset, because saving that with the new link
// would wipe out what is stored. Both calls refuse, write neither property and report a warning.
TEST_F(LinkRecordsTest, LinksThatCannotBeReadAreLeftAsTheyAreAndReported) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  // Cutting the text short leaves XML that breaks off before its end.
  const std::string garbled = StoredText({"00AA", "00BB"}).substr(0, 200);
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(garbled));
  fields.WriteUserProperty(contact, kLinkListField, Variant("KEY1;"));

  EXPECT_EQ(records.AddLinkByID(contact, IdOf(company)), LinkUpdate::StoredLinksUnreadable);
  EXPECT_EQ(records.RemoveLinkByID(contact, "00AA"), LinkUpdate::StoredLinksUnreadable);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), garbled);
  EXPECT_EQ(Text(contact, kLinkListField), "KEY1;");
  // Two refused calls give two events, so the report is not limited to the first.
  ASSERT_EQ(events.Events().size(), 2u);
  EXPECT_EQ(events.Events()[0].type, runtime::EventType::Warning);
  // The warning has to carry both the contact's name and its EntryID, so that the item can be
  // found from it.
  EXPECT_NE(events.Events()[0].text.find("Ann Lee"), std::string::npos) << events.Events()[0].text;
  EXPECT_NE(events.Events()[0].text.find(IdOf(contact)), std::string::npos) << events.Events()[0].text;
}

// The recordset is the gate: Bob is saved and could be opened, but his id is not in it, so the
// answer is Nothing. An empty id gives Nothing as well.
TEST_F(LinkRecordsTest, ALinkedItemIsFoundByEntryIdOnlyWhenTheRecordsetHoldsIt) {
  const Variant company = Contact("Acme");
  const Variant stranger = Contact("Bob Ray");
  auto recordset = ReadLinkRecordsetText(StoredText({IdOf(company)})).recordset;
  // This filter matches no row, so the lookup can succeed only if it does not search within the
  // filter it finds in place.
  recordset->SetFilter(Variant("EntryID = 'nothing'"));

  const Variant found = records.GetLinkedItemByID(*recordset, IdOf(company));

  ASSERT_TRUE(found.IsObject());
  EXPECT_EQ(GetMember(found, "FullName").ToString(), "Acme");
  EXPECT_TRUE(records.GetLinkedItemByID(*recordset, IdOf(stranger)).IsNothing());
  EXPECT_TRUE(records.GetLinkedItemByID(*recordset, "").IsNothing());
  // RecordCount counts just the rows a filter lets through, so 1 means the filter set above is
  // gone too.
  EXPECT_EQ(recordset->RecordCount(), 1) << "no filter is left behind";
}

// A contact is asked through its recordset and a task through its Outlook links, so each link is
// made in the matching way. Links run one way: the contact leads to the company, but the company
// does not lead back.
TEST_F(LinkRecordsTest, LinkExistsByIdReadsAContactsRecordsetAndAnotherItemsOutlookLinks) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  const Variant task = Of(SavedTask("Call"));
  // Never saved, so it has no EntryID and cannot be found as a link.
  auto unsaved = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
  records.AddLinkByID(contact, IdOf(company));
  CallMember(GetMember(task, "Links"), "Add", {company});

  EXPECT_TRUE(records.LinkExistsByID(contact, company));
  EXPECT_TRUE(records.LinkExistsByID(task, company));
  EXPECT_FALSE(records.LinkExistsByID(company, contact));
  EXPECT_FALSE(records.LinkExistsByID(task, contact));
  // Nothing as the linking item counts as linked, so true does not prove that a link was read.
  EXPECT_TRUE(records.LinkExistsByID(Variant::Nothing(), contact));
  EXPECT_FALSE(records.LinkExistsByID(contact, unsaved));
}

// Null and arrays become an empty string, while other values come through unchanged. Zero is the
// case to watch: it must stay the number 0 and not be emptied as if it were missing.
TEST_F(LinkRecordsTest, CheckNullEmptiesNullsAndArraysOnly) {
  EXPECT_EQ(modLinks::CheckNull(tracer, Variant::Null()).Text(), "");
  EXPECT_TRUE(modLinks::CheckNull(tracer, Variant::Null()).IsString());
  EXPECT_TRUE(modLinks::CheckNull(tracer, Variant::MakeArray({Variant("a"), Variant("b")})).IsString());
  const Variant zero = modLinks::CheckNull(tracer, Variant::Long(0));
  EXPECT_TRUE(zero.IsNumeric());
  EXPECT_EQ(zero.ToLong(), 0);
  EXPECT_EQ(modLinks::CheckNull(tracer, Variant("x")).Text(), "x");
}

}  // namespace
}  // namespace qv::links
