/*
 * Represents one folder of the set and opens what belongs to it only when asked: the client
 * folder, its CDO counterpart and its parent. An opened object is kept and reused, while a failed
 * opening is tried again at the next read. Folder and MAPIFolder can each fall back on what the
 * other holds, and ResolveParent ties the parent's alias to its folder. Members reach the session
 * through Services, which raises once a bound session has ended.
 */
#include "addin/folders/folder_class.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

constexpr const char* kFolderClassModule = "clsFolder";

}  // namespace

clsFolder::clsFolder(FolderClassServices& services) : services_(services) {
  modQVL::TraceScope trace(services_.tracer, kFolderClassModule, "Class_Initialize");
}

// The flag is needed besides the weak pointer: a default weak pointer also reads as expired, and
// classes made without a session would raise.
clsFolder::clsFolder(FolderClassServices& services, std::weak_ptr<const void> session)
    : services_(services), session_(std::move(session)), sessionBound_(true) {
  modQVL::TraceScope trace(services_.tracer, kFolderClassModule, "Class_Initialize");
}

FolderClassServices& clsFolder::Services() {
  // A script of another program may keep a class past the session that
  // made it; the services went with that session.
  if (sessionBound_ && session_.expired()) Raise(91, kFolderClassModule, "The folder class's session has ended");
  return services_;
}

clsFolder::~clsFolder() = default;

std::string clsFolder::SingularOf(const std::string& text) {
  return modQVL::Singular(Services().tracer, Services().boxes, text);
}

std::string clsFolder::FolderItems() {
  folderItems_ = folderAlias_;
  return folderItems_;
}

std::string clsFolder::FolderItem() {
  folderItem_ = SingularOf(folderAlias_);
  return folderItem_;
}

// Builds the key field's name on first use and keeps it through the reference. For an association
// whose singular is Contact, the name is the prefix followed by PrimaryContactEntryID. A stored
// name wins, and a key that is not primary gets no default.
std::string clsFolder::DefaultKeyField(std::string& stored, bool primary, std::size_t association) {
  // A class without that association keeps its empty key field: the caller
  // gets the empty name, not a name built from nothing.
  if (!stored.empty() || !primary || Associations.size() <= association) return stored;
  std::string prefix = ValueOr([&] { return Services().prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));
  stored = prefix + "Primary" + SingularOf(Associations[association]) + "EntryID";
  return stored;
}

std::string clsFolder::AssociatingKeyField() {
  return DefaultKeyField(associatingKeyField_, AssociatingKeyIsPrimary, 0);
}

std::string clsFolder::AssociatedKeyField() { return DefaultKeyField(associatedKeyField_, AssociatedKeyIsPrimary, 1); }

// Without a held folder nothing is stored, so a later call can still choose. Otherwise Companies
// gets CompanyName, a contact folder FullName, other classes Subject, and a folder whose class
// cannot be read FullName.
std::string clsFolder::DefaultField() {
  if (!defaultField_.empty() || !HoldsFolder()) return defaultField_;
  if (folderAlias_ == "Companies") {
    defaultField_ = "CompanyName";
  } else {
    std::string messageClass;
    if (Try([&] { messageClass = GetMember(folder_, "DefaultMessageClass").ToString(); })) {
      defaultField_ = messageClass == "IPM.Contact" ? "FullName" : "Subject";
    } else {
      defaultField_ = "FullName";
    }
  }
  return defaultField_;
}

// Tests the client folder with HoldsFolder instead of calling Folder, because Folder itself falls
// back on this method and the two could call each other without end.
Variant clsFolder::MAPIFolder() {
  if (mapiFolder_.HoldsObject()) return mapiFolder_;
  Try([&] {
    Variant session = stores::CdoSession(Services().objects);
    Variant opened;
    if (!folderId_.empty()) {
      opened = CallMember(session, "GetFolder", {Variant(folderId_), Variant(storeId_)});
    } else if (HoldsFolder()) {
      // The client folder's store ID is read from its parent, as the folder
      // class has always done.
      Variant parent = GetMember(folder_, "Parent");
      opened = CallMember(session, "GetFolder", {GetMember(folder_, "EntryID"), GetMember(parent, "StoreID")});
    }
    if (opened.HoldsObject()) mapiFolder_ = opened;
  });
  return mapiFolder_;
}

void clsFolder::SetMAPIFolder(const Variant& cdoFolder) {
  if (cdoFolder.IsObject() && (cdoFolder.IsNothing() || TypeNameOf(cdoFolder) == "Folder")) mapiFolder_ = cdoFolder;
}

bool clsFolder::HoldsFolder() const { return folder_.HoldsObject(); }

Variant clsFolder::Folder() {
  if (HoldsFolder()) return folder_;
  modQVL::DoEvents(Services().tracer);
  Variant opened = Variant::Nothing();
  if (!folderId_.empty()) {
    Try([&] {
      opened = CallMember(stores::NameSpaceOf(Services().objects), "GetFolderFromID",
                          {Variant(folderId_), Variant(storeId_)});
    });
  }
  // The CDO folder supplies the IDs here, which also serves a class that was given a CDO folder
  // but no folder ID.
  if (!opened.HoldsObject()) {
    Variant cdoFolder = MAPIFolder();
    if (cdoFolder.HoldsObject()) {
      Try([&] {
        opened = CallMember(stores::NameSpaceOf(Services().objects), "GetFolderFromID",
                            {GetMember(cdoFolder, "ID"), GetMember(cdoFolder, "StoreID")});
      });
    }
  }
  modQVL::DoEvents(Services().tracer);
  if (opened.HoldsObject()) folder_ = opened;
  return folder_;
}

// A CDO folder is converted to the client's kind; if that fails, the CDO object itself is kept. A
// value that is no object clears the reference.
void clsFolder::SetFolder(const Variant& folder) {
  if (folder.HoldsObject() && TypeNameOf(folder) == "Folder") {
    Variant converted = Variant::Nothing();
    Try([&] { converted = Services().conversions.MapiFolder2OutlookFolder(folder); });
    folder_ = converted.HoldsObject() ? converted : folder;
    return;
  }
  folder_ = folder.IsObject() ? folder : Variant::Nothing();
}

// Works in two steps: a missing alias is found through the folder's parent, then the alias opens
// the parent folder. An alias already set is kept, so the parent follows the alias and not the
// place in the tree.
void clsFolder::ResolveParent() {
  if (parentFolderAlias_.empty() && HoldsFolder() && !parentFolder_.HoldsObject()) {
    Try([&] {
      Variant parent = Services().lookups.GetParentFolderByFolder(folder_);
      if (parent.HoldsObject()) parentFolderAlias_ = Services().lookups.GetAliasByFolder(parent);
    });
  }
  if (!parentFolderAlias_.empty() && !parentFolder_.HoldsObject()) {
    Try([&] {
      Variant parent = Services().lookups.GetFolderByAlias(parentFolderAlias_);
      parentFolder_ = parent.IsObject() ? parent : Variant::Nothing();
    });
  }
}

Variant clsFolder::ParentFolder() {
  if (!parentFolder_.HoldsObject()) ResolveParent();
  return parentFolder_;
}

void clsFolder::SetParentFolder(const Variant& folder) {
  if (!folder.HoldsObject()) {
    // Resolved first so that a still unknown alias is learned before the reference goes; a later
    // ParentFolder can then open the folder again from it.
    ResolveParent();
    parentFolder_ = Variant::Nothing();
    return;
  }
  parentFolder_ = folder;
}

std::string clsFolder::ParentFolderAlias() {
  // Before the session has started, the stored alias is returned without any lookup.
  if (Services().objects.SessionStarted) ResolveParent();
  return parentFolderAlias_;
}

void clsFolder::SetParentFolderAlias(const std::string& alias) {
  ResolveParent();
  parentFolderAlias_ = alias;
}

void clsFolder::SetFolderLabels() {
  Variant folder = Folder();
  if (!folder.HoldsObject()) return;
  Try([&] {
    Variant parent = Services().lookups.GetParentFolderByFolder(folder);
    if (!parent.HoldsObject()) return;  // a top folder of its store keeps its labels
    // The parent's alias is looked up as the labels of a sub-folder need it;
    // the labels themselves give way to the alias-based ones on every read.
    Services().lookups.GetAliasByFolder(parent);
    std::string name = GetMember(folder, "Name").ToString();
    if (name.empty()) name = folderAlias_;
    folderItems_ = name;
    folderItem_ = SingularOf(name);
  });
}

}  // namespace qv::folders
