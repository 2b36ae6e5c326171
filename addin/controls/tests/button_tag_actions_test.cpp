// The commands of a form's buttons and text boxes: which command a button's
// Tag runs (how the Tag is read is in the Tag table, tag_table_test.cpp),
// what it answers (also after a failure), the pick-list editing form's list,
// and the linked contact a text box opens.
#include "addin/controls/button_tag_actions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

Variant AsVariant(const FakePtr& fake) { return Variant(ObjectPtr(fake)); }

Variant FakeWith(const std::string& type, std::initializer_list<std::pair<const char*, Variant>> members) {
  auto fake = FakeObject::Make(type);
  for (const auto& [name, value] : members) fake->With(name, value);
  return AsVariant(fake);
}

class ButtonPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return prefix; }
  std::string prefix = "qv";
};

struct OpenedWindow {
  std::string window;
  std::string alias;
};

struct DisplayedItem {
  std::string alias;
  std::string field;
  std::string value;
};

class ButtonNeighbours : public ButtonTagNeighbours {
 public:
  std::string FolderAliasOfItem(const Variant&) override {
    if (aliasFails) Raise(91, "Folder", "The item has no folder");
    return alias;
  }
  std::string PickListFolderAlias() override {
    if (pickListAlias.empty()) Raise(5, "Aliases", "No pick-list folder");
    return pickListAlias;
  }
  void OpenSearchWindow(const Variant&, const Variant&, const std::string& window, const std::string& folderAlias,
                        const Variant&) override {
    opened.push_back({window, folderAlias});
  }
  bool DisplayItem(const std::string& folderAlias, const std::string& field, const std::string& value) override {
    displayed.push_back({folderAlias, field, value});
    return displayWorks;
  }
  Variant ControlFromItem(const Variant&, const std::string& name) override {
    auto it = formControls.find(name);
    return it == formControls.end() ? Variant::Nothing() : it->second;
  }
  Variant ControlByTypeAndTag(const Variant&, const std::string& type, const std::string& tag) override {
    asked.push_back(type + "|" + tag);
    return listTag == tag && type == "clsListBox" ? list : Variant::Nothing();
  }
  Variant FieldValue(const Variant&, const std::string& name) override {
    auto it = fields.find(name);
    return it == fields.end() ? Variant() : it->second;
  }
  void WriteUserProperty(const Variant&, const std::string& name, const Variant& value) override {
    fields[name] = value;
    written.push_back(name);
  }

  std::string alias = "Contacts";
  bool aliasFails = false;
  std::string pickListAlias = "PickLists";
  bool displayWorks = true;
  std::map<std::string, Variant> formControls;
  std::map<std::string, Variant> fields;
  std::string listTag = "Field=qvPickValues";
  Variant list = Variant::Nothing();
  std::vector<OpenedWindow> opened;
  std::vector<DisplayedItem> displayed;
  std::vector<std::string> asked;
  std::vector<std::string> written;
};

class ButtonTagActionsTest : public runtime::test::RuntimeTest {
 protected:
  bool Click(const std::string& tag) {
    button->With("Tag", Variant(tag));
    return actions.CustomButtonActionByTag(item, AsVariant(wrapper), AsVariant(button));
  }

  // The pick-list form's list box with the rows, the row `current` current.
  void PickList(std::vector<std::string> shown, long current) {
    list = std::make_shared<forms::ListBox>("lstPickValues");
    for (const auto& row : shown) list->AddItem(Variant(row));
    list->SetListIndex(current);
    neighbours.list = Variant(ObjectPtr(list));
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (long i = 0; i < list->ListCount(); ++i) out.push_back(list->List(i, 0).Text());
    return out;
  }

  runtime::test::RecordingBoxes prompts;
  ButtonPrefix prefix;
  ButtonNeighbours neighbours;
  ButtonTagActions actions{{tracer, prompts, prefix, neighbours}};
  Variant item = AsVariant(FakeObject::Make("ContactItem"));
  FakePtr wrapper = [] {
    auto w = FakeWrapper::Make("clsContactItem");
    w->With("Controls", AsVariant(FakeObject::Make("Collection")));
    return w;
  }();
  FakePtr button = FakeObject::Make("CommandButton");
  std::shared_ptr<forms::ListBox> list;
};

TEST_F(ButtonTagActionsTest, SearchWindowsOpenFromVbFormBeforeSearch) {
  struct Case {
    std::string tag;
    OpenedWindow opened;
  };
  const std::vector<Case> cases = {
      {"VBFORM=frmSearchSQL;Folder=Contacts", {"frmSearchSQL", "Contacts"}},
      {"SEARCH=Contacts", {"frmSearch", "Contacts"}},
      {"Search=Contacts;VBForm=frmwordsearch;Folder=Tasks", {"frmwordsearch", "Tasks"}},
      {"VBFORM=FRMSEARCH", {"FRMSEARCH", ""}},
  };
  for (const auto& c : cases) {
    neighbours.opened.clear();
    EXPECT_TRUE(Click(c.tag)) << c.tag;
    ASSERT_EQ(neighbours.opened.size(), 1u) << c.tag;
    EXPECT_EQ(neighbours.opened[0].window, c.opened.window) << c.tag;
    EXPECT_EQ(neighbours.opened[0].alias, c.opened.alias) << c.tag;
  }
  EXPECT_TRUE(prompts.prompts.empty());
}

// A text box of the form holding the text.
Variant FormTextBox(const std::string& name, const std::string& text, const std::string& tag = {}) {
  auto box = std::make_shared<forms::TextBox>(name);
  box->SetText(text);
  box->SetTag(tag);
  return Variant(ObjectPtr(box));
}

TEST_F(ButtonTagActionsTest, TagsThatNameNoCommandAnswerFalseAndDoNothing) {
  neighbours.formControls["CompanyName"] = FormTextBox("CompanyName", "Acme");
  for (const std::string tag : {
           "",
           "MERGEDATA=Letter",
           "FIELD=qvPickValues",
           "Action=Open;Folder=Companies;Item=CompanyName;Filter=FullName",
           "Folder=Companies; Action=Open;Item=[CompanyName]",
           "Action=Open;Item=[CompanyName]",
           "Action=Add",
           "Action=Remove",
           "Action=Delete;Folder=Companies;Item=[CompanyName]",
           // A window the search windows do not know opens nothing.
           "VBFORM=frmOther;Folder=Contacts",
       }) {
    EXPECT_FALSE(Click(tag)) << tag;
  }
  EXPECT_TRUE(neighbours.opened.empty());
  EXPECT_TRUE(neighbours.displayed.empty());
  EXPECT_TRUE(neighbours.written.empty());
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(ButtonTagActionsTest, OpenShowsTheRecordNamedByTheControlsProperty) {
  neighbours.formControls["CompanyName"] = FormTextBox("CompanyName", "Acme", "Alias=Companies");
  struct Case {
    std::string tag;
    DisplayedItem shown;
  };
  const std::vector<Case> cases = {
      {"Action = Open;Folder=Companies;Item=[CompanyName];Filter=FullName", {"Companies", "FullName", "Acme"}},
      {"Action=OPEN;Folder=Companies;Item=[CompanyName.Text];Filter=FullName", {"Companies", "FullName", "Acme"}},
      {"action=open;Folder=Companies;Item=[CompanyName.]", {"Companies", "FileAs", "Acme"}},
      // The property is any the control has, in any letter case.
      {"Action=Open;Folder=Accounts;Item=[CompanyName.TAG];Filter=Subject", {"Accounts", "Subject", "Alias=Companies"}},
  };
  for (const auto& c : cases) {
    neighbours.displayed.clear();
    EXPECT_TRUE(Click(c.tag)) << c.tag;
    ASSERT_EQ(neighbours.displayed.size(), 1u) << c.tag;
    EXPECT_EQ(neighbours.displayed[0].alias, c.shown.alias) << c.tag;
    EXPECT_EQ(neighbours.displayed[0].field, c.shown.field) << c.tag;
    EXPECT_EQ(neighbours.displayed[0].value, c.shown.value) << c.tag;
  }
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(ButtonTagActionsTest, OpenWithNothingToOpenIsDoneQuietly) {
  neighbours.formControls["Empty"] = FormTextBox("Empty", "");
  EXPECT_TRUE(Click("Action=Open;Folder=Companies;Item=[Missing]"));
  EXPECT_TRUE(Click("Action=Open;Folder=Companies;Item=[Empty]"));
  EXPECT_TRUE(neighbours.displayed.empty());
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(ButtonTagActionsTest, FailuresAreAnsweredFalse) {
  neighbours.formControls["CompanyName"] = FormTextBox("CompanyName", "Acme");
  // A property the control lacks.
  EXPECT_FALSE(Click("Action=Open;Folder=Companies;Item=[CompanyName.NoSuchProperty]"));
  EXPECT_TRUE(neighbours.displayed.empty());
  // The record could not be opened (the opener reports it).
  neighbours.displayWorks = false;
  EXPECT_FALSE(Click("Action=Open;Folder=Companies;Item=[CompanyName]"));
  EXPECT_EQ(neighbours.displayed.size(), 1u);
  EXPECT_TRUE(prompts.prompts.empty());

  // The item's folder cannot be asked: reported, and nothing opens.
  neighbours.aliasFails = true;
  EXPECT_FALSE(Click("SEARCH=Contacts"));
  EXPECT_TRUE(neighbours.opened.empty());
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("CustomButtonActionByTag - ", 0), 0u) << prompts.prompts[0];

  // A button whose Tag cannot be read.
  neighbours.aliasFails = false;
  auto broken = FakeObject::Make("CommandButton");
  EXPECT_FALSE(actions.CustomButtonActionByTag(item, AsVariant(wrapper), AsVariant(broken)));
  EXPECT_EQ(prompts.prompts.size(), 2u);
}

TEST_F(ButtonTagActionsTest, AddMovesTheElementIntoThePickListAndEmptiesIt) {
  for (const std::string alias : {"PickLists", "picklists", "Field Mappings", "SYSTEM PICKLISTS"}) {
    PickList({"France=FR"}, 0);
    neighbours.alias = alias;
    neighbours.fields["qvElement"] = Variant("Germany=DE");
    EXPECT_TRUE(Click("Action=Add")) << alias;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"France=FR", "Germany=DE"})) << alias;
    EXPECT_EQ(neighbours.fields["qvElement"].Text(), "") << alias;
  }
  EXPECT_EQ(neighbours.asked.back(), "clsListBox|Field=qvPickValues");
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(ButtonTagActionsTest, AddWithoutAnElementOrAListKeepsWhatTheUserTyped) {
  neighbours.alias = "PickLists";
  // Nothing to add: nothing changes.
  PickList({"France=FR"}, -1);
  EXPECT_TRUE(Click("Action=Add"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"France=FR"});
  EXPECT_TRUE(neighbours.written.empty());
  // No list box on the form: the entry stays in the element field.
  neighbours.list = Variant::Nothing();
  neighbours.fields["qvElement"] = Variant("Germany=DE");
  EXPECT_TRUE(Click("Action=Add"));
  EXPECT_EQ(neighbours.fields["qvElement"].Text(), "Germany=DE");
  EXPECT_TRUE(neighbours.written.empty());
}

TEST_F(ButtonTagActionsTest, RemoveTakesTheCurrentRowAndEmptiesTheElement) {
  neighbours.alias = "Field Mappings";
  neighbours.fields["qvElement"] = Variant("Spain=ES");
  PickList({"France=FR", "Spain=ES", "Italy=IT"}, 1);
  EXPECT_TRUE(Click("ACTION=REMOVE"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"France=FR", "Italy=IT"}));
  EXPECT_EQ(neighbours.fields["qvElement"].Text(), "");

  // No current row: only the element field is emptied.
  neighbours.fields["qvElement"] = Variant("Spain=ES");
  PickList({"France=FR", "Italy=IT"}, -1);
  EXPECT_TRUE(Click("Action=Remove"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"France=FR", "Italy=IT"}));
  EXPECT_EQ(neighbours.fields["qvElement"].Text(), "");
}

TEST_F(ButtonTagActionsTest, ThePickListFormFollowsThePrefixAndTheFolderAliases) {
  prefix.prefix = "crm";
  neighbours.listTag = "Field=crmPickValues";
  neighbours.alias = "Listen";
  neighbours.pickListAlias = "Listen";
  neighbours.fields["crmElement"] = Variant("Austria=AT");
  PickList({}, -1);
  EXPECT_TRUE(Click("Action=Add"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"Austria=AT"});
  // Without a pick-list folder the field-mapping forms still edit their list.
  neighbours.pickListAlias.clear();
  neighbours.fields["crmElement"] = Variant("Italy=IT");
  EXPECT_FALSE(Click("Action=Add"));
  neighbours.alias = "Field Mappings";
  EXPECT_TRUE(Click("Action=Add"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Austria=AT", "Italy=IT"}));
}

TEST_F(ButtonTagActionsTest, AListThatFailsIsReportedAndAnsweredFalse) {
  neighbours.alias = "PickLists";
  neighbours.fields["qvElement"] = Variant("Germany=DE");
  neighbours.list = AsVariant(FakeObject::Make("ListBox"));  // no AddItem
  EXPECT_FALSE(Click("Action=Add"));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("CustomButtonActionByTag - ", 0), 0u);
  EXPECT_EQ(neighbours.fields["qvElement"].Text(), "Germany=DE");
}

class HyperlinkTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    const auto contact = [this](const std::string& name) {
      auto window = FakeObject::Make("Inspector");
      window->WithGetter("Display", [this, name](Args&) {
        shown.push_back(name);
        return Variant();
      });
      auto linked = FakeObject::Make("ContactItem");
      linked->With("FullName", Variant(name)).With("GetInspector", AsVariant(window));
      return FakeWith("Link", {{"Item", AsVariant(linked)}});
    };
    links = runtime::test::MakeList("Links", {contact("Ann Lee"), contact("Bob Ray"), contact("Bob Ray")});
    auto item = FakeObject::Make("ContactItem");
    item->With("Links", AsVariant(links));
    auto parent = FakeWrapper::Make("clsContactItem");
    parent->With("GetClassItem", AsVariant(item));
    wrapper->With("GetClassItem", AsVariant(textBox)).With("ParentItemClass", AsVariant(parent));
  }

  bool Ask(const std::string& tag, const std::string& text, const std::string& event = "MouseUp") {
    textBox->With("Tag", Variant(tag)).With("Text", Variant(text));
    return GetCustomActionByTag(tracer, prompts, AsVariant(wrapper), event);
  }

  runtime::test::RecordingBoxes prompts;
  FakePtr textBox = FakeObject::Make("TextBox");
  FakePtr wrapper = FakeWrapper::Make("clsTextBox");
  FakePtr links;
  std::vector<std::string> shown;
};

TEST_F(HyperlinkTest, OpensTheFirstLinkedContactOfTheTextOnKeysAndClicks) {
  for (const std::string event : {"KeyPress", "MouseUp"}) {
    shown.clear();
    EXPECT_TRUE(Ask("Action=HYPERLINK", "Bob Ray", event)) << event;
    EXPECT_EQ(shown, std::vector<std::string>{"Bob Ray"}) << event;
  }
  shown.clear();
  EXPECT_TRUE(Ask("To=x;action=hyperlink", "Ann Lee"));
  EXPECT_EQ(shown, std::vector<std::string>{"Ann Lee"});
  // A name no link has, or no text: still the text box's action.
  shown.clear();
  EXPECT_TRUE(Ask("Action=HyperLink", "Cy Doe"));
  EXPECT_TRUE(Ask("Action=HyperLink", ""));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(HyperlinkTest, OtherActionsAndMissingControlsAnswerFalse) {
  EXPECT_FALSE(Ask("Action=URL", "Bob Ray"));
  EXPECT_FALSE(Ask("Hyperlink", "Bob Ray"));
  EXPECT_FALSE(Ask("", "Bob Ray"));
  wrapper->With("GetClassItem", Variant::Nothing());
  EXPECT_FALSE(GetCustomActionByTag(tracer, prompts, AsVariant(wrapper), "MouseUp"));
  EXPECT_FALSE(GetCustomActionByTag(tracer, prompts, AsVariant(FakeWrapper::Make("clsTextBox")), "KeyPress"));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(HyperlinkTest, AContactThatCannotBeOpenedIsReportedAndAnsweredFalse) {
  auto window = FakeObject::Make("Inspector");  // no Display
  auto linked = FakeObject::Make("ContactItem");
  linked->With("FullName", Variant("Dee Fox")).With("GetInspector", AsVariant(window));
  auto failing = runtime::test::MakeList("Links", {FakeWith("Link", {{"Item", AsVariant(linked)}})});
  auto item = FakeObject::Make("ContactItem");
  item->With("Links", AsVariant(failing));
  auto parent = FakeWrapper::Make("clsContactItem");
  parent->With("GetClassItem", AsVariant(item));
  wrapper->With("ParentItemClass", AsVariant(parent));
  EXPECT_FALSE(Ask("Action=HYPERLINK", "Dee Fox", "MouseUp"));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("GetCustomActionByTag - ", 0), 0u) << prompts.prompts[0];
}

}  // namespace
}  // namespace qv::controls
