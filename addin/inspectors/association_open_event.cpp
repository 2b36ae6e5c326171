#include "addin/inspectors/association_helpers.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/trace_execution.h"
#include "platform/windows/message_box.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

// The user's default folders that give an item without a folder alias its
// alias (olFolderCalendar, olFolderOutbox, olFolderTasks).
constexpr std::int32_t kOpenEventCalendar = 9;
constexpr std::int32_t kOpenEventOutbox = 4;
constexpr std::int32_t kOpenEventTasks = 13;

// The steps of the open event: a failure ends the event until the opening
// item has had to be saved; from then on a failing step is passed over and a
// condition that cannot be evaluated counts as holding.
struct OpenEventSteps {
  bool skipping = false;
  template <class F>
  void Run(F&& step) {
    if (skipping) {
      Try(std::forward<F>(step));
    } else {
      std::forward<F>(step)();
    }
  }
  template <class F>
  bool Holds(F&& condition) {
    return skipping ? qv::Holds(std::forward<F>(condition)) : static_cast<bool>(std::forward<F>(condition)());
  }
};

bool OpenEventIsContact(const Variant& item) {
  return vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Contact*");
}

}  // namespace

std::string AssociationHelpers::Prefix() {
  std::string prefix;
  if (!Try([&] { prefix = n_.prefix.Prefix(); })) prefix = runtime::kDefaultFieldPrefix;
  return prefix;
}

bool AssociationHelpers::IsNew(const Variant& item) {
  const std::string entryId = runtime::StoredEntryID(item);
  return entryId.empty() || modQVL::IsItemIDNew(n_.tracer, entryId);
}

void AssociationHelpers::Save(const Variant& item) {
  bool retry = false;
  n_.save.CommonSaveEventHandler(item, retry);
}

std::string AssociationHelpers::AliasOfDefaultFolder(const Variant& item) {
  const std::string folderId = runtime::StoredEntryID(GetMember(item, "Parent"));
  if (folderId.empty()) return {};
  const Variant nameSpace = GetMember(n_.objects.Application, "Session");
  auto isDefault = [&](std::int32_t which) {
    return runtime::StoredEntryID(CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(which)})) == folderId;
  };
  if (isDefault(kOpenEventCalendar)) return "Appointments";
  if (isDefault(kOpenEventOutbox)) return n_.systemAliases.SystemFolderAlias("E-mail");
  if (isDefault(kOpenEventTasks)) return "Tasks";
  return {};
}

bool AssociationHelpers::CommonAssociatedOpenEvent(const Variant& associated, const Variant& item,
                                                   const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "CommonAssociatedOpenEvent");
  OpenEventSteps steps;
  bool result = true;
  const auto failed = CaughtError([&] {
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    std::string alias = w.Alias();
    const std::string associatedAlias = w.AssociatedAlias();
    if (alias.empty()) alias = AliasOfDefaultFolder(item);

    if (!associated.HoldsObject() || n_.activation.ActivateFromFolder()) return;
    if (!IsNew(item)) return;

    if (runtime::StoredEntryID(associated).empty()) {
      steps.skipping = true;
      Try([&] { Save(associated); });
      if (runtime::StoredEntryID(associated).empty()) {
        runtime::ShowMessage(n_.boxes, kUnableToSaveExistingItem, win::mb::Exclamation);
        result = false;
        return;
      }
    }

    // The fields the folder classes define for the two items.
    steps.Run([&] {
      const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias, "");
      if (steps.Holds([&] { return folderClass.HoldsObject() &&
                                       runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).ReturnCustomFields;
                              })) {
        n_.fieldCopying.ReturnCustomFields(item, associated);
      }
    });
    steps.Run([&] { n_.fieldCopying.ReturnDefaultFields(alias, associatedAlias, item, associated); });

    TakeOverLinks(associated, item, alias, associatedAlias, steps.skipping);

    steps.Run([&] { n_.fieldCopying.ReturnDefaultField(item, associated, alias); });
    if (steps.Holds([&] { return !runtime::StoredEntryID(item).empty(); })) return;

    // A new item keeps its opening item's EntryID in the pair's key field.
    steps.Run([&] {
      const Variant pairClass = n_.folderClasses.FolderClassByAlias(alias, associatedAlias);
      if (!pairClass.HoldsObject()) return;
      const std::string keyField = runtime::RequireAddinObject<runtime::FolderClassFace>(pairClass).AssociatedKeyField();
      if (steps.Holds([&] { return !keyField.empty() && AssociationCount(pairClass) == 0; })) {
        n_.properties.WriteUserProperty(item, keyField, Variant(runtime::StoredEntryID(associated)));
      }
    });
  });
  // Before the opening item had to be saved, any failure cancels the open.
  if (failed) return false;
  return result;
}

void AssociationHelpers::TakeOverLinks(const Variant& associated, const Variant& item, const std::string& alias,
                                       const std::string& associatedAlias, bool skipping) {
  OpenEventSteps steps{skipping};
  Variant pairClass = Variant::Nothing();
  steps.Run([&] { pairClass = n_.folderClasses.FolderClassByAlias(associatedAlias, alias); });

  if (pairClass.HoldsObject()) {
    // A pair joined by an association folder of its own gets its links there.
    steps.Run([&] {
      if (steps.Holds([&] {
            return AssociationCount(pairClass) != 2 && OpenEventIsContact(associated) &&
                   !n_.linking.LinkExistsByID(item, associated);
          })) {
        steps.Run([&] { n_.linking.AddLink(item, associated); });
        steps.Run([&] { n_.linking.AddPrimaryLinks(item, associated); });
      }
    });
    return;
  }
  if (!steps.Holds([&] { return OpenEventIsContact(associated); })) return;

  steps.Run([&] {
    if (!steps.Holds([&] { return !n_.linking.LinkExistsByID(item, associated); })) return;
    steps.Run([&] { n_.linking.AddLink(item, associated); });
    steps.Run([&] {
      const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias, "");
      // A folder class that joins entities itself takes no primary links.
      if (steps.Holds([&] {
            return AssociationCount(folderClass) == 0 && !n_.links.IsAncestorFolder(associated, item);
          })) {
        n_.linking.AddPrimaryLinks(item, associated);
      }
    });
  });
  // A journal entry made from a contact names the contact's company.
  steps.Run([&] {
    if (!steps.Holds([&] { return vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Activity*"); })) return;
    const std::string companyName = GetMember(associated, "CompanyName").ToString();
    if (steps.Holds([&] { return GetMember(item, "Companies").ToString().empty() && !companyName.empty(); })) {
      LetMember(item, "Companies", Variant(companyName));
    }
  });
}

}  // namespace qv::inspectors
