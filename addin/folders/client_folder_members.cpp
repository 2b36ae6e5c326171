/*
 * Registers the folder lookups on ClientObject and passes each to one of two parts of the folder
 * model: Directory() for questions by alias or store, ByFolder() for questions that start from a
 * folder or an item. Each lambda converts its arguments, tests the shared Link and wraps the
 * answer as an object, a text or a plain Variant. The test is made at call time because the table
 * may still be in use after the destructor has cleared the pointer. The model isn't owned and has
 * to outlive this object.
 */
#include "addin/folders/client_folder_members.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

// The i-th argument as text; empty when it was omitted or is no text.
std::string FolderArgText(const Args& a, std::size_t i) {
  // An object is refused before ToString is tried, and ValueOr turns a failed conversion into
  // empty text, so a bad argument reaches the lookup as an empty alias and raises nothing here.
  const Variant v = Arg(a, i, Variant());
  if (v.IsMissing() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}

// The i-th argument as a Boolean; `fallback` when it was omitted or is none.
bool FolderArgFlag(const Args& a, std::size_t i, bool fallback) {
  // The fallback is needed at three points: as Arg's default for an index past the end, for a slot
  // that was passed but marked missing, and for a value that ToBool cannot convert.
  const Variant v = Arg(a, i, Variant(fallback));
  if (v.IsMissing()) return fallback;
  return ValueOr([&] { return v.ToBool(); }, fallback);
}

// A null class pointer has to become Nothing here, since scripts receive objects and test them for
// Nothing.
Variant FolderObjectOf(const FolderClassPtr& cls) { return cls ? Variant(ObjectPtr(cls)) : Variant::Nothing(); }

// Builds the by-reference mask with one bit for each argument, counted from 0: FolderByRef(2) |
// FolderByRef(3) is 4 | 8, or 0b1100. The shift is done in 64 bits, so i has to stay below 64.
constexpr std::uint64_t FolderByRef(std::size_t i) { return std::uint64_t{1} << i; }

}  // namespace

ClientFolderMembers::ClientFolderMembers(FolderModel& model) : link_(std::make_shared<Link>(Link{&model})) {}

void ClientFolderMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // The lambdas capture this copy of the shared pointer and not `this`, which would dangle in a
  // table that outlives the object.
  std::shared_ptr<Link> link = link_;
  members.Add(kFolderDirectoryFamily, [link](MemberTable& t) {
    // ----- by alias and by store -----
    t.Method<ClientObject>(
        "GetFolderClassByAlias",
        [link](ClientObject&, Args& a) {
          // objFolder and MatchBoth are accepted and change nothing.
          ArgCount(a, 1, 4, "GetFolderClassByAlias");
          if (!link->model) return Variant::Nothing();
          return FolderObjectOf(link->model->Directory().GetFolderClassByAlias(FolderArgText(a, 0), FolderArgText(a, 1)));
        },
        FolderByRef(2) | FolderByRef(3));
    t.Method<ClientObject>("GetFolderByAlias", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "GetFolderByAlias");
      if (!link->model) return Variant::Nothing();
      return link->model->Directory().GetFolderByAlias(FolderArgText(a, 0), FolderArgText(a, 1));
    });
    t.Method<ClientObject>("GetFolderPathByAlias", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "GetFolderPathByAlias");
      // Members that answer text give an empty string when the model has gone, where those that
      // answer an object give Nothing, so the type a script gets back stays the same.
      if (!link->model) return Variant(std::string());
      return Variant(link->model->Directory().GetFolderPathByAlias(FolderArgText(a, 0), FolderArgText(a, 1)));
    });
    t.Method<ClientObject>("GetFolders", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "GetFolders");
      if (!link->model) return Variant::Nothing();
      return link->model->Directory().GetFolders(FolderArgFlag(a, 0, false));
    });
    // Registered as a property, so the lambda receives no argument list and has no count to check.
    t.Property<ClientObject>("QuorvelFolder", [link](ClientObject&) {
      if (!link->model) return Variant::Nothing();
      return link->model->Directory().QuorvelFolder();
    });
    t.Method<ClientObject>(
        "GetDefaultFolder",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetDefaultFolder");
          if (!link->model) return Variant::Nothing();
          // The second argument is marked by reference but only read here, so a[1] keeps what the
          // script passed.
          return link->model->Directory().GetDefaultFolder(FolderArgText(a, 0), FolderArgFlag(a, 1, false));
        },
        FolderByRef(1));
    t.Method<ClientObject>(
        "OutlookFolder2MapiFolder",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "OutlookFolder2MapiFolder");
          if (!link->model) return Variant::Nothing();
          // The session travels both ways: a value that is no object is first replaced by Nothing,
          // the lookup works on this local variable, and what it holds afterwards goes back to the
          // script. The write-back needs the size test because the script may have passed the
          // folder alone.
          Variant session = Arg(a, 1, Variant::Nothing());
          if (!session.IsObject()) session = Variant::Nothing();
          Variant folder = link->model->Directory().OutlookFolder2MapiFolder(a[0], session);
          if (a.size() > 1) a[1] = session;
          return folder;
        },
        FolderByRef(1));
    t.Method<ClientObject>("GetFolderByMessage", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetFolderByMessage");
      if (!link->model) return Variant::Nothing();
      // The argument can be indexed directly because ArgCount has already demanded one; optional
      // arguments go through Arg instead.
      return link->model->Directory().GetFolderByMessage(a[0]);
    });
    t.Method<ClientObject>("GetExchangeServer", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "GetExchangeServer");
      return Variant(link->model ? link->model->Directory().GetExchangeServer() : std::string());
    });
    t.Method<ClientObject>("PublicFoldersPath", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "PublicFoldersPath");
      return Variant(link->model ? link->model->Directory().PublicFoldersPath() : std::string());
    });
    t.Method<ClientObject>("AllPublicFoldersPath", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "AllPublicFoldersPath");
      return Variant(link->model ? link->model->Directory().AllPublicFoldersPath() : std::string());
    });
    t.Method<ClientObject>("FavoritesFoldersPath", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "FavoritesFoldersPath");
      return Variant(link->model ? link->model->Directory().FavoritesFoldersPath() : std::string());
    });

    // ----- by folder and by item -----
    t.Method<ClientObject>("GetAliasByFolder", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "GetAliasByFolder");
      if (!link->model) return Variant(std::string());
      // An omitted folder is passed on as Missing and not as Nothing, so the lookup can tell "not
      // given" from a folder variable that is Nothing.
      return Variant(link->model->ByFolder().GetAliasByFolder(Arg(a, 0, Variant::Missing())));
    });
    t.Method<ClientObject>(
        "GetFolderClassByFolder",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetFolderClassByFolder");
          if (!link->model) return Variant::Nothing();
          return FolderObjectOf(link->model->ByFolder().GetFolderClassByFolder(a[0], FolderArgFlag(a, 1, false)));
        },
        FolderByRef(1));
    t.Method<ClientObject>("GetFolderClassByItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetFolderClassByItem");
      if (!link->model) return Variant::Nothing();
      return FolderObjectOf(link->model->ByFolder().GetFolderClassByItem(a[0]));
    });
    t.Method<ClientObject>("GetFolderAliasByItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetFolderAliasByItem");
      return Variant(link->model ? link->model->ByFolder().GetFolderAliasByItem(a[0]) : std::string());
    });
    t.Method<ClientObject>("GetFolderPathByItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetFolderPathByItem");
      return Variant(link->model ? link->model->ByFolder().GetFolderPathByItem(a[0]) : std::string());
    });
    t.Method<ClientObject>("GetFolderClassProperty", [link](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "GetFolderClassProperty");
      // The property may be of any type, so the answer without a model is an Empty Variant and not
      // Nothing or a text.
      if (!link->model) return Variant();
      return link->model->ByFolder().GetFolderClassProperty(a[0], FolderArgText(a, 1));
    });
    t.Method<ClientObject>("GetParentFolderByFolder", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetParentFolderByFolder");
      if (!link->model) return Variant::Nothing();
      return link->model->ByFolder().GetParentFolderByFolder(a[0]);
    });
    t.Method<ClientObject>("GetParentFolderAlias", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetParentFolderAlias");
      return Variant(link->model ? link->model->ByFolder().GetParentFolderAlias(a[0]) : std::string());
    });
    t.Method<ClientObject>("GetTopLevelAlias", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetTopLevelAlias");
      return Variant(link->model ? link->model->ByFolder().GetTopLevelAlias(a[0]) : std::string());
    });
    t.Method<ClientObject>("NewFolderAlias", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "NewFolderAlias");
      return Variant(link->model ? link->model->ByFolder().NewFolderAlias(a[0]) : std::string());
    });
  });
}

ClientFolderMembers::~ClientFolderMembers() {
  // The Link itself lives on for as long as a registered lambda shares it; clearing the pointer
  // inside it is what reaches those lambdas.
  link_->model = nullptr;
}

}  // namespace qv::folders
