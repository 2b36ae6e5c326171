// The field-change log on the shipped default folder set: one history item
// in "Field Changes" per write with the changed item's identity and one
// change row per pending change, for each kind of change; nothing for
// appointments, tasks and history items; nothing left behind, and False,
// when the history cannot be written.
#include "addin/links/field_change_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/client_change_keys.h"
#include "addin/links/cls_field_changes.h"
#include "addin/links/field_change_rows.h"
#include "addin/links/item_change_key.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "platform/ado/fields.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"

namespace qv::links::test {
namespace {

// The folder set as the log asks it: aliases are the shipped folders' names.
struct ChangeLogFolders : FieldChangeFolders, runtime::FolderAliases, runtime::ItemFolderAliases {
  // Both start as Nothing and are filled in SetUp, once the client's folders can be asked for. A
  // test may set history back to Nothing to act as if there were no history folder.
  Variant history = Variant::Nothing();
  Variant root = Variant::Nothing();
  // The history folder's own post form, when a test gives it one.
  std::string historyForm;
  Variant HistoryFolder() override { return history; }
  std::string HistoryAlias() override { return kFieldChangesKey; }
  Variant RootFolder() override { return root; }
  // The override applies to the history folder alone. It is told apart by EntryID because the
  // folder handed in may be another object for the same folder. Any other folder, or an empty
  // historyForm, answers with its own DefaultMessageClass.
  std::string FolderMessageClass(const Variant& folder) override {
    if (!historyForm.empty() && GetMember(folder, "EntryID").ToString() == GetMember(history, "EntryID").ToString()) {
      return historyForm;
    }
    return GetMember(folder, "DefaultMessageClass").ToString();
  }
  std::string GetAliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").ToString(); }
  // The alias comes from the item's parent folder, so a contact made in "Contacts" has the alias
  // "Contacts". This works for unsaved items too, because Items.Add already gives them their
  // parent.
  std::string GetFolderAliasByItem(const Variant& item) override {
    return GetMember(GetMember(item, "Parent"), "Name").ToString();
  }
};

struct ChangeLogStores : PersonalStoreTest {
  // The answer ignores the store asked about, so switching this on makes every item in the test
  // count as lying in a store file.
  bool personal = false;
  bool IsPSTstore(const Variant&) override { return personal; }
};

// The links' identity, except that one item's search key cannot be read.
struct ChangeLogIdentity : runtime::ItemIdentity {
  explicit ChangeLogIdentity(runtime::ItemIdentity& real) : real_(real) {}
  // Compared by address, so a test must take the pointer from the very object it later hands to
  // the write. Another object for the same item would still get its real key.
  const Object* noKey = nullptr;
  // Passed straight through, so only the reading of the key differs from the real identity.
  Variant SafeItem(const Variant& item, bool& save) override { return real_.SafeItem(item, save); }
  std::string SearchKey(const Variant& item) override {
    return item.IsObject() && item.AsObject().get() == noKey ? std::string() : real_.SearchKey(item);
  }

 private:
  runtime::ItemIdentity& real_;
};

class FieldChangeLogTest : public LinksSessionTest {
 protected:
  // The order matters. ClientFolder reads both client and set, so the two folders at the end can
  // only be fetched once the base SetUp has run and the set has been moved in. The set leaves
  // `made` last, because UseDefaultSetIn still reads `made` before that.
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::PublicFolders, "Quorvel Shipped");
    laidStores = std::move(made.store);
    LinksSessionTest::SetUp();
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    folders.history = ClientFolder("System\\Field Changes");
    folders.root = ClientFolder("");
  }

  // Turns a path of the laid set into the folder object the running client hands out, going
  // through the hex EntryIDs of the folder and its store. The empty path means the root of the
  // set. Tests need the client's object because the log reads folders through automation members
  // such as Items and EntryID.
  Variant ClientFolder(const std::string& path) {
    mapi::FolderPtr folder = path.empty() ? set.root : set.Folder(path);
    EXPECT_TRUE(folder) << path;
    Variant ns = CallMember(Variant(std::static_pointer_cast<Object>(client->App())), "GetNamespace",
                            {Variant(std::string("MAPI"))});
    return CallMember(ns, "GetFolderFromID",
                      {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  // The item is returned unsaved. Tests that need a saved item call Save themselves, after setting
  // the fields.
  Variant NewItemIn(const std::string& path, const std::string& messageClass) {
    return CallMember(GetMember(ClientFolder(path), "Items"), "Add", {Variant(messageClass)});
  }
  Variant SavedContactIn(const std::string& fullName) {
    Variant contact = NewItemIn("Contacts", "IPM.Contact");
    LetMember(contact, "FullName", Variant(fullName));
    CallMember(contact, "Save");
    return contact;
  }
  // Builds one pending change the way the caller of the log would hold it. An old or new value
  // passed as Variant() stays unassigned here, which is how the tests express "nothing was there
  // before". `noted` marks a change that was recorded while the item was still new.
  static Variant Change(const std::string& field, const Variant& oldValue, const Variant& newValue,
                        std::int16_t type = 8, bool noted = false) {
    auto change = std::make_shared<clsFieldChanges>();
    change->FieldName = Variant(field);
    change->OldValue = oldValue;
    change->NewValue = newValue;
    change->ModifyDate = Variant::Date(vb::Now());
    change->ItemType = Variant::Integer(type);
    change->NewItem = Variant(noted);
    return Variant(std::static_pointer_cast<Object>(change));
  }
  // Each entry is keyed by its FieldName, so the changes put together in one test need different
  // field names. The order of the vector is the order of the collection, and the row test relies
  // on that.
  static Variant Changes(const std::vector<Variant>& entries) {
    auto list = Collection::Create();
    for (const auto& e : entries) list->Add(e, GetMember(e, "FieldName").ToString());
    return Variant(std::static_pointer_cast<Object>(list));
  }
  long HistoryCount() { return GetMember(GetMember(folders.history, "Items"), "Count").ToLong(); }
  // Items counts from 1, so the item at Count is the last one. A test that writes several
  // histories calls this after each write to get the one just made.
  Variant LastHistory() {
    Variant items = GetMember(folders.history, "Items");
    return CallMember(items, "Item", {Variant(static_cast<std::int32_t>(GetMember(items, "Count").ToLong()))});
  }
  static Variant Property(const Variant& item, const std::string& name) {
    Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return found.IsObject() && !found.IsNothing() ? GetMember(found, "Value") : Variant(std::string("<none>"));
  }
  static std::shared_ptr<ado::Recordset> Rows(const Variant& history) {
    return ReadChangeRows(Property(history, "qvXML").ToString());
  }
  // The tests hand in Nothing for the first argument and leave the wrapper at Nothing. The change
  // key goes into the fixture's member, which a test can read afterwards to see what the caller
  // learned.
  bool Write(const Variant& item, const Variant& changes, const Variant& wrapper = Variant::Nothing()) {
    return log.WriteFieldChanges(Variant::Nothing(), item, changes, wrapper, changeKey);
  }

  // Members are built in the order they are declared and the later ones hold references to the
  // earlier ones, so `log` has to stay below the folders, keys and changeKeys it is given.
  folders::test::MadeFolderSet set;
  ChangeLogFolders folders;
  ChangeLogStores pstStores;
  ChangeLogIdentity keys{identity};
  // Built on the real identity and not on `keys`, so a test that hides an item's search key
  // through noKey does not disturb its change key.
  ChangeKeys changeKeys{pstStores, identity, objects, tracer};
  // The one folders object stands in for three interfaces: the history folders, the aliases by
  // folder and the aliases by item.
  FieldChangeLog log{{folders, folders, folders, keys, changeKeys, prefix, tracer}};
  std::string changeKey;
};

TEST_F(FieldChangeLogTest, TheHistoryItemNamesTheChangedItemItsFolderAndItsRoot) {
  // The folder's URL name is set by hand before the write, so that qvFolderURL has a known text to
  // be compared with.
  set.Folder("Contacts")->Set(static_cast<mapi::PropTag>(kPR_URL_NAME), mapi::PropValue::String("/Quorvel Shipped/Contacts"));
  Variant contact = SavedContactIn("Ann Changed");
  // Read before the write, because the history has to record the key the item had at that moment.
  // The assertion that it is not empty keeps the later comparisons from passing on two empty
  // texts.
  const std::string keyBefore = changeKeys.GetChangeKey(contact);
  ASSERT_FALSE(keyBefore.empty());
  const std::string itemKey = identity.SearchKey(contact);

  // A history folder whose form is no post form.
  folders.historyForm = "IPM.Note";
  ASSERT_TRUE(Write(contact, Changes({Change("FullName", Variant("Ann Before"), Variant("Ann Changed"))})));
  ASSERT_EQ(HistoryCount(), 1);
  Variant history = LastHistory();
  // Taken from the written history itself, since the history's own key has to appear both in
  // qvSearchKey and in qvLinks.
  const std::string historyKey = identity.SearchKey(history);
  EXPECT_EQ(GetMember(history, "MessageClass").ToString(), "IPM.Post") << "a folder without a post form takes posts";
  EXPECT_EQ(GetMember(history, "Subject").ToString(), "Ann Changed") << "a contact is named by its FullName";
  EXPECT_EQ(Property(history, "qvFolderAlias").ToString(), "Contacts");
  EXPECT_EQ(Property(history, "qvRipple"), Variant(false));
  EXPECT_EQ(Property(history, "qvExported"), Variant(false));
  EXPECT_EQ(Property(history, "qvItemSearchKey").ToString(), itemKey);
  EXPECT_EQ(Property(history, "qvItemOldChangeKey").ToString(), keyBefore);
  EXPECT_EQ(changeKey, keyBefore) << "the caller learns the change key before the write";
  EXPECT_EQ(Property(history, "qvFieldChangeType").ToString(), "E");
  // The root is stored as EntryID and StoreID joined by a semicolon, since opening a folder by ID
  // takes both.
  EXPECT_EQ(Property(history, "qvRootFolder").ToString(),
            GetMember(folders.root, "EntryID").ToString() + ";" + GetMember(folders.root, "StoreID").ToString());
  EXPECT_EQ(Property(history, "qvSearchKey").ToString(), historyKey);
  // Each key is followed by a semicolon, the changed item's first and the history's second. With
  // keys K and H the text is "K;H;".
  EXPECT_EQ(Property(history, "qvLinks").ToString(), itemKey + ";" + historyKey + ";");
  EXPECT_EQ(Property(history, "qvFolderURL").ToString(), "/Quorvel Shipped/Contacts");

  // Shows why the old key is worth storing: after the next save the item no longer answers with
  // it, so the history keeps the only copy seen here.
  CallMember(contact, "Save");
  EXPECT_NE(changeKeys.GetChangeKey(contact), keyBefore) << "a save gives the item a new change key";

  // A class below IPM.Post counts as a post form and is used as it stands, while IPM.Note above
  // was replaced by plain IPM.Post.
  folders.historyForm = "IPM.Post.History";
  ASSERT_TRUE(Write(contact, Changes({Change("CompanyName", Variant(), Variant("Acme"))})));
  EXPECT_EQ(GetMember(LastHistory(), "MessageClass").ToString(), "IPM.Post.History") << "the folder's own post form";

  // With the override empty, FolderMessageClass falls back to the DefaultMessageClass of the
  // shipped folder, so this part checks the folder set itself as well as the log.
  folders.historyForm.clear();
  ASSERT_TRUE(Write(contact, Changes({Change("CompanyName", Variant("Acme"), Variant("Acme Ltd"))})));
  EXPECT_EQ(GetMember(LastHistory(), "MessageClass").ToString(), "IPM.Post.QVFieldChange")
      << "the shipped history folder's form, with the grid of the changes";
}

// Writes six changes at once and walks the rows beside the table, so a row that is lost, doubled
// or out of order shows up as a mismatch. The table covers an old and a new text, a date, a
// boolean, a value emptied, a text too long for its column and a field name too long for its
// column.
TEST_F(FieldChangeLogTest, EachKindOfChangeBecomesOneRowInTheOrderNoted) {
  Variant contact = SavedContactIn("Bea Rows");
  const std::string longText(300, 'x');
  // Must live as long as the table, because the table's last entry holds only a pointer to its
  // characters.
  const std::string longName(130, 'F');
  const struct {
    const char* field;
    Variant oldValue;
    Variant newValue;
    std::int16_t type;
    // An old value that was never assigned is expected as empty text in the row. For Body, the 300
    // characters come back as the first 252 followed by the cut mark.
    const char* oldRow;
    std::string newRow;
  } kinds[] = {
      {"CompanyName", Variant("Old Co"), Variant("New Co"), 8, "Old Co", "New Co"},
      {"Birthday", Variant(), Variant::Date(vb::DateSerial(1990, 4, 2)), 7, "",
       Variant::Date(vb::DateSerial(1990, 4, 2)).ToString()},
      {"Journal", Variant(), Variant(true), 11, "", Variant(true).ToString()},
      {"JobTitle", Variant("Clerk"), Variant(std::string()), 0, "Clerk", ""},
      {"Body", Variant(), Variant(longText), 8, "", std::string(252, 'x') + kChangeTextCutMark},
      {longName.c_str(), Variant(), Variant("v"), 8, "", "v"},
  };
  std::vector<Variant> noted;
  for (const auto& k : kinds) noted.push_back(Change(k.field, k.oldValue, k.newValue, k.type));
  // Kept in a variable because the changes are looked at again after the write.
  const Variant pending = Changes(noted);
  ASSERT_TRUE(Write(contact, pending));

  auto rows = Rows(LastHistory());
  // Asserted before the walk, since the loop moves one row on for each table entry and needs
  // exactly that many rows.
  ASSERT_EQ(rows->RecordCount(), static_cast<long>(std::size(kinds)));
  rows->MoveFirst();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.field);
    // The item's EntryID and StoreID are repeated in each row, so a row names its item without the
    // history around it.
    EXPECT_EQ(rows->Field(Variant("MessageID")).Value().ToString(), GetMember(contact, "EntryID").ToString());
    EXPECT_EQ(rows->Field(Variant("StoreID")).Value().ToString(),
              GetMember(GetMember(contact, "Parent"), "StoreID").ToString());
    // The expected name goes through the same cutting function with a limit of 120 characters. The
    // name of 130 letters is shortened and the others stay as they are.
    EXPECT_EQ(rows->Field(Variant("OutlookFieldName")).Value().ToString(), FitChangeText(k.field, 120));
    EXPECT_EQ(rows->Field(Variant("OldValue")).Value().ToString(), k.oldRow);
    EXPECT_EQ(rows->Field(Variant("NewValue")).Value().ToString(), k.newRow);
    EXPECT_EQ(rows->Field(Variant("Action")).Value().ToString(), "E");
    EXPECT_EQ(rows->Field(Variant("ItemType")).Value().ToLong(), k.type);
    EXPECT_FALSE(rows->Field(Variant("NewItem")).Value().ToBool());
    rows->MoveNext();
  }
  // The changes themselves hold the empty text where nothing was assigned.
  for (const Variant& change : Target(pending).Enumerate()) {
    // Entries such as Birthday were built with an unassigned old value. After the write they read
    // as a string, so code that uses the changes later does not have to handle an unassigned
    // value.
    EXPECT_TRUE(GetMember(change, "OldValue").IsString()) << GetMember(change, "FieldName").ToString();
  }
}

// The type is "A" for an addition and "E" for an edit, and the history and its row must agree on
// it. The second case has an EntryID and is still an "A", so the mark on the change is enough by
// itself. The third has an EntryID and no mark, which makes it an "E".
TEST_F(FieldChangeLogTest, AnItemWithoutEntryIdOrAChangeNotedWhileNewIsAnAddition) {
  const struct {
    const char* name;
    bool saved;
    bool notedWhileNew;
    const char* type;
  } cases[] = {
      {"an unsaved item", false, true, "A"},
      {"a saved item whose change was noted while new", true, true, "A"},
      {"a saved item", true, false, "E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Variant contact = NewItemIn("Contacts", "IPM.Contact");
    LetMember(contact, "FullName", Variant(std::string("Cy ") + c.name));
    if (c.saved) CallMember(contact, "Save");
    ASSERT_TRUE(Write(contact, Changes({Change("FullName", Variant(), Variant("x"), 8, c.notedWhileNew)})));
    Variant history = LastHistory();
    EXPECT_EQ(Property(history, "qvFieldChangeType").ToString(), c.type);
    auto rows = Rows(history);
    ASSERT_EQ(rows->RecordCount(), 1);
    rows->MoveFirst();
    EXPECT_EQ(rows->Field(Variant("Action")).Value().ToString(), c.type);
    // The contact's EntryID is read again after the write, so the row is compared with what the
    // item answers now, also in the case where the test never saved it.
    EXPECT_EQ(rows->Field(Variant("MessageID")).Value().ToString(), GetMember(contact, "EntryID").ToString());
  }
}

TEST_F(FieldChangeLogTest, AppointmentsTasksAndHistoryItemsAreNotLogged) {
  Variant task = NewItemIn("Tasks", "IPM.Task");
  LetMember(task, "Subject", Variant("Call back"));
  CallMember(task, "Save");
  Variant appointment = NewItemIn("Appointments", "IPM.Appointment");
  LetMember(appointment, "Subject", Variant("Meet"));
  CallMember(appointment, "Save");
  // Saved directly into the history folder, the way an earlier write would have left it. Logging a
  // change to it would make a history about a history.
  Variant history = NewItemIn("System\\Field Changes", "IPM.Post");
  LetMember(history, "Subject", Variant("An earlier history"));
  CallMember(history, "Save");
  // Counted after the setup, because the history item saved above is already one of them. The
  // checks compare with this number and not with 0.
  const long before = HistoryCount();

  for (const Variant& item : {task, appointment, history}) {
    SCOPED_TRACE(GetMember(item, "Subject").ToString());
    // The answer is True although nothing is written: an item that is not logged is no failure.
    // The unchanged count is what tells it from a real write.
    EXPECT_TRUE(Write(item, Changes({Change("Subject", Variant(), Variant("x"))})));
    EXPECT_EQ(HistoryCount(), before);
  }
}

// The two kinds of "no changes" differ. Nothing as the collection writes no history, while a
// collection with no entries writes one whose row text can still be read and holds 0 rows. The
// Nothing case runs first, so the counts 0 and 1 each belong to one write.
TEST_F(FieldChangeLogTest, AnEmptyCollectionGivesAHistoryWithoutRowsAndNothingGivesNone) {
  Variant contact = SavedContactIn("Dee Empty");
  EXPECT_TRUE(Write(contact, Variant::Nothing()));
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_TRUE(Write(contact, Changes({})));
  ASSERT_EQ(HistoryCount(), 1);
  EXPECT_EQ(Rows(LastHistory())->RecordCount(), 0);
}

TEST_F(FieldChangeLogTest, AnEmptySubjectTakesTheFullNameAndAMissingKeyLeavesTheLinksWithTheHistorysOwn) {
  Variant contact = SavedContactIn("Eve Keyless");
  keys.noKey = contact.AsObject().get();
  ASSERT_TRUE(Write(contact, Changes({Change("FullName", Variant(), Variant("Eve Keyless"))})));
  Variant history = LastHistory();
  EXPECT_EQ(GetMember(history, "Subject").ToString(), "Eve Keyless");
  // The place of the missing key stays empty but its semicolon is kept. With a history key H the
  // text is ";H;", where an item with key K would give "K;H;".
  EXPECT_EQ(Property(history, "qvLinks").ToString(), ";" + identity.SearchKey(history) + ";");
}

// Fails the write in two ways, first with no folder to write to and then with a save that is
// refused. After both, the folder must be empty and the pending change still in its collection, so
// the caller can try again.
TEST_F(FieldChangeLogTest, AHistoryThatCannotBeWrittenAnswersFalseAndKeepsNothing) {
  Variant contact = SavedContactIn("Fay Refused");
  const Variant pending = Changes({Change("FullName", Variant("Fay"), Variant("Fay Refused"))});

  const Variant historyFolder = folders.history;
  folders.history = Variant::Nothing();
  EXPECT_FALSE(Write(contact, pending)) << "no history folder";
  // Put back before the second part, so that only the refused save can be the reason for the
  // second False.
  folders.history = historyFolder;

  // Set only now, after the contact has been saved, so that the refusal is left for the save made
  // by the log.
  client->InjectSaveFault(outlook::SaveFault::NoPermission, 1);
  EXPECT_FALSE(Write(contact, pending)) << "a refused save";
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(GetMember(pending, "Count").ToLong(), 1) << "the changes are the caller's to keep";
}

TEST_F(FieldChangeLogTest, ChangeRowsAreReadAsUntrustedText) {
  // A row text made by the writer's own layout is read back first. It shows that the plain text is
  // accepted, so the first two refusals below come from what was added to it.
  auto rows = NewChangeRows();
  rows->AddNew();
  rows->Field(Variant("OutlookFieldName")).SetValue(Variant("Subject"));
  rows->Update();
  const std::string good = rows->SaveToString();
  EXPECT_EQ(ReadChangeRows(good)->RecordCount(), 1);

  // A well-formed recordset with a single column of another name. It is refused for its columns
  // and not for its XML.
  auto other = ado::Recordset::Create();
  other->Fields().Append("EntryID", ado::adVarChar, 10);
  other->Open();
  const std::string doctype = "<!DOCTYPE xml [<!ENTITY e 'x'>]>" + good;
  // The text that is too long is the good one followed by as many blanks as the limit allows
  // characters, so it passes the limit by the length of the good text.
  const struct {
    const char* name;
    std::string text;
  } refused[] = {
      {"a DTD", doctype},
      {"too long", good + std::string(kChangeRowsMaxText, ' ')},
      {"other columns", other->SaveToString()},
      {"not XML", "<xml"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_THROW(ReadChangeRows(r.text), AutomationError);
  }
}

// Follows one saved contact through both ways of making a change key. In an ordinary store the key
// is the stored PR_CHANGE_KEY. In a store file it is the search key followed by the last
// modification time as twelve digits. The last part asks for the same key through ClientObject.
TEST_F(FieldChangeLogTest, AChangeKeyIsTheStoredKeyOrInAStoreFileTheSearchKeyAndTheLastChange) {
  Variant contact = SavedContactIn("Hal Keys");
  const std::string stored = changeKeys.GetChangeKey(contact);
  EXPECT_EQ(stored, fields.SafeFieldValue(contact, Variant(kPR_CHANGE_KEY)).ToString());
  EXPECT_FALSE(stored.empty());
  pstStores.personal = true;
  const Variant modified = GetMember(contact, "LastModificationTime");
  // In this format NN stands for the minutes and the hours run to 24. A change at 15:07:09 on 2
  // April 1990 would add "900402150709" to the search key.
  const std::string expected = identity.SearchKey(contact) + vb::Format(modified, "YYMMDDHHNNSS");
  EXPECT_EQ(changeKeys.GetChangeKey(contact), expected);
  // Twelve characters are six pairs: year, month, day, hour, minute and second. Checking for
  // digits alone catches a format letter that was left unreplaced.
  const std::string stamp = expected.substr(expected.size() - 12);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  EXPECT_EQ(stamp.substr(0, 2), vb::Format(modified, "yyyy").substr(2)) << "the year in two digits first";
  // No item gives an empty key and no error, here with the store-file switch still on.
  EXPECT_EQ(changeKeys.GetChangeKey(Variant::Nothing()), "");

  // The same through ClientObject, for as long as the session's keys live.
  const Variant client(std::static_pointer_cast<Object>(global));
  auto members = std::make_unique<ClientChangeKeys>(changeKeys);
  HandMembers(*members);
  EXPECT_EQ(CallMember(client, "GetChangeKey", {contact}).ToString(), expected);
  // The session ends before the members object is destroyed. The call after that must answer with
  // the error for an object not set, and must not reach the destroyed object.
  clientSession.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "GetChangeKey", {contact}); }), err::ObjectNotSet)
      << "the member left with the session";
}

// The limit includes the cut mark. "eleven long" has 11 characters, so for a limit of 10 it keeps
// the first 7 and adds three dots, while a text of exactly 10 is left whole. The last case has
// five two-byte letters and a limit of 4, which leaves one letter and the dots.
TEST(FieldChangeText, FitsTextToItsColumnWithAVisibleCut) {
  EXPECT_EQ(FitChangeText("short", 10), "short");
  EXPECT_EQ(FitChangeText("exactly10!", 10), "exactly10!");
  EXPECT_EQ(FitChangeText("eleven long", 10), "eleven ...");
  // Characters, not bytes: a cut never splits one.
  EXPECT_EQ(FitChangeText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4), "\xC3\xA9...");
}

// The writer reaches the columns by number, so a column that is moved or inserted without its
// index would put values under the wrong name. Each index is checked against both the column table
// and the recordset made from it.
TEST(FieldChangeRowLayout, TheWritersPlacesNameTheirColumns) {
  const struct {
    ChangeRowColumnIndex place;
    const char* name;
  } places[] = {
      {kChangeRowMessageID, "MessageID"}, {kChangeRowStoreID, "StoreID"},   {kChangeRowFieldName, "OutlookFieldName"},
      {kChangeRowOldValue, "OldValue"},   {kChangeRowNewValue, "NewValue"}, {kChangeRowAction, "Action"},
      {kChangeRowItemType, "ItemType"},   {kChangeRowNewItem, "NewItem"},
  };
  auto rows = NewChangeRows();
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    // Asserted, not just expected, because the next lines use the place as an index into the
    // column table.
    ASSERT_LT(static_cast<std::size_t>(p.place), kChangeRowColumnCount);
    EXPECT_STREQ(ChangeRowColumns()[p.place].name, p.name);
    EXPECT_EQ(rows->Definitions()[p.place].name, p.name);
  }
}

}  // namespace
}  // namespace qv::links::test
