// The view control: what it lists for a folder and a restriction, deferred
// updates, its selection, and the windows its actions open.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "platform/mapi/folder.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/view_control.h"
#include "platform/outlook/view_filter.h"
#include "platform/outlook/views.h"

namespace qv::outlook {
namespace {

using testing::ClientTest;

// Sets up one view control over a folder of four saved contacts and checks what it lists, selects,
// shows as rows and opens. The items are written before the control gets its folder, so
// unrestricted rows 0 to 3 are Ann, Bob, Cid and Dee, and the row numbers in the tests rely on
// that order. Tests drive the control either through its own methods or by member name through
// GetMember, LetMember and CallMember, and both routes act on the same object. Results are mostly
// read back as subjects through Listed().
class ViewControlTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    folder = fixture.online;
    // Search keys and link lists as the product writes them: each key
    // followed by ";".
    Add("Ann", "K1;K2;", "S1");
    Add("Bob", "K2;", "S2");
    // "XK1;" ends in "K1;", so a plain substring search for "K1;" would wrongly list Cid.
    Add("Cid", "XK1;K3;", "S3");
    // Dee gets no qvLinks property at all, and the apostrophe in the key exercises quoting in
    // restrictions.
    Add("Dee", "", "S'4");
    ctl = std::make_shared<ViewControl>("ovcQVItems", session);
    ctl->SetFolder(PathOf(*folder));
  }

  // Writes straight to the store message rather than through a client item. Empty links leave the
  // property off instead of storing an empty string, so restrictions also meet an item that lacks
  // the field.
  void Add(const std::string& subject, const std::string& links, const std::string& key) {
    auto m = mapi::testing::AddMessage(*folder, subject, "IPM.Contact");
    if (!links.empty()) mapi::testing::SetUserProperty(*m, "qvLinks", links);
    mapi::testing::SetUserProperty(*m, "qvSearchKey", key);
    m->SaveChanges();
  }

  // Subjects come back in listing order, so comparing with a list checks the order as well as the
  // membership.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& i : ctl->ListedItems()) out.push_back(i->Subject());
    return out;
  }

  mapi::FolderPtr folder;
  ViewControlPtr ctl;
};

using Names = std::vector<std::string>;

// One control takes all the restrictions in turn, so each must fully replace the one before.
TEST_F(ViewControlTest, RestrictionsListTheMatchingItemsInFolderOrder) {
  struct Case {
    const char* restriction;
    Names listed;
  };
  // For example, "K2;" finds Ann, whose list "K1;K2;" ends with that key, and Bob, whose list is
  // just that key. The <> case lists Dee too: an item without the property counts as different.
  // "S" finds nothing although each search key starts with it, so plain values are compared whole.
  // Inside single quotes a doubled quote stands for one, so 'S''4' means S'4.
  const std::vector<Case> cases = {
      {"", {"Ann", "Bob", "Cid", "Dee"}},
      // Link lists: the key among several, first, middle or last; never a
      // key that merely ends in it.
      {R"([qvLinks] = "K1;")", {"Ann"}},
      {R"([qvLinks] = "K2;")", {"Ann", "Bob"}},
      {R"([qvLinks] = "K3;")", {"Cid"}},
      {R"([qvLinks] = "k1;")", {"Ann"}},
      {R"([qvLinks] = 'K1;K2;')", {"Ann"}},
      {R"([qvLinks] = "dummy key;")", {}},
      {R"([qvLinks] <> "K2;")", {"Cid", "Dee"}},
      // Plain equality, OR, AND, both quotes, doubled quotes, parentheses.
      {R"([qvSearchKey] = "S1" OR [qvSearchKey] = 'S3')", {"Ann", "Cid"}},
      {R"([qvSearchKey] = 'S''4')", {"Dee"}},
      {R"([qvSearchKey] = "S'4")", {"Dee"}},
      {R"([qvSearchKey] = "S")", {}},
      {R"([qvLinks] = "K2;" AND [qvSearchKey] <> 'S1')", {"Bob"}},
      {R"(([Subject] = "Ann" OR [Subject] = "Cid") AND [qvLinks] = "K3;")", {"Cid"}},
      {R"([Subject] = "Bob" or [Subject] = "Dee")", {"Bob", "Dee"}},
      // A field the folder does not know matches nothing.
      {R"([NoSuchField] = "x")", {}},
      {R"([NoSuchField] = "x" OR [Subject] = "Ann")", {"Ann"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.restriction);
    LetMember(Variant(ObjectPtr(ctl)), "Restriction", Variant(std::string(c.restriction)));
    EXPECT_EQ(Listed(), c.listed);
    // The restriction reads back exactly as it was given, with its quotes and letter case
    // untouched.
    EXPECT_EQ(GetMember(Variant(ObjectPtr(ctl)), "Restriction").AsString(), c.restriction);
  }
}

TEST_F(ViewControlTest, MalformedRestrictionRaisesAndKeepsTheOldOne) {
  // A valid restriction goes in first, so there is an old state that each failed attempt must
  // leave in place.
  ctl->SetRestriction(R"([qvLinks] = "K2;")");
  // In order: an unclosed quote, a missing operator, an OR with nothing after it, a field without
  // brackets and an unclosed parenthesis.
  for (const char* bad : {R"([qvLinks] = "K1;)", R"([qvLinks] "K1;")", R"([qvLinks] = "K1;" OR)",
                          R"(qvLinks = "K1;")", R"(([Subject] = "Ann")"}) {
    SCOPED_TRACE(bad);
    try {
      ctl->SetRestriction(bad);
      // Reached only if no error was raised; try and catch are used instead of EXPECT_THROW so
      // that the error number can be checked as well.
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::Exception);
    }
    EXPECT_EQ(ctl->Restriction(), R"([qvLinks] = "K2;")");
    // The text and the rows are checked separately, since a failed set could restore one and still
    // disturb the other.
    EXPECT_EQ(Listed(), (Names{"Ann", "Bob"}));
  }
  // Without a folder the syntax is still checked.
  ViewControl bare("v", session);
  EXPECT_THROW(bare.SetRestriction("[Subject] ="), AutomationError);
  bare.SetRestriction(R"([qvLinks] = "K1;")");
  bare.SetFolder(PathOf(*folder));
  // The restriction set while there was no folder takes effect once the folder arrives, leaving
  // only Ann.
  EXPECT_EQ(bare.ListedCount(), 1);
}

TEST_F(ViewControlTest, FolderIsAPathOfTheClient) {
  std::string path = PathOf(*folder);
  // Searching backwards from position 0 can match only at the very start, so this says the path
  // begins with two backslashes.
  EXPECT_EQ(path.rfind("\\\\", 0), 0u);
  EXPECT_NE(path.find("\\Quorvel\\Contacts"), std::string::npos);
  EXPECT_EQ(GetMember(Variant(ObjectPtr(ctl)), "Folder").AsString(), path);

  ViewControl other("v", session);
  std::string lower = path;
  // Taking the character as unsigned char matters: tolower is undefined for negative values, which
  // a plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  other.SetFolder(lower);
  // The lookup ignores letter case, and the path read back is the folder's own spelling, not the
  // text that was set.
  EXPECT_EQ(other.FolderPath(), path);
  EXPECT_EQ(other.ListedCount(), 4);

  try {
    other.SetFolder(path + "\\Nowhere");
    ADD_FAILURE() << "accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::Exception);
    EXPECT_EQ(e.Description(), text::kNotFound);
  }
  // A path that is not found leaves the earlier folder and its rows in place.
  EXPECT_EQ(other.FolderPath(), path);
  EXPECT_EQ(other.ListedCount(), 4);

  // An empty path is no error: it detaches the control from its folder and empties the listing.
  other.SetFolder("");
  EXPECT_EQ(other.FolderPath(), "");
  EXPECT_EQ(other.ListedCount(), 0);
}

TEST_F(ViewControlTest, DeferUpdateHoldsChangesUntilForceUpdate) {
  Variant v{ObjectPtr(ctl)};
  LetMember(v, "DeferUpdate", Variant(true));
  LetMember(v, "Restriction", Variant(std::string(R"([qvLinks] = "K1;")")));
  // The new restriction is only held for now, so the rows are still those of the unrestricted
  // folder, and Stale reports the difference.
  EXPECT_EQ(Listed(), (Names{"Ann", "Bob", "Cid", "Dee"}));
  EXPECT_TRUE(ctl->Stale());
  // Folder emptied and set again, as the tab change does, still waits.
  LetMember(v, "Folder", Variant(std::string()));
  LetMember(v, "Folder", Variant(PathOf(*folder)));
  EXPECT_EQ(ctl->ListedCount(), 4);
  // ForceUpdate applies what is pending once and leaves DeferUpdate on, which is why the item
  // saved further down waits again.
  CallMember(v, "ForceUpdate");
  EXPECT_EQ(Listed(), (Names{"Ann"}));
  EXPECT_FALSE(ctl->Stale());
  EXPECT_TRUE(GetMember(v, "DeferUpdate").ToBool());

  // A new item saved through the client waits too, then shows.
  auto items = ItemsOf(folder);
  auto c = items->Add(Variant(std::string("IPM.Contact")));
  c->SetField("Subject", "Eve");
  // The link matches the restriction in force; without it Eve would stay unlisted even after the
  // update.
  c->UserProps()->Add("qvLinks", olText, true, 0)->SetValue(Variant(std::string("K1;")));
  c->Save();
  EXPECT_EQ(Listed(), (Names{"Ann"}));
  // Turning the deferral off brings the listing up to date by itself, with no ForceUpdate needed.
  LetMember(v, "DeferUpdate", Variant(false));
  EXPECT_EQ(Listed(), (Names{"Ann", "Eve"}));
}

TEST_F(ViewControlTest, SelectionIsNothingUntilSomethingIsSelected) {
  Variant v{ObjectPtr(ctl)};
  EXPECT_TRUE(GetMember(v, "Selection").IsNothing());
  int changes = 0;
  auto conn = ctl->Events().On("SelectionChange", [&](Args&) { ++changes; });

  // Rows count from 0 while the selection's Item counts from 1, so rows 1 and 2 are Bob and Cid,
  // and Item(1) is Bob.
  ctl->UserSelectRows({1, 2});
  Variant sel = CallMember(v, "Selection");  // asked for as a method, as the product does
  ASSERT_FALSE(sel.IsNothing());
  EXPECT_EQ(GetMember(sel, "Count").ToLong(), 2);
  EXPECT_EQ(AsItem(CallMember(sel, "Item", {Variant(1)}))->Subject(), "Bob");
  EXPECT_EQ(changes, 1);

  // A restriction that drops a selected item drops it from the selection.
  ctl->SetRestriction(R"([qvLinks] = "K3;")");
  sel = GetMember(v, "Selection");
  EXPECT_EQ(GetMember(sel, "Count").ToLong(), 1);
  EXPECT_EQ(changes, 2);
  ctl->SetRestriction(R"([qvLinks] = "dummy key;")");
  // Once the last selected item is gone the selection is Nothing again, not an empty collection.
  EXPECT_TRUE(GetMember(v, "Selection").IsNothing());
  EXPECT_EQ(changes, 3);
  // The listing is empty at this point, so even row 0 is out of range and raises.
  EXPECT_THROW(ctl->UserSelectRows({0}), AutomationError);
}

// What a graphical presenter shows of it: a row per listed item, the rows
// selected, and a word to its views when the listing changes silently.
TEST_F(ViewControlTest, AsRowsItListsTheViewsColumnsOfEachItemAndTellsItsViewsOfChanges) {
  // Calls go through the interface a presenter uses, while ctl changes the same object from the
  // other side.
  forms::RowListing& rows = *ctl;
  // Without a view named: the folder's current view.
  std::vector<std::string> headings;
  for (const auto& c : ctl->ShownColumns()) headings.push_back(c.heading);
  ASSERT_FALSE(headings.empty());
  EXPECT_EQ(rows.ListingColumns(), headings);
  EXPECT_EQ(rows.ListingRows().size(), 4u);

  // A custom view's columns: a built-in field and a user property.
  auto view = Views(session, folder).Add("Keys", 0, 0);
  view->SetXml(
      "<view type=\"table\"><column><heading>Subject</heading><prop>urn:schemas:httpmail:subject</prop></column>"
      "<column><heading>Key</heading><prop>http://schemas.microsoft.com/mapi/string/"
      "{00020329-0000-0000-C000-000000000046}/qvSearchKey</prop></column></view>");
  // The view is saved before the control is asked for it by name.
  view->Save();
  ctl->SetView("Keys");
  EXPECT_EQ(rows.ListingColumns(), (Names{"Subject", "Key"}));
  auto listed = rows.ListingRows();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[1], (Names{"Bob", "S2"}));
  EXPECT_EQ(listed[3], (Names{"Dee", "S'4"}));
  rows.UserSelectRows({2, 0});
  // The selection comes back in the order the rows were given, not sorted.
  EXPECT_EQ(rows.ListingSelection(), (std::vector<long>{2, 0}));

  int heard = 0;
  ctl->AddViewObserver([&] { ++heard; });
  // A new item saved through the client raises nothing on the control, yet
  // its rows change: the views hear of it.
  auto c = ItemsOf(folder)->Add(Variant(std::string("IPM.Contact")));
  c->SetField("Subject", "Eve");
  c->Save();
  // At least one notice is required, not an exact number, so several for one save are acceptable.
  EXPECT_GE(heard, 1);
  // Eve has no qvSearchKey; her row keeps a cell for it, holding empty text, so cells stay in line
  // with the columns.
  EXPECT_EQ(rows.ListingRows().back(), (Names{"Eve", ""}));
}

TEST_F(ViewControlTest, OpenRaisesNewInspectorBeforeItReturns) {
  std::vector<std::string> opened;
  auto conn = session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    auto insp = std::dynamic_pointer_cast<Inspector>(a[0].ToObject());
    opened.push_back(insp->CurrentItem()->Subject());
  });
  Variant v{ObjectPtr(ctl)};
  CallMember(v, "Open");
  // With nothing selected, Open does nothing and raises no error.
  EXPECT_TRUE(opened.empty());

  ctl->SetRestriction(R"([qvLinks] = "K2;")");
  // Row numbers refer to the restricted listing, here Ann and Bob, so row 1 is Bob.
  ctl->UserSelectRows({1});
  CallMember(v, "Open");
  // Checked straight after the call, so the handler must have run within Open and not at some
  // later point.
  EXPECT_EQ(opened, (Names{"Bob"}));
  ASSERT_EQ(session->InspectorList()->Count(), 1);
  EXPECT_TRUE(session->InspectorList()->Item(1)->Shown());
}

TEST_F(ViewControlTest, ForwardAttachesTheSelectedItemsToANewMail) {
  std::vector<ItemPtr> windows;
  auto conn = session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    windows.push_back(std::dynamic_pointer_cast<Inspector>(a[0].ToObject())->CurrentItem());
  });
  Variant v{ObjectPtr(ctl)};
  CallMember(v, "Forward");
  EXPECT_TRUE(windows.empty());

  ctl->UserSelectRows({0, 3});
  CallMember(v, "Forward");
  // The whole selection goes into a single mail, one attachment for each item, rather than a mail
  // apiece.
  ASSERT_EQ(windows.size(), 1u);
  ItemPtr mail = windows.front();
  EXPECT_EQ(mail->TypeName(), "MailItem");
  auto atts = mail->AttachmentList();
  ASSERT_EQ(atts->Count(), 2);
  // The contacts travel as embedded items named by their subjects, in the order of the selected
  // rows.
  EXPECT_EQ(atts->Item(1)->Type(), olEmbeddeditem);
  EXPECT_EQ(atts->Item(1)->DisplayName(), "Ann");
  EXPECT_EQ(atts->Item(2)->DisplayName(), "Dee");
}

TEST_F(ViewControlTest, NewContactOpensANewItemOfTheFolder) {
  std::vector<ItemPtr> windows;
  auto conn = session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    windows.push_back(std::dynamic_pointer_cast<Inspector>(a[0].ToObject())->CurrentItem());
  });
  CallMember(Variant(ObjectPtr(ctl)), "NewContact");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows.front()->TypeName(), "ContactItem");
  // The window opens on an item not yet saved; saving it below puts it in the control's folder and
  // brings the listing to five.
  EXPECT_TRUE(windows.front()->IsNew());
  windows.front()->SetField("FullName", "Fay");
  windows.front()->Save();
  EXPECT_EQ(windows.front()->ParentFolder()->Id(), folder->Id());
  EXPECT_EQ(ctl->ListedCount(), 5);

  ViewControl empty("v", session);
  // Without a folder there is nowhere to create the item, so the call raises.
  EXPECT_THROW(empty.NewContact(), AutomationError);
}

TEST_F(ViewControlTest, ViewNamesAFolderView) {
  Variant v{ObjectPtr(ctl)};
  EXPECT_EQ(GetMember(v, "View").AsString(), "");
  auto views = Views(session, folder).List();
  ASSERT_FALSE(views.empty());
  LetMember(v, "View", Variant(views.front().name));
  EXPECT_EQ(ctl->View(), views.front().name);
  EXPECT_THROW(LetMember(v, "View", Variant(std::string("No Such View"))), AutomationError);
  // A refused name leaves the previous view set.
  EXPECT_EQ(ctl->View(), views.front().name);
  LetMember(v, "View", Variant(std::string()));
  EXPECT_EQ(ctl->View(), "");
  // The names were kept from the first check; a view saved since, and one
  // removed since, are seen at the next.
  auto saved = Views(session, folder).Add("Saved Later", 0, 0);
  saved->Save();
  LetMember(v, "View", Variant(std::string("saved later")));
  // Names match in any letter case, but View returns the text as it was set, unlike FolderPath,
  // which returns the folder's own spelling.
  EXPECT_EQ(ctl->View(), "saved later");
  saved->Delete();
  EXPECT_THROW(LetMember(v, "View", Variant(std::string("Saved Later"))), AutomationError);
}

TEST_F(ViewControlTest, FormPagesMakeItByKindAndItsObjectReportsIOVCtl) {
  // The kind has to be registered with the session before CreateControl can make an "OVCtl" that
  // is a ViewControl.
  RegisterViewControlKind(session);
  auto made = forms::CreateControl("OVCtl", "ovcQVItems");
  auto view = std::dynamic_pointer_cast<ViewControl>(made);
  ASSERT_TRUE(view);
  EXPECT_EQ(made->HostedObject()->TypeName(), "IOVCtl");
  Variant obj = GetMember(Variant(ObjectPtr(made)), "Object");
  LetMember(obj, "Folder", Variant(PathOf(*folder)));
  // The folder was set on the hosted object, and the control made above lists its items, so both
  // lead to the same state.
  EXPECT_EQ(view->ListedCount(), 4);
  // Height and Top are the common control members.
  LetMember(Variant(ObjectPtr(made)), "Height", Variant(120));
  LetMember(Variant(ObjectPtr(made)), "Top", Variant(18));
  EXPECT_EQ(made->Height(), 120);
  EXPECT_EQ(made->Top(), 18);
  LetMember(Variant(ObjectPtr(made)), "Visible", Variant(false));
  EXPECT_FALSE(made->Visible());
}

}  // namespace
}  // namespace qv::outlook
