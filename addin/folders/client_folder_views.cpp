/*
 * Passes script requests to save, restore and set up folder views on to the session's FolderViews.
 * Arguments that don't convert are replaced by defaults, and all three members answer an Empty
 * Variant whether or not the views are still there. The destructor clears the shared Link, after
 * which the calls only check their argument count.
 */
#include "addin/folders/client_folder_views.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

// An optional object argument: Nothing when it is missing or no object.
Variant ViewsObjectArg(const Args& a, std::size_t i) {
  Variant v = Arg(a, i, Variant::Nothing());
  return v.IsObject() ? v : Variant::Nothing();
}

}  // namespace

ClientFolderViews::ClientFolderViews(FolderViews& views) : link_(std::make_shared<Link>(Link{&views})) {}

void ClientFolderViews::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFolderViewsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("SaveViews2XML", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "SaveViews2XML");
      if (link->views) {
        // The folder name is the second argument here but the first in RestoreViewsFromXML.
        // Omitted or unconvertible, it becomes empty text.
        const std::string folder = ValueOr([&] { return Arg(a, 1, Variant("")).ToString(); }, std::string());
        link->views->SaveViews2XML(ViewsObjectArg(a, 0), folder);
      }
      return Variant();
    });
    t.Method<ClientObject>("RestoreViewsFromXML", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "RestoreViewsFromXML");
      if (link->views) {
        const std::string folder = ValueOr([&] { return a[0].ToString(); }, std::string());
        // Overwriting has to be asked for: an omitted or unconvertible flag counts as False.
        const bool overWrite = ValueOr([&] { return Arg(a, 1, Variant(false)).ToBool(); }, false);
        link->views->RestoreViewsFromXML(folder, overWrite);
      }
      return Variant();
    });
    t.Method<ClientObject>("SetupDefaultViews", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "SetupDefaultViews");
      // Without an object argument SetupDefaultViews is still called, with Nothing.
      if (link->views) link->views->SetupDefaultViews(ViewsObjectArg(a, 0));
      return Variant();
    });
  });
}

ClientFolderViews::~ClientFolderViews() {
  link_->views = nullptr;
}

}  // namespace qv::folders
