// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// Mail attachments moved into the document store, through the whole road of
// the product in this process, on the shipped default folder set (1,000
// items in its data folders): a received mail in the Inbox holding ten
// attachments of 1 MiB each (by value) is given to
// ClientObject.StripAttachments with the Documents folder and no path, as
// the filing of linked mail asks when documents are kept in the folder set:
// each attachment is saved into the private temporary folder, becomes a
// document item of Documents holding it, leaves the mail and is replaced
// by a shortcut; the mail is saved. Beside it, in the same run, the
// reference: the same ten files written as the attachments of ten new items
// of Documents through the client (Items.Add, Attachments.Add by value,
// Save). The mail is made before each round's timing and the rounds' items
// are removed after it.
// Each timed part starts on settled stores: what came before it (the
// mail made for the round, the last round's items removed, the other part)
// is checkpointed out of the stores' logs first, so that neither part pays
// for copying the others' writes into the store files (the removed items
// alone leave 20 MiB of zeroed pages in the log).
// Timed: the stripping, by the wall clock (manual time). Counters:
// documents_made (document items a round made: 10 when the road works),
// attachments_left (attachments still in the mail: 0), strip_cpu_ms and
// client_write_cpu_ms (the thread's CPU time of one round of each, the best
// round) and ratio_vs_client_write (the first over the second; the goal is
// at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/presenter.h"
#include "platform/windows/service.h"
#include "platform/windows/settings.h"

namespace {

// Before any benchmark runs, or any output is printed.
[[maybe_unused]] const bool kAttachmentsFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;

constexpr int kAttachmentsCount = 10;
constexpr std::size_t kAttachmentsBytes = 1u << 20;
constexpr int kAttachmentsItems = 1000;

// The profile and the attachments' files, in a temporary folder removed at
// the end.
struct AttachmentsPlace {
  AttachmentsPlace() {
    dir = fs::temp_directory_path() / ("qv-bench-attachments-" + std::to_string(std::random_device{}()));
    profile = dir / "profile";
    fs::create_directories(profile);
    fs::create_directories(dir / "files");
    std::mt19937 random(42);
    for (int i = 1; i <= kAttachmentsCount; ++i) {
      std::string bytes(kAttachmentsBytes, '\0');
      for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
      files.push_back(dir / "files" / ("report-" + std::to_string(i) + ".pdf"));
      std::ofstream(files.back(), std::ios::binary) << bytes;
      contents.push_back(std::move(bytes));
    }
    auto opened = qv::bench::OpenBenchProfile(profile);
    const qv::mapi::FolderPtr root = qv::bench::MakeDefaultSet(opened);
    qv::bench::FillDefaultSet(root, kAttachmentsItems, true);
    qv::win::Settings settings(profile);
    qv::bench::SaveStartupRoot(settings, root);
  }
  ~AttachmentsPlace() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
  fs::path profile;
  std::vector<fs::path> files;
  std::vector<std::string> contents;
};

// A received mail in the Inbox with the ten attachments, as the client's item.
qv::Variant AttachmentsReceivedMail(qv::bench::ProgramSession& s, const AttachmentsPlace& place, int round) {
  using namespace qv::mapi::tags;
  qv::mapi::FolderPtr inbox = s.Profile().DefaultStore()->GetDefaultFolder(qv::mapi::DefaultFolder::Inbox);
  qv::mapi::MessagePtr m = inbox->CreateMessage();
  m->Set(PR_MESSAGE_CLASS, qv::mapi::PropValue::String("IPM.Note"));
  m->Set(PR_SUBJECT, qv::mapi::PropValue::String("Reports " + std::to_string(round)));
  m->Set(PR_SENDER_NAME, qv::mapi::PropValue::String("Bea Link"));
  m->Set(PR_SENDER_EMAIL_ADDRESS, qv::mapi::PropValue::String("bea@example.com"));
  for (int i = 0; i < kAttachmentsCount; ++i) {
    auto att = m->CreateAttachment();
    const std::string name = place.files[static_cast<std::size_t>(i)].filename().string();
    att->Set(PR_ATTACH_METHOD, qv::mapi::PropValue::Long(qv::mapi::ATTACH_BY_VALUE));
    const std::string& bytes = place.contents[static_cast<std::size_t>(i)];
    att->Set(PR_ATTACH_DATA_BIN, qv::mapi::PropValue::Binary(qv::mapi::Bytes(bytes.begin(), bytes.end())));
    att->Set(PR_ATTACH_LONG_FILENAME, qv::mapi::PropValue::String(name));
    att->Set(PR_ATTACH_FILENAME, qv::mapi::PropValue::String(name));
    att->Set(PR_DISPLAY_NAME, qv::mapi::PropValue::String(name));
  }
  m->SaveChanges(true);
  const qv::Variant ns = qv::CallMember(s.App(), "GetNamespace", {qv::Variant(std::string("MAPI"))});
  return qv::CallMember(ns, "GetItemFromID",
                        {qv::Variant(qv::mapi::ToHex(m->EntryId())), qv::Variant(qv::mapi::ToHex(inbox->GetStore()->EntryId()))});
}

// Copies what the stores' logs hold into their files and empties the logs.
void AttachmentsSettleStores(qv::bench::ProgramSession& s, const qv::mapi::FolderPtr& documents) {
  s.Profile().DefaultStore()->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  documents->GetStore()->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Removes what a round left: the items of Documents made since `before`,
// and the mails of the Inbox.
void AttachmentsClearRound(qv::bench::ProgramSession& s, const qv::mapi::FolderPtr& documents, std::size_t before) {
  auto messages = documents->Messages();
  for (std::size_t i = before; i < messages.size(); ++i) messages[i]->Delete(qv::mapi::DeleteMode::Hard);
  qv::mapi::FolderPtr inbox = s.Profile().DefaultStore()->GetDefaultFolder(qv::mapi::DefaultFolder::Inbox);
  for (const auto& m : inbox->Messages()) m->Delete(qv::mapi::DeleteMode::Hard);
}

void BM_AttachmentsToDocuments(benchmark::State& state) {
  qv::host::RegisterComponents();
  AttachmentsPlace place;
  qv::bench::ProgramSession s(place.profile);
  const qv::Variant client = qv::GetMember(s.App(), "ClientObject");
  const qv::Variant documents = qv::CallMember(client, "GetFolderByAlias", {qv::Variant(std::string("Documents"))});
  if (!documents.HoldsObject()) {
    state.SkipWithError("the folder set has no Documents folder");
    return;
  }
  auto* documentsFace = dynamic_cast<qv::outlook::MAPIFolder*>(documents.AsObject().get());
  if (!documentsFace) {
    state.SkipWithError("Documents is no folder of the client");
    return;
  }
  const qv::mapi::FolderPtr documentsFolder = documentsFace->Folder();
  const std::size_t documentsBefore = documentsFolder->Messages().size();
  const qv::Variant documentItems = qv::GetMember(documents, "Items");
  double bestStrip = std::numeric_limits<double>::max();
  double bestWrite = std::numeric_limits<double>::max();
  double made = 0;
  double left = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const qv::Variant mail = AttachmentsReceivedMail(s, place, round);
    const std::size_t beforeRound = documentsFolder->Messages().size();
    AttachmentsSettleStores(s, documentsFolder);

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = qv::bench::ThreadCpuSeconds();
    qv::CallMember(client, "StripAttachments",
                   {mail, qv::Variant(std::string()), documents, qv::Variant(true), qv::Variant(true), qv::Variant(true)});
    s.Loop().DoEvents();
    bestStrip = std::min(bestStrip, qv::bench::ThreadCpuSeconds() - cpuStart);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());

    made += static_cast<double>(documentsFolder->Messages().size() - beforeRound);
    std::int32_t byValue = 0;
    const qv::Variant attachments = qv::GetMember(mail, "Attachments");
    for (std::int32_t i = 1; i <= qv::GetMember(attachments, "Count").ToLong(); ++i) {
      if (qv::GetMember(qv::CallMember(attachments, "Item", {qv::Variant(i)}), "Type").ToLong() == 1) ++byValue;
    }
    left += byValue;

    // The reference: the same bytes as attachments of ten new items.
    AttachmentsSettleStores(s, documentsFolder);
    const double writeStart = qv::bench::ThreadCpuSeconds();
    for (const fs::path& file : place.files) {
      const qv::Variant item = qv::CallMember(documentItems, "Add");
      qv::LetMember(item, "Subject", qv::Variant(file.filename().string()));
      qv::CallMember(qv::GetMember(item, "Attachments"), "Add",
                     {qv::Variant(file.string()), qv::Variant(static_cast<std::int32_t>(1))});
      qv::CallMember(item, "Save");
    }
    bestWrite = std::min(bestWrite, qv::bench::ThreadCpuSeconds() - writeStart);

    state.PauseTiming();
    AttachmentsClearRound(s, documentsFolder, documentsBefore);
    state.ResumeTiming();
  }
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["documents_made"] = made / rounds;
  state.counters["attachments_left"] = left / rounds;
  state.counters["strip_cpu_ms"] = bestStrip * 1e3;
  state.counters["client_write_cpu_ms"] = bestWrite * 1e3;
  state.counters["ratio_vs_client_write"] = bestWrite > 0 ? bestStrip / bestWrite : 0;
}
BENCHMARK(BM_AttachmentsToDocuments)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
