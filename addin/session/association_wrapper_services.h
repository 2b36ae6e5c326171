#pragma once
// The session's answers to what the association wrapper's own behaviour
// asks (addin/items/association_wrapper_neighbours.h): the links' records
// and rebuild, the item fields, the command bars' form-design test, and the
// folder model with the key-field search for the two entity folders of an
// association folder.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/items/association_wrapper_neighbours.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_records.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/message_search.h"

namespace qv::session {

class SessionAssociationWrapperLinks : public items::AssociationWrapperLinks {
 public:
  SessionAssociationWrapperLinks(links::LinkRecords& records, links::LinkListRebuild& rebuild,
                                 runtime::ItemFields& fields, runtime::ItemIdentity& identity)
      : records_(records), rebuild_(rebuild), fields_(fields), identity_(identity) {}
  long LinkedItemCount(const Variant& item) override;
  std::string LinkList(const Variant& item) override;
  void RebuildLinkFields(const Variant& wrapper) override;
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }

 private:
  links::LinkRecords& records_;
  links::LinkListRebuild& rebuild_;
  runtime::ItemFields& fields_;
  runtime::ItemIdentity& identity_;
};

class SessionFormDesignMode : public items::FormDesignMode {
 public:
  explicit SessionFormDesignMode(const runtime::SessionObjects& objects) : objects_(objects) {}
  bool FormInDesignMode(const Variant& item) override;

 private:
  const runtime::SessionObjects& objects_;
};

class SessionAssociationSides : public items::AssociationSides {
 public:
  SessionAssociationSides(folders::FolderModel& model, stores::MessageSearch& search)
      : model_(model), search_(search) {}
  std::vector<std::string> SidesOf(const std::string& associationAlias) override;
  bool FolderHoldsKey(const std::string& alias, const std::string& searchKey) override;

 private:
  folders::FolderModel& model_;
  stores::MessageSearch& search_;
};

}  // namespace qv::session
