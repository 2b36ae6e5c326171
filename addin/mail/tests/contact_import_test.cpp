// The import of the mail client's contacts into the system's contacts
// (ContactItem2QVContact) over in-memory contacts: silent and interactive
// imports, earlier copies found by address or by search key, the update of
// an earlier copy (the new copy first), companies, the flag for
// synchronisation, Cancel, and the question with the company as a
// placeholder.
#include "addin/mail/contact_import.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {
namespace {

// Drives ContactItem2QVContact with objects held in memory, so each test can see which calls the
// import makes and in what order. ImportContact plays the source contacts, the earlier copies and
// the new copies alike. FakeImport stands behind the import as its neighbours: it answers searches
// and questions from maps and lists the test fills beforehand, and writes what it was asked to do
// into steps, searches, asked and copies. A test sets these up, runs the import and then compares
// the lists. They grow across runs of one FakeImport, so a test with several runs clears them or
// counts in total.
class ImportContact : public Object {
 public:
  explicit ImportContact(std::string type = "ContactItem") : type_(std::move(type)) {}
  std::string TypeName() const override { return type_; }
  // The fields map is looked at first, so a test can supply or override any member by name. Parent
  // is Nothing unless a test sets it, and every other name goes to the base class.
  Variant Get(std::string_view name, Args& args) override {
    const auto found = fields.find(std::string(name));
    if (found != fields.end()) return found->second;
    if (name == "Parent") return Variant::Nothing();
    return Object::Get(name, args);
  }
  Variant Call(std::string_view name, Args& args) override {
    if (name == "Save") return Variant(++saves);
    // Delete only raises a flag. The object and its fields stay readable, so a test holding the
    // pointer can still ask whether the earlier copy was removed.
    if (name == "Delete") {
      deleted = true;
      return Variant();
    }
    return Object::Call(name, args);
  }
  std::map<std::string, Variant> fields;
  int saves = 0;
  bool deleted = false;

 private:
  std::string type_;
};

// The Variant shares ownership with the caller's pointer, so what the import writes to the contact
// shows through the pointer the test kept.
Variant V(const std::shared_ptr<ImportContact>& c) { return Variant(std::static_pointer_cast<Object>(c)); }

class FakeImport : public ContactImportNeighbours {
 public:
  modQVL::ExecutionLog& Tracer() override { return tracer; }
  std::string AliasOfFolder(const Variant&) override { return ""; }
  bool FolderClassExists(const std::string& alias) override { return alias == "Contacts"; }
  std::string FolderItemName(const std::string&) override { return "Contact"; }
  Variant FolderOf(const std::string&) override { return Variant::Nothing(); }
  std::string Email1Address(const Variant& c) override { return GetMember(c, "Email1Address").Text(); }
  // The key is built from FullName: a contact named Cy has the key SK-Cy, which is what a test
  // must use as the key in byKey for it to be found. The read is not guarded, so a contact needs a
  // FullName field.
  std::string SearchKey(const Variant& c) override { return "SK-" + GetMember(c, "FullName").Text(); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return ValueOrText(item, name);
  }
  static std::string ValueOrText(const Variant& item, const std::string& name) {
    std::string text;
    // A read that raises an error leaves the text empty, so an absent field and an empty one look
    // the same to the import.
    Try([&] { text = GetMember(item, name).Text(); });
    return text;
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    // Writes straight into the map, without a Save. The item must be an ImportContact, as the
    // result of the cast is used unchecked.
    std::dynamic_pointer_cast<ImportContact>(item.AsObject())->fields[name] = Variant(value);
  }
  Variant FindContactByEMailAddress(const std::string& address) override {
    searches.push_back("address " + address);
    // count comes before the index because operator[] on a map would add an empty entry for an
    // address that is not there.
    return byAddress.count(address) ? V(byAddress[address]) : Variant::Nothing();
  }
  Variant FindBySearchKey(const std::string& key, const Variant&) override {
    searches.push_back("key " + key);
    return byKey.count(key) ? V(byKey[key]) : Variant::Nothing();
  }
  Variant CopySyncContact(const Variant& contact, const Variant&) override {
    steps.push_back("copy");
    // Raised after the step is noted but before anything joins copies, so a failed attempt shows
    // in steps and leaves the count of copies as it was.
    if (failCopy) Raise(-2147467259, "Copy", "The copy could not be saved");
    auto copy = std::make_shared<ImportContact>();
    // The map is copied, so fields written to the new contact later do not appear in the source.
    copy->fields = std::dynamic_pointer_cast<ImportContact>(contact.AsObject())->fields;
    copies.push_back(copy);
    return V(copy);
  }
  void MarkCopy(const Variant&) override { steps.push_back("mark"); }
  void Synchronize(const Variant&) override { steps.push_back("sync"); }
  void LinkToUser(const Variant&) override { steps.push_back("user"); }
  std::string CompanyName(const Variant& copy) override { return ValueOrText(copy, "CompanyName"); }
  void CreateCompany(const Variant&) override { steps.push_back("company"); }
  void ShowStatus(const std::string& text, long, bool) override {
    if (!text.empty()) statusTexts.push_back(text);
  }
  void HideStatus() override {}
  void SetProgress(long value) override {
    // Compared for equality: with cancelAt at 1 the request comes when the progress is set to 1,
    // and it stands until ClearCancel.
    if (cancelAt == value) cancel = true;
  }
  void UnloadStatus() override { ++unloads; }
  bool CancelRequested() override { return cancel; }
  void ClearCancel() override { cancel = false; }
  void DoEvents() override {}
  std::int32_t Ask(const std::string& text, std::int32_t) override {
    asked.push_back(text);
    // Answers are used up from the front, and once none are left every question gets 6, which is
    // Yes. A test therefore lists answers only as far as the last one that matters; 7 is No.
    return answers.empty() ? 6 : [&] {
      const std::int32_t a = answers.front();
      answers.erase(answers.begin());
      return a;
    }();
  }

  modQVL::ExecutionLog tracer;
  std::map<std::string, std::shared_ptr<ImportContact>> byAddress, byKey;
  std::vector<std::shared_ptr<ImportContact>> copies;
  std::vector<std::string> steps, searches, asked, statusTexts;
  std::vector<std::int32_t> answers;
  bool failCopy = false;
  bool cancel = false;
  long cancelAt = 0;
  int unloads = 0;
};

// All three fields are set even when empty, so reading the address or company of such a contact
// gives empty text instead of an error.
std::shared_ptr<ImportContact> Contact(const std::string& name, const std::string& address = {},
                                       const std::string& company = {}) {
  auto c = std::make_shared<ImportContact>();
  c->fields["FullName"] = Variant(name);
  c->fields["Email1Address"] = Variant(address);
  c->fields["CompanyName"] = Variant(company);
  return c;
}

TEST(ContactImportTest, TheQuestionPassesTheCompanyAsAPlaceholder) {
  const std::string text = ImportQuestion("Contact", "ACME Ltd");
  EXPECT_NE(text.find("An Association to the Company {ACME Ltd} will be created."), std::string::npos) << text;
  // An empty company drops the whole sentence about the association, not just the name in braces.
  EXPECT_EQ(ImportQuestion("Contact", "").find("Association"), std::string::npos);
  FakeImport f;
  ContactImport import(f);
  // Default options ask questions. No answers are listed, so the question and the closing message
  // both get Yes.
  EXPECT_TRUE(import.ContactItem2QVContact({V(Contact("Bea", "", "ACME Ltd"))}, {}));
  ASSERT_EQ(f.asked.size(), 2u);
  EXPECT_NE(f.asked[0].find("{ACME Ltd}"), std::string::npos);
  EXPECT_EQ(f.asked[1], "Import Complete!");
}

TEST(ContactImportTest, NewContactsAreCopiedMarkedAndOnRequestSynchronisedAndGivenTheirCompany) {
  const struct {
    const char* what;
    // The four flags stand, in order, for a silent run, creating companies, allowing duplicates
    // and flagging for synchronisation.
    ContactImportOptions options;
    std::vector<std::string> steps;
  } cases[] = {
      {"every option off", {true, false, false, false}, {"copy", "mark", "user"}},
      {"flagged for synchronisation", {true, false, false, true}, {"copy", "sync", "mark", "user"}},
      {"with companies", {true, true, false, false}, {"copy", "mark", "user", "company"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeImport f;
    ContactImport import(f);
    auto bea = Contact("Bea", "bea@example.test", "ACME");
    // The MailItem beside Bea must be passed over: the expected steps hold a single copy.
    EXPECT_TRUE(import.ContactItem2QVContact({V(bea), V(std::make_shared<ImportContact>("MailItem"))}, c.options));
    // The whole list is compared, so order counts: synchronisation comes before the mark, and the
    // company only after the link to the user.
    EXPECT_EQ(f.steps, c.steps);
    EXPECT_TRUE(f.asked.empty()) << "silent";
    EXPECT_EQ(bea->fields["qvSearchKey"].Text(), "SK-Bea") << "the source gets its key";
    EXPECT_EQ(f.unloads, 1);
  }
}

TEST(ContactImportTest, EarlierCopiesAreFoundByAddressOrBySearchKey) {
  FakeImport f;
  auto earlierByAddress = Contact("Bea");
  auto earlierByKey = Contact("Cy");
  f.byAddress["bea@example.test"] = earlierByAddress;
  f.byKey["SK-Cy"] = earlierByKey;
  ContactImport import(f);
  // A silent import of more than one contact leaves the earlier copies.
  import.ContactItem2QVContact({V(Contact("Bea", "bea@example.test")), V(Contact("Cy"))}, {true, false, false, false});
  // One search for each contact: Bea has an address and is looked up by it alone, while Cy has
  // none and falls back to the search key.
  EXPECT_EQ(f.searches, (std::vector<std::string>{"address bea@example.test", "key SK-Cy"}));
  EXPECT_TRUE(f.copies.empty());
  EXPECT_FALSE(earlierByAddress->deleted);
  // Duplicates allowed: no search, a copy each.
  f.searches.clear();
  import.ContactItem2QVContact({V(Contact("Bea", "bea@example.test")), V(Contact("Cy"))}, {true, false, true, false});
  EXPECT_TRUE(f.searches.empty());
  // Both copies come from the second run, as the first made none.
  EXPECT_EQ(f.copies.size(), 2u);
}

TEST(ContactImportTest, AnUpdateMakesTheNewCopyBeforeTheEarlierOneGoes) {
  FakeImport f;
  auto earlier = Contact("Bea");
  f.byAddress["bea@example.test"] = earlier;
  ContactImport import(f);
  // The copy fails: the earlier contact stays in the set.
  f.failCopy = true;
  EXPECT_FALSE(import.ContactItem2QVContact({V(Contact("Bea", "bea@example.test"))}, {true, false, false, false}));
  EXPECT_FALSE(earlier->deleted);
  // The copy succeeds: the earlier one goes after it.
  f.failCopy = false;
  // Silent again, but with a single contact, which is why the earlier copy is replaced here while
  // a silent import of two left it alone.
  EXPECT_TRUE(import.ContactItem2QVContact({V(Contact("Bea", "bea@example.test"))}, {true, false, false, false}));
  EXPECT_TRUE(earlier->deleted);
  // One copy after two runs, because the failed one added nothing.
  EXPECT_EQ(f.copies.size(), 1u);
  // Asked and answered No: nothing changes.
  auto kept = Contact("Kim");
  f.byAddress["kim@example.test"] = kept;
  // Yes to the import, then No to updating the earlier copy. The closing message finds the list
  // empty and gets the default.
  f.answers = {6, 7};
  import.ContactItem2QVContact({V(Contact("Kim", "kim@example.test"))}, {});
  EXPECT_FALSE(kept->deleted);
  ASSERT_GE(f.asked.size(), 2u);
  // The question about the earlier copy is the last but one, since the closing message is asked
  // after it.
  EXPECT_NE(f.asked[f.asked.size() - 2].find("already been added as a {Contact}"), std::string::npos);
}

TEST(ContactImportTest, CancelEndsTheLoopAfterTheContactReached) {
  FakeImport f;
  f.cancelAt = 1;
  ContactImport import(f);
  // Duplicates are allowed so that no search plays a part. A is copied, B and C are not reached,
  // and a cancelled import still returns true.
  EXPECT_TRUE(import.ContactItem2QVContact({V(Contact("A")), V(Contact("B")), V(Contact("C"))},
                                           {true, false, true, false}));
  EXPECT_EQ(f.copies.size(), 1u);
  EXPECT_FALSE(f.cancel) << "the flag is cleared";
}

}  // namespace
}  // namespace qv::mail
