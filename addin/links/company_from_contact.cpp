/*
 * Finds or makes the company that belongs to a contact and offers this to scripts as a
 * ClientObject method. The work runs in one guarded block: look up by name, create if none is
 * found, align the name fields, rebuild the links, save, then associate. The `changed` flag links
 * these steps and decides whether the rebuild and the save are needed. The script method reaches
 * the worker through a shared Link that the destructor clears.
 */
#include "addin/links/company_from_contact.h"

#include <memory>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/filter.h"

namespace qv::links {

namespace {

constexpr const char* kCompaniesFamily = "links.companies";
// Serves as trace name, error title and script method name at once, so changing it renames the
// method scripts call.
constexpr const char* kCompanyProcedure = "CreateCompanyFromContact";


}  // namespace

Variant CompanyFromContact::CreateCompanyFromContact(const Variant& contact, bool createAssociation) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", kCompanyProcedure);
  // Declared outside the guarded block so that a company found or made before a failure is still
  // returned.
  Variant company = Variant::Nothing();
  const std::optional<AutomationError> failed = CaughtError([&] {
    // The early returns in this block are not failures: they give Nothing without a message.
    if (!n_.fields.PropertyExists(contact, "CompanyName")) return;
    const std::string name = GetMember(contact, "CompanyName").ToString();
    if (name.empty()) return;
    const Variant folder = n_.folder.CompanyFolderOfSet();
    if (!folder.HoldsObject()) return;
    const Variant items = GetMember(folder, "Items");
    const Variant named = CallMember(items, "Restrict", {Variant("[CompanyName] = " + outlook::Quote(name))});
    bool changed = false;
    if (GetMember(named, "Count").ToLong() > 0) {
      // Items count from 1. When several companies share the name, the first is taken and the
      // others are left alone.
      company = CallMember(named, "Item", {Variant::Long(1)});
    } else {
      // The folder's own item type: a company takes the folder's form.
      company = CallMember(items, "Add");
      // The new company is not stored yet, so the copy writes the business fields without first
      // checking what the target holds.
      n_.contactFields.WriteCommonContactFields(contact, company, true);
      changed = true;
    }
    // Pending messages are handled before the name fields are read, so the comparison sees what
    // they changed.
    n_.pump.DoEvents(Variant::Nothing());
    for (const char* field : {"FullName", "CompanyName", "FileAs"}) {
      // The comparison is exact: a company found as "ACME" for a contact's "Acme" is rewritten and
      // counts as changed.
      if (GetMember(company, field).ToString() == name) continue;
      LetMember(company, field, Variant(name));
      changed = true;
    }
    // The rebuild saves the company only when its link list changed: name
    // fields corrected under an unchanged list are saved here, not lost.
    if (changed || n_.fields.FormFieldValue(company, "qvLinks").ToString().empty()) {
      n_.linkFields.UpdateQvLinks(company, false, false);
    }
    // Asked after the rebuild, so a company the rebuild has already saved is not saved again.
    if (changed && !GetMember(company, "Saved").ToBool()) CallMember(company, "Save");
    if (createAssociation) {
      inspectors::AssociationItemRequest request;
      request.associating = company;
      request.associated = contact;
      request.saveAssociation = true;
      request.updateIfExists = true;
      request.checkOnly = false;
      request.writeKeyField = true;
      n_.associations.CreateAssociationItem(request);
    }
  });
  // The failure is shown, not raised; the company returned may then be unsaved or not associated.
  if (failed) runtime::ShowStandardError(n_.boxes, kCompanyProcedure, *failed);
  return company;
}

ClientCompanyFromContact::ClientCompanyFromContact(CompanyFromContact& companies)
    : link_(std::make_shared<Link>(Link{&companies})) {}

void ClientCompanyFromContact::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kCompaniesFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        kCompanyProcedure,
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, kCompanyProcedure);
          if (!link->companies) return Variant::Nothing();
          const Variant asked = Arg(a, 1, Variant(false));
          // A missing flag, or one that cannot be read as a Boolean, means no association.
          const bool associate = ValueOr([&] { return !asked.IsMissing() && asked.ToBool(); }, false);
          return link->companies->CreateCompanyFromContact(a[0], associate);
        },
        0b10);
  });
}

ClientCompanyFromContact::~ClientCompanyFromContact() {
  link_->companies = nullptr;
}

}  // namespace qv::links
