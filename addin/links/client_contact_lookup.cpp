/*
 * Offers two contact searches to scripts, by a property's value and by e-mail address, and passes
 * both to the session's contact lookup. The functions share a link with this object and test its
 * pointer first, since the destructor clears it.
 */
#include "addin/links/client_contact_lookup.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// Bit i stands for the argument at position i, counted from zero: positions 1 and 3 together give
// 2 + 8 = 10.
constexpr std::uint64_t ContactLookupByRef(std::size_t i) { return std::uint64_t{1} << i; }

}  // namespace

ClientContactLookup::ClientContactLookup(ContactLookup& lookup) : link_(std::make_shared<Link>(Link{&lookup})) {}

void ClientContactLookup::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kContactLookupFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "FindContactByProperty",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 4, "FindContactByProperty");
          if (!link->lookup) return Variant::Nothing();
          const std::string property = a[0].ToString();
          std::string value = a[1].ToString();
          // An alias that cannot be converted to text counts as none given, while a failure on the
          // property or the value is not caught here.
          const std::string alias = ValueOr([&] { return Arg(a, 2, Variant(std::string())).ToString(); }, std::string());
          const Variant folder = a.size() > 3 && a[3].IsObject() ? a[3] : Variant::Nothing();
          Variant contact = link->lookup->FindContactByProperty(property, value, alias, folder);
          // The caller's value is replaced by the text as the lookup left it, so a number passed
          // in comes back as text.
          a[1] = Variant(value);
          return contact;
        },
        ContactLookupByRef(1) | ContactLookupByRef(3));
    t.Method<ClientObject>("FindContactByEMailAddress", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "FindContactByEMailAddress");
      if (!link->lookup) return Variant::Nothing();
      const std::string alias = ValueOr([&] { return Arg(a, 1, Variant(std::string())).ToString(); }, std::string());
      return link->lookup->FindContactByEMailAddress(a[0].ToString(), alias);
    });
  });
}

ClientContactLookup::~ClientContactLookup() {
  link_->lookup = nullptr;
}

}  // namespace qv::links
