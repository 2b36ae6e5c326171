// The link lists in the running session: the client with the shipped default
// folder set, the start-up run, and items linked and asked about through the
// published ClientObject, as a form's script does.
#include <gtest/gtest.h>

#include <string>

#include "addin/links/link_properties.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"

namespace qv::session {
namespace {

// Checks the link lists that come about when items are joined, first as an association leaves them
// on the stored items and then as a script asks for them. The helpers save an item with one field
// set, fetch it again by EntryID and read its search key, from which the expected lists are built.
// Items are saved before they are linked or reopened, since Outlook assigns the EntryID on saving.
class LinkListsSessionTest : public test::StartedSessionTest {
 protected:
  Variant Saved(const std::string& alias, std::int32_t type, const std::string& field, const std::string& value) {
    const Variant item = CallMember(GetMember(Folder(alias), "Items"), "Add", {Variant::Long(type)});
    LetMember(item, field, Variant(value));
    CallMember(item, "Save");
    return item;
  }
  Variant Reopened(const Variant& item) {
    return CallMember(clientObject, "GetItemFromID", {GetMember(item, "EntryID")});
  }
  std::string KeyOf(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  static std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
};

TEST_F(LinkListsSessionTest, AnAssociationSavedRebuildsTheListsOfTheItemsItJoins) {
  const Variant ann = Saved("Contacts", outlook::olContactItem, "FullName", "Ann Lee");
  const Variant acme = Saved("Companies", outlook::olContactItem, "CompanyName", "Acme");

  const Variant association = CallMember(clientObject, "CreateAssociationItem", {ann, acme});
  ASSERT_TRUE(association.HoldsObject());

  const Variant annAgain = Reopened(ann);
  const Variant acmeAgain = Reopened(acme);
  const Variant rAgain = Reopened(association);
  const std::string a = KeyOf(ann), b = KeyOf(acme), r = KeyOf(association);
  // With empty keys the comparisons below could hold for lists of bare semicolons, so the test
  // stops here first.
  ASSERT_FALSE(a.empty() || b.empty() || r.empty());
  // A list starts with the item's own key, then the other party's, then the association's. The
  // association's own list names the two in the order passed to CreateAssociationItem, Ann before
  // Acme.
  EXPECT_EQ(UserText(annAgain, links::kLinkListField), a + ";" + b + ";" + r + ";");
  EXPECT_EQ(UserText(acmeAgain, links::kLinkListField), b + ";" + a + ";" + r + ";");
  EXPECT_EQ(UserText(rAgain, links::kLinkListField), r + ";" + a + ";" + b + ";");
  EXPECT_EQ(UserText(acmeAgain, links::kSearchKeyField), b);
  // The streamed text is evaluated only when the expectation fails, so front() is not reached
  // while there are no boxes.
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
}

TEST_F(LinkListsSessionTest, ScriptsReadTheLinksThroughClientObject) {
  const Variant ann = Saved("Contacts", outlook::olContactItem, "FullName", "Ann Lee");
  const Variant smith = Saved("Contacts", outlook::olContactItem, "FullName", "Smith");
  const Variant pat = Saved("Contacts", outlook::olContactItem, "FullName", "Pat Doe");
  const Variant task = Saved("Tasks", outlook::olTaskItem, "Subject", "Call them");
  CallMember(clientObject, "AddLink", {task, ann});
  CallMember(clientObject, "AddLink", {task, smith});

  // Without an alias the list opens with the task's own key and follows the order of the AddLink
  // calls; with the alias Contacts the task's key drops out.
  EXPECT_EQ(CallMember(clientObject, "GetQuorvelLinks", {task}).ToString(),
            KeyOf(task) + ";" + KeyOf(ann) + ";" + KeyOf(smith) + ";");
  EXPECT_EQ(CallMember(clientObject, "GetQuorvelLinks", {task, Variant("Contacts")}).ToString(),
            KeyOf(ann) + ";" + KeyOf(smith) + ";");

  // The arguments need a named Args because the call writes to the fourth one. Pat is not linked,
  // so the answer is Empty, but a linked contact already has the name Smith, which comes back as
  // "Smith (2)".
  Args asked{task, pat, Variant(false), Variant("Smith")};
  const Variant answer = clientObject.AsObject()->Call("LinkExistsByID", asked);
  EXPECT_TRUE(answer.IsEmpty());
  EXPECT_EQ(asked[3].ToString(), "Smith (2)") << "the name is handed back";
  EXPECT_TRUE(CallMember(clientObject, "LinkExistsByID", {task, ann}).ToBool());
  EXPECT_EQ(IdOf(CallMember(clientObject, "LinkExistsByID", {task, smith, Variant(true)})), IdOf(smith));

  // The task's own key has no entry here, hence 2 and not 3. Entries are looked up by search key
  // and hold the EntryID and StoreID joined by a semicolon.
  const Variant texts = CallMember(clientObject, "GetItemLinks", {task, Variant(false)});
  ASSERT_EQ(GetMember(texts, "Count").ToLong(), 2);
  EXPECT_EQ(CallMember(texts, "Item", {Variant(KeyOf(ann))}).ToString(),
            IdOf(ann) + ";" + GetMember(Folder("Contacts"), "StoreID").ToString());
  EXPECT_EQ(IdOf(CallMember(clientObject, "GetItemFromLinks", {task, Variant("FullName"), Variant("Smith")})),
            IdOf(smith));
  EXPECT_FALSE(CallMember(clientObject, "WriteQVUsers", {task}).ToBool());
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
}

}  // namespace
}  // namespace qv::session
