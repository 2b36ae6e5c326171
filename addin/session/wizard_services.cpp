/*
 * Answers the setup wizard by working on the Outlook and CDO session objects through late-bound
 * member calls. The store work finds a root folder from its marker message, renews the CDO session
 * and clears the folder classes' CDO folders; the window's questions are answered from the same
 * session objects. Steps that may fail on a single store or folder run inside Try and leave a
 * default behind, while calls outside Try let their errors reach the wizard.
 */
#include "addin/session/wizard_services.h"

#include <filesystem>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/common_dialog_object.h"
#include "addin/runtime/message_pump.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

// The root marker's folder: its PR_PARENT_ENTRYID.
constexpr std::int32_t kWizardMarkerParentTag = 0x0E090102;
// The public folder a favourite or a cached copy stands for.
constexpr std::int32_t kWizardOnlineEntryTag = 0x663C0102;
// OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST.
constexpr std::int32_t kWizardPstDialogFlags = 6144;

// Raises instead of returning null, so callers may use the result without a check.
std::shared_ptr<clsCDO> WizardCdo(const runtime::SessionObjects& objects) {
  auto cdo = stores::CdoOf(objects);
  if (!cdo) Raise(err::ObjectNotSet, "frmSelectFolder", "The CDO session wrapper is not made yet");
  return cdo;
}

}  // namespace

Variant SessionWizardStores::RootFolderBelow(const Variant& folder) {
  Variant found = Variant::Nothing();
  // If any step raises, found keeps its initial Nothing, so an unreadable marker looks the same to
  // the caller as a missing one.
  Try([&] {
    Variant marker =
        rootTest_.FindMessageBySubjectAndType(folder, stores::kRootMarkerSubject, "", false, false, "");
    if (!marker.HoldsObject()) return;
    const std::string parentId = stores::FieldValue(marker, kWizardMarkerParentTag).ToString();
    const Variant storeId = GetMember(marker, "StoreID");
    found = CallMember(stores::NameSpaceOf(objects_), "GetFolderFromID", {Variant(parentId), storeId});
  });
  return found.HoldsObject() ? found : Variant::Nothing();
}

void SessionWizardStores::RenewCdoSession() {
  auto cdo = stores::CdoOf(objects_);
  // Logoff and Logon each have their own Try, so a failed logoff does not prevent the new logon.
  if (cdo) Try([&] { cdo->Logoff(); });
  modQVL::DoEvents(tracer_);
  if (cdo) Try([&] { cdo->Logon(); });
  modQVL::DoEvents(tracer_);
}

void SessionWizardStores::DropCdoFolders() {
  // If the classes cannot be listed, the fallback is an empty vector and the loop does nothing.
  for (const stores::FolderClassPtr& folderClass : ValueOr([&] { return folderSet_.Classes(); },
                                                           std::vector<stores::FolderClassPtr>())) {
    // Caught for each class, so one that refuses does not keep the rest from dropping their
    // folders.
    Try([&] { folderClass->SetMAPIFolder(Variant::Nothing()); });
    modQVL::DoEvents(tracer_);
  }
}

std::string SessionWizardFolders::SetupAs() { return stores::SetupAsOf(objects_); }

bool SessionWizardFolders::CdoOnline() { return WizardCdo(objects_)->OnLine(); }

std::string SessionWizardFolders::PublicFolderEntryId(const Variant& folder) {
  return stores::RedemptionFolderHex(objects_, folder, kWizardOnlineEntryTag);
}

bool SessionWizardFolders::HasExchangeStore() {
  Variant infoStores = GetMember(stores::CdoSession(objects_), "InfoStores");
  const std::int32_t count = GetMember(infoStores, "Count").ToLong();
  // The collection counts from 1. With three stores of which the second cannot be read, exchange
  // stays false for it and the third is still examined.
  for (std::int32_t i = 1; i <= count; ++i) {
    bool exchange = false;
    Try([&] {
      Variant store = CallMember(infoStores, "Item", {Variant::Long(i)});
      exchange = vb::Like(vb::LCase(GetMember(store, "ProviderName").ToString()), "*exchange*");
    });
    if (exchange) return true;
  }
  return false;
}

Variant SessionWizardFolders::TopPublicFolder() {
  // Taken outside the Try, so a missing clsCDO raises, whereas a missing folder gives Nothing.
  auto cdo = WizardCdo(objects_);
  Variant top = Variant::Nothing();
  Try([&] {
    Variant store = CallMember(GetMember(stores::NameSpaceOf(objects_), "Folders"), "Item",
                               {Variant(cdo->PublicStoreName())});
    top = CallMember(GetMember(store, "Folders"), "Item", {Variant(cdo->AllPublicFoldersName())});
  });
  return top.HoldsObject() ? top : Variant::Nothing();
}

std::optional<std::string> SessionWizardFolders::ChoosePstFile(const std::string& initialFolder) {
  return dialogs::ChooseFileToOpen(
      hooks_, {"Choose PST File", kWizardPstDialogFlags, initialFolder, "Personal Folders (*.PST)|*.PST"});
}

}  // namespace qv::session
