// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// One received mail matched to the system's contacts and users, through the
// session of the program in this process, on the shipped default folder
// set whose Contacts folder holds 100,000 contacts and whose Users folder
// holds 1,000 users, each with an Internet address.
//
// BM_FindRecipientsUncached: a mail in the Inbox from a contact to 25
// other contacts, none of them in the address cache (switched off), linked
// by FindRecipients: the searches of Contacts and Users, the 26 links with
// their primary links, the link fields written and the mail saved. The
// reference, timed in turns in the same program: 26 FindMessageByKeyField
// look-ups of Email1Address in the Contacts folder, one for each address
// of the mail, each giving the contact as a client item. Counter
// ratio_vs_key_search: the CPU time of one FindRecipients over the CPU time
// of the 26 look-ups, from the best of batches taken in turns (target at
// most 3); links: the links one mail gets (26).
//
// BM_FindRecipientsCached: the same mail with the address cache on and
// every address of it cached: no folder search; the time of one
// FindRecipients, links and save included (target at most 5 ms).
// cpu_ms: its CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/mail/mail_linking.h"
#include "addin/session/addin_session.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "bench/default_set_fill.h"
#include "bench/program_session.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "host/session_program_folder.h"
#include "platform/automation/object.h"
#include "platform/cdo/cdo.h"
#include "platform/forms/console_box_presenter.h"
#include "platform/forms/console_presenter.h"
#include "platform/forms/presenter.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/sqlite/transaction.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/presenter.h"
#include "platform/windows/settings.h"

namespace {

[[maybe_unused]] const bool kMailBenchFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;

constexpr int kMailBenchContacts = 100000;
constexpr int kMailBenchUsers = 1000;
constexpr int kMailBenchRecipients = 25;
// Mails made for each benchmark before the timing: each is linked once.
constexpr int kMailBenchMails = 160;

std::string MailBenchContactAddress(int i) { return "contact" + std::to_string(i) + "@customers.test"; }

// `count` items of the class in the folder, each named and with its
// Internet address as the first e-mail address, a thousand a transaction.
void MailBenchFill(const qv::mapi::FolderPtr& folder, const char* messageClass, const std::string& name, int count,
                   std::string (*address)(int)) {
  const qv::mapi::PropTag email = folder->GetStore()->TagFromName(
      qv::mapi::NamedProp::Id(qv::mapi::psets::PSETID_Address, 0x8083), qv::mapi::PT_STRING8, true);
  for (int done = 0; done < count;) {
    qv::sql::Transaction batch(folder->GetStore()->Db());
    for (int i = 0; i < 1000 && done < count; ++i, ++done) {
      auto m = folder->CreateMessage();
      const std::string full = name + " " + std::to_string(done);
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String(messageClass));
      m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(full));
      m->Set(qv::mapi::tags::PR_DISPLAY_NAME, qv::mapi::PropValue::String(full));
      m->Set(email, qv::mapi::PropValue::String(address(done)));
      m->SaveChanges();
    }
    batch.Commit();
  }
}

qv::bench::BenchProfile& MailBenchMadeProfile() {
  return qv::bench::MadeBenchProfile("mail-linking", [](const qv::mapi::FolderPtr& root) {
    MailBenchFill(qv::bench::DefaultSetFolder(root, "Contacts"), "IPM.Contact.QVContact", "Contact", kMailBenchContacts,
                  MailBenchContactAddress);
    MailBenchFill(qv::bench::DefaultSetFolder(root, "System\\Users"), "IPM.Contact", "User", kMailBenchUsers,
                  [](int i) { return "user" + std::to_string(i) + "@quorvel.test"; });
  });
}

// The product's session of the program, null when it did not start.
qv::session::AddinSession* MailBenchProduct(qv::bench::ProgramSession& s) {
  for (const auto& a : s.AddIns()) {
    if (auto* connect = dynamic_cast<qv::session::OL2000Connect*>(a.get())) return connect->Session();
  }
  return nullptr;
}

// The addresses of the mail: its sender and its 25 recipients, contacts
// spread over the folder.
std::vector<std::string> MailBenchAddresses() {
  std::vector<std::string> addresses;
  for (int i = 0; i <= kMailBenchRecipients; ++i) {
    addresses.push_back(MailBenchContactAddress(i * (kMailBenchContacts / (kMailBenchRecipients + 1)) + 7));
  }
  return addresses;
}

// `count` such mails as delivered into the Inbox, as client items.
std::vector<qv::Variant> MailBenchMails(qv::bench::ProgramSession& s, int count) {
  const std::vector<std::string> addresses = MailBenchAddresses();
  qv::mapi::StorePtr mailbox;
  for (const auto& store : s.Client().Profile().Stores()) {
    if (store->Kind() == qv::mapi::StoreKind::Mailbox) mailbox = store;
  }
  if (!mailbox) throw std::runtime_error("the profile has no mailbox");
  qv::mapi::FolderPtr inbox = mailbox->GetDefaultFolder(qv::mapi::DefaultFolder::Inbox);
  const qv::Variant nameSpace = qv::CallMember(s.App(), "GetNamespace", {qv::Variant(std::string("MAPI"))});
  const qv::Variant storeId(qv::mapi::ToHex(mailbox->EntryId()));
  std::vector<qv::Variant> mails;
  for (int n = 0; n < count; ++n) {
    auto m = inbox->CreateMessage();
    m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String("IPM.Note"));
    m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String("Order " + std::to_string(n)));
    m->Set(qv::mapi::tags::PR_SENDER_NAME, qv::mapi::PropValue::String("Contact"));
    m->Set(qv::mapi::tags::PR_SENDER_EMAIL_ADDRESS, qv::mapi::PropValue::String(addresses[0]));
    for (std::size_t i = 1; i < addresses.size(); ++i) m->AddRecipient("Contact " + std::to_string(i), addresses[i], "SMTP");
    m->SaveChanges();
    mails.push_back(qv::CallMember(nameSpace, "GetItemFromID", {qv::Variant(qv::mapi::ToHex(m->EntryId())), storeId}));
  }
  return mails;
}

// The program on the made profile with the product's session, the address
// cache switched as asked, and the mails each timed call links.
struct MailBenchRun {
  explicit MailBenchRun(bool cacheAddresses) : session((qv::host::RegisterComponents(), MailBenchMadeProfile().profile)) {
    product = MailBenchProduct(session);
    if (!product) return;
    product->Hub().parts.loaded.held["Cache Contact E-Mail Addresses"] = qv::Variant(cacheAddresses);
    mails = MailBenchMails(session, kMailBenchMails);
  }
  qv::bench::ProgramSession session;
  qv::session::AddinSession* product = nullptr;
  std::vector<qv::Variant> mails;
};

long MailBenchLinks(const qv::Variant& mail) { return qv::GetMember(qv::GetMember(mail, "Links"), "Count").ToLong(); }

void BM_FindRecipientsUncached(benchmark::State& state) {
  MailBenchRun run(false);
  if (!run.product) {
    state.SkipWithError("the product's session did not start");
    return;
  }
  qv::bench::ProgramSession& s = run.session;
  qv::mail::MailLinking& linking = run.product->MailLinking();
  std::vector<qv::Variant>& mails = run.mails;
  std::size_t next = 0;
  long links = 0;
  auto link = [&] {
    const qv::Variant& mail = mails.at(next++ % mails.size());
    linking.FindRecipients(mail);
    links = MailBenchLinks(mail);
  };
  const qv::Variant contacts =
      qv::CallMember(qv::GetMember(s.App(), "ClientObject"), "GetFolderByAlias", {qv::Variant(std::string("Contacts"))});
  const qv::Variant client = qv::GetMember(s.App(), "ClientObject");
  const std::vector<std::string> addresses = MailBenchAddresses();
  long found = 0;
  auto reference = [&] {
    found = 0;
    for (const std::string& address : addresses) {
      const qv::Variant item =
          qv::CallMember(client, "FindMessageByKeyField",
                         {qv::Variant(std::string("Email1Address")), qv::Variant(address), contacts, qv::Variant(true)});
      found += item.HoldsObject() ? 1 : 0;
    }
  };
  link();
  reference();
  // Each timed call links a mail of its own; the turns come after.
  const std::size_t timed = mails.size() / 2;
  for (auto _ : state) {
    if (next >= timed) {
      state.SkipWithError("more iterations than mails made");
      break;
    }
    link();
  }
  // In turns: batches of four mails and of four times the 26 look-ups.
  double bestLink = 1e9;
  double bestReference = 1e9;
  for (int round = 0; round < 8 && next + 4 <= mails.size(); ++round) {
    const double a = qv::bench::ThreadCpuSeconds();
    for (int i = 0; i < 4; ++i) link();
    const double b = qv::bench::ThreadCpuSeconds();
    for (int i = 0; i < 4; ++i) reference();
    const double c = qv::bench::ThreadCpuSeconds();
    bestLink = std::min(bestLink, (b - a) / 4);
    bestReference = std::min(bestReference, (c - b) / 4);
  }
  state.counters["links"] = static_cast<double>(links);
  state.counters["found_by_key_search"] = static_cast<double>(found);
  state.counters["cpu_ms"] = bestLink * 1000;
  state.counters["key_search_cpu_ms"] = bestReference * 1000;
  state.counters["ratio_vs_key_search"] = bestReference > 0 ? bestLink / bestReference : 0;
}
BENCHMARK(BM_FindRecipientsUncached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_FindRecipientsCached(benchmark::State& state) {
  MailBenchRun run(true);
  if (!run.product) {
    state.SkipWithError("the product's session did not start");
    return;
  }
  qv::mail::MailLinking& linking = run.product->MailLinking();
  std::vector<qv::Variant>& mails = run.mails;
  std::size_t next = 0;
  long links = 0;
  int searches = 0;
  auto link = [&] {
    const qv::Variant& mail = mails.at(next++);
    linking.FindRecipients(mail);
    links = MailBenchLinks(mail);
    searches = linking.LastSearch().batches;
  };
  // The first mail is searched for and fills the cache.
  link();
  double cpu = 1e9;
  for (auto _ : state) {
    if (next >= mails.size()) {
      state.SkipWithError("more iterations than mails made");
      break;
    }
    const double a = qv::bench::ThreadCpuSeconds();
    link();
    cpu = std::min(cpu, qv::bench::ThreadCpuSeconds() - a);
  }
  state.counters["links"] = static_cast<double>(links);
  state.counters["searches"] = static_cast<double>(searches);
  state.counters["cpu_ms"] = cpu * 1000;
}
BENCHMARK(BM_FindRecipientsCached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace
