// What a saved contact keeps of the company whose window it was made from,
// in a started session on the shipped default folder set: the company's
// name and address stay through the save and through a change of the
// contact's links while it still links the company, and go once the
// associated item it had is one it no longer links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/property_change_handler.h"
#include "addin/session/item_handler_services.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"

namespace qv::session {
namespace {

class AssociatedFieldsNoLog : public inspectors::PropertyChangeLog {
 public:
  void LogFieldChanges(const Variant&, const std::string&) override {}
};

class AssociatedFieldsSessionTest : public test::StartedSessionTest {
 protected:
  // The open wrapper whose item is `item`.
  Variant WrapperOf(const Variant& item) {
    Collection& wrappers = connect.Session()->Hub().parts.inspectors.OpenWrappers();
    for (long i = 1; i <= wrappers.Count(); ++i) {
      const Variant wrapper = wrappers.Item(Variant::Long(static_cast<std::int32_t>(i)));
      if (GetMember(wrapper, "GetClassItem").AsObject() == item.AsObject()) return wrapper;
    }
    return Variant::Nothing();
  }
  static std::string Text(const Variant& item, const char* field) { return GetMember(item, field).Text(); }
};

TEST_F(AssociatedFieldsSessionTest, ASavedContactKeepsWhatItsCompanyGaveUntilItNoLongerLinksIt) {
  const Variant acme = NewItem("Companies", "CompanyName", "Acme Ltd");
  LetMember(acme, "BusinessAddressCity", Variant("Leeds"));
  CallMember(acme, "Save");
  const Variant bolt = NewItem("Companies", "CompanyName", "Bolt Ltd");
  // A contact made in the company's window takes its name and address.
  CallMember(acme, "Display");
  const Variant contact = CallMember(GetMember(Folder("Contacts"), "Items"), "Add", {});
  CallMember(contact, "Display");
  LetMember(contact, "FullName", Variant("Cy Child"));
  CallMember(contact, "Save");
  ASSERT_FALSE(Text(contact, "EntryID").empty());
  EXPECT_EQ(Text(contact, "CompanyName"), "Acme Ltd") << "the save keeps what the company gave";
  EXPECT_EQ(Text(contact, "BusinessAddressCity"), "Leeds");

  const Variant wrapper = WrapperOf(contact);
  ASSERT_TRUE(wrapper.HoldsObject());
  AssociatedFieldsNoLog log;
  inspectors::PropertyChangeHandler handler{
      connect.Session()->ItemHandlers().ChangeNeighbours(log, connect.Session()->FolderAliases())};
  struct AssociatedRow {
    const char* what;
    Variant associated;  // the wrapper's associated item before the change
    std::string companyName, city;
  };
  const std::vector<AssociatedRow> rows = {
      {"the company it still links stays the giver of its fields", acme, "Acme Ltd", "Leeds"},
      {"an associated item it no longer links takes its fields with it", bolt, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Args none;
    Target(wrapper).Set("Associated", none, row.associated);
    handler.CommonPropertyChangeEventHandler("Links", wrapper, Variant::Nothing());
    EXPECT_EQ(Text(contact, "CompanyName"), row.companyName);
    EXPECT_EQ(Text(contact, "BusinessAddressCity"), row.city);
  }
}

}  // namespace
}  // namespace qv::session
