// The two deferred actions of clsTimer that reach into the session: a contact
// made from text, and an item opened a little later. Every step is passed
// over when it fails, so an item that cannot be found is simply not opened.
#include <string>
#include <vector>

#include "addin/runtime/timer_object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/event_loop.h"

namespace qv {

namespace {

constexpr const char* kNewContact = "New Contact";
constexpr const char* kContactsAlias = "Contacts";
constexpr std::int32_t kPrSmtpAddress = 0x39FE001E;

std::string PartAt(const std::vector<std::string>& parts, std::size_t i) { return i < parts.size() ? parts[i] : ""; }

// The platform's own pump, not the guarded one: the item's window must get
// its messages whoever asked for the item.
void PumpWaitingMessages() {
  Try([] { win::CurrentLoop().DoEvents(win::EventLoop::Nesting::Allow); });
}

}  // namespace

void clsTimer::CreateContactFromCustomData() {
  try {
    if (customData_.IsEmpty() || (customData_.Type() == VarType::String && customData_.AsString().empty())) return;
    SetEnabled(false);
    runtime::SessionObjects& objects = neighbours_.objects;
    std::string text;
    Try([&] { text = customData_.ToString(); });
    // Full name; e-mail address; EntryID[;LinkMail=<mail's EntryID>]
    const auto parts = vb::Split(text, ";");
    const std::string fullName = PartAt(parts, 0);
    std::string address = PartAt(parts, 1);
    const std::string entryId = PartAt(parts, 2);

    Variant contact = Variant::Nothing();
    if (!entryId.empty()) {
      std::string storeId;
      Try([&] {
        if (objects.General) storeId = GetMember(objects.General->QuorvelFolder(), "StoreID").ToString();
      });
      contact = neighbours_.items.GetItemFromID(entryId, storeId);
    } else {
      Variant folder;
      Try([&] { folder = neighbours_.folders.FolderByAlias(kContactsAlias); });
      Try([&] { contact = CallMember(GetMember(folder, "Items"), "Add"); });
      Try([&] { LetMember(contact, "FullName", Variant(fullName)); });
      if (vb::Like(vb::LCase(address), "*/cn*")) {  // an Exchange address
        Variant recipient = Variant::Nothing();
        Try([&] { recipient = neighbours_.recipients.ResolveRecipient(address, true); });
        Try([&] {
          const std::string smtp =
              GetMember(GetMember(recipient, "AddressEntry"), "Fields", {Variant(kPrSmtpAddress)}).ToString();
          if (!smtp.empty()) address = smtp;
        });
      }
      Try([&] { LetMember(contact, "Email1Address", Variant(address)); });
    }

    neighbours_.state.ActivityState = Variant(kNewContact);
    Try([&] {
      if (!objects.General) return;
      Variant inspector = objects.General->ActiveInspector();
      if (inspector.IsNothing()) return;
      Variant item = GetMember(inspector, "CurrentItem");
      const std::string link =
          GetMember(item, "EntryID").ToString() + ";" + GetMember(GetMember(item, "Parent"), "StoreID").ToString();
      LetMember(contact, "User1", Variant(link));
    });
    Try([&] { CallMember(contact, "Display"); });
    if (entryId.empty()) {
      // The form's own code may have changed the name while the window opened.
      Try([&] { LetMember(contact, "FullName", Variant(fullName)); });
      Try([&] { neighbours_.itemChanges.ClearItemChanged(contact); });
    }
    neighbours_.state.ActivityState = Variant();
    customData_ = Variant();
  } catch (const AutomationError&) {
    // Every error of a deferred action is passed over.
  }
}

void clsTimer::OpenDeferredItem() {
  try {
    if (!OpenItemSet()) return;
    SetEnabled(false);
    Variant item = Variant::Nothing();
    if (openItem_.IsObject()) {
      item = openItem_;
      openItem_ = Variant();
    } else {
      const auto parts = vb::Split(openItem_.AsString(), ";");
      item = neighbours_.items.GetItemFromID(PartAt(parts, 0), PartAt(parts, 1));
    }
    Try([&] { CallMember(item, "Display"); });
    PumpWaitingMessages();
    Try([&] { CallMember(GetMember(item, "GetInspector"), "Activate"); });
    PumpWaitingMessages();
    customData_ = Variant();
  } catch (const AutomationError&) {
    // Every error of a deferred action is passed over.
  }
}

}  // namespace qv
