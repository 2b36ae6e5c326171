#pragma once
// Two items joined without an association item: where the system has no
// association folder for a pair, a contact and an item that belongs to it
// get a link and parent keys, two contacts get links both ways, and items
// of folders that allow links get a plain link. ClientObject's
// CreateAssociationItem runs these rules; they raise on the first failure
// and leave what they wrote so far.
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/link_properties.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct DirectItemLinkNeighbours {
  AssociationFolders& folders;
  // GetFolderClassByAlias: the class of one alias or the association class
  // that joins two.
  inspectors::FolderClassesByAlias& folderClasses;
  LinkRecords& records;
  ContactLinking& linking;
  // IsAncestorFolder (the contact lookup's walk).
  FolderAncestry& ancestry;
  AssociationLinkFields& linkFields;
  inspectors::AssociationFieldWriters& fieldLists;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  modQVL::ExecutionLog& tracer;
};

// One call's items: A (associating) and B (associated) with their folder
// aliases, and whether the link fields are rebuilt and saved.
struct DirectLinkPair {
  Variant associating;
  Variant associated;
  std::string associatingAlias;
  std::string associatedAlias;
  bool save = true;
};

class DirectItemLinking {
 public:
  explicit DirectItemLinking(const DirectItemLinkNeighbours& neighbours) : n_(neighbours) {}

  // No folder class for the pair: a contact B and an item A below its
  // folder (or any non-contact A) - A links B and takes B's search key as
  // its parent key; the same the other way round; two contacts neither
  // rule linked are linked both ways.
  void LinkWithoutPairClass(const DirectLinkPair& pair);
  // A folder class for the pair but no association folder: for a contact
  // B, two contacts of top-level folders are linked both ways, and an A
  // whose folder class is missing (or, below the top level, allows links)
  // links B; for another B, B links A unless B's folder class forbids
  // links.
  void LinkWithoutAssociationFolder(const DirectLinkPair& pair);

 private:
  void Rebuild(const Variant& item);
  bool HasField(const Variant& item, const std::string& name);
  std::string FieldText(const Variant& item, const std::string& name);

  DirectItemLinkNeighbours n_;
};

// The item's MessageClass is like "IPM.Contact*".
bool IsContactItem(const Variant& item);

}  // namespace qv::links
