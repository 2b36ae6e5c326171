// The contact synchronisation over in-memory folders and contacts: its
// state's round trips, the partner's copy in either direction, the
// direction and the winner of a pair, the fields that never take part, the
// counts, and the stops (no flagged contact, a read that fails, an open
// window, no mapping, Cancel); StopSync and OpenSyncContact.
#include "addin/sync/contact_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "platform/ado/fields.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::sync {
namespace {

// Runs the contact synchronisation against folders and contacts held in memory, so that a test can
// look at each item, stored state and user prompt afterwards. A folder owns its contacts and each
// contact points back weakly; one fake stands behind both the synchronisation and its state
// storage, and serves both from those folders. Most pair tests make a first run that creates the
// partners, change one side, run again, and check the counts, the items and the stored text. A
// change is seen through the change key, which is built from a contact's save count, so a test
// that edits a field directly must also raise that count. The modification time is a separate
// value that tests set by hand to decide which member is newer.
class SyncFolder;

// A contact whose fields are a map; Copy, Move, Save and Delete act on its
// folder's list.
class SyncContact : public Object {
 public:
  std::string TypeName() const override { return "ContactItem"; }
  Variant Get(std::string_view name, Args& args) override;
  // Accepts whatever name it is given and creates the field if it is missing. It raises neither
  // the save count nor the modification time, so a value set this way does not change the
  // contact's change key.
  void Let(std::string_view name, Args&, const Variant& value) override {
    fields[std::string(name)] = value;
    ++writes;
  }
  Variant Call(std::string_view name, Args& args) override;

  // Names are matched exactly, including case, as in any std::map keyed by strings.
  std::map<std::string, Variant> fields;
  // User properties by name, each with its value and its type number. They are kept apart from the
  // built-in fields because the synchronisation has different rules for the two.
  std::map<std::string, std::pair<Variant, std::int32_t>> user;
  // Weak: the folder holds its contacts.
  std::weak_ptr<SyncFolder> folder;
  // Given once by the folder that creates the contact. Move leaves it alone, so a copy made beside
  // "P-1" stays "P-2" after it has moved to the shared folder.
  std::string entryId;
  // Set by the tests alone: Save does not advance it, and a copy starts at 0. Setting 5 on one
  // member therefore makes it newer than an untouched partner.
  double modified = 0;
  // Counts successful saves and is also part of the change key, so raising it by hand stands for a
  // save made by the user.
  int saves = 0;
  int writes = 0;
  // Copy passes this on, so setting it on a source makes the move of its copy fail.
  bool failMove = false;
  // Copy does not pass this on; a test sets it on the very contact whose save must fail.
  bool failSave = false;
};

class SyncFolder : public Object {
 public:
  explicit SyncFolder(std::string id) : entryId(std::move(id)) {}
  std::string TypeName() const override { return "MAPIFolder"; }
  Variant Get(std::string_view name, Args& args) override {
    if (name == "EntryID") return Variant(entryId);
    // Items: the folder answers its own Add.
    if (name == "Items") return Variant(shared_from_this());
    return Object::Get(name, args);
  }
  Variant Call(std::string_view name, Args& args) override {
    if (name == "Add") return Variant(std::static_pointer_cast<Object>(Add("")));
    return Object::Call(name, args);
  }
  // Ids come from the folder's id and a counter that only rises, such as "P-1" and then "P-2", so
  // removing a contact does not free its id for a later one. The folder must itself be held by a
  // shared_ptr, because shared_from_this is used for the back pointer.
  std::shared_ptr<SyncContact> Add(const std::string& name) {
    auto c = std::make_shared<SyncContact>();
    c->folder = std::static_pointer_cast<SyncFolder>(shared_from_this());
    c->entryId = entryId + "-" + std::to_string(++made);
    c->fields["FullName"] = Variant(name);
    items.push_back(c);
    return c;
  }
  // Matches by address, and does nothing for a contact that is not in the list. It drops the
  // list's ownership, so a contact that nobody else holds is destroyed here.
  void Remove(const SyncContact* c) {
    std::erase_if(items, [&](const auto& i) { return i.get() == c; });
  }

  std::string entryId;
  std::vector<std::shared_ptr<SyncContact>> items;
  int made = 0;
};

Variant SyncContact::Get(std::string_view name, Args& args) {
  // Parent and EntryID are answered from the members before the field map is searched, so a field
  // stored under either name cannot hide them.
  if (name == "Parent") return Variant(std::static_pointer_cast<Object>(folder.lock()));
  if (name == "EntryID") return Variant(entryId);
  const auto found = fields.find(std::string(name));
  if (found != fields.end()) return found->second;
  return Object::Get(name, args);
}

Variant SyncContact::Call(std::string_view name, Args& args) {
  if (name == "Save") {
    // Raises before counting, so a failed save leaves the change key as it was.
    if (failSave) Raise(-2147467259, "Save", "The item could not be saved");
    ++saves;
    return Variant();
  }
  if (name == "Delete") {
    // The list may hold the last owning reference, so the caller must keep one of its own for the
    // length of the call.
    folder.lock()->Remove(this);
    return Variant();
  }
  if (name == "Copy") {
    // The copy lands in the source's own folder with a new id, no saves and modification time 0.
    // It has to be moved afterwards, and stays beside its source if that move fails. Assigning the
    // whole map also replaces the blank FullName that Add has set.
    auto copy = folder.lock()->Add("");
    copy->fields = fields;
    copy->user = user;
    copy->failMove = failMove;
    return Variant(std::static_pointer_cast<Object>(copy));
  }
  if (name == "Move") {
    // Raises before either list is touched, so a failed move leaves the contact where it was.
    if (failMove) Raise(-2147467259, "Move", "The item could not be moved");
    auto target = std::dynamic_pointer_cast<SyncFolder>(args.at(0).AsObject());
    // Taken before Remove, since erasing the list's entry could otherwise destroy this contact in
    // the middle of its own move.
    auto self = std::static_pointer_cast<SyncContact>(shared_from_this());
    folder.lock()->Remove(this);
    folder = target;
    target->items.push_back(self);
    return Variant(std::static_pointer_cast<Object>(self));
  }
  return Object::Call(name, args);
}

// Gives null for an object of another type. The callers here dereference the result at once, so
// they must be handed contacts.
std::shared_ptr<SyncContact> ContactOf(const Variant& v) { return std::dynamic_pointer_cast<SyncContact>(v.AsObject()); }

// Both interfaces sit in one object so that a single fake can be passed to the state and to the
// synchronisation. The switches below make a read fail, press Cancel at a chosen moment or change
// how contacts are listed; the counters and lists record what the run did.
class FakeSync : public ContactSyncNeighbours, public SyncStateStorage {
 public:
  modQVL::ExecutionLog& Tracer() override { return tracer; }
  Variant PersonalContacts() override { return Variant(std::static_pointer_cast<Object>(personal)); }
  Variant SharedContacts() override { return Variant(std::static_pointer_cast<Object>(shared)); }
  // Two folders are the same when they are the same object; a Variant that holds no object matches
  // nothing, not even another empty one.
  bool SameFolder(const Variant& a, const Variant& b) override {
    return a.HoldsObject() && b.HoldsObject() && a.AsObject() == b.AsObject();
  }
  bool FolderFieldExists(const Variant&, const std::string&) override { return keyFieldExists; }
  std::vector<MappedField> ContactMap() override { return map; }
  std::vector<Variant> FlaggedContacts(const Variant&) override {
    // Raises before anything is collected, so the caller meets an error and not an empty list. The
    // two must be told apart, because an empty list resets the stored pairings.
    if (failFlaggedRead) Raise(-2147221233, "Items", "The folder's items could not be read");
    std::vector<Variant> flagged;
    for (const auto& c : personal->items) {
      // A contact counts as flagged when its key text is not empty, so a blank key is the same as
      // none.
      if (!UserText(*c, kSyncKeyField).empty()) flagged.push_back(Variant(std::static_pointer_cast<Object>(c)));
    }
    return flagged;
  }
  // With `idsListed`, the flagged contacts by EntryID, opened one by one
  // through PersonalContact (counted).
  std::optional<std::vector<std::string>> FlaggedContactIds(const Variant& folder) override {
    // No value means that ids cannot be listed, which is different from an empty list of ids. The
    // run then has to take the contacts themselves from FlaggedContacts.
    if (!idsListed) return std::nullopt;
    std::vector<std::string> ids;
    for (const Variant& c : FlaggedContacts(folder)) ids.push_back(ContactOf(c)->entryId);
    return ids;
  }
  Variant PersonalContact(const std::string& entryId) override {
    // Counted before the lookup, so an attempt that finds nothing is counted too.
    ++personalOpens;
    if (entryId == goneAfterListing) return Variant::Nothing();
    for (const auto& c : personal->items) {
      if (c->entryId == entryId) return Variant(std::static_pointer_cast<Object>(c));
    }
    return Variant::Nothing();
  }
  // Gives an empty text both for a missing property and for one whose text is empty; a test that
  // must tell them apart has to look in the user map.
  static std::string UserText(const SyncContact& c, const std::string& name) {
    const auto found = c.user.find(name);
    return found == c.user.end() ? std::string() : found->second.first.Text();
  }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return UserText(*ContactOf(item), name);
  }
  // Derived from the id, so "S-1" has the search key "SK-S-1" and keeps it when it is saved or
  // moved.
  std::string SearchKey(const Variant& item) override { return "SK-" + ContactOf(item)->entryId; }
  std::string ChangeKey(const Variant& item) override {
    const auto c = ContactOf(item);
    // Contact "P-1" goes from "P-1#0" to "P-1#1" with its first save. Field edits without a save
    // leave the key unchanged, and the pair then looks untouched.
    return c->entryId + "#" + std::to_string(c->saves);
  }
  std::string EntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  Variant ItemInRootStore(const std::string& entryId) override {
    ++rootLookups;
    // Searches the shared folder and the deleted items but not the personal folder. A partner that
    // was thrown away is still found by its id, so InDeletedItems is needed to tell it from a live
    // one.
    for (const auto& folder : {shared, deleted}) {
      for (const auto& c : folder->items) {
        if (c->entryId == entryId) return Variant(std::static_pointer_cast<Object>(c));
      }
    }
    return Variant::Nothing();
  }
  bool InDeletedItems(const Variant& item) override { return ContactOf(item)->folder.lock() == deleted; }
  Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) override {
    // Only records which field name was asked for; the comparison below uses kSyncKeyField
    // whatever the name. The first match in folder order is returned.
    finds.push_back(keyField);
    for (const auto& c : std::dynamic_pointer_cast<SyncFolder>(folder.AsObject())->items) {
      if (UserText(*c, kSyncKeyField) == value) return Variant(std::static_pointer_cast<Object>(c));
    }
    return Variant::Nothing();
  }
  // Finds nothing by search key, so in these tests a partner has to be found by its stored EntryID
  // or its key field.
  Variant FindBySearchKey(const std::string&, const Variant&) override { return Variant::Nothing(); }
  std::string FieldPrefix() override { return "qv"; }
  bool ContactWindowShown(const Variant&, const Variant&) override { return windowShown; }
  Variant ReadProperty(const Variant& item, const std::string& property) override {
    // The read that brings the countdown to 0 sets the flag and still returns its value: with 2,
    // Cancel is pressed during the second read. At 0 the countdown is off, so it fires once and
    // does not disturb a later run.
    if (cancelAfterReads > 0 && --cancelAfterReads == 0) cancel = true;
    const auto c = ContactOf(item);
    // User properties are searched first, then the mapped fields by their property, then the plain
    // field name. With the map below, "973602846" reads BusinessTelephoneNumber; a name found
    // nowhere gives an empty Variant.
    const auto user = c->user.find(property);
    if (user != c->user.end()) return user->second.first;
    // A mapped field's property stands for the field.
    std::string name = property;
    for (const auto& entry : map) {
      if (entry.property == property) name = entry.field;
    }
    const auto field = c->fields.find(name);
    return field == c->fields.end() ? Variant() : field->second;
  }
  void WriteProperties(const Variant& item, const std::vector<PropertyValue>& values) override {
    const auto c = ContactOf(item);
    for (const auto& v : values) {
      // A type above 0 marks a user property; anything else is written as a field under the name
      // given.
      if (v.userType > 0) {
        c->user[v.name] = {v.value, v.userType};
      } else {
        c->fields[v.name] = v.value;
      }
    }
    // The whole batch is saved once, which lets the tests expect exactly one more save for a
    // written pair. If Save raises, the values above are already in the maps but the save count,
    // and with it the change key, has not moved.
    CallMember(item, "Save");
  }
  std::vector<UserProperty> UserProperties(const Variant& item) override {
    std::vector<UserProperty> list;
    for (const auto& [name, value] : ContactOf(item)->user) list.push_back({name, value.first, value.second});
    return list;
  }
  bool HasUserProperty(const Variant& item, const std::string& name) override {
    return ContactOf(item)->user.count(name) > 0;
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                         std::int32_t type) override {
    // Sets the value without saving, so the change key stays the same until something calls Save.
    ContactOf(item)->user[name] = {value, type};
  }
  double ModificationTime(const Variant& item) override { return ContactOf(item)->modified; }
  std::string FolderMessageClass(const Variant& folder) override {
    // The two folders have different classes, so a test can see that a copy took the class of the
    // folder it went to and not that of its source.
    return folder.AsObject() == shared ? "IPM.Contact.QVContact" : "IPM.Contact";
  }
  void ResetIconIndex(const Variant& item) override { iconResets.push_back(ContactOf(item)->entryId); }
  void ShowStatus(const std::string&, const std::string& text, long) override { statusTexts.push_back(text); }
  void SetStatus(const std::string& text, long) override {
    statusTexts.push_back(text);
    // Counts SetStatus calls and not ShowStatus, so cancelAfter = 2 presses Cancel at the second
    // SetStatus of the run. As with the read countdown, 0 means off.
    if (cancelAfter > 0 && --cancelAfter == 0) cancel = true;
  }
  void CloseStatus() override { ++closes; }
  bool CancelRequested() override { return cancel; }
  void ClearCancel() override { cancel = false; }
  void DoEvents() override {}
  std::int32_t Ask(const std::string& text, std::int32_t buttons) override {
    asked.push_back(text);
    askedButtons.push_back(buttons);
    return answer;
  }
  std::string Translate(const std::string& text) override { return text; }
  std::vector<Variant> Selection() override { return selection; }
  std::optional<FolderKeyMap> FolderKeys(const Variant& folder, bool) override {
    // No value means that the keys cannot be read in one pass, and the run falls back to opening
    // the items one by one.
    if (!keysInOnePass) return std::nullopt;
    FolderKeyMap keys;
    for (const auto& c : std::dynamic_pointer_cast<SyncFolder>(folder.AsObject())->items) {
      const Variant item(std::static_pointer_cast<Object>(c));
      // Built with the same ChangeKey and FieldText that the item-by-item route uses, so a
      // difference between the two routes comes from the synchronisation and not from the fake.
      keys[EntryID(item)] = {ChangeKey(item), FieldText(item, kSyncKeyField)};
    }
    return keys;
  }

  Stored Read() override {
    Stored s;
    // The folder is reported as present even when nothing has been stored; only the message
    // depends on the text. A first run therefore sees a folder without a message.
    s.folder = true;
    s.message = !stored.empty();
    s.xml = stored;
    return s;
  }
  void Write(const std::string& xml) override {
    // Replaces the whole text. The counter lets a test show that a run wrote nothing, which
    // comparing the text alone could not.
    stored = xml;
    ++stateWrites;
  }

  // A flagged personal contact.
  std::shared_ptr<SyncContact> Flagged(const std::string& name, const std::string& key) {
    auto c = personal->Add(name);
    // Puts the key in place without a save, so a newly flagged contact still has a save count of
    // 0.
    c->user[kSyncKeyField] = {Variant(key), 1};
    return c;
  }
  long StateRows() {
    // Uses a fresh state object, so the count comes from the stored text and not from anything the
    // tested state may hold.
    ContactSyncState state(*this);
    return state.GetSyncRS(false)->RecordCount();
  }

  modQVL::ExecutionLog tracer;
  std::shared_ptr<SyncFolder> personal = std::make_shared<SyncFolder>("P");
  std::shared_ptr<SyncFolder> shared = std::make_shared<SyncFolder>("S");
  std::shared_ptr<SyncFolder> deleted = std::make_shared<SyncFolder>("D");
  // Size and EntryID are mapped on purpose: they must be skipped even when the map lists them.
  // That leaves FullName, BusinessTelephoneNumber and Class as the fields that take part, a number
  // the read countdown of the cancel test relies on.
  std::vector<MappedField> map{{"FullName", "805371934"}, {"BusinessTelephoneNumber", "973602846"},
                               {"Class", ""},             {"Size", "235405315"},
                               {"EntryID", "268370178"}};
  bool keyFieldExists = true;
  bool failFlaggedRead = false;
  bool windowShown = false;
  bool cancel = false;
  int cancelAfter = 0;
  int cancelAfterReads = 0;  // Cancel pressed while a pair's fields are read
  bool keysInOnePass = false;
  bool idsListed = false;
  // Attempts to open a listed contact, failed ones included; it is not reset between runs.
  int personalOpens = 0;
  std::string goneAfterListing;
  int rootLookups = 0;
  // 7 is No in a message box, so a question is declined unless a test sets another answer.
  std::int32_t answer = 7;
  std::string stored;
  int stateWrites = 0;
  int closes = 0;
  std::vector<std::string> statusTexts;
  std::vector<std::string> asked;
  std::vector<std::int32_t> askedButtons;
  std::vector<std::string> finds;
  std::vector<std::string> iconResets;
  std::vector<Variant> selection;
};

// The members must stay in this order: the state is built on the fake, and the synchronisation on
// both, so each has to exist before the next. Tests that loop over cases build their own three
// objects, so that no state passes from one case to another.
class ContactSyncTest : public ::testing::Test {
 protected:
  // With null the run takes the flagged personal contacts; otherwise it takes the given ones. The
  // reset flag is dropped here, so a test that checks it must call SynchronizeContacts itself.
  SyncCounts Run(const std::vector<Variant>* contacts = nullptr) {
    bool reset = false;
    return sync.SynchronizeContacts(contacts, reset);
  }
  static Variant V(const std::shared_ptr<SyncContact>& c) { return Variant(std::static_pointer_cast<Object>(c)); }

  FakeSync fake;
  ContactSyncState state{fake};
  ContactSync sync{fake, state};
};

TEST_F(ContactSyncTest, TheStatesRoundTrips) {
  // No stored state: the four empty columns.
  auto rs = state.GetSyncRS(false);
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_EQ(rs->Fields().Count(), 4);
  SyncStateIndex index(*rs);
  index.AddRow("AB12");
  state.WriteSyncRS(*rs);
  EXPECT_EQ(fake.stateWrites, 1);
  EXPECT_NE(fake.stored.find("AB12"), std::string::npos);
  // Read back, and ignored with the reset flag (the stored text stays).
  EXPECT_EQ(state.GetSyncRS(false)->RecordCount(), 1);
  // The flag affects only what is returned: nothing is written, so the old row is still in the
  // storage afterwards.
  EXPECT_EQ(state.GetSyncRS(true)->RecordCount(), 0);
  EXPECT_NE(fake.stored.find("AB12"), std::string::npos);
  // A text that is no recordset gives the empty state.
  fake.stored = "<not a recordset/>";
  EXPECT_EQ(state.GetSyncRS(false)->RecordCount(), 0);
}

TEST_F(ContactSyncTest, TheIndexFindsEachRowWithoutASearch) {
  auto rs = NewSyncStateRecordset();
  SyncStateIndex index(*rs);
  for (int i = 0; i < 50; ++i) index.AddRow(std::string("K").append(std::to_string(i)));
  // A second index over the filled recordset shows that rows already present are picked up, and
  // not just those added through the same index.
  SyncStateIndex again(*rs);
  ASSERT_TRUE(again.MoveTo("K37"));
  EXPECT_EQ(rs->Field(Variant("qvSearchKey")).Value().ToString(), "K37");
  // A failed lookup must not move the recordset, or a caller that goes on to write would change
  // the wrong row.
  EXPECT_FALSE(again.MoveTo("K99"));
  EXPECT_EQ(rs->Field(Variant("qvSearchKey")).Value().ToString(), "K37") << "the position stays";
}

TEST_F(ContactSyncTest, AFlaggedPersonalContactGetsItsSharedCopyAndAPairRow) {
  auto bea = fake.Flagged("Bea", "KEY1");
  // This field is not in the map, so it reaches the partner only because Copy duplicates the whole
  // contact.
  bea->fields["MailingAddressPostalCode"] = Variant(std::string("8001"));
  bea->user["Rating"] = {Variant(std::string("A")), 1};
  const SyncCounts counts = Run();
  EXPECT_EQ(counts.added, 1);
  ASSERT_EQ(fake.shared->items.size(), 1u);
  ASSERT_EQ(fake.personal->items.size(), 1u) << "no copy is left beside the source";
  const auto copy = fake.shared->items.front();
  EXPECT_EQ(copy->fields["MessageClass"].ToString(), "IPM.Contact.QVContact");
  EXPECT_EQ(copy->fields["MailingAddressPostalCode"].ToString(), "8001");
  EXPECT_EQ(FakeSync::UserText(*copy, kSyncKeyField), "KEY1");
  EXPECT_EQ(FakeSync::UserText(*copy, "Rating"), "A");
  EXPECT_EQ(fake.iconResets, std::vector<std::string>{copy->entryId});
  auto rs = state.GetSyncRS(false);
  ASSERT_EQ(rs->RecordCount(), 1);
  // The row must name the copy by the id it has after the move, because the next run looks the
  // partner up by it.
  EXPECT_EQ(rs->Field(Variant("qvEntryID")).Value().ToString(), copy->entryId);

  // The next run finds the partner by the stored EntryID and writes nothing.
  const int writes = fake.stateWrites;
  const SyncCounts second = Run();
  EXPECT_EQ(second.added + second.updated + second.failed, 0);
  // An unchanged pair must not cause the state to be written again, even with identical text.
  EXPECT_EQ(fake.stateWrites, writes);
  EXPECT_EQ(fake.shared->items.size(), 1u);
}

TEST_F(ContactSyncTest, ASharedCopyWhoseMoveFailsIsNotLeftBesideItsSource) {
  // The copy beside the source carries "qvSearchKey": left there, every run
  // would copy it again.
  auto bea = fake.Flagged("Bea", "KEY1");
  bea->failMove = true;
  const SyncCounts counts = Run();
  EXPECT_EQ(fake.shared->items.size(), 0u);
  EXPECT_EQ(fake.personal->items.size(), 1u);
  Run();
  Run();
  EXPECT_EQ(fake.personal->items.size(), 1u) << "the contacts do not multiply";
  EXPECT_EQ(counts.added, 1) << "the pair's row is kept, with no copy";
}

TEST_F(ContactSyncTest, ASharedContactGetsAPersonalCopyWithTheFoldersClass) {
  auto ann = fake.shared->Add("Ann");
  ann->fields["MessageClass"] = Variant(std::string("IPM.Contact.QVContact"));
  ann->fields["BusinessTelephoneNumber"] = Variant(std::string("555"));
  ann->user["qvStatus"] = {Variant(std::string("Active")), 1};
  // The contact has no key, so it is not flagged; it takes part because it is passed in. Being in
  // the shared folder, it sets the direction of the run towards the personal one.
  const std::vector<Variant> selection{V(ann)};
  Run(&selection);
  ASSERT_EQ(fake.personal->items.size(), 1u);
  const auto copy = fake.personal->items.front();
  EXPECT_EQ(copy->fields["MessageClass"].ToString(), "IPM.Contact");
  EXPECT_EQ(copy->fields["BusinessTelephoneNumber"].ToString(), "555");
  // In this direction the key is the shared contact's own search key, here "SK-S-1", which links
  // the copy back to its source.
  EXPECT_EQ(FakeSync::UserText(*copy, kSyncKeyField), "SK-" + ann->entryId);
  EXPECT_EQ(FakeSync::UserText(*copy, "qvStatus"), "Active");
}

TEST_F(ContactSyncTest, TheWinnerOfAPairIsTheNewerOrThePartnerThatCarriesTheKey) {
  const struct {
    const char* what;
    double personalTime;
    double sharedTime;
    bool sharedCarriesKey;
    const char* phoneAfter;  // both members' phone after the run
  } cases[] = {
      {"the personal contact is newer", 2, 1, true, "personal"},
      {"the shared contact is newer", 1, 2, true, "shared"},
      {"equal times, the partner carries the key", 1, 1, true, "shared"},
      {"equal times, the partner carries no key", 1, 1, false, "personal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSync f;
    ContactSyncState s(f);
    ContactSync run(f, s);
    auto mine = f.Flagged("Bea", "KEY1");
    bool reset = false;
    run.SynchronizeContacts(nullptr, reset);
    ASSERT_EQ(f.shared->items.size(), 1u);
    auto theirs = f.shared->items.front();
    mine->fields["BusinessTelephoneNumber"] = Variant(std::string("personal"));
    // Without this the change key would match the stored one and the pair would be passed over as
    // unchanged, whatever its fields hold.
    ++mine->saves;
    theirs->fields["BusinessTelephoneNumber"] = Variant(std::string("shared"));
    ++theirs->saves;
    if (!c.sharedCarriesKey) {
      theirs->user.erase(kSyncKeyField);
      // Found by the stored EntryID all the same.
    }
    mine->modified = c.personalTime;
    theirs->modified = c.sharedTime;
    const SyncCounts counts = run.SynchronizeContacts(nullptr, reset);
    // Both members have changed, but the pair counts as one update, since one of them is
    // overwritten from the other.
    EXPECT_EQ(counts.updated, 1);
    EXPECT_EQ(mine->fields["BusinessTelephoneNumber"].ToString(), c.phoneAfter);
    EXPECT_EQ(theirs->fields["BusinessTelephoneNumber"].ToString(), c.phoneAfter);
  }
}

TEST_F(ContactSyncTest, OnlyTheFourFieldsOfTheItemItselfAndCompanyNeverTakePart) {
  const struct {
    const char* name;
    bool mapped;
    bool user;
  } cases[] = {
      {"MessageClass", false, false}, {"creationtime", false, false}, {"Size", false, false},
      {"EntryID", false, false},      {"Company", true, false},       {"Class", true, true},
      {"ID", true, true},             {"Time", true, true},           {"CompanyName", true, true},
      {"Entry", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MappedFieldSynchronised(c.name), c.mapped) << c.name;
    EXPECT_EQ(UserPropertySynchronised(c.name), c.user) << c.name;
  }
  // A mapped field named "Class" is copied; "Size" is not.
  auto mine = fake.Flagged("Bea", "KEY1");
  Run();
  auto theirs = fake.shared->items.front();
  mine->fields["Class"] = Variant(std::string("gold"));
  mine->fields["Size"] = Variant::Long(99);
  // The copy's time is 0, so 5 makes the personal contact the winner and its values the ones to be
  // copied.
  mine->modified = 5;
  ++mine->saves;
  Run();
  EXPECT_EQ(theirs->fields["Class"].ToString(), "gold");
  // Accepts either no Size on the partner or one with another value; what matters is that 99 did
  // not arrive.
  EXPECT_TRUE(theirs->fields.count("Size") == 0 || theirs->fields["Size"].ToLong() != 99);
}

TEST_F(ContactSyncTest, APairWhoseLoserCannotBeUpdatedIsCountedAsFailedNotUpdated) {
  auto mine = fake.Flagged("Bea", "KEY1");
  Run();
  auto theirs = fake.shared->items.front();
  auto rowBefore = state.GetSyncRS(false);
  const std::string keyBefore = rowBefore->Field(Variant("qvChangeKey")).Value().ToString();
  mine->fields["BusinessTelephoneNumber"] = Variant(std::string("555 0199"));
  mine->modified = 5;
  ++mine->saves;
  // The partner is the loser here, so the failure comes when the winner's values are saved to it.
  theirs->failSave = true;
  const SyncCounts counts = Run();
  EXPECT_EQ(counts.updated, 0);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_NE(fake.statusTexts.back().find("Failed ({1})"), std::string::npos) << fake.statusTexts.back();
  EXPECT_EQ(state.GetSyncRS(false)->Field(Variant("qvChangeKey")).Value().ToString(), keyBefore)
      << "the pair keeps its change keys and is compared again";
  theirs->failSave = false;
  // Nothing is changed again before this run. It finds work only because the failed run left the
  // old change keys in the row.
  EXPECT_EQ(Run().updated, 1);
}

TEST_F(ContactSyncTest, AReadOfTheFlaggedContactsThatFailsKeepsEveryPairing) {
  fake.Flagged("Bea", "KEY1");
  Run();
  ASSERT_EQ(fake.StateRows(), 1);
  // Taken after the first run, so the comparisons below count just the writes made by the later
  // runs.
  const int writes = fake.stateWrites;
  fake.failFlaggedRead = true;
  bool reset = false;
  sync.SynchronizeContacts(nullptr, reset);
  EXPECT_FALSE(reset);
  EXPECT_EQ(fake.stateWrites, writes);
  EXPECT_EQ(fake.StateRows(), 1);

  // A read that succeeds and finds none resets the state.
  fake.failFlaggedRead = false;
  // Now the list is empty and not unreadable, which is the one difference between keeping the
  // pairings and clearing them.
  fake.personal->items.front()->user.erase(kSyncKeyField);
  sync.SynchronizeContacts(nullptr, reset);
  EXPECT_TRUE(reset);
  // The empty state is itself stored, which takes one write.
  EXPECT_EQ(fake.stateWrites, writes + 1);
  EXPECT_EQ(fake.StateRows(), 0);
}

TEST_F(ContactSyncTest, TheStopsOfARun) {
  const struct {
    const char* what;
    bool windowShown;
    bool mapped;
    bool keyField;
    const char* asked;
  } cases[] = {
      {"a contact window is shown", true, true, true, kCloseContactsText},
      {"no mapping", false, false, true, ""},
      {"the personal folder lacks qvSearchKey", false, true, false, kMissingKeyFieldText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSync f;
    ContactSyncState s(f);
    ContactSync run(f, s);
    f.Flagged("Bea", "KEY1");
    f.windowShown = c.windowShown;
    // An empty map stops the run without a box, which is why this case expects no question at all.
    if (!c.mapped) f.map.clear();
    f.keyFieldExists = c.keyField;
    bool reset = false;
    run.SynchronizeContacts(nullptr, reset);
    EXPECT_EQ(f.shared->items.size(), 0u);
    EXPECT_EQ(f.stateWrites, 0);
    EXPECT_EQ(f.asked, std::string(c.asked).empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.asked});
  }
}

TEST_F(ContactSyncTest, CancelEndsTheRunAndKeepsWhatIsDone) {
  fake.Flagged("Ann", "KEY1");
  fake.Flagged("Bea", "KEY2");
  fake.Flagged("Cy", "KEY3");
  fake.cancelAfter = 2;  // pressed while the first contact is done
  Run();
  EXPECT_EQ(fake.shared->items.size(), 1u);
  // The finished contact keeps its row, so a later run does not copy it a second time.
  EXPECT_EQ(fake.StateRows(), 1);
  EXPECT_FALSE(fake.cancel) << "the flag is cleared at the end";
}

TEST_F(ContactSyncTest, CancelWhileAPairsFieldsAreReadLeavesThePairWhole) {
  // Each pair reads two properties of each mapped field that takes part
  // (FullName, BusinessTelephoneNumber, Class): six reads before its user
  // properties.
  const struct {
    const char* what;
    int cancelAfterReads;
    int updated;  // pairs written, in the order visited (newest first: Ann, Bea)
  } cases[] = {
      {"pressed between the first pair's first two fields", 2, 0},
      {"pressed between the first pair's last mapped field and its user properties", 6, 0},
      {"pressed between the second pair's fields", 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSync f;
    ContactSyncState s(f);
    ContactSync run(f, s);
    auto first = f.Flagged("Ann", "KEY1");
    auto second = f.Flagged("Bea", "KEY2");
    bool reset = false;
    run.SynchronizeContacts(nullptr, reset);
    ASSERT_EQ(f.shared->items.size(), 2u);
    for (const auto& contact : {first, second}) {
      contact->fields["BusinessTelephoneNumber"] = Variant("555 " + contact->fields["FullName"].ToString());
      contact->modified = 5;
      ++contact->saves;
    }
    // Taken after the copies were made, so that saves from creating them are not mistaken for an
    // update.
    std::vector<int> sharedSaves;
    for (const auto& shared : f.shared->items) sharedSaves.push_back(shared->saves);
    f.cancelAfterReads = c.cancelAfterReads;
    const SyncCounts counts = run.SynchronizeContacts(nullptr, reset);
    EXPECT_EQ(counts.updated, c.updated);
    EXPECT_FALSE(f.cancel) << "the flag is cleared at the end";
    for (std::size_t i = 0; i < f.shared->items.size(); ++i) {
      const auto& shared = f.shared->items[i];
      // The shared copies stand in the order the pairs are visited, so the first c.updated of them
      // are the written ones. With 1, index 0 is written and index 1 is not.
      const bool written = static_cast<int>(i) < c.updated;
      // A pair is written whole or not at all.
      EXPECT_EQ(shared->saves, sharedSaves[i] + (written ? 1 : 0)) << shared->entryId;
      EXPECT_EQ(shared->fields["BusinessTelephoneNumber"].ToString(),
                written ? "555 " + shared->fields["FullName"].ToString() : "") << shared->entryId;
    }
    // The pair that was stopped keeps its old change keys: the next run
    // brings it up to date.
    const SyncCounts next = run.SynchronizeContacts(nullptr, reset);
    // The countdown has run out, so this run is not cancelled and does exactly what was left: 2
    // pairs after an early stop, or 1 when the first was already written.
    EXPECT_EQ(next.updated, 2 - c.updated);
    for (const auto& shared : f.shared->items) {
      EXPECT_EQ(shared->fields["BusinessTelephoneNumber"].ToString(), "555 " + shared->fields["FullName"].ToString());
    }
    // Both pairs have stored their new change keys by now, so a further run finds nothing to do.
    EXPECT_EQ(run.SynchronizeContacts(nullptr, reset).updated, 0);
  }
}

TEST_F(ContactSyncTest, TheMissingKeyFieldBoxEndsTheRunWhateverItsAnswer) {
  // The box has the OK button alone; closed with Esc it answers Cancel. The
  // run ends either way: nothing copied, no state written, and the probe
  // item that tried to add the field is never saved.
  for (const std::int32_t answer : {1, 2}) {
    SCOPED_TRACE(answer);
    FakeSync f;
    ContactSyncState s(f);
    ContactSync run(f, s);
    f.Flagged("Bea", "KEY1");
    f.keyFieldExists = false;
    f.answer = answer;
    bool reset = false;
    const SyncCounts counts = run.SynchronizeContacts(nullptr, reset);
    EXPECT_EQ(f.asked, std::vector<std::string>{kMissingKeyFieldText});
    EXPECT_EQ(f.askedButtons, std::vector<std::int32_t>{48}) << "exclamation icon, OK button";
    EXPECT_EQ(counts.added + counts.updated + counts.failed, 0);
    EXPECT_TRUE(f.shared->items.empty());
    EXPECT_EQ(f.stateWrites, 0);
    EXPECT_TRUE(f.statusTexts.empty()) << "no status window";
    // The fake adds contacts without saving them, so any count above 0 would come from the run
    // itself.
    for (const auto& c : f.personal->items) EXPECT_EQ(c->saves, 0) << c->entryId;
    EXPECT_FALSE(reset);
  }
}

TEST_F(ContactSyncTest, TheFoldersKeysReadInOnePassDecideAsTheItemsReadOneByOne) {
  // Three pairs made by a first run; then one change between the runs. Each
  // case is run with the items read one by one and with the folders' keys
  // read in one pass: the outcomes are the same, and the pass opens no
  // partner of an unchanged pair.
  const struct {
    const char* what;
    std::function<void(FakeSync&)> change;
    long updated;
    long added;
  } cases[] = {
      {"nothing changed", [](FakeSync&) {}, 0, 0},
      {"a personal contact saved", [](FakeSync& f) {
         f.personal->items[0]->fields["BusinessTelephoneNumber"] = Variant(std::string("555 1"));
         f.personal->items[0]->modified = 5;
         ++f.personal->items[0]->saves;
       }, 1, 0},
      {"a shared contact saved", [](FakeSync& f) {
         f.shared->items[1]->fields["BusinessTelephoneNumber"] = Variant(std::string("555 2"));
         f.shared->items[1]->modified = 5;
         ++f.shared->items[1]->saves;
       }, 1, 0},
      {"a shared contact lost its key", [](FakeSync& f) { f.shared->items[2]->user.erase(kSyncKeyField); }, 1, 0},
      {"a shared contact moved to Deleted Items", [](FakeSync& f) {
         // Held here first, because Remove could otherwise drop the last reference before the
         // contact reaches the deleted items.
         auto gone = f.shared->items[0];
         f.shared->Remove(gone.get());
         gone->folder = f.deleted;
         f.deleted->items.push_back(gone);
       }, 0, 1},
      {"a shared contact deleted", [](FakeSync& f) { f.shared->Remove(f.shared->items[1].get()); }, 0, 1},
      {"a stored EntryID that names no item", [](FakeSync& f) {
         ContactSyncState s(f);
         auto rs = s.GetSyncRS(false);
         rs->MoveFirst();
         // The partner still exists and still carries its key, so it can be found again without
         // the id. That is why no second copy is expected.
         rs->Field(Variant("qvEntryID")).SetValue(Variant(std::string("S-99")));
         rs->Update();
         s.WriteSyncRS(*rs);
       }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string outcome[2];
    int lookups[2] = {0, 0};
    for (const bool onePass : {false, true}) {
      FakeSync f;
      ContactSyncState s(f);
      ContactSync run(f, s);
      f.Flagged("Ann", "KEY1");
      f.Flagged("Bea", "KEY2");
      f.Flagged("Cy", "KEY3");
      bool reset = false;
      run.SynchronizeContacts(nullptr, reset);
      ASSERT_EQ(f.shared->items.size(), 3u);
      c.change(f);
      f.keysInOnePass = onePass;
      // Cleared after the first run, so only the lookups of the run under test are counted.
      f.rootLookups = 0;
      const SyncCounts counts = run.SynchronizeContacts(nullptr, reset);
      EXPECT_EQ(counts.updated, c.updated) << (onePass ? "one pass" : "one by one");
      EXPECT_EQ(counts.added, c.added) << (onePass ? "one pass" : "one by one");
      // Joins the stored state with each item's id, phone, key and save count. A surplus save or a
      // different row therefore shows up even when the counts agree.
      std::string text = f.stored + "|";
      for (const auto& folder : {f.personal, f.shared}) {
        for (const auto& item : folder->items) {
          text += item->entryId + ":" + item->fields["BusinessTelephoneNumber"].Text() + ":" +
                  FakeSync::UserText(*item, kSyncKeyField) + ":" + std::to_string(item->saves) + ";";
        }
      }
      outcome[onePass ? 1 : 0] = text;
      lookups[onePass ? 1 : 0] = f.rootLookups;
    }
    EXPECT_EQ(outcome[1], outcome[0]);
    EXPECT_EQ(lookups[0], 3) << "one by one, every stored partner is opened";
    if (std::string(c.what) == "nothing changed") {
      EXPECT_EQ(lookups[1], 0) << "no partner of an unchanged pair is opened";
    } else {
      // Just one pair differs in each of these cases, so the one-pass route may open some partners
      // but must not fall back to all three.
      EXPECT_LT(lookups[1], 3);
    }
  }
}

TEST_F(ContactSyncTest, FlaggedContactsListedByEntryIdAreOpenedOnlyWhenTheirPairsNeedThem) {
  // Three pairs made by a first run; then one change between the runs. With
  // the folders' keys read in one pass, each case is run with the flagged
  // contacts opened at the start and with them listed by EntryID: the
  // outcomes (state, items, counts, status lines) are the same, and only
  // the contacts whose pairs need it are opened.
  const struct {
    const char* what;
    std::function<void(FakeSync&)> change;
    int opened;  // contacts opened when listed (the first, for the run's direction, included)
  } cases[] = {
      {"nothing changed", [](FakeSync&) {}, 1},
      {"the last contact saved", [](FakeSync& f) {
         // The last contact is used because the first is opened anyway for the direction; a change
         // to the first would not show up as a second opening.
         f.personal->items[2]->fields["BusinessTelephoneNumber"] = Variant(std::string("555 1"));
         f.personal->items[2]->modified = 5;
         ++f.personal->items[2]->saves;
       }, 2},
      {"a shared contact saved", [](FakeSync& f) {
         f.shared->items[1]->fields["BusinessTelephoneNumber"] = Variant(std::string("555 2"));
         f.shared->items[1]->modified = 5;
         ++f.shared->items[1]->saves;
       }, 2},
      {"a shared contact deleted", [](FakeSync& f) { f.shared->Remove(f.shared->items[1].get()); }, 2},
      {"a contact flagged since", [](FakeSync& f) { f.Flagged("Dee", "KEY4"); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string outcome[2];
    for (const bool listed : {false, true}) {
      FakeSync f;
      ContactSyncState s(f);
      ContactSync run(f, s);
      f.Flagged("Ann", "KEY1");
      f.Flagged("Bea", "KEY2");
      f.Flagged("Cy", "KEY3");
      bool reset = false;
      run.SynchronizeContacts(nullptr, reset);
      ASSERT_EQ(f.shared->items.size(), 3u);
      c.change(f);
      // Switched on for the second run only, so both variants start from pairs made in the same
      // way.
      f.keysInOnePass = true;
      f.idsListed = listed;
      // Drops the first run's lines, so the text below compares the status of the second run
      // alone.
      f.statusTexts.clear();
      const SyncCounts counts = run.SynchronizeContacts(nullptr, reset);
      std::string text = f.stored + "|" + std::to_string(counts.updated) + "/" + std::to_string(counts.added) + "/" +
                         std::to_string(counts.failed) + "|";
      for (const auto& folder : {f.personal, f.shared}) {
        for (const auto& item : folder->items) {
          text += item->entryId + ":" + item->fields["BusinessTelephoneNumber"].Text() + ":" +
                  FakeSync::UserText(*item, kSyncKeyField) + ":" + std::to_string(item->saves) + ";";
        }
      }
      for (const std::string& line : f.statusTexts) text += line + "\n";
      outcome[listed ? 1 : 0] = text;
      if (listed) {
        // The counter was not reset, so this also requires that the first run, which had no id
        // list, opened nothing this way.
        EXPECT_EQ(f.personalOpens, c.opened);
      }
    }
    EXPECT_EQ(outcome[1], outcome[0]);
  }
}

TEST_F(ContactSyncTest, AListedContactThatCannotBeOpenedIsPassedOver) {
  fake.Flagged("Ann", "KEY1");
  auto bea = fake.Flagged("Bea", "KEY2");
  Run();
  // The pair has to look changed, or the run would have no reason to open the contact and the
  // missing item would go unnoticed.
  bea->fields["BusinessTelephoneNumber"] = Variant(std::string("555 9"));
  bea->modified = 5;
  ++bea->saves;
  fake.keysInOnePass = true;
  fake.idsListed = true;
  // Listed, then gone before its turn: opening it finds nothing.
  fake.goneAfterListing = bea->entryId;
  const SyncCounts counts = Run();
  EXPECT_EQ(counts.updated + counts.added + counts.failed, 0);
  ASSERT_EQ(fake.shared->items.size(), 2u);
  EXPECT_EQ(fake.shared->items[1]->fields["BusinessTelephoneNumber"].Text(), "") << "its partner is left as it was";
  // One opening of Ann for the run's direction and one attempt at Bea, which counts although it
  // found nothing.
  EXPECT_EQ(fake.personalOpens, 2);
}

TEST_F(ContactSyncTest, StopSyncDeletesOrUnflagsThePersonalMembers) {
  for (const bool remove : {true, false}) {
    for (const bool fromShared : {true, false}) {
      SCOPED_TRACE(std::string(remove ? "delete" : "unflag") + (fromShared ? " from shared" : " from personal"));
      FakeSync f;
      ContactSyncState s(f);
      ContactSync run(f, s);
      auto mine = f.Flagged("Bea", "KEY1");
      bool reset = false;
      run.SynchronizeContacts(nullptr, reset);
      ASSERT_EQ(f.StateRows(), 1);
      auto theirs = f.shared->items.front();
      // The pair's row is found by the selected contact's own search key.
      auto rs = s.GetSyncRS(false);
      // The pair was made from the personal side, so its row holds "KEY1" and neither contact's
      // search key. The row and the personal contact are rewritten to the selected contact's key:
      // "SK-P-1" when the personal one is selected, "SK-P-2" for its partner, whose id dates from
      // before the move.
      const std::string key = f.SearchKey(V(fromShared ? theirs : mine));
      rs->Field(Variant("qvSearchKey")).SetValue(Variant(key));
      // A personal copy carries its shared partner's key.
      mine->user[kSyncKeyField] = {Variant(key), 1};
      rs->Update();
      // The edited row must be stored before StopSync is called, since changing the recordset
      // alone leaves the saved text as it was.
      s.WriteSyncRS(*rs);
      run.StopSync({V(fromShared ? theirs : mine)}, remove);
      EXPECT_EQ(f.StateRows(), 0);
      EXPECT_EQ(f.shared->items.size(), 1u) << "the shared contact stays";
      if (remove) {
        EXPECT_TRUE(f.personal->items.empty());
      } else {
        ASSERT_EQ(f.personal->items.size(), 1u);
        // Passes whether the property was removed or just emptied, as both read as an empty text
        // and both mean not flagged.
        EXPECT_EQ(FakeSync::UserText(*mine, kSyncKeyField), "");
      }
      EXPECT_GE(f.closes, 1);
    }
  }
}

TEST_F(ContactSyncTest, OpenSyncContactOpensThePartnerOrOffersToSynchronise) {
  auto ann = fake.shared->Add("Ann");
  // No partner, answered No: nothing.
  fake.answer = 7;
  sync.OpenSyncContact(V(ann));
  ASSERT_EQ(fake.asked.size(), 1u);
  EXPECT_NE(fake.asked[0].find("in your Personal Contacts Folder"), std::string::npos);
  EXPECT_TRUE(fake.personal->items.empty());
  // Answered Yes: the selection is synchronised.
  fake.answer = 6;
  // Answering Yes synchronises the selection and not the contact passed to the call, so the same
  // contact has to be put in both places.
  fake.selection = {V(ann)};
  sync.OpenSyncContact(V(ann));
  EXPECT_EQ(fake.personal->items.size(), 1u);
  // A contact of another folder: nothing asked.
  auto elsewhere = std::make_shared<SyncFolder>("O");
  auto other = elsewhere->Add("Elsewhere");
  sync.OpenSyncContact(V(other));
  // Still the two questions from before: a contact whose parent is neither of the two folders is
  // ignored, even though the answer is still set to Yes.
  EXPECT_EQ(fake.asked.size(), 2u);
}

}  // namespace
}  // namespace qv::sync
