/*
 * Lets a script ask for a folder by alias before it goes on, and returns the Boolean that Require
 * gives. The destructor clears the shared Link, so a later call stops before its arguments are
 * read.
 */
#include "addin/folders/client_required_folder.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

ClientRequiredFolder::ClientRequiredFolder(RequiredFolder& required)
    : link_(std::make_shared<Link>(Link{&required})) {}

void ClientRequiredFolder::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kRequiredFolderFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("RequiredFolder", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "RequiredFolder");
      if (!link->required) return Variant(false);
      // Indexing a[0] relies on ArgCount having demanded at least one argument; the message class
      // may be omitted and is then empty text.
      const std::string alias = a[0].ToString();
      const std::string messageClass = Arg(a, 1, Variant("")).ToString();
      return Variant(link->required->Require(alias, messageClass));
    });
  });
}

ClientRequiredFolder::~ClientRequiredFolder() {
  link_->required = nullptr;
}

}  // namespace qv::folders
