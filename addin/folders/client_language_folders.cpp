/*
 * Offers the renaming of language folders to scripts and returns its Boolean result. The lambda
 * works through a shared Link, which the destructor clears so that later calls answer False.
 */
#include "addin/folders/client_language_folders.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

ClientLanguageFolders::ClientLanguageFolders(LanguageFolders& folders)
    : link_(std::make_shared<Link>(Link{&folders})) {}

void ClientLanguageFolders::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kLanguageFoldersFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("RenameLanguageFolders", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "RenameLanguageFolders");
      if (!link->folders) return Variant(false);
      // True is given twice: to Arg for an omitted argument, to ValueOr for one that doesn't
      // convert. Only a value that converts to False turns the prompt off.
      const bool prompt = ValueOr([&] { return Arg(a, 0, Variant(true)).ToBool(); }, true);
      return Variant(link->folders->RenameLanguageFolders(prompt));
    });
  });
}

ClientLanguageFolders::~ClientLanguageFolders() {
  link_->folders = nullptr;
}

}  // namespace qv::folders
