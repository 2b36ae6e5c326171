#pragma once
// One folder class (clsFolder): what the add-in knows of one of its folders -
// alias, client and CDO folder, place in the tree, associations, key fields,
// item-window settings - and the user's rights on it (clsPermissions). The
// class opens its client folder, CDO folder and parent lazily and keeps them;
// it neither loads nor stores definitions. A few reads apply default rules
// (DefaultField, the two key fields, the display words); every other member
// returns what was written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::folders {

using runtime::FolderClassSettings;
using runtime::FolderTextList;

// The current user's rights on one folder: all False until the rights
// questions (folder_rights.h) read the folder's access list into them.
struct clsPermissions {
  bool ReadItems = false;
  bool FolderVisible = false;
  bool FolderOwner = false;
  bool FolderContact = false;
  bool EditOwn = false;
  bool EditAll = false;
  bool DeleteOwn = false;
  bool DeleteAll = false;
  bool CreateSubFolders = false;
  bool CreateItems = false;
};

// What a folder class asks of the folder directory to find its parent.
class FolderLookups {
 public:
  virtual ~FolderLookups() = default;
  // The client folder of the class under that alias; Nothing when none.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // The alias of the folder's class; empty when it has none.
  virtual std::string GetAliasByFolder(const Variant& folder) = 0;
  // The folder's parent folder; Nothing for a top folder of its store.
  virtual Variant GetParentFolderByFolder(const Variant& folder) = 0;
};

// What the folder model asks of the store session: the client folder of a
// CDO folder and the CDO folder of a client folder (each may raise or
// answer Nothing when it cannot convert) and a folder's backslash path (may
// raise; empty when it has none), the folder at a path and the test
// whether two folders are the same.
class StoreFolderAccess {
 public:
  virtual ~StoreFolderAccess() = default;
  virtual Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) = 0;
  virtual Variant OutlookFolder2MapiFolder(const Variant& folder) = 0;
  // The same in a CDO session of the caller's; a Nothing session is given
  // the add-in's, and the caller's variable receives it.
  virtual Variant OutlookFolder2MapiFolderIn(const Variant& folder, Variant& session) = 0;
  virtual std::string GetFolderPath(const Variant& folder) = 0;
  // The folder at a backslash path; Nothing when there is none. May raise.
  virtual Variant GetFolderByPath(const std::string& path) = 0;
  // Whether two folders (or items) are the same one; may raise.
  virtual bool IsSameFolderOrItem(const Variant& first, const Variant& second) = 0;
};

// The neighbours every folder class of a session reaches; the session (or a
// test) keeps them alive while any class lives.
struct FolderClassServices {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its NameSpace opens folders by ID), clsCDO
  // (its session opens CDO folders) and the running flag (SessionStarted).
  runtime::SessionObjects& objects;
  // Singular reports its failures through the message box.
  runtime::MessageBoxes& boxes;
  // The user-property prefix of the default key fields.
  runtime::FieldPrefix& prefix;
  StoreFolderAccess& conversions;
  FolderLookups& lookups;
};

// Scripts and forms reach a class late-bound by the member names below
// (folder_class_members.cpp): its lists as live collections of texts, its
// rights as a clsPermissions object. A class reaches the session's services
// and serves while the session lives.
class clsFolder : public stores::FolderClass, public Object, public runtime::FolderClassFace {
 public:
  explicit clsFolder(FolderClassServices& services);
  // A class of a session's folder model: once `session` has gone (and the
  // model with it), a member that needs the session's services raises 91
  // instead of reaching them; the class's own values still serve.
  clsFolder(FolderClassServices& services, std::weak_ptr<const void> session);
  ~clsFolder() override;
  clsFolder(const clsFolder&) = delete;
  clsFolder& operator=(const clsFolder&) = delete;

  std::string TypeName() const override { return "clsFolder"; }
  const MemberTable& Members() const override;

  // The display words of the folder's items, always built from the alias:
  // the plural is the alias itself, the singular Singular(alias); each read
  // stores what it returns, so a written label never comes back.
  std::string FolderItems() override;
  void SetFolderItems(const std::string& label) { folderItems_ = label; }
  std::string FolderItem() override;
  void SetFolderItem(const std::string& label) { folderItem_ = label; }

  clsPermissions& Permissions() { return permissions_; }
  void SetPermissions(const clsPermissions& rights) { permissions_ = rights; }

  // The settings (FolderClassSettings) are its fields; scripts reach them by
  // name.

  // The user property holding the associating (associated) item's key. An
  // empty one whose flag is set takes the default prefix + "Primary" +
  // Singular(first (second) association) + "EntryID", stored; without that
  // association it stays empty.
  std::string AssociatingKeyField() override;
  void SetAssociatingKeyField(const std::string& name) { associatingKeyField_ = name; }
  std::string AssociatedKeyField() override;
  void SetAssociatedKeyField(const std::string& name) { associatedKeyField_ = name; }

  // The display field of the items. Empty while the class holds no client
  // folder; then, when empty, "CompanyName" for the alias "Companies",
  // "FullName" for a contacts folder (or one whose class cannot be read),
  // else "Subject", stored.
  std::string DefaultField() override;
  void SetDefaultField(const std::string& name) { defaultField_ = name; }

  std::string FolderAlias() override { return folderAlias_; }
  void SetFolderAlias(const std::string& alias) { folderAlias_ = alias; }

  // The CDO folder: opened on first read by FolderID and StoreID, or from
  // the client folder already held; kept. Writing anything but a CDO folder
  // (or Nothing) is ignored.
  Variant MAPIFolder() override;
  void SetMAPIFolder(const Variant& cdoFolder) override;

  // The client folder: opened on first read by FolderID and StoreID, else
  // through the CDO folder; kept. Window messages run before and after the
  // opening. Writing a CDO folder keeps its client folder (the CDO folder
  // itself when it cannot be converted).
  Variant Folder() override;
  void SetFolder(const Variant& folder) override;
  // Whether the class holds its client folder (nothing is opened).
  bool HoldsFolder() const;

  std::string FolderPath() override { return folderPath_; }
  void SetFolderPath(const std::string& path) override { folderPath_ = path; }

  // The parent folder, resolved on first read from the parent alias, or the
  // alias from the client folder held. Writing Nothing resolves first and
  // then drops the parent, so the next read resolves it again.
  Variant ParentFolder() override;
  void SetParentFolder(const Variant& folder) override;
  // The parent's alias; read while the session runs it is resolved first.
  // Writing resolves with what is held, then stores the alias given.
  std::string ParentFolderAlias() override;
  void SetParentFolderAlias(const std::string& alias) override;

  // Opens the client folder and looks its parent's alias up; the labels it
  // stores give way to the alias-based ones on the next read.
  void SetFolderLabels();

  std::string FolderID() override { return folderId_; }
  void SetFolderID(const std::string& id) override { folderId_ = id; }
  std::string StoreID() override { return storeId_; }
  void SetStoreID(const std::string& id) override { storeId_ = id; }

  void SetEnabled(bool enabled) override { Enabled = enabled; }

 private:
  // The session's services; raises 91 once a bound session has ended.
  FolderClassServices& Services();
  void ResolveParent();
  std::string DefaultKeyField(std::string& stored, bool primary, std::size_t association);
  std::string SingularOf(const std::string& text);

  FolderClassServices& services_;
  std::weak_ptr<const void> session_;
  bool sessionBound_ = false;
  std::string folderItems_;
  std::string folderItem_;
  clsPermissions permissions_;
  std::string associatingKeyField_;
  std::string associatedKeyField_;
  std::string defaultField_;
  std::string folderAlias_;
  Variant mapiFolder_ = Variant::Nothing();
  Variant folder_ = Variant::Nothing();
  std::string folderPath_;
  Variant parentFolder_ = Variant::Nothing();
  std::string parentFolderAlias_;
  std::string folderId_;
  std::string storeId_;
};
using FolderClassPtr = std::shared_ptr<clsFolder>;

}  // namespace qv::folders
