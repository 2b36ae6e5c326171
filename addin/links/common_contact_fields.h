#pragma once
// ClientObject.WriteCommonContactFields: the company, address, telephone,
// e-mail and personal fields a contact shares with the contacts and
// companies made from it or joined to it. A company made from a contact
// takes its business fields, a field list switched on but left empty takes
// them all, and the forms' buttons and scripts ask for them too. Nothing is
// saved.
#include <string>
#include <vector>

#include "addin/links/company_from_contact.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"
#include "platform/outlook/catalogue.h"

namespace qv::outlook {
class Item;
}

namespace qv::links {

// The folder model's classes as the field copying reads them (late-bound
// clsFolder: FolderAlias, DefaultField, Associations): the class of an
// item's folder; Nothing when there is none. The class of an alias is
// inspectors::FolderClassesByAlias.
class FieldListFolderClasses {
 public:
  virtual ~FieldListFolderClasses() = default;
  virtual Variant FolderClassByItem(const Variant& item) = 0;
};

struct CommonContactField {
  const char* name;
  bool business;  // copied when only the business fields are asked for
};

// The fields in the order they are copied.
const std::vector<CommonContactField>& CommonContactFieldList();

struct CommonContactFieldsNeighbours {
  // The display field (DefaultField) of the target's folder class.
  FieldListFolderClasses& classes;
  // The safe items through which the guarded (e-mail) fields are read and
  // written.
  runtime::ItemIdentity& identity;
  // The first e-mail address resolved as a recipient.
  stores::AddressBookAccess& addresses;
  modQVL::ExecutionLog& tracer;
};

class CommonContactFields : public CompanyContactFields {
 public:
  explicit CommonContactFields(const CommonContactFieldsNeighbours& neighbours) : n_(neighbours) {}

  // Each field of the list that `from` holds goes into `to`: into a new item
  // (never saved) whatever it holds, into a saved one only where it is
  // empty. With `businessOnly` only the company, the business address,
  // telephone and fax numbers, the second business number and the business
  // home page. Title and Initials stay out when the target's folder class
  // shows its items by FullName, and a "...Title" field goes only to a
  // target without a FullName. Outlook's empty date is no value.
  //
  // An e-mail address and its type travel together: the type is written
  // only with its address, and it is the type of the address written - the
  // resolved entry's for the first address when it resolves as a recipient
  // (its address is then the one written), else the source's type of that
  // address. A target's address that is kept keeps its type.
  //
  // Writing CompanyName sets Companies to the source's company; the
  // source's SelectedMailingAddress comes last. Never raises: a field that
  // cannot be read or written is passed over.
  void WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly) override;

 private:
  // What the copy asks of each field of the list, in its order.
  struct FieldFacts {
    std::string name;
    bool business = false;
    bool guarded = false;       // read and written through the safe items
    std::string addressPrefix;  // "Email1" for "Email1Address"; empty for others
    bool addressType = false;   // an "Email<n>AddressType"
    bool title = false;         // a "...Title" field
  };
  const std::vector<FieldFacts>& Facts();
  // The catalogue's entry of each field of the list, in its order, for the
  // kind of client item and the version `item` has (nullptr: a field its
  // kind lacks): what its member of that name reads. Worked out again only
  // for another kind or version.
  const std::vector<const outlook::PropertyDef*>& EntriesFor(const outlook::Item& item);

  CommonContactFieldsNeighbours n_;
  std::vector<FieldFacts> facts_;
  struct KindEntries {
    outlook::ItemKind kind{};
    int version = -1;
    std::vector<const outlook::PropertyDef*> defs;
  };
  KindEntries entries_;
};

}  // namespace qv::links
