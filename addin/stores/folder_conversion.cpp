/*
 * Carries folders and items between the client's object model and CDO by reading entry and store
 * IDs on one side and opening them on the other. The folder conversions ask the session's folder
 * classes first, since a class keeps both forms, and turn to CDO or the NameSpace when no class
 * can answer; OutlookFolder2MapiFolder also fills classes for mailbox folders. SafeEntryID
 * supplies the ID by which OutlookMessage2MapiMessage opens a message, and IsSameFolderOrItem
 * falls back on MapiFolder2OutlookFolder when search keys do not match. Most automation calls run
 * inside Try, so a failure leaves the Nothing or empty start value standing.
 */
#include "addin/stores/folder_conversion.h"

#include <string_view>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/target.h"
#include "platform/redemption/safeitem.h"

namespace qv::stores {

namespace {

constexpr const char* kConversionModule = "modQVL";
constexpr const char* kUseStandardOutlookId = "Use Standard Outlook ID";

// A held object names its own class, while a plain value goes through TypeNameOf, so callers may
// pass a value that holds no object.
std::string ConversionTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : TypeNameOf(v); }

// A client item: a type name in lower case like "*item", not a safe item
// nor a Redemption MessageItem. Told by the name's ends, which is what the
// patterns ask: a linked item's id is asked at every link.
bool ConversionIsClientItem(std::string_view lower) {
  // "MailItem" arrives as "mailitem" and passes; "safemailitem" has the same ending but is turned
  // away by its start. These comparisons regard case, so the caller must lower the name first.
  return lower.ends_with("item") && !lower.starts_with("safe") && !lower.starts_with("messageitem");
}

// A Redemption MAPIFolder bound to the object, or Nothing.
Variant ConversionRedemptionFolder(const Variant& object) {
  Variant wrapper = Variant::Nothing();
  Try([&] {
    Variant made(CreateObject("Redemption.MAPIFolder"));
    LetMember(made, "Item", object);
    // Handed over only after Item is set, so a wrapper whose binding failed does not reach the
    // caller.
    wrapper = made;
  });
  return wrapper;
}

}  // namespace

// A value read through Fields as text: a CDO Field's Value (hexadecimal
// text for binary), a Byte array turned into hexadecimal text by MAPIUtils,
// any other value as its text.
std::string FolderConversion::KeyText(const Variant& value) {
  // The Field is unwrapped first so that the array test sees its value and not the object. Nothing
  // here catches an error, so each caller runs this inside Try.
  Variant v = value;
  if (v.HoldsObject()) v = GetMember(v, "Value");
  if (v.IsArray()) return CallMember(MAPIUtils(ctx_.objects), "HrArrToString", {v}).ToString();
  return v.IsEmpty() ? std::string() : v.ToString();
}

std::string FolderConversion::SafeEntryID(const Variant& object) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "SafeEntryID", object);
  if (!object.HoldsObject()) return {};
  const std::string typeName = ConversionTypeName(object);
  const std::string lower = vb::LCase(typeName);
  // "mapifolder" is the client's folder class; a CDO folder is called "Folder" and therefore takes
  // the general branch in both halves below.
  const bool clientObject = ConversionIsClientItem(lower) || lower == "mapifolder";
  std::string id;
  if (ctx_.loaded.Flag(kUseStandardOutlookId)) {
    if (clientObject) {
      Try([&] { id = GetMember(object, "EntryID").ToString(); });
    } else if (lower == "message") {
      Try([&] { id = GetMember(object, "ID").ToString(); });
    } else if (!Try([&] { id = GetMember(object, "EntryID").ToString(); }) &&
               !Try([&] { id = GetMember(object, "ID").ToString(); })) {
      Try([&] { id = KeyText(CallMember(object, "Fields", {Variant::Long(tag::kEntryId)})); });
    }
    return id;
  }
  // Without the parameter the id is read through `target`, which stays Nothing when the safe form
  // cannot be made.
  Variant target = Variant::Nothing();
  if (clientObject) {
    bool save = false;
    Try([&] { target = ctx_.identity.SafeItem(object, save); });
  } else if (lower == "message") {
    target = object;
  } else {
    Try([&] {
      Variant made(CreateObject("Redemption.SafeMailItem"));
      LetMember(made, "Item", object);
      target = made;
    });
  }
  // A safe item's id is read as its bytes and written as hexadecimal text
  // at once: through Fields each byte became a Variant of an array that
  // HrArrToString read back out (a linked item's id is asked at every
  // link). The same read of the same property, so the same text.
  Try([&] {
    // Only the SafeItem class of this program can be read directly. A target of another class
    // gives a null pointer here and is read by automation through Fields.
    const auto safe = target.IsObject() ? std::dynamic_pointer_cast<redemption::SafeItem>(target.AsObject()) : nullptr;
    if (safe) {
      const std::optional<mapi::PropValue> value = mapi::TargetOf(safe->Msg())->Read(tag::kEntryId);
      // The property can come back with another type than binary; KeyText then turns that value
      // into text in the same way as a value read through Fields.
      if (value && value->Type() == mapi::PT_BINARY) {
        id = mapi::ToHex(value->Bin());
      } else {
        id = value ? KeyText(mapi::ToVariant(*value, mapi::BinaryForm::ByteArray)) : std::string();
      }
    } else {
      id = KeyText(CallMember(target, "Fields", {Variant::Long(tag::kEntryId)}));
    }
  });
  // Two hexadecimal characters stand for one byte, so 48 characters (24 bytes) are looked at again
  // and 50 (25 bytes) are kept. If the client's EntryID cannot be read, the short id remains the
  // answer.
  if (!id.empty() && id.size() < 50) {
    Variant root = QuorvelFolderOf(ctx_.objects);
    if (root.HoldsObject() && classes_.IsPSTstore(root))
      Try([&] { id = GetMember(GetMember(target, "Item"), "EntryID").ToString(); });
  }
  return id;
}

Variant FolderConversion::OutlookFolder2MapiFolder(const Variant& folder, Variant& session) {
  // The nested call neither looks up a folder class nor stores its result in one, which ends the
  // recursion after one level. It also leaves `session` as it was.
  if (converting_) {
    // A call made while one runs (through the folder-class lookup): straight
    // to CDO.
    Variant cdoFolder = Variant::Nothing();
    Try([&] {
      cdoFolder = CallMember(CdoSession(ctx_.objects), "GetFolder",
                             {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
    });
    return cdoFolder;
  }
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "OutlookFolder2MapiFolder", folder);
  converting_ = true;
  // Clears the flag on each way out, an exception included. Left set, it would send later
  // conversions straight to CDO, past the folder classes.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{converting_};

  if (!folder.HoldsObject()) return Variant::Nothing();
  // Kept beyond the lookup: further down it decides whether a temporary class must be added or the
  // one found can take the result.
  FolderClassPtr folderClass;
  Try([&] { folderClass = ctx_.folders.GetFolderClassByFolder(folder); });
  if (folderClass) {
    Variant kept = Variant::Nothing();
    Try([&] {
      Variant cdoFolder = folderClass->MAPIFolder();
      // The class's CDO folder counts only while its client folder has the EntryID asked for, so a
      // class that now keeps another folder does not answer for this one.
      if (cdoFolder.HoldsObject() &&
          GetMember(folderClass->Folder(), "EntryID").ToString() == GetMember(folder, "EntryID").ToString()) {
        kept = cdoFolder;
      }
    });
    if (kept.HoldsObject()) return kept;
  }
  // Reached only when no class had the answer, so after a hit above the caller's `session` is
  // still what it passed in.
  if (!session.HoldsObject()) session = CdoSession(ctx_.objects);
  Variant result = Variant::Nothing();
  Try([&] { result = CallMember(session, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")}); });
  if (!result.HoldsObject()) return Variant::Nothing();
  if (ctx_.objects.StartupComplete) {
    Variant store = classes_.GetInfoStoreFromObject(folder);
    if (store.HoldsObject() && classes_.IsMailboxStore(store)) {
      if (!folderClass) {
        Try([&] {
          const std::string name = GetMember(folder, "Name").ToString();
          // Add replaces an entry under the same key, so two mailbox folders that are both named
          // "Inbox" share the key "[Inbox]" and the later one added holds it. A name that cannot
          // be read adds no class.
          folderClass = ctx_.folders.Add("[" + name + "]");
        });
      }
      if (folderClass) {
        Try([&] {
          // Searching backwards from position 0 can match only at the start: "[Inbox]" passes and
          // "Inbox" does not. A class under an ordinary alias thus keeps its folders, and only a
          // temporary one is overwritten.
          if (folderClass->FolderAlias().rfind('[', 0) == 0) {
            folderClass->SetFolder(folder);
            folderClass->SetMAPIFolder(result);
          }
        });
      }
    }
  }
  return result;
}

Variant FolderConversion::OutlookMessage2MapiMessage(const Variant& item, std::string& storeId) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "OutlookMessage2MapiMessage", item);
  // A caller that knows the store passes its ID and saves this read. When the read fails the ID
  // stays empty, and GetMessage is still tried with it.
  if (storeId.empty()) Try([&] { storeId = GetMember(GetMember(item, "Parent"), "StoreID").ToString(); });
  if (!item.HoldsObject()) return Variant::Nothing();
  Variant message = Variant::Nothing();
  Try([&] { message = CallMember(CdoSession(ctx_.objects), "GetMessage", {Variant(SafeEntryID(item)), Variant(storeId)}); });
  return message.HoldsObject() ? message : Variant::Nothing();
}

Variant FolderConversion::MapiFolder2OutlookFolder(const Variant& cdoFolder) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "MapiFolder2OutlookFolder", cdoFolder);
  if (!cdoFolder.HoldsObject()) return Variant::Nothing();
  std::string entryId, storeId;
  Try([&] { entryId = FieldValue(cdoFolder, tag::kEntryId).ToString(); });
  Try([&] { storeId = GetMember(cdoFolder, "StoreID").ToString(); });
  Variant result = Variant::Nothing();
  Variant root = QuorvelFolderOf(ctx_.objects);
  // The classes are scanned only for folders of the root's store; a store ID that cannot be
  // compared counts as another store.
  if (ctx_.objects.StartupComplete && root.HoldsObject() &&
      ValueOr([&] { return GetMember(root, "StoreID").ToString() == storeId; }, false)) {
    std::vector<FolderClassPtr> classes;
    Try([&] { classes = ctx_.folders.Classes(); });
    for (const auto& folderClass : classes) {
      std::string classId;
      // A class whose FolderID cannot be read is passed over. The first match ends the scan even
      // when that class keeps no folder, and GetFolderFromID then takes over.
      if (!Try([&] { classId = folderClass->FolderID(); }) || classId != entryId) continue;
      Try([&] {
        Variant kept = folderClass->Folder();
        if (kept.HoldsObject()) result = kept;
      });
      break;
    }
  }
  if (!result.HoldsObject()) {
    Try([&] {
      result = CallMember(NameSpaceOf(ctx_.objects), "GetFolderFromID", {Variant(entryId), Variant(storeId)});
    });
  }
  return result.HoldsObject() ? result : Variant::Nothing();
}

bool FolderConversion::IsSameFolderOrItem(const Variant& first, const Variant& second) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "IsSameFolderOrItem", first);
  // Folders are wrapped in a Redemption MAPIFolder; other objects have no
  // wrapper and stand for themselves, a client item as its safe item.
  auto wrap = [&](const Variant& object, bool& redemption) {
    redemption = false;
    // The pattern takes in both the client's "MAPIFolder" and CDO's "Folder". `redemption` tells
    // the key reads below whether a wrapper was really made.
    if (!object.HoldsObject() || !vb::Like(ConversionTypeName(object), "*Folder")) return Variant::Nothing();
    Variant wrapper = ConversionRedemptionFolder(object);
    redemption = wrapper.HoldsObject();
    return wrapper;
  };
  bool firstFolder = false, secondFolder = false;
  Variant a = wrap(first, firstFolder);
  if (!a.HoldsObject()) {
    bool save = false;
    a = vb::Like(ConversionTypeName(first), "*Item") ? ValueOr([&] { return ctx_.identity.SafeItem(first, save); },
                                                               Variant::Nothing())
                                                     : first;
  }
  Variant b = wrap(second, secondFolder);
  if (!b.HoldsObject()) {
    bool save = false;
    b = ConversionTypeName(second) == "MAPIFolder"
            ? ValueOr([&] { return ctx_.identity.SafeItem(second, save); }, Variant::Nothing())
            : second;
  }
  // One side in a personal folders file is enough to settle the question by ID; search keys are
  // then not consulted, even if the IDs differ.
  if ((a.HoldsObject() && classes_.IsPSTstore(a)) || (b.HoldsObject() && classes_.IsPSTstore(b))) {
    auto idOf = [](const Variant& object) {
      return HasMember(object, "ID") ? GetMember(object, "ID").ToString() : GetMember(object, "EntryID").ToString();
    };
    bool same = false;
    Try([&] {
      const std::string idA = idOf(a);
      // An empty first ID makes the answer False, so two objects without a readable ID do not pass
      // as equal.
      same = !idA.empty() && idA == idOf(b);
    });
    return same;
  }
  if (!a.HoldsObject() || !b.HoldsObject()) return false;
  std::string keyA, keyB;
  const Variant searchKey = Variant::Long(tag::kSearchKey);
  // When just one side is a wrapped folder, only its key is read. With a folder first and an item
  // second, keyA is filled, keyB stays empty and the two cannot match. With two wrapped folders,
  // or none, both keys are read.
  if (firstFolder || !secondFolder) Try([&] { keyA = KeyText(CallMember(a, "Fields", {searchKey})); });
  if (secondFolder || !firstFolder) Try([&] { keyB = KeyText(CallMember(b, "Fields", {searchKey})); });
  // Keys that could not be read say nothing about the objects.
  if (!keyA.empty() && keyA == keyB) return true;
  // The names tested are those of the objects passed in, not of their wrappers, which is why the
  // originals are converted here.
  if (ConversionTypeName(first) == "Folder" && ConversionTypeName(second) == "Folder") {
    Variant clientA = MapiFolder2OutlookFolder(first);
    Variant clientB = MapiFolder2OutlookFolder(second);
    if (clientA.HoldsObject() && clientB.HoldsObject()) {
      return ValueOr(
          [&] { return GetMember(clientA, "EntryID").ToString() == GetMember(clientB, "EntryID").ToString(); }, false);
    }
  }
  return false;
}

Variant FolderConversion::GetDefaultFolderFromFolder(const Variant& store, const Variant& folder, std::int32_t number) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "GetDefaultFolderFromFolder", folder);
  Variant session = CdoSession(ctx_.objects);
  Variant userStore = Variant::Nothing();
  // A default folder of the session leads to the user's own store, against which the given store
  // is compared.
  Try([&] { userStore = classes_.GetInfoStoreFromObject(CallMember(session, "GetDefaultFolder", {Variant::Long(1)})); });
  std::string storeId;
  Try([&] { storeId = GetMember(store, "ID").ToString(); });
  // An error while reading the user's store ID counts as another user's store.
  const bool ownStore = ValueOr([&] { return storeId == GetMember(userStore, "ID").ToString(); }, false);
  if (ownStore) {
    // CDO numbers its default folders in its own way.
    const std::int32_t cdoNumber = CdoDefaultFolderNumber(number);
    // A negative number is taken to mean that CDO has no counterpart for the client's number.
    if (cdoNumber < 0) return Variant::Nothing();
    Variant own = Variant::Nothing();
    Try([&] { own = CallMember(session, "GetDefaultFolder", {Variant::Long(cdoNumber)}); });
    return own.HoldsObject() ? own : Variant::Nothing();
  }
  std::string owner;
  Try([&] { owner = FieldValue(store, tag::kMailboxOwnerName).ToString(); });
  if (owner.empty()) Try([&] { owner = GetMember(classes_.GetStoreOwnerAddressEntry(storeId), "Name").ToString(); });
  Variant shared = Variant::Nothing();
  Try([&] {
    Variant resolved = ctx_.addresses.ResolveRecipient(owner, true);
    if (!resolved.HoldsObject()) return;
    Variant nameSpace = NameSpaceOf(ctx_.objects);
    // The resolved recipient serves only as a test that the name can be resolved; the folder is
    // requested with a recipient the NameSpace makes from the same text.
    Variant recipient = CallMember(nameSpace, "CreateRecipient", {Variant(owner)});
    shared = CallMember(nameSpace, "GetSharedDefaultFolder", {recipient, Variant::Long(number)});
  });
  if (!shared.HoldsObject()) return Variant::Nothing();
  // The given folder is read as a CDO object (ID) and the shared one as a client object (EntryID).
  // In the user's own store `folder` plays no part.
  const bool same = ValueOr(
      [&] { return GetMember(folder, "ID").ToString() == GetMember(shared, "EntryID").ToString(); }, false);
  if (!same) return Variant::Nothing();
  // The parameter is a reference that is written back, so it needs a variable; Nothing makes the
  // conversion use the shared CDO session.
  Variant noSession = Variant::Nothing();
  return OutlookFolder2MapiFolder(shared, noSession);
}

Variant FolderConversion::ValidMAPIfolder(const Variant& folder) {
  modQVL::TraceScope trace(ctx_.tracer, kConversionModule, "ValidMAPIfolder", folder);
  std::string id;
  // The read itself is the test: the ID is dropped and the folder goes back as it was given.
  Try([&] { id = RedemptionFolderHex(ctx_.objects, folder, tag::kEntryId); });
  return id.empty() ? Variant::Nothing() : folder;
}

}  // namespace qv::stores
