// Finding a window's controls and their wrappers in a wrapper holder's
// Controls, and falling back to the form pages by name.
#include "addin/controls/form_control_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/constants.h"
#include "platform/office/popup.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// A wrapper of the class given around the control.
Variant Wrap(const std::string& className, const Variant& control) {
  // GetClassItem is the member through which the lookups get from a wrapper to its control. The
  // class name is what they compare with the type asked for, so it need not suit the control.
  auto wrapper = FakeWrapper::Make(className);
  wrapper->With("GetClassItem", control);
  return Variant(ObjectPtr(wrapper));
}

// Fixture with a contact item whose two form pages hold real controls. The collection starts empty
// and each test adds the members it needs, so a control may be on the form without being in the
// collection. That difference is what the lookups by name are tested on.
class FormControlLookupTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The view control's kind has to be known to the session before a control of the type OVCtl
    // can be added to a page below.
    outlook::RegisterViewControlKind(session);
    item = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
    const Variant first = CallMember(pages, "Add", {Variant("Association")});
    const Variant second = CallMember(pages, "Add", {Variant("Details")});
    associating =
        CallMember(GetMember(first, "Controls"), "Add", {Variant("Forms.CommandButton.1"), Variant("cmdAssociatingEntity")});
    viewControl = CallMember(GetMember(first, "Controls"), "Add", {Variant("OVCtl"), Variant("ovcQVItems")});
    tabs = CallMember(GetMember(second, "Controls"), "Add", {Variant("Forms.MultiPage.1"), Variant("mpgQVItems")});
    list = CallMember(GetMember(second, "Controls"), "Add", {Variant("Forms.ListBox.1"), Variant("lstPickValues")});
    // The holder answers both ways a lookup can go: Controls for the wrappers, and GetClassItem
    // for the item whose form pages are searched by name.
    holder->With("GetClassItem", item).With("Controls", Variant(ObjectPtr(controls)));
  }

  // Holder is the wrapper with an item behind it, Held only its bare collection. Lookups that take
  // the first can fall back to the form, those given the second cannot.
  Variant Holder() const { return Variant(ObjectPtr(holder)); }
  Variant Held() const { return Variant(ObjectPtr(controls)); }

  Variant item;
  Variant associating;
  Variant viewControl;
  Variant tabs;
  Variant list;
  // Items are counted from 1, so the first member added is Item(1). Tests that compare with a
  // position rely on this order.
  std::shared_ptr<Collection> controls = Collection::Create();
  FakePtr holder = FakeWrapper::Make("clsContactItem");
};

TEST_F(FormControlLookupTest, ByTypeFindsAWrapperOrAPlainControlThroughTheObjectItHosts) {
  controls->Add(Wrap("clsListBox", list));
  controls->Add(viewControl);  // added as it is, without a wrapper
  controls->Add(Wrap("clsMultiPage", tabs));
  // OVCtl is contained in IOVCtl, which is enough for a match. The result is the member itself,
  // since it has no wrapper to unpack.
  EXPECT_EQ(GetControlByType(Held(), "OVCtl").AsObject(), viewControl.AsObject()) << "its Object reports IOVCtl";
  EXPECT_EQ(GetControlByType(Held(), "clsMultiPage").AsObject(), tabs.AsObject()) << "the wrapped tab control";
  EXPECT_EQ(GetControlByType(Held(), "LISTBOX").AsObject(), list.AsObject()) << "contained, any case";
  // The question mark stands for the M of clsMultiPage and the star for the rest. The list box
  // wrapper, though it comes first, does not fit.
  EXPECT_EQ(GetControlByType(Held(), "cls?ulti*").AsObject(), tabs.AsObject()) << "wildcards act as such";
  EXPECT_TRUE(GetControlByType(Held(), "clsComboBox").IsNothing());
  EXPECT_TRUE(GetControlByType(Held(), "[").IsNothing()) << "a malformed pattern matches nothing";
  EXPECT_TRUE(GetControlByType(Variant::Nothing(), "OVCtl").IsNothing());
}

TEST_F(FormControlLookupTest, ByTypeAsksTheHostedObjectOnlyOfMembersThatHaveOne) {
  // The five fakes differ only in what asking for Object gives: no such member, the view control's
  // object, an error, or Nothing. None has a type name that matches OVCtl, so a hit can only come
  // through Object.
  auto plain = FakeWrapper::Make("clsTextBox");  // no Object member
  auto hosting = FakeObject::Make("Control");  // its Object is the view control's
  hosting->With("Object", GetMember(viewControl, "Object"));
  auto failing = FakeObject::Make("Control");  // its Object cannot be read
  failing->WithGetter("Object", [](Args&) -> Variant { Raise(err::ObjectNotSet, "Control"); });
  auto empty = FakeObject::Make("Control");  // its Object is Nothing
  empty->With("Object", Variant::Nothing());
  // What the collection holds, in order, and the member to be found. Nothing as expected value
  // means that no member may match.
  struct Case {
    const char* what;
    std::vector<Variant> members;
    Variant expected;
  };
  // Most cases put a member that cannot answer before one that can, so they also show that the
  // scan goes on after it instead of ending or raising.
  const std::vector<Case> cases = {
      {"a wrapper without Object, then a control hosting it", {Variant(ObjectPtr(plain)), Variant(ObjectPtr(hosting))},
       Variant(ObjectPtr(hosting))},
      {"only a wrapper without Object", {Variant(ObjectPtr(plain))}, Variant::Nothing()},
      {"an Object that raises, then the hosting control", {Variant(ObjectPtr(failing)), Variant(ObjectPtr(hosting))},
       Variant(ObjectPtr(hosting))},
      {"an Object that is Nothing", {Variant(ObjectPtr(empty))}, Variant::Nothing()},
      {"a value that is no object, then the hosting control", {Variant("text"), Variant(ObjectPtr(hosting))},
       Variant(ObjectPtr(hosting))},
      {"Nothing, then the view control itself", {Variant::Nothing(), viewControl}, viewControl},
  };
  for (const Case& c : cases) {
    // A new collection for each case, so that members of an earlier case cannot be found.
    auto held = Collection::Create();
    for (const Variant& m : c.members) held->Add(m);
    const Variant found = GetControlByType(Variant(ObjectPtr(held)), "OVCtl");
    if (c.expected.IsNothing()) {
      EXPECT_TRUE(found.IsNothing()) << c.what;
    } else {
      EXPECT_EQ(found.AsObject(), c.expected.AsObject()) << c.what;
    }
  }
  // Counted over all cases above. The lookup first has to find out whether the member exists,
  // because the result alone would be the same if it asked and ignored the error.
  EXPECT_EQ(plain->Reads("Object"), 0) << "a member without Object is not asked for it";
  EXPECT_GT(failing->Reads("Object"), 0) << "a member that has one is asked, even when reading it fails";
}

TEST_F(FormControlLookupTest, ByTypeEndsWhenTheCollectionCannotBeCountedAnyMore) {
  auto broken = FakeWrapper::Make("clsTextBox");  // neither GetClassItem nor Object
  int reads = 0;
  auto shrinking = FakeObject::Make("Collection");
  // Succeeds once with 2 and raises from then on, like a collection that goes away while it is
  // being scanned.
  shrinking->WithGetter("Count", [&](Args&) {
    if (++reads > 1) Raise(err::ObjectNotSet, "Collection");
    return Variant::Long(2);
  });
  // The second member would match. Getting Nothing therefore proves that the scan stopped at the
  // failing Count and did not go on with the old number.
  shrinking->WithGetter("Item", [&](Args& a) {
    return a[0].ToLong() == 1 ? Variant(ObjectPtr(broken)) : viewControl;
  });
  EXPECT_TRUE(GetControlByType(Variant(ObjectPtr(shrinking)), "OVCtl").IsNothing());
  EXPECT_EQ(reads, 2) << "read once before the scan and again after the member that did not match";
}

TEST_F(FormControlLookupTest, ByTypeAndTagTakesTheTagInAnyCaseWithOrWithoutTheFieldPrefix) {
  auto button = [](const std::string& tag) {
    auto c = FakeObject::Make("CommandBarButton");
    c->With("Tag", Variant(tag));
    return Variant(ObjectPtr(c));
  };
  // The expected values below are positions in this vector, not in the collection, which has one
  // more member that holds no control.
  const std::vector<Variant> wrapped = {button("Recent"), button("switch quorvel folders"),
                                        button("Switch Quorvel Folders"), button("LinkMail"), list};
  // Holds neither the prefix nor the usual case. Field=qvPickValues matches it because taking out
  // qv leaves Field=PickValues, and both are then compared in lower case.
  LetMember(list, "Tag", Variant("field=PICKVALUES"));
  controls->Add(Wrap("clsCommandBarComboBox", wrapped[0]));
  controls->Add(Variant(ObjectPtr(FakeWrapper::Make("clsCommandBarButton"))));  // no GetClassItem: passed over
  // Two buttons have the same Tag apart from case. The first one added wins, so the expected index
  // is 1 even when the text asked for is spelled exactly like the second.
  controls->Add(Wrap("clsCommandBarButton", wrapped[1]));
  controls->Add(Wrap("clsCommandBarButton", wrapped[2]));
  controls->Add(Wrap("clsCommandBarButton", wrapped[3]));
  controls->Add(Wrap("clsListBox", wrapped[4]));
  struct Case {
    const char* name;
    std::string type;
    std::string tag;
    int expected;  // index into `wrapped`; -1 none
  };
  // QVPickValues fails since the prefix is taken out only as qv: what is compared is
  // field=qvpickvalues, which is not field=pickvalues. Recent fails for a button because only the
  // combo box has that Tag.
  const std::vector<Case> cases = {
      {"tag in another case", "clsCommandBarButton", "Switch Quorvel Folders", 1},
      {"type in another case", "CLSCOMMANDBARBUTTON", "SWITCH QUORVEL FOLDERS", 1},
      {"type is part of the wrapper's", "CommandBarButton", "LinkMail", 3},
      {"prefix taken out of the Tag", "clsCommandBarButton", "qvLinkMail", 3},
      {"prefix taken out in the middle", "clsListBox", "Field=qvPickValues", 4},
      {"the prefix is taken out in its own case only", "clsListBox", "Field=QVPickValues", -1},
      {"wrong type", "clsCommandBarButton", "Recent", -1},
      {"combo box", "clsCommandBarComboBox", "Recent", 0},
      {"no such Tag", "clsCommandBarButton", "Sync", -1},
  };
  for (const auto& c : cases) {
    // The result is the control inside the wrapper, not the wrapper, so it is compared with the
    // wrapped objects.
    const Variant found = GetControlByTypeAndTag(Held(), c.type, c.tag, "qv");
    if (c.expected < 0) {
      EXPECT_TRUE(found.IsNothing()) << c.name;
    } else {
      EXPECT_EQ(found.AsObject(), wrapped[static_cast<std::size_t>(c.expected)].AsObject()) << c.name;
    }
  }
  EXPECT_TRUE(GetControlByTypeAndTag(Variant::Nothing(), "clsListBox", "Recent", "qv").IsNothing());
}

TEST_F(FormControlLookupTest, ByTagAndTypeGivesTheWrapperOfTheExactTagAndTheStartOfItsTypeName) {
  // Both controls get the same Tag, so only the type name can tell their wrappers apart.
  LetMember(associating, "Tag", Variant("Companies"));
  LetMember(list, "Tag", Variant("Companies"));
  const Variant button = Wrap("clsCommandButton", associating);
  const Variant listBox = Wrap("clsListBox", list);
  // A member of the type that is no wrapper of the add-in has no control
  // whose Tag could be compared: it is passed over.
  auto plain = FakeObject::Make("clsCommandButton");
  plain->With("Tag", Variant("Companies")).With("GetClassItem", associating);
  controls->Add(Variant(ObjectPtr(plain)));
  controls->Add(button);
  controls->Add(listBox);
  // An empty type accepts any wrapper, so the first one in the collection is returned. The plain
  // object stands before it and must not be.
  EXPECT_EQ(GetControlClassByTagAndType(Held(), "Companies", "").AsObject(), button.AsObject()) << "any class";
  // For contrast, this lookup returns the control itself, where the other returns the wrapper
  // around it.
  EXPECT_EQ(GetControlByTypeAndTag(Held(), "clsCommandButton", "Companies", "qv").AsObject(), associating.AsObject());
  EXPECT_EQ(GetControlClassByTagAndType(Held(), "Companies", "clsList").AsObject(), listBox.AsObject());
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "companies", "").IsNothing()) << "the tag as it is";
  // ListBox is contained in clsListBox but does not begin it. Unlike the lookup by type, this one
  // neither searches inside the name nor ignores case.
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "Companies", "ListBox").IsNothing()) << "the start of the name";
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "Companies", "clslist").IsNothing()) << "the type's case";
  EXPECT_TRUE(GetControlClassByTagAndType(Variant::Nothing(), "Companies", "").IsNothing());
}

TEST_F(FormControlLookupTest, ByTagAndTypePassesOverMembersThatAreNoWrappersOrHaveNoControl) {
  auto plain = FakeObject::Make("clsCommandBarButton");
  plain->With("Tag", Variant("Related"));
  LetMember(list, "Tag", Variant("Related"));
  const Variant listBox = Wrap("clsListBox", list);
  controls->Add(Variant(ObjectPtr(plain)));
  controls->Add(Variant(ObjectPtr(FakeWrapper::Make("clsCommandBarButton"))));  // no GetClassItem
  controls->Add(Variant::Nothing());
  // Each of the three members lacks something: the first is no wrapper, the second has no control,
  // the third is no object. The Tag on the list box does not count until its wrapper is added
  // below.
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "Related", "").IsNothing()) << "no wrapper holds the tag yet";
  controls->Add(listBox);
  EXPECT_EQ(GetControlClassByTagAndType(Held(), "Related", "").AsObject(), listBox.AsObject()) << "any class";
  EXPECT_EQ(GetControlClassByTagAndType(Held(), "Related", "cls").AsObject(), listBox.AsObject());
  // The type names of the first two members do begin this way, but neither leads to a control with
  // the Tag.
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "Related", "clsCommandBar").IsNothing()) << "the plain one is passed over";
}

// The bar's own controls, of every kind, answer their Tag as it is; one
// that is gone answers none and is passed over.
TEST_F(FormControlLookupTest, ByTagAndTypeReadsEachKindOfBarControlsTagAsItIs) {
  auto button = std::make_shared<office::CommandBarButton>();
  auto combo = std::make_shared<office::CommandBarComboBox>(office::mso::ControlDropdown);
  auto popup = std::make_shared<office::CommandBarPopup>();
  auto gone = std::make_shared<office::CommandBarButton>();
  button->SetTag("Related Journals");
  combo->SetTag("Related");
  // The ampersand is part of the Tag and has to be in the text asked for, too.
  popup->SetTag("Relate&d Items");
  gone->SetTag("Related Tasks");
  // Deleted after its Tag was set, so asking for Related Tasks would find it if the lookup still
  // used a control that is gone.
  gone->Delete();
  controls->Add(Wrap("clsCommandBarButton", Variant(ObjectPtr(gone))));
  controls->Add(Wrap("clsCommandBarButton", Variant(ObjectPtr(button))));
  controls->Add(Wrap("clsCommandBarPopup", Variant(ObjectPtr(popup))));
  controls->Add(Wrap("clsCommandBarComboBox", Variant(ObjectPtr(combo))));
  struct Case {
    const char* tag;
    int expected;  // 1-based member; 0 none
  };
  // Related has to skip Related Journals at position 2 and reach the combo box at 4, so the whole
  // Tag is compared and not its start. Another case or a trailing blank finds nothing.
  for (const Case& c : {Case{"Related", 4}, Case{"Related Journals", 2}, Case{"Relate&d Items", 3},
                        Case{"related", 0}, Case{"Related Tasks", 0}, Case{"Related ", 0}}) {
    const Variant found = GetControlClassByTagAndType(Held(), c.tag, "");
    if (c.expected == 0) {
      EXPECT_TRUE(found.IsNothing()) << c.tag;
    } else {
      // The member of the collection is expected here, that is the wrapper, and not the bar
      // control in it.
      EXPECT_EQ(found.AsObject(), controls->Item(Variant::Long(c.expected)).AsObject()) << c.tag;
    }
  }
}

// The bar's own controls have their Tag compared where it is held: in any
// case, with or without the field prefix, outside ASCII, a control that is
// gone passed over; the same answers as a holder read by name and as the
// rule written out.
TEST_F(FormControlLookupTest, ByTypeAndTagComparesEachKindOfBarControlsTagInAnyCase) {
  // Takes the common base class, so that buttons, combo boxes and popups can all be tagged and put
  // into a Variant the same way.
  auto bar = [](std::shared_ptr<office::CommandBarControl> control, const std::string& tag) {
    control->SetTag(tag);
    return Variant(ObjectPtr(std::move(control)));
  };
  // Has the same Tag as two live buttons and stands first in the list, so it would be the answer
  // if deleted controls were not passed over.
  const Variant gone = bar(std::make_shared<office::CommandBarButton>(), "Switch Quorvel Folders");
  std::dynamic_pointer_cast<office::CommandBarControl>(gone.AsObject())->Delete();
  const std::vector<Variant> members = {
      Wrap("clsCommandBarButton", gone),
      Wrap("clsCommandBarButton", bar(std::make_shared<office::CommandBarButton>(), "Open")),
      Wrap("clsCommandBarButton", bar(std::make_shared<office::CommandBarButton>(), "SWITCH quorvel FOLDERS")),
      Wrap("clsCommandBarComboBox",
           bar(std::make_shared<office::CommandBarComboBox>(office::mso::ControlDropdown), "qvRecent")),
      Wrap("clsCommandBarPopup", bar(std::make_shared<office::CommandBarPopup>(), "\xC3\x84nderung")),
      Wrap("clsCommandBarButton", bar(std::make_shared<office::CommandBarButton>(), "Switch Quorvel Folders")),
      Wrap("clsCommandBarButton", bar(std::make_shared<office::CommandBarButton>(), "")),
  };
  for (const Variant& member : members) controls->Add(member);
  // Offers the same members through Count and Item only. It is no Collection, so the lookup has to
  // read it by name, and because both return the same objects the answers can be compared by
  // identity.
  auto byName = FakeObject::Make("Controls");
  byName->WithGetter("Count", [this](Args&) { return Variant::Long(controls->Count()); });
  byName->WithGetter("Item", [this](Args& a) { return controls->Item(a.at(0)); });
  const Variant readByName{ObjectPtr(byName)};
  // The rule written out: the first wrapper of the type whose control's
  // Tag, lower-cased, is the tag or the tag without the prefix, lower-cased.
  const auto rule = [&](const std::string& type, const std::string& tag) -> Variant {
    const std::string wanted = vb::LCase(tag);
    // The prefix is taken out before lower-casing, so only qv in that spelling goes: qvOpen gives
    // open, while QVRECENT stays qvrecent.
    const std::string bare = vb::LCase(vb::Replace(tag, "qv", ""));
    std::string typePattern = "*";
    typePattern += vb::LCase(type);
    typePattern += '*';
    for (const Variant& member : members) {
      if (!vb::Like(vb::LCase(TypeNameOf(member)), typePattern)) continue;
      const Variant control = GetMember(member, "GetClassItem");
      // A Tag that cannot be read becomes a character that no case asks for. An empty string would
      // make the deleted control match when the tag asked for is empty or just qv.
      const std::string held =
          vb::LCase(ValueOr([&] { return GetMember(control, "Tag").ToString(); }, std::string("\x01")));
      if (held == wanted || held == bare) return control;
    }
    return Variant::Nothing();
  };
  // Two results agree when both are Nothing or both are the same object. Objects are taken out
  // only after HoldsObject has said there is one.
  const auto same = [](const Variant& a, const Variant& b) {
    return a.HoldsObject() == b.HoldsObject() && (!a.HoldsObject() || a.AsObject() == b.AsObject());
  };
  struct Case {
    const char* type;
    const char* tag;
    int expected;  // index into members; -1 none
  };
  // qvqvRecent finds nothing because Replace takes out both prefixes: the candidates are
  // qvqvrecent and recent, and the control holds qvrecent. The tag qv alone leaves an empty
  // string, which is the Tag of the last button, at index 6.
  const std::vector<Case> cases = {
      {"clsCommandBarButton", "Switch Quorvel Folders", 2},  // the gone one passed over
      {"clsCommandBarButton", "switch quorvel folders", 2},
      {"clsCommandBarButton", "Switch Quorvel", -1},
      {"clsCommandBarButton", "open", 1},
      {"clsCommandBarButton", "Open ", -1},
      {"clsCommandBarComboBox", "qvRecent", 3},
      {"clsCommandBarComboBox", "RECENT", -1},  // the prefix is not taken out of the control's Tag
      {"clsCommandBarComboBox", "QVRECENT", 3},
      {"combobox", "qvqvRecent", -1},
      {"clsCommandBarButton", "qvOpen", 1},  // the prefix taken out of the tag asked
      {"clsCommandBarButton", "qvRecent", -1},
      {"clsCommandBarPopup", "\xC3\xA4NDERUNG", 4},
      {"clsCommandBarPopup", "\xC3\xA4nderun", -1},
      {"CommandBar", "", 6},
      {"clsCommandBarButton", "qv", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.tag);
    const Variant found = GetControlByTypeAndTag(Held(), c.type, c.tag, "qv");
    // The table counts wrappers, while the lookup returns the control, so the expected one is read
    // from its wrapper.
    const Variant expected =
        c.expected < 0 ? Variant::Nothing() : GetMember(members[static_cast<std::size_t>(c.expected)], "GetClassItem");
    // Three checks of one answer: against the table, against the route by name, and against the
    // rule. The table catches a mistake that the lookup and the rule might share.
    EXPECT_TRUE(same(found, expected));
    EXPECT_TRUE(same(found, GetControlByTypeAndTag(readByName, c.type, c.tag, "qv")));
    EXPECT_TRUE(same(found, rule(c.type, c.tag)));
  }
}

// The add-in's holders are collections, read in C++; any other holder is
// read by name. Both find the same member for every tag and type.
TEST_F(FormControlLookupTest, ByTagAndTypeAnswersAlikeFromACollectionAndFromAHolderReadByName) {
  auto plain = FakeObject::Make("clsCommandBarButton");
  plain->With("Tag", Variant("Related"));
  LetMember(list, "Tag", Variant("Related"));
  LetMember(associating, "Tag", Variant("Companies"));
  // The first four members have to be passed over, each for its own reason. They stand before the
  // usable ones so that both routes meet them in every search.
  controls->Add(Variant(ObjectPtr(plain)));
  controls->Add(Variant(ObjectPtr(FakeWrapper::Make("clsCommandBarButton"))));  // no GetClassItem
  controls->Add(Wrap("clsCommandBarCombo", Variant::Nothing()));               // its control gone
  controls->Add(Variant::Nothing());
  controls->Add(Wrap("clsCommandButton", associating));
  controls->Add(Wrap("clsListBox", list));
  controls->Add(Wrap("clsListBoxCopy", list));
  auto byName = FakeObject::Make("Controls");
  // Both getters pass on to the fixture's collection, so the two routes see the same members in
  // the same order.
  byName->WithGetter("Count", [this](Args&) { return Variant::Long(controls->Count()); });
  byName->WithGetter("Item", [this](Args& a) { return controls->Item(a.at(0)); });
  const Variant readByName{ObjectPtr(byName)};
  struct Asked {
    const char* tag;
    const char* type;
  };
  // Related with clsListBoxC must go past the first list box wrapper, whose name is too short, to
  // its copy. The last three cover a match by type start, a tag in the wrong case and a tag nobody
  // has.
  for (const Asked& asked : {Asked{"Related", ""}, Asked{"Related", "clsListBoxC"}, Asked{"Related", "clsCommandBar"},
                             Asked{"Companies", "cls"}, Asked{"companies", ""}, Asked{"Missing", ""}}) {
    const Variant inCpp = GetControlClassByTagAndType(Held(), asked.tag, asked.type);
    const Variant named = GetControlClassByTagAndType(readByName, asked.tag, asked.type);
    // Stops the test on a difference, since the comparison below may take the object out of both
    // results only if both have one.
    ASSERT_EQ(inCpp.HoldsObject(), named.HoldsObject()) << asked.tag << " " << asked.type;
    if (inCpp.HoldsObject()) {
      EXPECT_EQ(inCpp.AsObject(), named.AsObject()) << asked.tag << " " << asked.type;
    }
  }
  // Positions count from 1 and include the members passed over, which makes the copy number 7.
  EXPECT_EQ(GetControlClassByTagAndType(Held(), "Related", "clsListBoxC").AsObject(), controls->Item(Variant::Long(7)).AsObject());
  EXPECT_TRUE(GetControlClassByTagAndType(Held(), "Related", "clsCommandBar").IsNothing());
}

// A collection's members are read in C++ and plain ASCII names and tags are
// compared without lower-cased copies: the lookups by type, and by type and
// tag, find what they find in a holder read by name, for names and tags in
// any case, outside ASCII and with wildcards.
TEST_F(FormControlLookupTest, ByTypeAndByTypeAndTagAnswerAlikeFromACollectionAndFromAHolderReadByName) {
  auto button = [](const std::string& className, const std::string& tag) {
    auto c = FakeObject::Make("CommandBarButton");
    c->With("Tag", Variant(tag));
    return Wrap(className, Variant(ObjectPtr(c)));
  };
  // First in the collection and without a control. An empty type matches any name, so the lookup
  // by type returns this object itself, while the one by type and tag has to go on.
  controls->Add(Variant(ObjectPtr(FakeObject::Make("Plain"))));
  controls->Add(Variant(ObjectPtr(FakeWrapper::Make("clsCommandBarButton"))));  // no GetClassItem
  controls->Add(Variant::Nothing());
  controls->Add(button("clsCommandBarButton", "Switch Quorvel Folders"));
  controls->Add(button("clsCommandBarButton", "\xC3\x84nderung"));  // "Ä" outside ASCII
  // Here the class name itself is outside ASCII, so the type has to be lower-cased by the full
  // rules and not byte by byte.
  controls->Add(button("clsÜberButton", "Über"));
  controls->Add(button("clsCommandBarComboBox", "qvRecent"));
  controls->Add(Wrap("clsListBox", list));
  controls->Add(Wrap("clsMultiPage", tabs));
  LetMember(list, "Tag", Variant("field=PICKVALUES"));
  auto byName = FakeObject::Make("Controls");
  byName->WithGetter("Count", [this](Args&) { return Variant::Long(controls->Count()); });
  byName->WithGetter("Item", [this](Args& a) { return controls->Item(a.at(0)); });
  const Variant readByName{ObjectPtr(byName)};
  const auto same = [](const Variant& a, const Variant& b) {
    return a.HoldsObject() == b.HoldsObject() && (!a.HoldsObject() || a.AsObject() == b.AsObject());
  };
  // The rule written out: the type name and the tag lower-cased and
  // compared as they are, with a pattern for the type.
  const auto typeLike = [](const Variant& member, const std::string& type) {
    // The type is put between two stars, which makes it match anywhere in the name. If the
    // comparison raises an error, the member counts as not matching and the scan goes on.
    return ValueOr([&] { return vb::Like(vb::LCase(TypeNameOf(member)), "*" + vb::LCase(type) + "*"); }, false);
  };
  const auto controlOf = [](const Variant& member) {
    // Gives Nothing for a member without GetClassItem, so the rules below can treat that like a
    // wrapper whose control is gone.
    return ValueOr([&] { return GetMember(member, "GetClassItem"); }, Variant::Nothing());
  };
  // First match by type name: its control if it has one, otherwise the member itself. The Object
  // of a member plays no part in this rule, as no member added in this test is given one.
  const auto byType = [&](const std::string& type) {
    for (const Variant& member : controls->Items()) {
      if (!typeLike(member, type)) continue;
      const Variant control = controlOf(member);
      return control.HoldsObject() ? control : member;
    }
    return Variant::Nothing();
  };
  // Differs from the rule above in that a member without a control is passed over and never
  // returned.
  const auto byTypeAndTag = [&](const std::string& type, const std::string& tag) {
    const std::string bare = vb::LCase(vb::Replace(tag, "qv", ""));
    for (const Variant& member : controls->Items()) {
      const Variant control = controlOf(member);
      if (!typeLike(member, type) || !control.HoldsObject()) continue;
      const std::string held = vb::LCase(ValueOr([&] { return GetMember(control, "Tag").ToString(); }, std::string()));
      if (held == vb::LCase(tag) || held == bare) return control;
    }
    return Variant::Nothing();
  };
  // Covers both ways a type can be compared: plain text in several cases and patterns. cls[LM]
  // accepts clsListBox as well as clsMultiPage, and cls[ is malformed and must find nothing on
  // either route.
  for (const std::string type : {"clsCommandBarButton", "CLSCOMMANDBARBUTTON", "commandbar", "clsCommandBar?utton",
                                 "cls*Box", "cls[LM]", "clsüber", "clsÜBER", "Missing", "", "cls[", "multipage"}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(same(GetControlByType(Held(), type), GetControlByType(readByName, type)));
    EXPECT_TRUE(same(GetControlByType(Held(), type), byType(type)));
    // Each tag is tried with each type, 12 by 12, so most pairs have no match and the routes have
    // to agree on Nothing as well.
    for (const std::string tag : {"Switch Quorvel Folders", "SWITCH quorvel folders", "Switch Quorvel", "\xC3\xA4nderung",
                                  "\xC3\x84NDERUNG", "über", "Recent", "qvRecent", "QVRECENT", "Field=qvPickValues",
                                  "field=pickvalues", ""}) {
      SCOPED_TRACE(tag);
      EXPECT_TRUE(same(GetControlByTypeAndTag(Held(), type, tag, "qv"), GetControlByTypeAndTag(readByName, type, tag, "qv")));
      EXPECT_TRUE(same(GetControlByTypeAndTag(Held(), type, tag, "qv"), byTypeAndTag(type, tag)));
    }
  }
  // The comparisons above would also hold if every route found nothing. These three checks make
  // sure that there is something to find.
  EXPECT_TRUE(GetControlByTypeAndTag(Held(), "clsCommandBarButton", "\xC3\xA4NDERUNG", "qv").HoldsObject())
      << "a tag outside ASCII in another case";
  EXPECT_TRUE(GetControlByTypeAndTag(Held(), "commandbarbutton", "switch QUORVEL folders", "qv").HoldsObject());
  EXPECT_TRUE(GetControlByType(Held(), "CLSÜBER").HoldsObject()) << "a type outside ASCII in another case";
}

TEST_F(FormControlLookupTest, ByNameLooksInTheHolderThenOnTheFormButNeverFromABareCollection) {
  // Only the list box is put into the collection. The other controls can be reached through the
  // form pages alone.
  controls->Add(Wrap("clsListBox", list));
  EXPECT_EQ(GetControlByName(Holder(), "lstPickValues").AsObject(), list.AsObject());
  EXPECT_EQ(GetControlByName(Held(), "lstPickValues").AsObject(), list.AsObject());
  // Not wrapped: the holder's form pages have it; a bare collection has not.
  EXPECT_EQ(GetControlByName(Holder(), "cmdAssociatingEntity").AsObject(), associating.AsObject());
  EXPECT_TRUE(GetControlByName(Held(), "cmdAssociatingEntity").IsNothing());
  // The holder's scan takes the name as it is; the form's pages resolve
  // names as the forms library does.
  EXPECT_TRUE(GetControlByName(Held(), "LSTPICKVALUES").IsNothing());
  // Neither the collection nor a page has this name, so the fallback ends with Nothing and raises
  // no error.
  EXPECT_TRUE(GetControlByName(Holder(), "cmdMissing").IsNothing());
  EXPECT_TRUE(GetControlByName(Variant::Nothing(), "lstPickValues").IsNothing());
  // The form behind this holder does have cmdAssociatingEntity, and the item is within reach.
  // Still nothing is found: without readable Controls the lookup ends before it gets to the pages.
  auto noControls = FakeWrapper::Make("clsContactItem");  // its Controls cannot be read
  noControls->With("GetClassItem", item);
  EXPECT_TRUE(GetControlByName(Variant(ObjectPtr(noControls)), "cmdAssociatingEntity").IsNothing());
}

TEST_F(FormControlLookupTest, ThePageControlOfANameComesFromTheWrappersItem) {
  // The collection is empty in this test, so the tab control can only have been found on the
  // form's second page.
  EXPECT_EQ(GetPageControlByName(Holder(), "mpgQVItems").AsObject(), tabs.AsObject());
  EXPECT_TRUE(GetPageControlByName(Holder(), "cmdMissing").IsNothing());
  // This wrapper has no GetClassItem and so no item whose pages could be searched. The answer is
  // Nothing, not an error.
  EXPECT_TRUE(GetPageControlByName(Variant(ObjectPtr(FakeWrapper::Make("clsContactItem"))), "mpgQVItems").IsNothing());
}

}  // namespace
}  // namespace qv::controls
