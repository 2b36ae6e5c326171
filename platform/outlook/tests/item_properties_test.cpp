// Built-in properties by name, versions, the empty date, save failures and
// what the other faces see of an item.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

#include "platform/mapi/guid.h"
#include "platform/mapi/source.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/links.h"
#include "platform/outlook/recipients.h"

namespace qv::outlook::testing {
namespace {

// Exercises items through their fields, user properties, links, attachments and recipients, and
// compares what the item answers with what its message in the store holds. Edits stay on the item
// until Save, so several tests save, open the message again by its entry id and wrap it in a
// second Item, which can know only what was stored. The fixture supplies the session, folders and
// profile; the catalogue test needs none of them and runs without it.
class ItemProperties : public ClientTest {};

TEST_F(ItemProperties, EveryContactPropertyRoundTripsThroughTheStore) {
  auto c = NewItem(olContactItem);
  int count = 0;
  std::vector<std::pair<const PropertyDef*, Variant>> written;
  for (const auto& def : AllProperties()) {
    // Leaves out properties that contacts do not have and those that cannot be set by name.
    if (!def.For(ItemKind::Contact) || def.readOnly) continue;
    if (std::string(def.name) == "FullName" || std::string(def.name) == "FirstName" ||
        std::string(def.name) == "MiddleName" || std::string(def.name) == "LastName" || def.name == std::string("MessageClass"))
      continue;  // composed from one another; checked below
    Variant v;
    switch (def.type) {
      case FieldType::Text: v = Variant(std::string(def.name) + " value"); break;
      // Varies with the number of properties written so far but stays within 0 to 2: with four
      // written, a Long gets 4 % 3 = 1.
      case FieldType::Long: v = Variant::Long(count % 3); break;
      case FieldType::Double: v = Variant(2.5); break;
      case FieldType::Currency: v = Variant(Currency{12345}); break;
      case FieldType::Boolean: v = Variant(true); break;
      // The whole part is the day and the fraction the time, so .5 is noon; a store that kept only
      // the day would fail the comparison.
      case FieldType::Date: v = Variant(Date{45000.5}); break;
      case FieldType::Binary: v = Variant("00FF"); break;
      case FieldType::Keywords: v = Variant("a, b"); break;
    }
    c->SetField(def.name, v);
    // Keeps the address of the catalogue entry, which works because AllProperties hands out one
    // lasting catalogue and not a copy.
    written.emplace_back(&def, v);
    ++count;
  }
  EXPECT_GE(count, 100) << "about a hundred and ten contact properties are settable by name";
  // Set after the loop and split into the three name parts checked at the end; the values written
  // before it must survive this.
  c->SetField("FullName", "Jane Q. Public");
  c->Save();
  // A second Item on the message as opened from the store, so no value can come from what c still
  // holds in memory.
  auto fresh = std::make_shared<Item>(session, c->Message()->GetStore()->OpenMessage(c->Message()->EntryId()));
  for (const auto& [def, v] : written) {
    EXPECT_TRUE(VbEquals(fresh->GetField(def->name), v)) << def->name;
  }
  EXPECT_EQ(fresh->GetField("FirstName").ToString(), "Jane");
  EXPECT_EQ(fresh->GetField("MiddleName").ToString(), "Q.");
  EXPECT_EQ(fresh->GetField("LastName").ToString(), "Public");
}

// A name is found through an index of the catalogue: it answers what a walk
// of the catalogue in its order answers, for every name in any case, every
// kind and version, and for names it does not hold.
TEST(PropertyCatalogue, ANameFindsWhatAWalkOfTheCatalogueFinds) {
  // The plain answer to compare with: the first entry in catalogue order that fits kind, version
  // and name, where no kind means any kind. It returns the entry's address, so the index must find
  // that very entry and not one that looks the same.
  const auto walk = [](std::string_view name, std::optional<ItemKind> kind, int version) -> const PropertyDef* {
    for (const auto& d : AllProperties()) {
      if ((!kind || d.For(*kind)) && d.minVersion <= version && EqualsNoCase(d.name, name)) return &d;
    }
    return nullptr;
  };
  // Names that must not be found: the empty one, an unknown one, and FullName cut short or
  // extended by one letter, which a prefix match would let through.
  std::vector<std::string> names = {"", "NoSuchField", "FullNam", "FullNameX"};
  for (const auto& d : AllProperties()) {
    names.push_back(d.name);
    names.push_back(vb::UCase(d.name));
    names.push_back(vb::LCase(d.name));
  }
  std::size_t found = 0;
  for (const std::string& name : names) {
    // An entry is hidden from versions below its minVersion: one with 11 gives null for 9 and 10
    // and is found from 11 on, if no other entry has its name.
    for (int version : {9, 10, 11, 12, 14}) {
      SCOPED_TRACE(name + " " + std::to_string(version));
      EXPECT_EQ(FindAnyProperty(name, version), walk(name, std::nullopt, version));
      // Kinds are single bits, so doubling visits each in turn up to Note. This relies on Note
      // being the highest; a kind with a higher bit would not be tried.
      for (std::uint32_t bit = 1; bit <= static_cast<std::uint32_t>(ItemKind::Note); bit <<= 1) {
        const auto kind = static_cast<ItemKind>(bit);
        const PropertyDef* d = FindProperty(name, kind, version);
        EXPECT_EQ(d, walk(name, kind, version));
        if (d) ++found;
      }
    }
  }
  // Guards against an empty success: if both look-ups answered null throughout, each comparison
  // above would pass.
  EXPECT_GT(found, AllProperties().size()) << "names are found in every case";
}

TEST_F(ItemProperties, EmptyValuesAndTheClientsNoDate) {
  auto c = NewItem(olContactItem);
  EXPECT_EQ(c->GetField("Birthday").ToDate().serial, kNoDateSerial) << "4501-01-01";
  EXPECT_EQ(c->GetField("CompanyName").ToString(), "");
  EXPECT_EQ(c->GetField("Gender").ToLong(), 0);
  // A real date goes in first, so that the empty date after it has something to remove.
  c->SetField("Birthday", Date{40000});
  c->SetField("Birthday", Date{kNoDateSerial});
  EXPECT_EQ(c->GetField("Birthday").ToDate().serial, kNoDateSerial);
  // Asks the message and not the item, because GetField answers the no-date serial for a missing
  // property too and could not tell removal from a stored 4501.
  EXPECT_FALSE(c->Message()->Get(0x3A420040).has_value()) << "the empty date removes the property";
}

TEST_F(ItemProperties, NameRulesOfContacts) {
  auto c = NewItem(olContactItem);
  c->SetField("FirstName", "Ada");
  c->SetField("LastName", "Lovelace");
  EXPECT_EQ(c->GetField("FullName").ToString(), "Ada Lovelace");
  // With a comma the text before it is the last name and the first word after it the first name,
  // giving Byron and George; both replace the parts set above.
  c->SetField("FullName", "Byron, George Gordon");
  EXPECT_EQ(c->GetField("LastName").ToString(), "Byron");
  EXPECT_EQ(c->GetField("FirstName").ToString(), "George");
  c->Save();
  // Built from last and first name only, so Gordon is missing here, while the display name below
  // uses the full name as it was entered.
  EXPECT_EQ(c->GetField("FileAs").ToString(), "Byron, George") << "FileAs defaults on the first save";
  // Setting the address alone also fills in its type and a display name made of the full name and
  // the address in parentheses.
  c->SetField("Email1Address", "gb@example.test");
  EXPECT_EQ(c->GetField("Email1AddressType").ToString(), "SMTP");
  EXPECT_EQ(c->GetField("Email1DisplayName").ToString(), "Byron, George Gordon (gb@example.test)");
}

TEST_F(ItemProperties, MembersFollowTheVersion) {
  struct Case {
    std::string version;
    bool connectionMode;
    bool displayNameWritable;
    bool folderPath;
    bool offline;
  };
  const Case cases[] = {{"9.0", false, false, false, false},
                        {"10.0", false, false, true, true},
                        {"11.0", true, false, true, true},
                        {"12.0", true, true, true, true}};
  for (const auto& c : cases) {
    // Starts the client anew for each row. The application, folder and contact are therefore
    // fetched again inside the loop and not carried over from the version before.
    Start(c.version);
    EXPECT_EQ(session->App()->Get("Version").ToString(), c.version);
    EXPECT_EQ(session->Namespace()->HasMember("ExchangeConnectionMode"), c.connectionMode) << c.version;
    EXPECT_EQ(session->Namespace()->HasMember("Offline"), c.offline) << c.version;
    EXPECT_EQ(session->WrapFolder(Folder(olFolderInbox))->HasMember("FolderPath"), c.folderPath) << c.version;
    auto contact = NewItem(olContactItem);
    bool wrote = true;
    try {
      // Let writes by member name, where the version's rules apply: the display name is refused up
      // to 11.0 and accepted in 12.0.
      contact->Let("Email1DisplayName", Variant("x"));
    } catch (const AutomationError&) {
      wrote = false;
    }
    EXPECT_EQ(wrote, c.displayNameWritable) << c.version;
    EXPECT_TRUE(contact->HasMember("FileAs"));
    EXPECT_FALSE(contact->HasMember("NoSuchProperty"));
    // Shares the connection mode's column because both members are expected from 11.0 on and
    // absent before.
    EXPECT_EQ(contact->HasMember("IsConflict"), c.connectionMode) << c.version;
  }
  // A version below the oldest in the table is refused, not rounded up to 9.0.
  EXPECT_THROW(session->SetVersion("8.0"), AutomationError);
}

TEST_F(ItemProperties, WrongNamesAndTypesRaise) {
  auto c = NewItem(olContactItem);
  Args none;
  try {
    c->Get("Nonsense", none);
    // Reached only if no error was raised; without it the test would pass when the wrong name is
    // accepted.
    ADD_FAILURE();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::NoSuchMember);
  }
  // Three grounds for refusal: text that is no date, text that is no number, and a field that is
  // not open to setting by name.
  EXPECT_THROW(c->SetField("Birthday", "not a date"), AutomationError);
  EXPECT_THROW(c->SetField("Gender", "many"), AutomationError);
  EXPECT_THROW(c->SetField("EntryID", "00"), AutomationError);
  EXPECT_EQ(c->GetField("Birthday").ToDate().serial, kNoDateSerial) << "a refused value changes nothing";
  auto mail = NewItem(olMailItem);
  // Members depend on the item's kind: FileAs is found on a contact but not on a mail.
  EXPECT_FALSE(mail->HasMember("FileAs"));
  EXPECT_TRUE(mail->HasMember("To"));
}

// A user property's name may hold anything but a bracket, and not be empty.
TEST_F(ItemProperties, AUserPropertyNameWithABracketOrNoneIsRefused) {
  // A bracket is tried at the start, at the end and in the middle, since a check of the ends alone
  // would let the last one pass.
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"qvPlain", false}, {"with space and (parens)", false}, {"", true},
      {"[qvOpen", true},  {"qvClose]", true},                 {"qv[Mid]dle", true},
  };
  auto c = NewItem(olContactItem);
  for (const auto& k : cases) {
    bool refused = false;
    try {
      c->UserProps()->Add(k.name, olText, false, 0);
    } catch (const AutomationError& e) {
      refused = true;
      EXPECT_EQ(e.Number(), err::InvalidArg) << k.name;
    }
    EXPECT_EQ(refused, k.refused) << k.name;
    // A refused name must leave nothing behind, so Find is asked as well as the error.
    EXPECT_EQ(c->UserProps()->Find(k.name) != nullptr, !k.refused) << k.name;
  }
}

// A user property's value read by name, as a window reads every bound
// field: the value written, of its property's type, in any case of the
// name; nothing for a name that no user property has. And what the
// property object found by that name gives.
TEST_F(ItemProperties, AUserPropertysValueByNameIsTheValueWrittenOfItsType) {
  auto c = NewItem(olContactItem);
  auto props = c->UserProps();
  props->Add("qvStage", olText, false, 0)->SetValue("Lead");
  props->Add("qvAmount", olNumber, false, 0)->SetValue(Variant(12.5));
  props->Add("qvDue", olDateTime, false, 0)->SetValue(Variant(Date{45000.25}));
  props->Add("qvWon", olYesNo, false, 0)->SetValue(Variant(true));
  props->Add("qvCount", olInteger, false, 0)->SetValue(Variant::Long(7));
  // Added without a value, to tell an empty property from a missing one: it reads as an empty
  // text, where an unknown name gives nothing.
  props->Add("qvEmpty", olText, false, 0);
  // These built-in fields are given values so that the rows expecting nothing prove something:
  // ValueOf looks at user properties only and does not fall back on them.
  c->SetField("Categories", "a, b");
  c->SetField("CompanyName", "Acme");
  struct Case {
    const char* name;
    std::optional<Variant> value;  // nothing: no such user property
  };
  // Case is ignored, but otherwise the whole name must match: a trailing space or a missing last
  // letter finds nothing.
  const std::vector<Case> cases = {
      {"qvStage", Variant(std::string("Lead"))},
      {"QVSTAGE", Variant(std::string("Lead"))},
      {"qvstage", Variant(std::string("Lead"))},
      {"qvAmount", Variant(12.5)},
      {"qvDue", Variant(Date{45000.25})},
      {"qvWon", Variant(true)},
      {"qvCount", Variant::Long(7)},
      {"qvEmpty", Variant(std::string())},
      {"Keywords", std::nullopt},
      {"Categories", std::nullopt},
      {"CompanyName", std::nullopt},
      {"qvMissing", std::nullopt},
      {"", std::nullopt},
      {"qvStage ", std::nullopt},
      {"qvStag", std::nullopt},
  };
  // The first round reads the item before it was ever saved, the second a new Item on the stored
  // message; both must give the same answers.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "new" : "saved and read back");
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      const std::optional<Variant> read = UserProperties::ValueOf(*c, k.name);
      // Must stop the test on a mismatch, because the value is dereferenced below whenever one is
      // expected.
      ASSERT_EQ(read.has_value(), k.value.has_value());
      EXPECT_EQ(c->UserProps()->Find(k.name) != nullptr, k.value.has_value());
      if (!k.value) continue;
      // The type is compared on its own, since a comparison by Basic's rules takes a Long 7 and a
      // Double 7 as equal.
      EXPECT_EQ(read->Type(), k.value->Type());
      EXPECT_TRUE(VbEquals(*read, *k.value));
      EXPECT_TRUE(VbEquals(c->UserProps()->Find(k.name)->Value(), *k.value));
    }
    c->Save();
    // From here c is another item, while props still belongs to the first; that is why the loop
    // calls UserProps on c each time.
    c = std::make_shared<Item>(session, c->Message()->GetStore()->OpenMessage(c->Message()->EntryId()));
  }
}

TEST_F(ItemProperties, InjectedSaveErrorsLeaveTheStoredItemUnchanged) {
  auto c = SavedContact("Stored Name");
  c->SetField("Subject", "before");
  c->Save();
  struct Case {
    SaveFault fault;
    std::string text;
  };
  // The texts are patterns for vb::Like, where a star stands for any run of characters. The first
  // has none and must match the whole description.
  const Case cases[] = {{SaveFault::MovedOrDeleted, "The item has been moved or deleted."},
                        {SaveFault::MessageChanged, "*message has been changed*"},
                        {SaveFault::NoPermission, "*You do not have sufficient permission*"},
                        {SaveFault::CannotPostForm, "You cannot post this form to this public folder. See the public folder contact*"},
                        {SaveFault::UnableToSave, "Unable to save this item*"},
                        {SaveFault::ObjectDeleted, "*OBJECT_DELETED*"}};
  for (const auto& k : cases) {
    // One injected fault fails one Save and is then used up: the Save after the loop succeeds
    // although nothing was cleared.
    session->InjectSaveFault(k.fault);
    c->SetField("Subject", "after");
    try {
      c->Save();
      ADD_FAILURE() << k.text;
    } catch (const AutomationError& e) {
      EXPECT_TRUE(vb::Like(e.Description(), k.text)) << e.Description();
    }
    // The store must still hold the old subject after each failure, while the item keeps the new
    // one and stays unsaved, so the user can try again.
    EXPECT_EQ(StoredSubject(c), "before");
    EXPECT_EQ(c->GetField("Subject").ToString(), "after") << "the edit stays on the item";
    EXPECT_FALSE(c->Saved());
  }
  c->Save();
  EXPECT_EQ(StoredSubject(c), "after");

  // This fault goes by a pattern, which the subject "Locked one" matches, and is lifted by
  // ClearSaveFaults before the save that has to succeed.
  session->InjectSaveFaultFor("Locked*", SaveFault::UnableToSave);
  auto locked = NewItem(olContactItem);
  locked->SetField("Subject", "Locked one");
  EXPECT_THROW(locked->Save(), AutomationError);
  // A first save that fails leaves the item new, as if it had not been tried.
  EXPECT_TRUE(locked->IsNew());
  session->ClearSaveFaults();
  locked->Save();
  EXPECT_FALSE(locked->IsNew());
}

TEST_F(ItemProperties, TheStoredValueIsWhatTheStoreHoldsWithoutTheEdits) {
  auto c = NewItem(olContactItem);
  c->SetField("CompanyName", Variant("Acme"));
  c->UserProps()->Add("qvStage", olText, false, 0)->SetValue("Lead");
  EXPECT_TRUE(c->StoredValue("CompanyName").IsEmpty()) << "an item never saved has no stored value";
  c->Save();

  c->SetField("CompanyName", Variant("Beta"));
  c->UserProps()->Find("qvStage")->SetValue("Won");
  // Set only after the save, so the store has no birthday for this item; the expected stored value
  // is then the no-date and not Empty, which is kept for names nobody knows.
  c->SetField("Birthday", Variant::Date(vb::DateSerial(1990, 4, 2)));
  const struct {
    const char* name;
    Variant stored;
    Variant edited;
  } cases[] = {
      {"CompanyName", Variant("Acme"), Variant("Beta")},
      {"companyname", Variant("Acme"), Variant("Beta")},
      {"qvStage", Variant("Lead"), Variant("Won")},
      {"Birthday", Variant::Date(Date{kNoDateSerial}), Variant::Date(vb::DateSerial(1990, 4, 2))},
      {"qvMissing", Variant(), Variant()},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c->StoredValue(k.name), k.stored);
  }
  EXPECT_EQ(c->GetField("CompanyName"), Variant("Beta")) << "the edits stay on the item";
  // Reading stored values neither saves nor drops the edits, so the item still counts as changed.
  EXPECT_FALSE(c->Saved());
  c->Save();
  EXPECT_EQ(c->StoredValue("CompanyName"), Variant("Beta"));
  EXPECT_EQ(c->StoredValue("qvStage"), Variant("Won"));
}

TEST_F(ItemProperties, TheOtherFacesBindToTheSameMessage) {
  auto c = SavedContact("Shared Contact");
  c->UserProps()->Add("qvLinks", olText, false, 0)->SetValue("k1;");
  Variant asVariant(c);
  auto m = mapi::MessageOf(asVariant);
  // Compares pointers: both faces must share one message object, or an edit made through one would
  // stay unseen by the other until saved.
  ASSERT_EQ(m, c->Message()) << "the safe-item face binds .Item = outlookItem";
  // The last argument says whether to create the name when it is missing. With false this is a
  // pure look-up, so a tag other than 0 shows that Add has already registered it.
  auto tag = m->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), mapi::PT_STRING8, false);
  ASSERT_NE(tag, 0u);
  EXPECT_EQ(m->GetString(tag), "k1;");
  // A property written there is a user property here.
  auto other = m->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvFromCdo"), mapi::PT_STRING8, true);
  m->Set(other, mapi::PropValue::String("cdo"));
  // Found without any save in between, because the user properties read the same message that was
  // just written to.
  EXPECT_EQ(c->UserProps()->Find("qvFromCdo")->Value().ToString(), "cdo");
  auto folder = mapi::FolderOf(Variant(session->WrapFolder(Folder(olFolderContacts))));
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Name(), "Contacts");
}

TEST_F(ItemProperties, LinksKeepNamesAndItems) {
  auto ann = SavedContact("Ann Link");
  auto bob = SavedContact("Bob Link");
  auto task = NewItem(olTaskItem);
  std::vector<std::string> changes;
  auto c = task->Events().On("PropertyChange", [&](Args& a) { changes.push_back(a[0].Text()); });
  task->LinkList()->Add(Variant(ann));
  task->LinkList()->Add(Variant(bob));
  // A contact already linked is not added twice: the count stays at two, and no third
  // PropertyChange is heard.
  task->LinkList()->Add(Variant(ann));
  EXPECT_EQ(task->LinkList()->Count(), 2);
  EXPECT_EQ(changes, (std::vector<std::string>{"Links", "Links"}));
  // Holds the tag of the property, not its text, so it can be read again after Remove. The names
  // are kept as one text, joined by a semicolon and a space.
  auto names = task->Message()->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Common, 0x8586), mapi::PT_STRING8, false);
  EXPECT_EQ(task->Message()->GetString(names), "Ann Link; Bob Link");
  // Links are counted from 1. The comparison is of pointers, so following the link gives the item
  // object already held and not a second one.
  EXPECT_EQ(AsItem(task->LinkList()->Item(2)->LinkedItem()), bob);
  task->LinkList()->Remove(1);
  EXPECT_EQ(task->Message()->GetString(names), "Bob Link");
  // A link needs a saved contact to point to, so a new one is refused.
  EXPECT_THROW(task->LinkList()->Add(Variant(NewItem(olContactItem))), AutomationError) << "unsaved";
}

TEST_F(ItemProperties, AttachmentsAndRecipients) {
  auto mail = NewItem(olMailItem);
  std::vector<std::string> added;
  // The event hands over the attachment itself, already named: "Notes" as passed in, and for the
  // embedded item, added with an empty name, the contact's own name.
  auto c = mail->Events().On("AttachmentAdd", [&](Args& a) { added.push_back(a[0].ToObject()->Get("DisplayName").Text()); });
  auto file = env.Folder().Write("notes.txt", "some notes");
  auto att = mail->AttachmentList()->Add(Variant(file.string()), olByValue, 0, "Notes");
  mail->AttachmentList()->Add(Variant(SavedContact("Embedded Person")), olEmbeddeditem, 0, "");
  EXPECT_EQ(added, (std::vector<std::string>{"Notes", "Embedded Person"}));
  EXPECT_EQ(mail->AttachmentList()->Count(), 2);
  EXPECT_EQ(mail->AttachmentList()->Item(2)->Type(), olEmbeddeditem);
  auto out = env.Folder().Path() / "copy.txt";
  att->SaveAsFile(out.string());
  EXPECT_EQ(env.Folder().Read("copy.txt"), "some notes");
  EXPECT_THROW(mail->AttachmentList()->Add(Variant((env.Folder().Path() / "missing.txt").string()), olByValue, 0, ""),
               AutomationError);
  EXPECT_EQ(mail->AttachmentList()->Count(), 2) << "a missing file adds nothing";

  // A reference to a file on a web server keeps its address; nothing is
  // read, so only a reference may name one.
  auto web = mail->AttachmentList()->Add(Variant("HTTPS://dav.example.test/docs/Bea%20Link/report.pdf?v=2"),
                                         olByReference, 0, "Shortcut to report.pdf");
  EXPECT_EQ(web->Type(), olByReference);
  EXPECT_EQ(web->Get("PathName").ToString(), "HTTPS://dav.example.test/docs/Bea%20Link/report.pdf?v=2");
  EXPECT_EQ(web->Get("FileName").ToString(), "report.pdf");
  EXPECT_EQ(web->Get("DisplayName").ToString(), "Shortcut to report.pdf");
  EXPECT_THROW(mail->AttachmentList()->Add(Variant("http://dav.example.test/docs/report.pdf"), olByValue, 0, ""),
               AutomationError);
  EXPECT_EQ(mail->AttachmentList()->Count(), 3) << "a web address by value adds nothing";
  // Takes away the web reference, third in the list counted from 1, and leaves the two earlier
  // attachments.
  mail->AttachmentList()->Item(3)->Delete();

  auto unknown = mail->RecipientList()->Add("Nobody We Know");
  // Failing to resolve does not remove the recipient; it stays in the list and makes Send refuse
  // the whole mail.
  EXPECT_FALSE(unknown->Resolve());
  try {
    mail->Send();
    ADD_FAILURE() << "sent to an unresolved name";
  } catch (const AutomationError& e) {
    // rfind with position 0 looks only at the start, so this tests that the description begins
    // with the sentence, whatever follows.
    EXPECT_EQ(e.Description().rfind("Quorvel does not recognize one or more names.", 0), 0u);
  }
  unknown->Delete();
  auto me = mail->RecipientList()->Add(fixture.profile->CurrentUser().name);
  EXPECT_TRUE(me->Resolve());
  EXPECT_EQ(me->Address(), fixture.profile->CurrentUser().address);
  mail->Let("CC", Variant("a@example.test; b@example.test"));
  EXPECT_EQ(mail->Get("CC").ToString(), "a@example.test; b@example.test");
  // The current user and the two Cc addresses: setting CC leaves the earlier recipient in place,
  // and the unresolved one was deleted.
  EXPECT_EQ(mail->RecipientList()->Count(), 3);
}

TEST_F(ItemProperties, AnAppointmentsAttendeeFieldsAreItsRecipientsOfEachType) {
  // Needs to outlive the table below, where the last row holds a pointer into this string.
  const std::string me = fixture.profile->CurrentUser().name;
  // Each case works on a new appointment: recipients added with types, or
  // the fields set by name; then what the three fields read.
  const struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::int32_t>> added;  // name, type
    std::vector<std::pair<std::string, std::string>> set;     // field, text
    const char* required;
    const char* optional;
    const char* resources;
    long recipients;
  } cases[] = {
      {"recipients of each type", {{"Ann", olRequired}, {"Bo", olOptional}, {"Cy", olRequired}, {"Room 1", olResource}},
       {}, "Ann; Cy", "Bo", "Room 1", 4},
      {"no recipients", {}, {}, "", "", "", 0},
      {"a field set makes recipients of its type",
       {},
       {{"RequiredAttendees", "ann@example.test;  bo@example.test ;"}, {"OptionalAttendees", "cy@example.test"}},
       "ann@example.test; bo@example.test", "cy@example.test", "", 3},
      {"a field set replaces its own type only",
       {{"Ann", olRequired}, {"Bo", olOptional}},
       {{"RequiredAttendees", "Dee"}},
       "Dee", "Bo", "", 2},
      {"an empty text removes that type", {{"Ann", olRequired}, {"Bo", olOptional}}, {{"OptionalAttendees", ""}},
       "Ann", "", "", 1},
      {"a name the address book knows is resolved", {}, {{"RequiredAttendees", me}}, me.c_str(), "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto appointment = NewItem(olAppointmentItem);
    for (const auto& [name, type] : c.added) appointment->RecipientList()->Add(name)->SetType(type);
    // Runs after the recipients are added, so that setting a field meets existing ones: with Ann
    // required and Bo optional, "Dee" replaces Ann, Bo stays, and the count is 2.
    for (const auto& [field, text] : c.set) appointment->SetField(field, Variant(text));
    EXPECT_EQ(appointment->GetField("RequiredAttendees").ToString(), c.required);
    EXPECT_EQ(appointment->GetField("OptionalAttendees").ToString(), c.optional);
    EXPECT_EQ(appointment->GetField("Resources").ToString(), c.resources);
    // Counts recipients of all three types together, so the first row gives 2 + 1 + 1 = 4.
    EXPECT_EQ(appointment->RecipientList()->Count(), c.recipients);
    // The store's copy follows the recipients once saved, for filters and
    // views that read the store.
    appointment->Save();
    EXPECT_EQ(appointment->StoredValue("RequiredAttendees").Text(), c.required);
    EXPECT_EQ(appointment->StoredValue("OptionalAttendees").Text(), c.optional);
  }

  // Setting a name resolves it into the recipient; setting the same names
  // again leaves the recipients (and their resolution) alone.
  auto appointment = NewItem(olAppointmentItem);
  std::vector<std::string> changes;
  auto heard = appointment->Events().On("PropertyChange", [&](Args& a) { changes.push_back(a[0].ToString()); });
  appointment->SetField("RequiredAttendees", Variant(me));
  auto recipient = appointment->RecipientList()->Item(Variant::Long(1));
  EXPECT_TRUE(recipient->Resolved());
  EXPECT_EQ(recipient->Address(), fixture.profile->CurrentUser().address);
  EXPECT_EQ(recipient->Type(), olRequired);
  // The same text again must not rebuild the recipients, which would lose their resolution, and
  // raises no second PropertyChange.
  appointment->SetField("RequiredAttendees", Variant(me));
  EXPECT_TRUE(appointment->RecipientList()->Item(Variant::Long(1))->Resolved());
  EXPECT_EQ(changes, std::vector<std::string>{"RequiredAttendees"}) << "the second, unchanged text is no change";
}

}  // namespace
}  // namespace qv::outlook::testing
