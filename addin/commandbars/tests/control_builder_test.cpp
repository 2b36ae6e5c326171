// The one builder of the product's controls on the client's bars, and the
// faces of the buttons that make items of a kind.
#include "addin/commandbars/control_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/commandbars/test_support/combo_fakes.h"
#include "addin/runtime/clip_board.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/office/control.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/event_loop.h"

namespace qv::modCommandBar {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Takes an ObjectPtr so that a shared pointer to a derived class, such as the explorer or a fake,
// is converted to the base pointer at the call and the Variant holds it as a plain object.
Variant Of(const ObjectPtr& object) { return Variant(object); }

// One object plays both interfaces the builder asks about faces and button wrappers, so a test
// steers the answers by changing its fields. The builder is made before SetUp fills bars, so it
// must read these answers at each call.
struct BuilderFaces : FaceSources, ButtonWrappers {
  Variant bars = Variant::Nothing();
  std::map<std::string, std::int32_t> defaults;  // folder name -> default folder number
  bool outlookBarPane = false;
  Variant ActiveExplorerBars() override { return bars; }
  // A folder counts as default only for the one number listed under its name: with {"Inbox", 6},
  // asking about 6 is true and about 4 is false. A name that is not in the map is the default of
  // nothing.
  bool IsDefaultFolder(const Variant& folder, std::int32_t which) override {
    auto it = defaults.find(GetMember(folder, "Name").ToString());
    return it != defaults.end() && it->second == which;
  }
  // The alias is simply the folder's name, so a test picks an alias by naming the folder, as the
  // "E-Mail" row of the SetFace test does.
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").ToString(); }
  bool OutlookBarPaneFound() override { return outlookBarPane; }
  // The fake keeps what it was given under the member names the tests read back, so they can check
  // which control, parent and item ID the builder passed. The last argument is ignored.
  Variant NewButtonWrapper(const Variant& control, const Variant& parent, const std::string& itemId, bool) override {
    auto wrapper = FakeWrapper::Make("clsCommandBarButton");
    wrapper->With("GetClassItem", control).With("ParentItemClass", parent).With("ItemID", Variant(itemId));
    return Of(wrapper);
  }
};

// Fixture for a builder working on a real bar of the test client. Controls are built on a bar
// added to a contact's window, while faces are looked up on the bars of an explorer, so both
// windows have to be open. Each control the builder makes leaves two traces that the tests
// compare: the control on bar, and its wrapper in controls.
class ControlBuilderTest : public outlook::testing::ClientTest {
 protected:
  // The base class sets up the client first, because the windows opened here belong to it. The bar
  // is new and empty, so counts and positions in the tests start from zero.
  void SetUp() override {
    ClientTest::SetUp();
    explorer = OpenExplorer(outlook::olFolderContacts);
    faces.bars = GetMember(Of(explorer), "CommandBars");
    auto contact = NewItem(outlook::olContactItem);
    inspector = contact->Display();
    bars = GetMember(Of(inspector), "CommandBars");
    bar = CallMember(bars, "Add", {Variant("Quorvel"), Variant::Long(1), Variant(false), Variant(true)});
    // This Collection is separate from the controls member. The tests hand controls to the builder
    // as the wrapper list and count wrappers there.
    owner->With("Controls", Of(Collection::Create()));
  }
  ControlRequest Request(std::int32_t type = kControlButton, const std::string& tag = "QV Tag") {
    ControlRequest r;
    r.bar = bar;
    r.type = type;
    r.tag = tag;
    r.caption = "&Caption";
    return r;
  }
  // Passing Nothing as the owner means the fixture's own owner, so the case of a missing owner
  // cannot be reached through this helper and has to call the builder directly.
  Variant Add(const ControlRequest& r, const Variant& by = Variant::Nothing()) {
    return builder.AddCommandBarControl(by.HoldsObject() ? by : Of(owner), Of(controls), r);
  }
  std::int32_t FaceOf(const Variant& control) {
    return static_cast<std::int32_t>(GetMember(control, "FaceId").ToLong());
  }
  // Reads the flag through the C++ class, not by member name, so the argument must hold an
  // office::CommandBarControl.
  static bool Temporary(const Variant& control) {
    return std::dynamic_pointer_cast<office::CommandBarControl>(control.AsObject())->Temporary();
  }
  // Adds a button straight to the bar, past the builder. It shows what Office gives an untouched
  // button and gets no entry in controls, but it does take a place on the bar.
  Variant NewButton() { return CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(1)}); }
  Variant Folder(const std::string& name) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(name));
    return Of(folder);
  }

  // Members are initialised in the order they are declared, so the tracer, fakes and parameters
  // must stay above combos, and all of them above builder, which is constructed from them.
  modQVL::ExecutionLog tracer;
  test::ComboFakes fakes;
  parameters::LoadedParameters loaded;
  // The same fakes object fills every neighbour slot except the tracer and the loaded parameters.
  ComboBuilders combos{{tracer, loaded, fakes, fakes,
                        ComboChoiceNeighbours{tracer, fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes}}};
  BuilderFaces faces;
  runtime::test::FakeTranslator translator;
  // faces is passed twice, once as the source of faces and once as the maker of button wrappers.
  ControlBuilder builder{tracer, translator, faces, faces, combos};
  std::shared_ptr<outlook::Explorer> explorer;
  std::shared_ptr<outlook::Inspector> inspector;
  Variant bars;
  Variant bar;
  // This owner has no ParentItemClass of its own, so the builder makes the owner itself the parent
  // of the wrappers. The test with a window bar covers the other case.
  std::shared_ptr<FakeObject> owner = FakeWrapper::Make("clsExplorer");
  std::shared_ptr<Collection> controls = Collection::Create();
};

TEST_F(ControlBuilderTest, NoOwnerOrNoBarBuildsNothing) {
  ControlRequest noBar = Request();
  noBar.bar = Variant::Nothing();
  EXPECT_FALSE(Add(noBar).HoldsObject());
  // The request is complete here and only the owner is missing, so each of the two refusals is
  // tested alone. Neither may leave a wrapper in the list or a control on the bar.
  EXPECT_FALSE(builder.AddCommandBarControl(Variant::Nothing(), Of(controls), Request()).HoldsObject());
  EXPECT_EQ(controls->Count(), 0);
  EXPECT_EQ(GetMember(GetMember(bar, "Controls"), "Count").ToLong(), 0);
}

// The arguments of a request, each against what the control then shows.
TEST_F(ControlBuilderTest, AControlIsMadeAsItsArgumentsSay) {
  // The marker shows which texts go through the translator: the tooltip comes back as "T(Tip)",
  // while the caption stays "&Caption".
  translator.translate = [](const std::string& text) { return "T(" + text + ")"; };
  ControlRequest r = Request();
  r.beginGroup = true;
  r.style = 3;
  r.toolTip = "Tip";
  r.faceId = 59;
  r.width = 90;
  Variant made = Add(r);
  EXPECT_EQ(GetMember(made, "Caption").ToString(), "&Caption") << "the caption is set as given";
  EXPECT_EQ(GetMember(made, "Tag").ToString(), "QV Tag");
  EXPECT_TRUE(GetMember(made, "BeginGroup").ToBool());
  EXPECT_EQ(GetMember(made, "Style").ToLong(), 3);
  EXPECT_EQ(GetMember(made, "TooltipText").ToString(), "T(Tip)");
  EXPECT_EQ(FaceOf(made), 59);
  EXPECT_EQ(GetMember(made, "Width").ToLong(), 90);
  EXPECT_TRUE(Temporary(made));
  // Two requests of one Tag make two controls; a position puts one there.
  Add(Request());
  ControlRequest second = Request(kControlButton, "QV Second");
  // The bar already holds two buttons, so position 2 puts the new one between them and moves the
  // former second to 3. Without a position, a control goes to the end.
  second.before = 2;
  Variant inserted = Add(second);
  EXPECT_EQ(GetMember(inserted, "Index").ToLong(), 2);
  EXPECT_EQ(GetMember(GetMember(bar, "Controls"), "Count").ToLong(), 3);
  ASSERT_EQ(controls->Count(), 3);
  // Wrappers are listed in the order of creation, not of position on the bar, so item 1 belongs to
  // the first control made.
  const Variant wrapper = controls->Item(Variant::Long(1));
  EXPECT_EQ(Target(wrapper).TypeName(), "clsCommandBarButton");
  // Object identity is compared, because two buttons with equal properties would otherwise pass
  // for each other.
  EXPECT_EQ(GetMember(wrapper, "GetClassItem").AsObject(), made.AsObject());
  EXPECT_EQ(GetMember(wrapper, "ParentItemClass").AsObject(), ObjectPtr(owner)) << "the explorer is the parent";
}

// Style and FaceId as each kind answers them (a popup has neither, a value
// a kind refuses is passed over), the same whether the bar is the client's
// own or another program's, which is asked by name; a list of wrappers that
// is no Collection is given each wrapper by name too.
TEST_F(ControlBuilderTest, EachKindTakesWhatItAnswersOnAnyBar) {
  // The foreign bar offers nothing but Controls, and that getter returns the real bar's
  // collection. The builder must therefore go by member name, yet the result is a real control
  // whose Parent is still bar.
  auto foreignBar = FakeObject::Make("CommandBar");
  foreignBar->WithGetter("Controls", [this](Args&) { return GetMember(bar, "Controls"); });
  std::vector<Variant> given;
  auto foreignList = FakeObject::Make("Controls");
  // Stands in for a list's Add method: it keeps the first argument, the wrapper, so the test can
  // count what a list that is no Collection received.
  foreignList->WithGetter("Add", [&given](Args& a) {
    given.push_back(a.at(0));
    return Variant();
  });
  // The default is read from an untouched button, so the row with a refused style compares with
  // what Office really gives and not with an assumed number.
  const std::int32_t defaultStyle = static_cast<std::int32_t>(GetMember(NewButton(), "Style").ToLong());
  // Each row gives the style and face asked for, then what the control should show. A button asked
  // for style 99 keeps its default, and one asked for face -4 shows 0. A combo box asked for style
  // 7 shows 0 and has no FaceId at all.
  const struct {
    std::int32_t type;
    std::int32_t style;
    std::int32_t faceId;
    std::optional<std::int32_t> style_shown;  // none: the kind has no Style
    std::optional<std::int32_t> face_shown;
  } cases[] = {
      {kControlButton, 3, 59, 3, 59},
      {kControlButton, 99, 0, defaultStyle, 0},
      {kControlButton, 2, -4, 2, 0},
      {kControlComboBox, 1, 59, 1, std::nullopt},
      {kControlComboBox, 7, 0, 0, std::nullopt},
      {kControlPopup, 3, 59, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    for (const bool own : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(c.type) + " style " + std::to_string(c.style) +
                   (own ? " on the client's bar" : " on another program's bar"));
      ControlRequest r = Request(c.type);
      r.bar = own ? bar : Of(foreignBar);
      r.style = c.style;
      r.faceId = c.faceId;
      // The client's bar goes with the Collection and the foreign bar with the foreign list, so
      // each pass takes either the direct or the by-name path for both.
      const Variant made = builder.AddCommandBarControl(Of(owner), own ? Of(controls) : Of(foreignList), r);
      ASSERT_TRUE(made.HoldsObject());
      EXPECT_EQ(GetMember(made, "Parent").AsObject(), bar.AsObject());
      EXPECT_EQ(GetMember(made, "Tag").ToString(), "QV Tag");
      EXPECT_TRUE(GetMember(made, "Visible").ToBool());
      EXPECT_TRUE(GetMember(made, "Enabled").ToBool());
      // Checks that the member exists at all, which tells a kind without Style apart from one
      // whose Style happens to be 0.
      EXPECT_EQ(HasMember(made, "Style"), c.style_shown.has_value());
      if (c.style_shown) {
        EXPECT_EQ(GetMember(made, "Style").ToLong(), *c.style_shown);
      }
      EXPECT_EQ(HasMember(made, "FaceId"), c.face_shown.has_value());
      if (c.face_shown) {
        EXPECT_EQ(FaceOf(made), *c.face_shown);
      }
    }
  }
  // Six rows, each built once per kind of bar, leave six wrappers in the Collection and six in the
  // foreign list.
  EXPECT_EQ(controls->Count(), 6);
  ASSERT_EQ(given.size(), 6u);
  for (const Variant& wrapper : given) EXPECT_TRUE(wrapper.HoldsObject());
}

// A face by the message class of the items the button makes, copied from
// the client's own New command.
TEST_F(ControlBuilderTest, FacesByNumberMessageClassAndFile) {
  ControlRequest contact = Request();
  contact.faceMessageClass = "IPM.Contact";
  EXPECT_EQ(FaceOf(Add(contact)), 1099);
  ControlRequest plain = Request();
  // Read from a button the builder never touched. It also serves below as the face expected when
  // the picture file is missing.
  const std::int32_t officeFace = FaceOf(NewButton());
  EXPECT_EQ(FaceOf(Add(plain)), officeFace) << "no face asked: Office's own";
  // A picture file of the program folder becomes the face, and the
  // clipboard keeps what it held.
  {
    // Binary mode keeps the bytes as they are written. The enclosing block closes the stream, so
    // the whole file is on disk before the builder loads it.
    std::ofstream bmp(env.ProgramFolder() / "qvface.bmp", std::ios::binary);
    const unsigned char header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                    0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0,
                                    0,   0,   0,  0, 0, 0, 255, 0, 0, 0};
    bmp.write(reinterpret_cast<const char*>(header), sizeof header);
  }
  qv::CClipboard clipboard;
  // The clipboard is given known contents first, because the picture reaches the button by way of
  // the clipboard and the text has to be back afterwards.
  clipboard.Clear();
  clipboard.SetText("kept");
  ControlRequest file = Request();
  // The name has no path, since the builder looks for it in the program folder.
  file.faceFile = "qvface.bmp";
  Variant pictured = Add(file);
  EXPECT_EQ(FaceOf(pictured), 0) << "a pasted picture is no numbered face";
  EXPECT_EQ(clipboard.GetText(), "kept");
  // A missing file is no error: the button is still made, keeps Office's own face, and the
  // clipboard is left as it was.
  file.faceFile = "missing.bmp";
  EXPECT_EQ(FaceOf(Add(file)), officeFace);
  EXPECT_EQ(clipboard.GetText(), "kept");
}

// A combo box comes back empty, with the hidden values given or its own
// empty Collection.
TEST_F(ControlBuilderTest, AComboBoxTakesTheCollectionGivenAsItsHiddenValues) {
  auto hidden = Collection::Create();
  hidden->Add(Variant("Ann;E1;S1"));
  ControlRequest withTag = Request(kControlComboBox, "Contacts");
  withTag.comboTag = Of(hidden);
  withTag.dropDownWidth = 200;
  Variant box = Add(withTag);
  // The list is empty although hidden holds an entry. The Collection goes to the wrapper's Tag and
  // not into the visible list.
  EXPECT_EQ(GetMember(box, "ListCount").ToLong(), 0);
  EXPECT_EQ(GetMember(box, "Text").ToString(), "");
  EXPECT_EQ(GetMember(box, "DropDownWidth").ToLong(), 200);
  Add(Request(kControlComboBox, "Recent"));
  Add(Request(kControlPopup, "Popup"));
  ASSERT_EQ(controls->Count(), 3);
  // Combo boxes and popups both get a CommandBarComboWrapper, unlike buttons, whose wrappers come
  // from NewButtonWrapper. The casts give null for any other class, which the assertion below
  // catches.
  auto first = std::dynamic_pointer_cast<CommandBarComboWrapper>(controls->Item(Variant::Long(1)).AsObject());
  auto second = std::dynamic_pointer_cast<CommandBarComboWrapper>(controls->Item(Variant::Long(2)).AsObject());
  auto popup = std::dynamic_pointer_cast<CommandBarComboWrapper>(controls->Item(Variant::Long(3)).AsObject());
  ASSERT_TRUE(first && second && popup);
  EXPECT_EQ(first->Tag().AsObject(), ObjectPtr(hidden)) << "that same Collection";
  // Reading Count works only if the Tag holds a Collection, so this shows that one was created and
  // not merely left out.
  EXPECT_EQ(GetMember(second->Tag(), "Count").ToLong(), 0);
  EXPECT_EQ(first->ClassItem().AsObject(), box.AsObject());
  EXPECT_FALSE(popup->ClassItem().HoldsObject()) << "a popup's wrapper stays unbound";
}

// An item window's bar gives its own owner: the wrappers belong to the item
// wrapper and carry its item's ID.
TEST_F(ControlBuilderTest, AnOwnerWithAnOwnerGivesItsOwnerAndItsItem) {
  // The chain is window bar, then item wrapper, then ItemID. The builder goes one step up from the
  // owner it is given, because that owner has a ParentItemClass.
  auto itemWrapper = FakeWrapper::Make("clsContactItem");
  itemWrapper->With("ItemID", Variant("ITEM1"));
  auto windowBar = FakeWrapper::Make("clsCommandBar");
  windowBar->With("ParentItemClass", Of(itemWrapper));
  Variant made = Add(Request(), Of(windowBar));
  ASSERT_EQ(controls->Count(), 1);
  const Variant wrapper = controls->Item(Variant::Long(1));
  EXPECT_EQ(GetMember(wrapper, "ParentItemClass").AsObject(), ObjectPtr(itemWrapper));
  EXPECT_EQ(GetMember(wrapper, "ItemID").ToString(), "ITEM1");
  // The same step up must hold for combo boxes, whose wrappers are made by another path than those
  // of buttons.
  Add(Request(kControlComboBox, "Views"), Of(windowBar));
  auto combo = std::dynamic_pointer_cast<CommandBarComboWrapper>(controls->Item(Variant::Long(2)).AsObject());
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->ItemID(), "ITEM1");
  EXPECT_EQ(combo->ParentItemClass().AsObject(), ObjectPtr(itemWrapper));
}

// "Save and Close" reuses the client's own button while a person can use
// it; otherwise a permanent button is put first.
TEST_F(ControlBuilderTest, SaveAndCloseReusesTheClientsButtonWhileItIsUsable) {
  Variant standard = CallMember(bars, "Item", {Variant("Standard")});
  // The type is left out and the search goes by control ID alone, which finds the client's button
  // before the builder has given it the Tag.
  Variant own = CallMember(standard, "FindControl", {Variant(), Variant::Long(1975)});
  ASSERT_TRUE(own.HoldsObject());
  ControlRequest r = Request(kControlButton, "Save and Close");
  r.bar = standard;
  r.caption = "Mine";
  faces.outlookBarPane = true;
  Variant reused = Add(r);
  EXPECT_EQ(reused.AsObject(), own.AsObject());
  EXPECT_EQ(GetMember(reused, "Caption").ToString(), "&Save and Close") << "a built-in keeps its caption";
  EXPECT_EQ(GetMember(reused, "Tag").ToString(), "Save and Close");
  // A reused button still gets a wrapper, just like a new one.
  EXPECT_EQ(controls->Count(), 1);
  for (const char* state : {"Visible", "Enabled"}) {
    SCOPED_TRACE(state);
    // Both properties are restored before one is turned off, so each pass tests a single reason
    // for refusing the button. Otherwise the button hidden in the first pass would still be hidden
    // in the second.
    LetMember(own, "Visible", Variant(true));
    LetMember(own, "Enabled", Variant(true));
    LetMember(own, state, Variant(false));
    Variant added = Add(r);
    EXPECT_NE(added.AsObject(), own.AsObject());
    EXPECT_EQ(GetMember(added, "Index").ToLong(), 1);
    EXPECT_FALSE(Temporary(added));
    EXPECT_EQ(GetMember(added, "Caption").ToString(), "Mine");
    // Removes the permanent button, so the next pass starts again with the client's own as the
    // only candidate.
    Try([&] { CallMember(added, "Delete"); });
  }
}

// The rows pair a message class with a folder. The face follows the class, and for IPM.Note also
// the folder: 1757 in the Inbox or under the alias "E-Mail", 938 in "Other" or for a custom form
// without a folder. Lower-case "ipm.contact" gets the same 1099 as the usual spelling, and so does
// IPM.StickyNote.
TEST_F(ControlBuilderTest, SetFaceGivesTheFaceOfTheKindAndEnablesForTheUsersOwnFolder) {
  struct Case {
    std::string messageClass;
    std::string folder;  // "" for none
    std::int32_t face;
    bool enabled;
  } cases[] = {
      {"IPM.Note.Custom", "", 938, false},   {"IPM.Note", "Inbox", 1757, true},  {"IPM.Post", "Outbox", 1757, true},
      {"IPM.Note", "E-Mail", 1757, false},   {"IPM.Note", "Other", 938, false},  {"ipm.contact", "", 1099, false},
      {"IPM.Appointment", "Other", 1106, false}, {"IPM.Appointment", "Calendar", 1106, true},
      {"IPM.Task", "Tasks", 1100, true},     {"IPM.Activity", "Journal", 1990, true}, {"IPM.StickyNote", "", 1099, false},
  };
  // "E-Mail" and "Other" are not listed here, so they are default folders of no kind and their
  // rows expect the button to stay disabled.
  faces.defaults = {{"Inbox", 6}, {"Outbox", 4}, {"Calendar", 9}, {"Tasks", 13}, {"Journal", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messageClass + " " + c.folder);
    Variant button = NewButton();
    // Starting from disabled means that true can only come from SetFace, while false shows that it
    // left the button alone.
    LetMember(button, "Enabled", Variant(false));
    builder.SetFace(button, c.messageClass, c.folder.empty() ? Variant::Nothing() : Folder(c.folder));
    EXPECT_EQ(FaceOf(button), c.face);
    EXPECT_EQ(GetMember(button, "Enabled").ToBool(), c.enabled);
  }
  // Without an explorer no face can be copied; mail's is set directly.
  faces.bars = Variant::Nothing();
  Variant button = NewButton();
  // Kept because the contact face has to be copied from an explorer's bars: with none there the
  // button keeps this number, whereas mail still gets 938.
  const std::int32_t before = FaceOf(button);
  builder.SetFace(button, "IPM.Contact", Variant::Nothing());
  EXPECT_EQ(FaceOf(button), before);
  builder.SetFace(button, "IPM.Note", Variant::Nothing());
  EXPECT_EQ(FaceOf(button), 938);
}

}  // namespace
}  // namespace qv::modCommandBar
