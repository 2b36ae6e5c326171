/*
 * Turns a script's positional arguments into a KeySearchRequest and passes it to the key-field
 * search. The handler reaches the search through a shared Link whose pointer the destructor
 * clears.
 */
#include "addin/links/client_key_field_search.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

// Arguments 0 to 2 are required and the rest fall back to the defaults given here. No conversion
// is guarded, so an error raised by one leaves the call.
KeySearchRequest ClientKeyFieldSearch::RequestOf(const Args& args) {
  ArgCount(args, 3, 8, "FindMessageByKeyField");
  KeySearchRequest request;
  request.keyField = args[0].ToString();
  request.keyValue = args[1];
  request.folder = args[2];
  request.asOutlookItem = Arg(args, 3, Variant(false)).ToBool();
  request.singleOnly = Arg(args, 4, Variant(true)).ToBool();
  request.hidden = Arg(args, 5, Variant(false)).ToBool();
  const Variant davWhere = Arg(args, 6, Variant(std::string()));
  // A value that is not text is passed over, and the request keeps its initial davWhere.
  if (davWhere.IsString()) request.davWhere = davWhere.AsString();
  request.asRecordset = Arg(args, 7, Variant(false)).ToBool();
  return request;
}

ClientKeyFieldSearch::ClientKeyFieldSearch(KeyFieldSearch& search) : link_(std::make_shared<Link>(Link{&search})) {}

void ClientKeyFieldSearch::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kKeySearchFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("FindMessageByKeyField", [link](ClientObject&, Args& a) {
      // The request is built before the link is tested, so a wrong argument count is still
      // reported after the search has gone.
      KeySearchRequest request = RequestOf(a);
      if (!link->search) return Variant::Nothing();
      return link->search->Find(request);
    });
  });
}

ClientKeyFieldSearch::~ClientKeyFieldSearch() {
  link_->search = nullptr;
}

}  // namespace qv::links
