// The common controls: list view, tree view, tab strip, progress bar,
// status bar, image list and date picker.
#include <gtest/gtest.h>

#include "platform/automation/vbruntime.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/form_page.h"
#include "platform/forms/list_view.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/tree_view.h"

namespace qv::forms {
namespace {

using testing::EventLog;

// ----- list view --------------------------------------------------------------------------

class ListViewTest : public ::testing::Test {
 protected:
  // The history list's shape: an icon column, subject, a date shown and its hidden sort key.
  void SetUp() override {
    // The first column shows the item's own text, so the other three show sub-items 1 to 3. That
    // is why the rows below leave the item text empty and start writing at sub-item 1.
    view->AddColumn(Variant(), "", "", 360);
    view->AddColumn(Variant(), "", "Subject", 5400);
    view->AddColumn(Variant(), "", "Date", 2100)->SetTag("4");
    view->AddColumn(Variant(), "", "dtDate", 0);
    // The keys are fixed-width digits with the year first, so comparing them as text also orders
    // them by time. The shown dates have no padding and give no such guarantee.
    struct Row {
      const char* subject;
      const char* shown;
      const char* key;
    } rows[] = {{"Call", "3/1/2024", "20240301090000"},
                {"Visit", "12/24/2023", "20231224100000"},
                {"Mail", "3/12/2024", "20240312080000"}};
    for (auto& r : rows) {
      auto item = view->AddItem();
      item->SetTag(r.subject);
      item->SetSubItem(1, r.subject);
      item->SetSubItem(2, r.shown);
      item->SetSubItem(3, r.key);
    }
  }
  // Reads the items in their current order, so the result shows what sorting has done.
  std::vector<std::string> Subjects() {
    std::vector<std::string> out;
    for (auto& i : view->Items()) out.push_back(i->SubItem(1));
    return out;
  }
  // Declared before the view, whose initializer calls Add on it.
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("History");
  std::shared_ptr<ListView> view = page->Add<ListView>("lvwRecordSet");
};

TEST_F(ListViewTest, SortingByAHiddenKeyColumnAndIndexFollowingTheOrder) {
  // A sort key counts sub-items, so 3 is the dtDate column, and order 1 is descending: 20240312
  // (Mail), 20240301 (Call), 20231224 (Visit).
  view->Let("SortKey", Variant(3));
  view->Let("SortOrder", Variant(1));
  view->Let("Sorted", Variant(true));
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"Mail", "Call", "Visit"}));
  EXPECT_EQ(view->Item(Variant(1))->Tag(), "Mail");
  // Items() is a vector counted from 0, while Index and Item() count from 1, so element 2 has
  // index 3.
  EXPECT_EQ(view->Items()[2]->Index(), 3);
  // An item added while sorted takes its place once its key is written.
  auto late = view->AddItem();
  late->SetSubItem(1, "Newest");
  late->SetSubItem(3, "20250101000000");
  EXPECT_EQ(Subjects().front(), "Newest");
  // The new order takes effect without setting Sorted again. Ascending puts the smallest key,
  // 20231224, first.
  view->SetSortOrder(0);
  EXPECT_EQ(Subjects().front(), "Visit");
}

TEST_F(ListViewTest, SortPropertiesRejectBadValues) {
  // Four columns allow sort keys 0 to 3, so 4 is the first one refused. Sub-items run from 1 to 3,
  // which rules out both 4 and 0 below, and the sort order can be 0 or 1 but not 2.
  EXPECT_EQ(ErrorNumberOf([&] { view->SetSortKey(4); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { view->SetSortOrder(2); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { view->Items()[0]->SetSubItem(4, "x"); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { view->Items()[0]->SubItem(0); }), 380);
}

TEST_F(ListViewTest, ItemsAndHeadersByName) {
  Variant items = view->Get("ListItems");
  EXPECT_EQ(GetMember(items, "Count").ToLong(), 3);
  // The arguments are index, key and text; a missing index adds the item at the end. The lookup
  // below passes an empty member name, which reaches the collection's default member, and finds
  // "k1" as "K1" because keys ignore case.
  Variant added = CallMember(items, "Add", {Variant::Missing(), Variant("k1"), Variant("text")});
  EXPECT_EQ(GetMember(GetMember(items, "", {Variant("K1")}), "Text").ToString(), "text");
  // The three failures have their own numbers: 35602 for a key already in use, 35600 for a
  // position out of range (9 of 4 items) and 35601 for a key that is not there.
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(items, "Add", {Variant::Missing(), Variant("k1")}); }), 35602);
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(items, "Item", {Variant(9)}); }), 35600);
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(items, "Item", {Variant("nokey")}); }), 35601);
  Variant subs = GetMember(added, "ListSubItems");
  // The item has no sub-items yet, so adding one without an index makes it number 1.
  CallMember(subs, "Add", {Variant::Missing(), Variant::Missing(), Variant("first sub")});
  EXPECT_EQ(GetMember(added, "SubItems", {Variant(1)}).ToString(), "first sub");
  Variant headers = view->Get("ColumnHeaders");
  Variant date = GetMember(headers, "Item", {Variant(3)});
  EXPECT_EQ(GetMember(date, "Tag").ToString(), "4");
  // The third header is counted from 1, the sub-item it shows is one less, as column 1 belongs to
  // the item's own text.
  EXPECT_EQ(GetMember(date, "SubItemIndex").ToLong(), 2);
}

TEST_F(ListViewTest, APersonsClickSelectsAndRaisesItemClickBeforeClick) {
  // The log has to exist before the action, since it holds only what is raised while it listens. A
  // line is the event's name followed by its arguments; object arguments appear as their type
  // name.
  EventLog log(*view);
  auto second = view->Items()[1];
  view->UserClickItem(second);
  EXPECT_EQ(log.Names(), "MouseDown ItemClick Click MouseUp");
  EXPECT_EQ(log.Lines()[1], "ItemClick ListItem");
  EXPECT_EQ(view->SelectedItem(), second);
  log.Clear();
  view->UserDblClickItem(view->Items()[0]);
  EXPECT_EQ(log.Count("DblClick"), 1);
  EXPECT_EQ(view->SelectedItem(), view->Items()[0]);
  EXPECT_FALSE(second->Selected());
  log.Clear();
  view->UserColumnClick(view->Column(Variant(3)));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ColumnClick ColumnHeader"});
  log.Clear();
  view->UserRightClick(100, 20);
  // The arguments are button 2 (the right one), no shift keys, and then the position of the click.
  EXPECT_EQ(log.Lines()[1], "MouseUp 2 0 100 20");
}

TEST_F(ListViewTest, SelectionByCodeRaisesNothing) {
  EventLog log(*view);
  view->Items()[2]->SetSelected(true);
  // Selecting the first item through the property also takes the selection from the third, which
  // was set through the item itself, so both ways share one selection.
  view->Set("SelectedItem", Variant(ObjectPtr(view->Items()[0])));
  EXPECT_EQ(log.Names(), "");
  EXPECT_FALSE(view->Items()[2]->Selected());
  view->ClearItems();
  EXPECT_TRUE(view->Get("SelectedItem").IsNothing());
}

// ----- tree view ---------------------------------------------------------------------------

class TreeViewTest : public ::testing::Test {
 protected:
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("Wizard");
  std::shared_ptr<TreeView> tree = page->Add<TreeView>("tvwFolders");
};

TEST_F(TreeViewTest, RelationshipsPlaceNodesAndIndexFollowsTheOrderOfAdding) {
  // Trace of the roots: Mailbox; Mailbox, Public Folders; Archive goes in before Public Folders;
  // First goes ahead of them all; AfterMailbox goes in behind Mailbox. Indexes follow the calls
  // instead: Mailbox 1, @DUMMY@ 2, Public Folders 3.
  auto mailbox = tree->AddNode(Variant(), TreeView::Last, "EID-MB", "Mailbox");
  tree->AddNode(Variant("EID-MB"), TreeView::Child, "", "@DUMMY@");
  auto pub = tree->AddNode(Variant(), TreeView::Last, "EID-PF", "Public Folders");
  tree->AddNode(Variant("EID-PF"), TreeView::Previous, "EID-AR", "Archive");
  // A relative may be given as the node itself as well as by key. First places the new node at the
  // head of that node's siblings, not among its children.
  tree->AddNode(Variant(ObjectPtr(mailbox)), TreeView::First, "EID-F", "First");
  tree->AddNode(Variant("EID-MB"), TreeView::Next, "EID-N", "AfterMailbox");
  std::vector<std::string> order;
  for (auto& n : tree->Roots()) order.push_back(n->Text());
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Mailbox", "AfterMailbox", "Archive", "Public Folders"}));
  // The placeholder is the node right after its parent by index.
  EXPECT_EQ(tree->NodeAt(Variant::Long(mailbox->Index() + 1))->Text(), "@DUMMY@");
  EXPECT_EQ(pub->Index(), 3);
  EXPECT_EQ(mailbox->FirstChild()->ParentNode(), mailbox);
  EXPECT_EQ(mailbox->FirstChild()->FullPath(), "Mailbox\\@DUMMY@");
}

TEST_F(TreeViewTest, BadRelativesAndKeysRaiseTheControlsErrors) {
  tree->AddNode(Variant(), TreeView::Last, "k", "a");
  // An unknown key and a position past the end (7 with one node) fail with different numbers, and
  // "K" collides with "k" since case is ignored. The final count of 1 shows that a refused add
  // leaves no node behind.
  EXPECT_EQ(ErrorNumberOf([&] { tree->AddNode(Variant("nokey"), TreeView::Child, "x", "x"); }), 35601);
  EXPECT_EQ(ErrorNumberOf([&] { tree->AddNode(Variant(), TreeView::Last, "K", "dup"); }), 35602);
  EXPECT_EQ(ErrorNumberOf([&] { tree->AddNode(Variant(7), TreeView::Child, "x", "x"); }), 35600);
  EXPECT_EQ(tree->NodeCount(), 1);
}

TEST_F(TreeViewTest, RemovingANodeTakesItsChildrenAndRenumbers) {
  auto a = tree->AddNode(Variant(), TreeView::Last, "a", "A");
  tree->AddNode(Variant("a"), TreeView::Child, "a1", "A1");
  tree->AddNode(Variant("a1"), TreeView::Child, "a11", "A11");
  auto b = tree->AddNode(Variant(), TreeView::Last, "b", "B");
  Variant nodes = tree->Get("Nodes");
  // Of the four nodes, a1 goes and takes a11 with it. A and B remain, and B's index drops from 4
  // to 2.
  CallMember(nodes, "Remove", {Variant("a1")});
  EXPECT_EQ(GetMember(nodes, "Count").ToLong(), 2);
  EXPECT_EQ(b->Index(), 2);
  EXPECT_FALSE(tree->FindNode("a11"));
  EXPECT_TRUE(a->ChildNodes().empty());
}

TEST_F(TreeViewTest, ExpandedRaisesExpandAndCollapseAndIsIgnoredWithoutChildren) {
  auto parent = tree->AddNode(Variant(), TreeView::Last, "p", "Parent");
  auto leaf = tree->AddNode(Variant(), TreeView::Last, "l", "Leaf");
  tree->AddNode(Variant("p"), TreeView::Child, "c", "Child");
  EventLog log(*tree);
  // This is the only call by code here that changes anything, so it gives the single Expand; the
  // Collapse comes from the person's action.
  LetMember(Variant(ObjectPtr(parent)), "Expanded", Variant(true));
  parent->SetExpanded(true);  // no change
  leaf->SetExpanded(true);    // no children: ignored
  tree->UserCollapse(parent);
  EXPECT_EQ(log.Names(), "Expand Collapse");
  EXPECT_FALSE(leaf->Expanded());
}

TEST_F(TreeViewTest, APersonsNodeClickSelectsAndRaisesNodeClick) {
  auto n = tree->AddNode(Variant(), TreeView::Last, "k", "Folder");
  EventLog log(*tree);
  tree->UserClickNode(n);
  EXPECT_EQ(log.Names(), "MouseDown NodeClick Click MouseUp");
  EXPECT_TRUE(n->Selected());
  EXPECT_EQ(GetMember(tree->Get("SelectedItem"), "Key").ToString(), "k");
}

// ----- the smaller controls -------------------------------------------------------------------

TEST(TabStrips, SelectingATabByCodeRaisesClickAndBeforeClickCanCancel) {
  auto page = std::make_shared<FormPage>("p");
  auto strip = page->Add<TabStrip>("tsTP");
  Variant tabs = strip->Get("Tabs");
  CallMember(tabs, "Add", {Variant::Missing(), Variant("none"), Variant("View Details")});
  CallMember(tabs, "Add", {Variant::Missing(), Variant::Missing(), Variant("View Notes")});
  EXPECT_EQ(GetMember(strip->Get("SelectedItem"), "Key").ToString(), "none");  // the first, without an event
  EventLog log(*strip);
  // Setting Selected on a tab by code switches the strip and raises the same events as a choice,
  // unlike the list view, where selecting by code is silent.
  LetMember(GetMember(tabs, "Item", {Variant(2)}), "Selected", Variant(true));
  EXPECT_EQ(log.Names(), "BeforeClick Click");
  EXPECT_EQ(GetMember(strip->Get("SelectedItem"), "Caption").ToString(), "View Notes");
  // The first argument of BeforeClick is the cancel flag, passed by reference. Setting it to True
  // stops the switch, so "View Notes" stays selected although the first tab was chosen.
  auto cancel = strip->Events().On("BeforeClick", [](Args& a) { a[0] = Variant(true); });
  strip->UserSelectTab(strip->TabAt(Variant(1)));
  EXPECT_EQ(strip->SelectedItem()->Caption(), "View Notes");
}

TEST(ProgressBars, ValueMustLieWithinMinAndMax) {
  auto page = std::make_shared<FormPage>("p");
  auto bar = page->Add<ProgressBar>("pbStatus");
  // The status window's order: Value 0, Min 0, Max count.
  bar->Let("Value", Variant(0));
  bar->Let("Min", Variant(0));
  bar->Let("Max", Variant(12));
  bar->Let("Value", Variant(12));
  EXPECT_EQ(bar->Get("Value").ToLong(), 12);
  // The maximum itself, 12, is a legal value; 13 is the first one beyond it.
  EXPECT_EQ(ErrorNumberOf([&] { bar->Let("Value", Variant(13)); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { bar->Let("Max", Variant(0)); }), 380);  // a count of 0 is refused
  // Min has to stay strictly below Max, so equality is refused from either side: Max 0 with Min 0
  // above, and Min 12 with Max 12 here.
  EXPECT_EQ(ErrorNumberOf([&] { bar->Let("Min", Variant(12)); }), 380);
  bar->Let("Max", Variant(5));  // the value follows a smaller maximum
  EXPECT_EQ(bar->Value(), 5);
}

TEST(StatusBars, SimpleTextShowsInSimpleStyle) {
  auto page = std::make_shared<FormPage>("p");
  auto bar = page->Add<StatusBar>("sbActivities");
  bar->Let("SimpleText", Variant("Click the Refresh button above to load the view"));
  // The text is stored at once but appears only when Style becomes 1.
  EXPECT_EQ(bar->Shown(), "");
  bar->Let("Style", Variant(1));
  EXPECT_EQ(bar->Shown(), "Click the Refresh button above to load the view");
  // No panel was added here, so the bar starts with one.
  EXPECT_EQ(GetMember(bar->Get("Panels"), "Count").ToLong(), 1);
}

TEST(ImageLists, KeysNameImagesAndDrawIsRecorded) {
  auto page = std::make_shared<FormPage>("p");
  auto images = page->Add<ImageList>("imlMenuBar");
  // The handle is 0 as long as the list holds no images and becomes nonzero once some are added.
  EXPECT_EQ(images->HImageList(), 0);
  Variant list = images->Get("ListImages");
  for (const char* k : {"C354", "C355", "C356"}) CallMember(list, "Add", {Variant::Missing(), Variant(k), Variant("pic")});
  // Positions count from 1, which leaves 0 free to mean that no image has the key.
  EXPECT_EQ(images->IndexOfKey("C355"), 2);
  EXPECT_EQ(images->IndexOfKey("C999"), 0);
  EXPECT_NE(images->HImageList(), 0);
  CallMember(GetMember(list, "Item", {Variant(1)}), "Draw", {Variant(0), Variant(0), Variant(0), Variant(0)});
  EXPECT_EQ(images->ImageAt(Variant(1))->Draws().size(), 1u);
  CallMember(list, "Remove", {Variant("C354")});
  // Removing the first image moves the later ones up, so C356 goes from 3 to 2. A position kept
  // from before a removal is no longer valid.
  EXPECT_EQ(images->IndexOfKey("C356"), 2);
}

TEST(DatePickers, ValueWithinRangeNullOnlyWithCheckBox) {
  auto page = std::make_shared<FormPage>("p");
  auto picker = page->Add<DTPicker>("dtpFrom");
  EventLog log(*picker);
  picker->Let("Value", Variant(vb::DateSerial(2024, 2, 1)));
  // Assigning the date already held raises nothing, so the log has one Change after two
  // assignments.
  picker->Let("Value", Variant(vb::DateSerial(2024, 2, 1)));
  EXPECT_EQ(log.Names(), "Change");
  EXPECT_EQ(ErrorNumberOf([&] { picker->Let("Value", Variant::Null()); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { picker->Let("Value", Variant(vb::DateSerial(1500, 1, 1))); }), 380);
  // Null is refused until the check box is on; then clearing the check makes the value Null and
  // raises the second Change. The two refused assignments above raised none.
  picker->SetCheckBox(true);
  picker->UserClearCheck();
  EXPECT_TRUE(picker->GetValue().IsNull());
  EXPECT_EQ(log.Count("Change"), 2);
}

}  // namespace
}  // namespace qv::forms
