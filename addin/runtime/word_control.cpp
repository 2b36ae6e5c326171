/*
 * Ends the processes this program has noted as its own and drives Word by automation to keep a
 * button bar in its normal template. CreateWord compares process lists and notes new ids in
 * started_, and EndStarted picks what it may end from that same record. The toolbar procedures
 * share one path: make a Word, find the normal template, open it as a document, look for the bar,
 * quit. Automation steps run in separate Try blocks, so a failed one leaves Nothing behind and the
 * later steps are still attempted.
 */
#include "addin/runtime/word_control.h"

#include <filesystem>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/process_list.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/environment.h"
#include "platform/windows/message_box.h"
#include "platform/windows/picture_file.h"
#include "platform/windows/processes.h"

namespace qv::modWord {

namespace {

constexpr const char* kWordModule = "modWord";
// Office's own values for msoBarTop, msoControlButton and msoButtonIconAndCaption, spelled out
// because the calls go by member name and no type library supplies them.
constexpr std::int32_t kBarTop = 1;
constexpr std::int32_t kControlButton = 1;
constexpr std::int32_t kIconAndCaption = 3;

// The names are compared without regard to case, since Windows may list the file as WINWORD.EXE.
// Errors are not caught here; both calls in CreateWord stand inside a Try.
std::set<std::int32_t> WordProcessIds() {
  std::set<std::int32_t> ids;
  for (const auto& p : win::CurrentProcesses().Snapshot()) {
    if (EqualsNoCase(p.name, kWordExecutable)) ids.insert(p.id);
  }
  return ids;
}

}  // namespace

bool WordControl::IsWordRunning() {
  modQVL::TraceScope trace(tracer_, kWordModule, "IsWordRunning");
  // Only a lookup that answers -1 clears this, so a failure inside Try keeps True.
  // IsWordToolbarPresent then leaves out its CloseWord.
  bool running = true;
  Try([&] {
    clsProcesses processes(started_);
    if (processes.GetProcessID(kWordExecutable) == -1) running = false;
  });
  return running;
}

// Deals with at most one process per call, the first listed id that started_ knows; KillWord calls
// again for the next. With 40 opened by the user and 52 noted here, 40 is skipped and the question
// is about 52. The returns inside the lambda leave only the lambda, so `ended` is still handed
// back.
bool WordControl::EndStarted(const char* executable, const char* question, std::set<std::int32_t>& agreed,
                             bool& declined) {
  bool ended = false;
  Try([&] {
    clsProcesses processes(started_);
    for (std::int32_t id : processes.GetProcessIDs(executable)) {
      if (!started_.Started(id, executable)) continue;
      if (!agreed.count(id)) {
        std::string title = runtime::kProductTitle;
        // DefaultButton2 puts the focus on No, so a stray Enter keeps the process and its unsaved
        // documents.
        const std::int32_t answer =
            boxes_.Show(question, win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2, title);
        if (answer != win::answer::Yes) {
          declined = true;
          return;
        }
        // Remembered before the attempt, so when the process refuses to end, the caller's next
        // round tries again without a second question.
        agreed.insert(id);
      }
      ended = processes.KillProcess(id);
      // Forgotten only once the termination was accepted; after a refusal the id stays noted and
      // can be found again.
      if (ended) started_.Forget(id);
      return;
    }
  });
  return ended;
}

bool WordControl::CloseStartedWord(std::set<std::int32_t>& agreed, bool& declined) {
  return EndStarted(kWordExecutable, kEndWordQuestion, agreed, declined);
}

bool WordControl::CloseWord() {
  modQVL::TraceScope trace(tracer_, kWordModule, "CloseWord");
  // The set lives for this one call, so a later CloseWord asks again. `declined` is not looked at:
  // a No already comes back as False.
  std::set<std::int32_t> agreed;
  bool declined = false;
  return CloseStartedWord(agreed, declined);
}

bool WordControl::KillWord() {
  modQVL::TraceScope trace(tracer_, kWordModule, "KillWord");
  std::set<std::int32_t> agreed;
  bool declined = false;
  auto startedWordRuns = [&] {
    // A list that cannot be read counts as Word running, as IsWordRunning has it.
    bool runs = true;
    Try([&] {
      clsProcesses processes(started_);
      runs = false;
      for (std::int32_t id : processes.GetProcessIDs(kWordExecutable)) runs = runs || started_.Started(id, kWordExecutable);
    });
    return runs;
  };
  // Each round ends one process at most. With 52 and 60 noted and agreed to, round 0 ends 52,
  // round 1 ends 60 and round 2 finds none and returns True. The check after the loop covers a
  // last process ended in the final round.
  for (int round = 0; round < kKillWordRounds; ++round) {
    if (!startedWordRuns()) return true;
    CloseStartedWord(agreed, declined);
    if (declined) return false;
    modQVL::DoEvents(tracer_);
  }
  return !startedWordRuns();
}

bool WordControl::KillOutlook() {
  std::set<std::int32_t> agreed;
  bool declined = false;
  return EndStarted(kOutlookExecutable, kEndOutlookQuestion, agreed, declined);
}

// Word through the mail client; every Word process that appeared meanwhile
// is one this program started.
Variant WordControl::CreateWord() {
  // Taken before Word is made, because the new process is recognised by comparison: with 40 before
  // and 40 and 52 after, 52 is the one noted.
  std::set<std::int32_t> before;
  Try([&] { before = WordProcessIds(); });
  Variant word = Variant::Nothing();
  Try([&] { word = CallMember(objects_.Application, "CreateObject", {Variant("Word.Application")}); });
  Try([&] {
    for (std::int32_t id : WordProcessIds()) {
      if (!before.count(id)) started_.Note(id, kWordExecutable);
    }
  });
  return word;
}

// The first template named "normal.dot" (any case), or whose name cannot
// be read; Nothing when none qualifies.
Variant WordControl::NormalTemplate(const Variant& word) {
  Variant taken = Variant::Nothing();
  if (!word.HoldsObject()) return taken;
  Try([&] {
    Variant templates = GetMember(word, "Templates");
    const std::int32_t count = GetMember(templates, "Count").ToLong();
    // Office collections count from 1, so the last index is Count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant candidate = CallMember(templates, "Item", {Variant(i)});
      std::string name;
      // The name is read in a Try of its own, so a failure there settles this candidate instead of
      // ending the whole walk.
      if (!Try([&] { name = GetMember(candidate, "Name").ToString(); }) || vb::LCase(name) == "normal.dot") {
        taken = candidate;
        return;
      }
    }
  });
  return taken;
}

// Asking for a bar that does not exist raises an error, which Try turns into Nothing. A document
// that could not be opened gives the same answer.
Variant WordControl::FindBar(const Variant& document) {
  Variant bar = Variant::Nothing();
  Try([&] { bar = CallMember(GetMember(document, "CommandBars"), "Item", {Variant(kWordBarName)}); });
  return bar;
}

void WordControl::QuitWord(Variant& word) {
  // False is Quit's SaveChanges argument: Word closes without saving or asking, so whatever must
  // last has to be saved before this call.
  Try([&] { CallMember(word, "Quit", {Variant(false)}); });
}

// The picture of "QVabout.bmp" goes onto the button through the clipboard;
// the user's text and picture are put back afterwards.
void WordControl::PutButtonFace(const Variant& control) {
  const std::filesystem::path face = win::ProgramFolder() / kWordButtonFace;
  bool present = false;
  Try([&] { present = std::filesystem::is_regular_file(face); });
  if (!present) return;
  win::Clipboard& clipboard = win::CurrentClipboard();
  const win::Clipboard::Saved kept = clipboard.Save();
  // PasteFace takes whatever the clipboard holds. Emptying it first means that a picture that
  // fails to load cannot put the user's own copied picture on the button.
  clipboard.Clear();
  Try([&] { clipboard.SetPicture(win::LoadPicture(face.string())); });
  Try([&] { CallMember(control, "PasteFace", {}); });
  clipboard.Clear();
  clipboard.Restore(kept);
}

void WordControl::AddWordToolbar() {
  modQVL::TraceScope trace(tracer_, kWordModule, "AddWordToolbar");
  KillWord();
  Variant word = CreateWord();
  Variant normal = NormalTemplate(word);
  if (normal.HoldsObject()) {
    Variant document = Variant::Nothing();
    // Opened as a document, the template can have its own CommandBars changed and be saved like
    // any other file.
    Try([&] { document = CallMember(normal, "OpenAsDocument", {}); });
    Variant bar = FindBar(document);
    Variant control = Variant::Nothing();
    if (!bar.HoldsObject()) {
      Try([&] {
        // The last two arguments are MenuBar and Temporary; Temporary must be False, or Word would
        // drop the bar when it closes.
        bar = CallMember(GetMember(document, "CommandBars"), "Add",
                         {Variant(kWordBarName), Variant(kBarTop), Variant(false), Variant(false)});
      });
      Try([&] {
        control = CallMember(GetMember(bar, "Controls"), "Add",
                             {Variant(kControlButton), Variant::Missing(), Variant::Missing(), Variant::Missing(),
                              Variant(false)});
      });
    } else {
      // A bar from an earlier run keeps its first control, which is brought up to date below, so
      // repeated runs add no second button.
      Try([&] { control = CallMember(GetMember(bar, "Controls"), "Item", {Variant(1)}); });
    }
    // The caption follows the user's language while the tag stays fixed whatever the language.
    Try([&] { LetMember(control, "Caption", Variant(translator_.Translate(kWordButtonCaption))); });
    Try([&] { LetMember(control, "Tag", Variant(kWordButtonTag)); });
    Try([&] { LetMember(control, "Visible", Variant(true)); });
    Try([&] { LetMember(control, "Style", Variant(kIconAndCaption)); });
    PutButtonFace(control);
    Try([&] { LetMember(bar, "Visible", Variant(true)); });
    Try([&] { CallMember(document, "Save", {}); });
  }
  QuitWord(word);
}

void WordControl::RemoveWordToolbar() {
  modQVL::TraceScope trace(tracer_, kWordModule, "RemoveWordToolbar");
  KillWord();
  Variant word = CreateWord();
  Variant normal = NormalTemplate(word);
  if (normal.HoldsObject()) {
    Variant document = Variant::Nothing();
    Try([&] { document = CallMember(normal, "OpenAsDocument", {}); });
    Variant bar = FindBar(document);
    // When there is no bar, this fails quietly and the template is saved all the same.
    Try([&] { CallMember(bar, "Delete", {}); });
    Try([&] { CallMember(document, "Save", {}); });
  }
  QuitWord(word);
}

bool WordControl::IsWordToolbarPresent() {
  modQVL::TraceScope trace(tracer_, kWordModule, "IsWordToolbarPresent");
  // Asked before CreateWord, whose own process would otherwise count as Word running.
  const bool wasRunning = IsWordRunning();
  Variant word = CreateWord();
  Variant normal = NormalTemplate(word);
  bool present = false;
  if (normal.HoldsObject()) {
    Variant document = Variant::Nothing();
    Try([&] { document = CallMember(normal, "OpenAsDocument", {}); });
    present = FindBar(document).HoldsObject();
  }
  QuitWord(word);
  modQVL::DoEvents(tracer_);
  // The reference is let go before CloseWord, so that Word can leave by itself after Quit and the
  // question about ending it comes up only if it is still there.
  word = Variant::Nothing();
  if (!wasRunning) CloseWord();
  return present;
}

bool WordControl::IsWordInstalled() {
  modQVL::TraceScope trace(tracer_, kWordModule, "IsWordInstalled");
  Variant word = CreateWord();
  // Judged by really starting a Word, so each call costs a start and a quit.
  const bool installed = word.HoldsObject();
  QuitWord(word);
  modQVL::DoEvents(tracer_);
  return installed;
}

}  // namespace qv::modWord
