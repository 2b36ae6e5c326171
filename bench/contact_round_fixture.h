#pragma once
// The contact round's setting, shared by the benchmarks that time a
// person's work on a contact through the whole road of the product in this
// process: a profile with the shipped default folder set filled, the
// program's session on it as `quorvel --profile DIR` runs it, a contact
// linked to 20 contacts of the folder with "Log Field Changes" on, and the
// round itself (the contact opened from the folder view, three fields
// changed, saved, its window closed).
#include <filesystem>
#include <functional>
#include <string>

#include "bench/program_session.h"
namespace qv::bench {

inline constexpr int kRoundContactLinks = 20;
inline constexpr const char* kRoundContactName = "Round Contact";

// The contact round's profile: the default set filled with `items` items,
// then `more` given the set's root for what a benchmark adds of its own.
inline BenchProfile& MadeRoundProfile(const std::string& name, int items,
                                      const std::function<void(const mapi::FolderPtr&)>& more = {}) {
  return MadeBenchProfile(name, [&](const mapi::FolderPtr& root) {
    FillDefaultSet(root, items, true);
    if (more) more(root);
  });
}

using RoundSession = ProgramSession;

struct RoundContact {
  std::string entryId;
  std::string searchKey;
};

// Before the timing, in a session of its own: the parameter items are made
// by the first start; "Log Field Changes" is switched on afterwards, as an
// administrator does, so that the timed session loads it. The contact is
// made (of `messageClass`, else of the folder's own form) and linked to 20
// contacts of the folder through ClientObject.AddLink.
inline RoundContact PrepareRoundContact(const std::filesystem::path& profileDir, const std::string& messageClass) {
  RoundContact prepared;
  {
    RoundSession s(profileDir);
    const Variant items = GetMember(s.ClientFolder(DefaultSetFolder(s.Root(profileDir), "Contacts")), "Items");
    std::vector<Variant> add;
    if (!messageClass.empty()) add.emplace_back(messageClass);
    const Variant contact = CallMember(items, "Add", add);
    LetMember(contact, "FullName", Variant(std::string(kRoundContactName)));
    CallMember(contact, "Save");
    const Variant client = GetMember(s.App(), "ClientObject");
    for (int i = 1; i <= kRoundContactLinks; ++i) {
      const Variant other = CallMember(items, "Item", {Variant(static_cast<std::int32_t>(i))});
      CallMember(client, "AddLink", {contact, other});
    }
    CallMember(contact, "Save");
    prepared.entryId = GetMember(contact, "EntryID").ToString();
    prepared.searchKey = CallMember(client, "GetSearchKey", {contact}).ToString();
  }
  auto profile = OpenBenchProfile(profileDir);
  const std::string rootId = win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != mapi::StoreKind::Public) continue;
    const mapi::FolderPtr parameters =
        DefaultSetFolder(store->OpenFolder(mapi::FromHexId(rootId)), "System\\Parameters");
    for (const auto& m : parameters->Messages()) {
      if (m->GetString(mapi::tags::PR_SUBJECT) != "Log Field Changes") continue;
      m->Set(mapi::tags::PR_BODY, mapi::PropValue::String("True"));
      m->SaveChanges();
    }
  }
  return prepared;
}

// One round of the person's work on the contact: opened from the folder
// view (the item-window routing gives it its wrapper, the shared open
// runs), three of its fields changed, saved, its window closed. `shown`
// sees the window while it is open. The contact, or null with `why` set.
inline outlook::ItemPtr RunContactRound(RoundSession& s, const Variant& nameSpace, const Variant& storeId,
                                        const std::string& entryId, long round, std::string& why,
                                        const std::function<void(outlook::Inspector&)>& shown = {}) {
  outlook::ItemPtr contact = outlook::AsItem(CallMember(nameSpace, "GetItemFromID", {Variant(entryId), storeId}));
  if (!contact) {
    why = "the contact cannot be opened";
    return nullptr;
  }
  s.Explorer().ActivateWindow();
  auto window = contact->Display();
  if (!window) {
    why = "the contact's window did not open";
    return nullptr;
  }
  if (shown) shown(*window);
  const std::string n = std::to_string(round);
  contact->SetField("CompanyName", Variant("Company " + n));
  contact->SetField("JobTitle", Variant("Title " + n));
  contact->SetField("BusinessTelephoneNumber", Variant("+44 20 7946 " + n));
  contact->Save();
  window->Close(outlook::olSave);
  s.Loop().DoEvents();
  return contact;
}

}  // namespace qv::bench
