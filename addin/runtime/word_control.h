#pragma once
// modWord: Word's and the mail client's processes, and the command bar
// "Quorvel" with its button "Quorvel Links" in Word's normal template.
//
// The toolbar procedures start their own Word through the mail client's
// Application.CreateObject, note its process as one this program started,
// and quit it before they return. Ending processes is kept to what this
// program started: the user's own Word and the mail client's own process
// are never ended, and before ending a Word it started the user is asked
// (Yes ends it and loses what is unsaved in it, No keeps it running).
#include <cstdint>
#include <set>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/started_processes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modWord {

inline constexpr const char* kWordExecutable = "winword.exe";
inline constexpr const char* kOutlookExecutable = "Outlook.exe";
inline constexpr const char* kWordBarName = "Quorvel";
inline constexpr const char* kWordButtonCaption = "Quorvel Links";
inline constexpr const char* kWordButtonTag = "QV Link to";
inline constexpr const char* kWordButtonFace = "QVabout.bmp";
inline constexpr const char* kEndWordQuestion =
    "Microsoft Word, started by Quorvel, is still running. End it now? Documents open in it are closed without "
    "being saved.";
inline constexpr const char* kEndOutlookQuestion =
    "Outlook, started by Quorvel, is still running. End it now? Items open in it are closed without being saved.";
// KillWord gives up after this many rounds of ending and pumping.
inline constexpr int kKillWordRounds = 10;

class WordControl {
 public:
  WordControl(const runtime::SessionObjects& objects, runtime::Translator& translator, runtime::MessageBoxes& boxes,
              runtime::StartedProcesses& started, modQVL::ExecutionLog& tracer)
      : objects_(objects), translator_(translator), boxes_(boxes), started_(started), tracer_(tracer) {}

  // True when a Word process runs (anyone's); True also when the process
  // list cannot be read.
  bool IsWordRunning();
  // Ends the first Word process this program started, once the user agrees;
  // True when Windows accepted the termination. False when there is none,
  // the user says No, or anything fails.
  bool CloseWord();
  // Ends the Word processes this program started, asking once for each:
  // returns at once when there is none, stops when the user keeps one, and
  // gives up after kKillWordRounds rounds (a Word that refuses to end).
  // True when none of them is left running.
  bool KillWord();
  // The mail client's own process is not one this program started, so it is
  // never ended: False. (An "Outlook.exe" this program did start is ended
  // as a Word is, once the user agrees.)
  bool KillOutlook();

  // Creates or updates the bar "Quorvel" in Word's normal template and
  // saves the template. Every failing step is passed over.
  void AddWordToolbar();
  // Deletes the bar from the normal template and saves the template.
  void RemoveWordToolbar();
  // Whether the normal template holds a bar "Quorvel". Saves nothing.
  bool IsWordToolbarPresent();
  // Whether Word can be created through the mail client.
  bool IsWordInstalled();

 private:
  // The first Word this program started that is running; asks before
  // ending it unless the user agreed already (`agreed`). `declined` is set
  // when the user says No.
  bool CloseStartedWord(std::set<std::int32_t>& agreed, bool& declined);
  bool EndStarted(const char* executable, const char* question, std::set<std::int32_t>& agreed, bool& declined);
  Variant CreateWord();
  Variant NormalTemplate(const Variant& word);
  Variant FindBar(const Variant& document);
  void PutButtonFace(const Variant& control);
  void QuitWord(Variant& word);

  const runtime::SessionObjects& objects_;
  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
  runtime::StartedProcesses& started_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::modWord
