// The one conversion from a Variant to a face of the add-in's own objects,
// and what a face answers for a member its class lacks.
#include "addin/runtime/addin_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"

namespace qv::runtime::test {
namespace {

// A face of an item wrapper's class, with only its alias.
class AliasOnly : public Object, public WrapperFace {
 public:
  std::string TypeName() const override { return "clsAliasOnly"; }
  bool Answers(WrapperMember member) const override { return member == WrapperMember::Alias; }
  std::string Alias() const override { return "Contacts"; }
};

TEST(AddinObjectsTest, TheConversionFindsTheFaceOfTheObjectAndNothingElse) {
  auto wrapper = std::make_shared<AliasOnly>();
  const Variant held(std::static_pointer_cast<Object>(wrapper));
  EXPECT_EQ(AsAddinObject<WrapperFace>(held), wrapper.get());
  EXPECT_EQ(AsAddinObject<AliasOnly>(held), wrapper.get());
  EXPECT_EQ(AsAddinObject<GeneralState>(held), nullptr) << "another face";
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant(FakeObject::Make("clsContactItem"))), nullptr)
      << "an object answering the same names by name only";
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant::Nothing()), nullptr);
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant("text")), nullptr);
  EXPECT_EQ(AsAddinObject<WrapperFace>(Variant()), nullptr);
}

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
  for (int m = 0; m <= static_cast<int>(WrapperMember::SetupQuorvelCommandBar); ++m) {
    const std::string name(WrapperMemberName(static_cast<WrapperMember>(m)));
    EXPECT_FALSE(name.empty()) << m;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(WrapperMemberName(WrapperMember::ClassItem), "GetClassItem");
  EXPECT_EQ(WrapperMemberName(WrapperMember::ExplorerObject), "GetExplorerObject");
}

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

}  // namespace
}  // namespace qv::runtime::test
