/*
 * Works through one conflict in a fixed order: find the conflicted item, compare its embedded
 * versions with it by search key, delete the copies and save, then deal with the flag and the
 * notice. Calls into the mail client run inside Try, so a failure shows up as an unset value or as
 * a lowered success flag, not as an exception. That success flag is the gate between the two
 * halves: once it is lowered, the conflict flag and the notice are not touched. Cancel is tested
 * between the phases and after each attachment.
 */
#include "addin/stores/conflict_cleanup.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::stores {

namespace {

// A binary value as hexadecimal text, through MAPIUtils' conversion.
std::string ConflictHex(const Variant& utils, const Variant& bytes) {
  if (bytes.IsString()) return bytes.ToString();
  return CallMember(utils, "HrArrToString", {bytes}).ToString();
}

}  // namespace

void ConflictCleanup::Pump() { modQVL::DoEvents(tracer_); }

Variant ConflictCleanup::NameSpace() { return CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")}); }

void ConflictCleanup::ResolveConflictMessage(const Variant& item) {
  // A cancel test that itself fails counts as "not cancelled", so the work goes on.
  const auto cancelled = [&] { return ValueOr([&] { return cancel_.CancelRequested(); }, false); };
  const Variant utils = MAPIUtils(objects_);
  Pump();

  bool isNotice = false;
  // When the class cannot be read, the item is treated as the conflicted item itself, and so is
  // not deleted as a notice.
  Try([&] { isNotice = GetMember(item, "MessageClass").ToString() == kConflictNoticeClass; });

  Variant conflicted = Variant::Nothing();
  if (!isNotice) {
    conflicted = item;
  } else {
    Variant safe = Variant::Nothing();
    Try([&] {
      bool save = false;
      safe = identity_.SafeItem(item, save);
    });
    if (cancelled()) return;
    // The notice supplies only the entry ID, so the look-up uses the store of the root folder. If
    // a step fails, `conflicted` stays Nothing and the method returns with the notice left in
    // place.
    Try([&] {
      std::string id = ConflictHex(utils, GetMember(safe, "Fields", {Variant::Long(kPR_CONFLICT_ENTRYID)}));
      std::string storeId = GetMember(root_.QuorvelFolder(), "StoreID").ToString();
      conflicted = CallMember(NameSpace(), "GetItemFromID", {Variant(id), Variant(storeId)});
    });
  }
  if (cancelled() || !conflicted.HoldsObject()) return;

  // Every step below must succeed before the conflict counts as resolved.
  bool allSucceeded = true;
  Pump();
  std::string key;
  Try([&] { key = identity_.SearchKey(conflicted); });
  std::vector<Variant> duplicates;
  Pump();

  long count = 0;
  Variant attachments = Variant::Nothing();
  Try([&] {
    attachments = GetMember(conflicted, "Attachments");
    count = GetMember(attachments, "Count").ToLong();
  });
  if (count >= 2) {
    std::unique_ptr<win::PrivateTempFolder> folder;
    long counter = 0;
    for (long i = 1; i <= count; ++i) {
      Variant attachment = Variant::Nothing();
      std::int32_t type = 0;
      Try([&] {
        attachment = CallMember(attachments, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        type = GetMember(attachment, "Type").ToLong();
      });
      if (type == kEmbeddedItemAttachment) {
        ++counter;
        const bool compared = Try([&] {
          // The folder is made at the first embedded version, so an item with only ordinary
          // attachments creates none.
          if (!folder) folder = std::make_unique<win::PrivateTempFolder>("quorvel-conflict-");
          const std::string path = folder->File("version-" + std::to_string(counter) + ".msg");
          CallMember(attachment, "SaveAsFile", {Variant(path)});
          Variant version = CallMember(utils, "GetItemFromMsgFile", {Variant(path), Variant(false)});
          // The error-code form does not throw, so a file that cannot be removed yet does not make
          // the comparison count as failed.
          std::error_code ec;
          std::filesystem::remove(path, ec);
          // Raising leaves the enclosing Try, which makes `compared` false and closes the way to
          // the flag.
          if (!version.HoldsObject()) Raise(5, "ResolveConflictMessage", "The version cannot be opened");
          std::string versionKey =
              ConflictHex(utils, GetMember(version, "Fields", {Variant::Long(kConflictSearchKeyTag)}));
          // Copies are only collected here, because deleting inside the loop would shift the
          // positions: with three attachments, removing number 1 makes the old number 2 the new
          // number 1, and i = 2 would pass it by. An empty key matches nothing, so two unreadable
          // keys are not taken for equal.
          if (!key.empty() && versionKey == key) duplicates.push_back(attachment);
        });
        if (!compared) allSucceeded = false;
      }
      if (cancelled()) return;
    }
  }

  if (!duplicates.empty()) {
    for (const Variant& attachment : duplicates) {
      if (!Try([&] { CallMember(attachment, "Delete"); })) {
        allSucceeded = false;
        break;
      }
    }
    if (!Try([&] { CallMember(conflicted, "Save"); })) allSucceeded = false;
  }

  if (cancelled()) return;
  Pump();
  if (!allSucceeded) return;

  bool inConflict = true;
  Try([&] {
    inConflict = CallMember(utils, "HrGetOneProp", {conflicted, Variant::Long(kPR_CONFLICT_FLAG)}).ToBool();
  });
  if (inConflict) {
    const bool cleared = Try([&] {
      CallMember(utils, "HrSetOneProp", {conflicted, Variant::Long(kPR_CONFLICT_FLAG), Variant(false), Variant(true)});
    });
    if (cleared && isNotice) {
      Try([&] { CallMember(item, "Delete"); });
      Pump();
    }
  } else if (isNotice) {
    // Default folder 3 is Outlook's Deleted Items. If either entry ID cannot be read, the Try ends
    // before the Delete and the notice stays.
    Try([&] {
      std::string noticeFolder = GetMember(GetMember(item, "Parent"), "EntryID").ToString();
      std::string deletedItems =
          GetMember(CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(3)}), "EntryID").ToString();
      if (noticeFolder != deletedItems) CallMember(item, "Delete");
    });
  }
}

}  // namespace qv::stores
