// The one conversion from a Variant to a face of the add-in's own objects,
// and what a face answers for a member its class lacks.
#include "addin/runtime/addin_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::runtime::test {
namespace {

// A face of an item wrapper's class, with only its alias.
class AliasOnly : public Object, public WrapperFace {
 public:
  std::string TypeName() const override { return "clsAliasOnly"; }
  // Has to agree with the overrides here: Alias is the one member this class implements.
  bool Answers(WrapperMember member) const override { return member == WrapperMember::Alias; }
  std::string Alias() const override { return "Contacts"; }
};

TEST(AddinObjectsTest, TheConversionFindsTheFaceOfTheObjectAndNothingElse) {
  auto wrapper = std::make_shared<AliasOnly>();
  // The Variant is given the Object base, so finding WrapperFace means crossing from one base of
  // AliasOnly to the other, not just casting down.
  const Variant held(std::static_pointer_cast<Object>(wrapper));
  EXPECT_EQ(AsAddinObject<WrapperFace>(held), wrapper.get());
  EXPECT_EQ(AsAddinObject<AliasOnly>(held), wrapper.get());
  EXPECT_EQ(AsAddinObject<GeneralState>(held), nullptr) << "another face";
  // The fake carries a wrapper's class name but does not derive from WrapperFace, so the type name
  // alone must not satisfy the conversion.
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant(FakeObject::Make("clsContactItem"))), nullptr)
      << "an object answering the same names by name only";
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant::Nothing()), nullptr);
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant("text")), nullptr);
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant()), nullptr);
}

// Where AsAddinObject gives a null pointer, the raising form tells the reasons apart: Nothing, a
// value that is no object, and an object without the face each have their own error number.
TEST(AddinObjectsTest, TheRaisingFormFailsAsTheByNameCallItStandsFor) {
  auto wrapper = std::make_shared<AliasOnly>();
  EXPECT_EQ(&RequireAddinObject<WrapperFace>(Variant(std::static_pointer_cast<Object>(wrapper))), wrapper.get());
  EXPECT_EQ(ErrorNumberOf([] { RequireAddinObject<WrapperFace>(Variant::Nothing()); }), err::ObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([] { RequireAddinObject<WrapperFace>(Variant("text")); }), err::ObjectRequired);
  EXPECT_EQ(ErrorNumberOf([] { RequireAddinObject<WrapperFace>(Variant(FakeObject::Make("clsContactItem"))); }),
            err::NoSuchMember);
}

TEST(AddinObjectsTest, AMemberTheClassLacksRaises438NamingIt) {
  AliasOnly wrapper;
  EXPECT_EQ(wrapper.Alias(), "Contacts");
  // Caught by hand because the error's source is checked too, and ErrorNumberOf yields just the
  // number.
  try {
    wrapper.EventManager();
    FAIL() << "the class has no EventManager";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NoSuchMember);
    EXPECT_EQ(e.Source(), "EventManager");
  }
  EXPECT_EQ(ErrorNumberOf([&] { wrapper.SetItemID("E1"); }), err::NoSuchMember);
  EXPECT_EQ(ErrorNumberOf([&] { wrapper.ShutDown(); }), err::NoSuchMember);
  EXPECT_EQ(ErrorNumberOf([&] { wrapper.ClassItem(); }), err::NoSuchMember);
}

TEST(AddinObjectsTest, EveryMemberHasItsOwnScriptName) {
  std::set<std::string> names;
  // The loop counts from 0 to SetupQuorvelCommandBar, so it relies on that being the last
  // enumerator and on values without gaps. A member added after it would go unchecked until this
  // bound is moved.
  for (int m = 0; m <= static_cast<int>(WrapperMember::SetupQuorvelCommandBar); ++m) {
    const std::string name(WrapperMemberName(static_cast<WrapperMember>(m)));
    EXPECT_FALSE(name.empty()) << m;
    // insert reports false in second when the name is already in the set, which catches two
    // members sharing one script name.
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  // These two script names differ from their enumerators by a leading Get.
  EXPECT_EQ(WrapperMemberName(WrapperMember::ClassItem), "GetClassItem");
  EXPECT_EQ(WrapperMemberName(WrapperMember::ExplorerObject), "GetExplorerObject");
}

// Starts with no General or CDO object: the Require functions raise, while ObjectOf quietly gives
// Nothing. Once General is set, both routes must lead to the same object, not a copy.
TEST(AddinObjectsTest, TheSessionObjectsHandTheirObjectsOnAndRaiseWhileTheyAreNotMade) {
  SessionObjects objects{Variant::Nothing()};
  EXPECT_EQ(ErrorNumberOf([&] { RequireGeneral(objects); }), err::ObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([&] { RequireCdo(objects); }), err::ObjectNotSet);
  EXPECT_TRUE(ObjectOf(objects.General).IsNothing());
  auto general = FakeGeneral::Make();
  objects.General = general;
  EXPECT_EQ(&RequireGeneral(objects), general.get());
  // Scripts and late-bound callers get the same object.
  EXPECT_EQ(ObjectOf(objects.General).AsObject().get(), static_cast<Object*>(general.get()));
}

// JoinOwnerControls against Owner.Controls.Add(wrapper) by name, on twin
// owners: what each collection holds after, and what each raises.
struct JoinOwnerCase {
  const char* what;
  // Filled when Controls is not a Collection and its Add records the wrapper itself; otherwise it
  // stays empty.
  std::function<Variant(std::vector<Variant>& added)> makeOwner;  // `added`: where its Controls end up
};

// Runs each case twice on separately made owners, once through JoinOwnerControls and once through
// the by-name model, and compares success, error number and resulting contents.
TEST(AddinObjectsTest, AWrapperJoinsItsOwnersControlsAsByName) {
  auto collectionOwner = [](std::shared_ptr<FakeObject> owner, std::shared_ptr<Collection> held) {
    owner->With("Controls", Variant(ObjectPtr(held)));
    return Variant(ObjectPtr(owner));
  };
  // The names probe the class test: CLSINSPECTOR becomes clsinspector in lower case and matches
  // cls*, while Toolcls, cl and Explorer do not, so their Controls stay empty.
  const std::vector<JoinOwnerCase> cases = {
      {"an item wrapper", [&](std::vector<Variant>&) { return collectionOwner(FakeWrapper::Make("clsContactItem"), Collection::Create()); }},
      {"a class in capitals", [&](std::vector<Variant>&) { return collectionOwner(FakeWrapper::Make("CLSINSPECTOR"), Collection::Create()); }},
      {"a class without the face", [&](std::vector<Variant>&) { return collectionOwner(FakeObject::Make("clsSearch"), Collection::Create()); }},
      {"a class without Controls", [](std::vector<Variant>&) { return Variant(ObjectPtr(FakeWrapper::Make("clsCommandBar"))); }},
      {"no class", [&](std::vector<Variant>&) { return collectionOwner(FakeWrapper::Make("Explorer"), Collection::Create()); }},
      {"cls inside the name", [&](std::vector<Variant>&) { return collectionOwner(FakeWrapper::Make("Toolcls"), Collection::Create()); }},
      {"a short name", [&](std::vector<Variant>&) { return collectionOwner(FakeWrapper::Make("cl"), Collection::Create()); }},
      {"Nothing", [](std::vector<Variant>&) { return Variant::Nothing(); }},
      {"Controls of another kind",
       [](std::vector<Variant>& added) {
         auto controls = FakeObject::Make("Controls");
         controls->WithGetter("Add", [&added](Args& a) {
           added.push_back(a.at(0));
           return Variant();
         });
         auto owner = FakeWrapper::Make("clsListBox");
         owner->With("Controls", Variant(ObjectPtr(controls)));
         return Variant(ObjectPtr(owner));
       }},
  };
  // The reference behaviour: an owner that is no object or whose class does not start with cls is
  // passed over silently, but a failing Controls or Add still raises.
  auto byName = [](const Variant& owner, const Variant& wrapper) {
    if (!owner.HoldsObject() || !vb::Like(LowerAscii(owner.AsObject()->TypeName()), "cls*")) return;
    CallMember(GetMember(owner, "Controls"), "Add", {wrapper});
  };
  // Lists object addresses, recorded adds first and then the Collection's items in order. A
  // missing Controls counts as empty here, so the comparison also works for owners whose join
  // failed.
  auto held = [](const Variant& owner, const std::vector<Variant>& added) {
    std::vector<Object*> out;
    for (const Variant& v : added) out.push_back(v.AsObject().get());
    const Variant controls = owner.HoldsObject() ? ValueOr([&] { return GetMember(owner, "Controls"); }, Variant())
                                                 : Variant();
    if (auto* c = controls.HoldsObject() ? dynamic_cast<Collection*>(controls.AsObject().get()) : nullptr) {
      for (const Variant& v : c->Items()) out.push_back(v.AsObject().get());
    }
    return out;
  };
  for (const auto& c : cases) {
    std::vector<Variant> addedHere;
    std::vector<Variant> addedByName;
    const Variant owner = c.makeOwner(addedHere);
    const Variant twin = c.makeOwner(addedByName);
    // One wrapper goes to both twins; with two wrappers the address lists could never be equal.
    const Variant wrapper(ObjectPtr(FakeWrapper::Make("clsCommandBarButton")));
    // Both errors start at number 0, so two joins that succeed compare equal, and a failure on one
    // side shows up as a different number.
    AutomationError here(0, {}, {});
    AutomationError named(0, {}, {});
    const bool joined = Try([&] { JoinOwnerControls(owner, wrapper); }, &here);
    const bool joinedByName = Try([&] { byName(twin, wrapper); }, &named);
    EXPECT_EQ(joined, joinedByName) << c.what;
    EXPECT_EQ(here.Number(), named.Number()) << c.what;
    EXPECT_EQ(held(owner, addedHere), held(twin, addedByName)) << c.what;
  }
  std::vector<Variant> none;
  // The first case keeps its items in a Collection, so none stays empty and held reads the
  // Collection alone. Joining the same wrapper twice must give two entries: duplicates are not
  // filtered out.
  const Variant owner = cases[0].makeOwner(none);
  const Variant wrapper(ObjectPtr(FakeWrapper::Make("clsComboBox")));
  JoinOwnerControls(owner, wrapper);
  JoinOwnerControls(owner, wrapper);
  EXPECT_EQ(held(owner, none), (std::vector<Object*>{wrapper.AsObject().get(), wrapper.AsObject().get()}))
      << "each join adds, at the end";
}

}  // namespace
}  // namespace qv::runtime::test
