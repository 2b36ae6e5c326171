/*
 * Turns one typed line at a time into actions on a running mail session and prints what came of
 * them. Run strips the comment, splits the line into words, hands them to Dispatch and turns a
 * thrown exception into an error line, so a failed command does not end the session. Dispatch
 * compares the first word with the command names and works through helpers that refuse bad input
 * by throwing through Usage. line_ keeps the line for eval, failed_ records that something failed,
 * and quit_ or a session that has quit makes Run return false.
 */
#include "host/session_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "host/message_file.h"
#include "host/session_commands.h"
#include "host/session_printer.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/form_page.h"
#include "platform/forms/form_text.h"
#include "platform/forms/user_actions.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"
#include "platform/outlook/application.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/misc_objects.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/view_control.h"
#include "platform/script/script_control.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/message_box.h"
#include "platform/windows/presenter.h"
#include "platform/windows/regular_file.h"
#include "platform/windows/shipped_data.h"

namespace qv::host {

using namespace qv::outlook;

// A blank ends a word outside quotes only. Quotes may begin inside a word and do not split it: a"b
// c"d is the single word ab cd. A quote left open runs to the end of the line, and what it holds
// still counts as a word.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote stands for one: both are used up here, since the second
        // would otherwise end the quoted stretch.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          cur += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == '"') {
      // Marks a word as begun even if nothing follows, so that "" gives an empty word instead of
      // none.
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(cur);
  return words;
}

namespace {

// Refuses a command by throwing; Run catches it and reports the text. As it does not return,
// FindFolder can end on it without a value.
[[noreturn]] void Usage(const std::string& text) { throw AutomationError(qv::err::InvalidCall, "quorvel", text); }

// The words are joined by one blank each, so an unquoted folder name of several words works as
// typed, but a wider gap survives only inside quotes. Past the last word the result is empty.
std::string Rest(const std::vector<std::string>& w, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < w.size(); ++i) out += (i > from ? " " : "") + w[i];
  return out;
}

// Words from `from` on as a line that splits into the same words again.
std::string Retyped(const std::vector<std::string>& w, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < w.size(); ++i) {
    if (i > from) out += " ";
    // A word is quoted when a second split would change it: an empty one would vanish, a blank
    // would divide it and a quote would be eaten. The word say "hi" becomes "say ""hi""".
    if (!w[i].empty() && w[i].find_first_of(" \t\"") == std::string::npos) {
      out += w[i];
      continue;
    }
    out += "\"";
    for (char c : w[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += "\"";
  }
  return out;
}

std::string Counted(std::size_t n, const std::string& noun) {
  if (n == 1) return "1 " + noun;
  // Turns 3 and "entry" into 3 entries; 0 takes the plural as well.
  if (!noun.empty() && noun.back() == 'y') return std::to_string(n) + " " + noun.substr(0, noun.size() - 1) + "ies";
  return std::to_string(n) + " " + noun + "s";
}

// The position of an item or window as the user typed it: a whole number
// from 1 to `count`. The range is checked on the typed value, before it
// becomes an index, so that no number is too large to refuse.
std::size_t Position(const std::string& typed, std::size_t count, const std::string& noun, const std::string& where) {
  double d = 0;
  // Written as a negated comparison so that a value that is not a number is refused too; the floor
  // test refuses 2.5.
  if (!vb::ParseNumber(typed, d) || !(d >= 1) || d != std::floor(d)) {
    const bool vowel = std::string("aeiou").find(noun.front()) != std::string::npos;
    Usage("\"" + typed + "\" is not " + (vowel ? "an " : "a ") + noun +
          " number (a whole number from 1 up)");
  }
  if (d > static_cast<double>(count)) {
    Usage("there is no " + noun + " " + typed + "; " + where + " " + Counted(count, noun));
  }
  return static_cast<std::size_t>(d);
}

// The folder of that path, else the first of that name (the stores in
// order, each tree level by level); `others` gets the paths of the other
// folders of that name.
mapi::FolderPtr FindFolder(Session& s, const std::string& nameOrPath, std::vector<std::string>* others = nullptr) {
  // The queue grows while it is walked, which gives the order: the roots of the stores first, then
  // the folders directly below them, so a shallow folder in a later store comes before a deeper
  // one in an earlier store.
  std::vector<mapi::FolderPtr> queue;
  auto stores = s.Profile().Stores();
  for (const auto& store : stores) queue.push_back(store->Root());
  mapi::FolderPtr byName;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A reference into the queue, which may move its elements when it grows, so it is not used
    // again once subfolders are being added.
    const auto& f = queue[i];
    if (EqualsNoCase(PathOf(*f), nameOrPath)) return f;
    // A store's root is skipped here and can be named by its path alone.
    if (!f->IsRoot() && EqualsNoCase(f->Name(), nameOrPath)) {
      // The first match is kept while a path may still match further on. Without `others` the
      // second match ends the search, since its path is not asked for.
      if (!byName) byName = f;
      else if (others) others->push_back(PathOf(*f));
      else return byName;
    }
    for (const auto& sub : f->Subfolders()) queue.push_back(sub);
  }
  if (byName) return byName;
  Usage("no folder \"" + nameOrPath + "\"");
}

std::shared_ptr<Explorer> NeedExplorer(Session& s) {
  auto ex = ActiveExplorer(s);
  if (!ex) Usage("no explorer window is open");
  return ex;
}

// The item commands work on the item in the active item window, not on what is selected in the
// folder view.
ItemPtr NeedItem(Session& s) {
  auto insp = ActiveInspector(s);
  if (!insp) Usage("no item window is open (open or new an item first)");
  return insp->CurrentItem();
}

std::shared_ptr<Items> FolderItems(Session& s) {
  auto ex = NeedExplorer(s);
  return std::make_shared<Items>(s.shared_from_this(), ex->CurrentFolder());
}

// What a person calls the item: its window's word for it ("Contact").
std::string WindowName(const Item& item) { return LowerAscii(item.Info().windowName); }

std::string WhatItTakes(FieldType type) {
  switch (type) {
    case FieldType::Text: return "text";
    case FieldType::Long: return "a whole number";
    case FieldType::Double: return "a number";
    case FieldType::Currency: return "an amount of money";
    case FieldType::Boolean: return "True or False";
    case FieldType::Date: return "a date";
    case FieldType::Binary: return "hexadecimal digits";
    case FieldType::Keywords: return "words separated by commas";
  }
  return "another value";
}

ItemPtr ItemAt(Items& items, const std::string& typed) {
  auto n = Position(typed, static_cast<std::size_t>(items.Count()), "item", "the folder has");
  // Position has refused what lies outside 1 to Count, and the number goes on unchanged because
  // Item counts from 1 as well.
  return items.Item(Variant::Long(static_cast<std::int32_t>(n)));
}

std::vector<std::shared_ptr<ClientWindow>> AllWindows(Session& s) {
  std::vector<std::shared_ptr<ClientWindow>> out;
  // Explorers come before item windows. The windows command prints in this order and activate
  // picks by it, so their numbers agree as long as no window opens or closes in between.
  for (const auto& e : s.ExplorerList()->List()) out.push_back(e);
  for (const auto& i : s.InspectorList()->List()) out.push_back(i);
  return out;
}

// The controls a person sees on a bar: hidden ones are left out; a list
// shows its text and its entries, a popup of the product's what it holds.
constexpr std::size_t kShownEntries = 12;

void PrintControls(std::ostream& out, const office::BarPtr& bar, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2 + 2, ' ');
  for (const auto& c : bar->Items()) {
    if (!c->Visible()) continue;
    out << indent << win::StripAccessKey(c->Caption());
    if (!c->Tag().empty()) out << " [" << c->Tag() << "]";
    if (c->BuiltIn()) out << " (" << c->Id() << ")";
    if (!c->Enabled()) out << " disabled";
    out << "\n";
    if (auto box = std::dynamic_pointer_cast<office::CommandBarComboBox>(c)) {
      const auto entries = box->Entries();
      if (entries.empty() && box->Text().empty()) continue;
      out << indent << "    ";
      if (!box->Text().empty()) out << "shows \"" << box->Text() << "\"; ";
      // The count is the full number while the loop stops at kShownEntries: 15 entries print as 15
      // entries, twelve of them and then the dots.
      out << Counted(entries.size(), "entry");
      for (std::size_t i = 0; i < entries.size() && i < kShownEntries; ++i) {
        out << (i ? " | " : ": ") << (entries[i].empty() ? "(empty)" : entries[i]);
      }
      if (entries.size() > kShownEntries) out << " | ...";
      out << "\n";
    } else if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c); popup && !popup->BuiltIn()) {
      // Opens out popups that are not built in, by the same rules; a built-in one is left at its
      // own line.
      if (auto inside = popup->Bar()) PrintControls(out, inside, depth + 1);
    }
  }
}

// A recordset persisted as XML in a text field (the links of a contact,
// the changes of a history item), as a person reads it: a line of the
// columns and a line a row, indented; at most kShownRecords rows. False for
// any other text.
// a long value is cut (its cells hold EntryIDs and whole link lists), a
// recordset within it is named by its size.
constexpr long kShownRecords = 20;
constexpr std::size_t kShownCellLength = 40;

std::shared_ptr<ado::Recordset> PersistedRecordset(const std::string& text) {
  // A quick look for the rowset namespace spares the parser ordinary text. The result is null both
  // for other text and for a recordset that does not parse, so ShortCell makes this test itself to
  // tell the two apart.
  if (text.find("urn:schemas-microsoft-com:rowset") == std::string::npos) return nullptr;
  try {
    return ado::Recordset::FromXmlString(text);
  } catch (const AutomationError&) {
    return nullptr;
  }
}

std::string ShortCell(const std::string& text) {
  // Within a table a recordset is only named by its size; its text kept in
  // a field of limited size (a history row's old and new value) may be
  // cut short.
  if (text.find("urn:schemas-microsoft-com:rowset") != std::string::npos) {
    const auto inner = PersistedRecordset(text);
    if (!inner) return "(a recordset, cut short)";
    // A recordset may answer a negative count when it does not know it; turned into an unsigned
    // number as it is, that would be huge.
    const long count = inner->RecordCount();
    return "(a recordset of " + Counted(static_cast<std::size_t>(count < 0 ? 0 : count), "row") + ")";
  }
  std::string cell;
  for (char c : text) cell += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  // Counts the dots: 37 characters and three dots make the 40 allowed.
  if (cell.size() > kShownCellLength) cell = cell.substr(0, kShownCellLength - 3) + "...";
  return cell;
}

// Gives false and leaves `table` alone when the text is no readable recordset. The text built
// starts with a colon because fields prints it right after the field's name.
bool RecordsetTable(const std::string& text, std::string& table) {
  const std::shared_ptr<ado::Recordset> rs = PersistedRecordset(text);
  if (!rs) return false;
  const auto& defs = rs->Definitions();
  const long count = rs->RecordCount();
  std::ostringstream out;
  out << ": a recordset of " << Counted(static_cast<std::size_t>(count < 0 ? 0 : count), "row") << "\n    ";
  for (std::size_t k = 0; k < defs.size(); ++k) out << (k ? " | " : "") << defs[k].name;
  out << "\n";
  long shown = 0;
  // Reading starts from the first row wherever the recordset stands; with no rows there is none to
  // move to.
  if (count > 0) rs->MoveFirst();
  for (; count > 0 && !rs->Eof() && shown < kShownRecords; rs->MoveNext(), ++shown) {
    out << "    ";
    for (std::size_t k = 0; k < defs.size(); ++k) {
      out << (k ? " | " : "") << ShortCell(rs->Field(Variant::Long(static_cast<std::int32_t>(k))).Value().Text());
    }
    out << "\n";
  }
  // With 25 rows the loop leaves shown at 20 and this adds 5 more rows.
  if (count > shown) out << "    ... " << Counted(static_cast<std::size_t>(count - shown), "more row") << "\n";
  table = out.str();
  return true;
}

// While `close save` or `close discard` runs: the save question the close
// raises (the client's, or a handler's of its own) is answered by the mode
// the person gave - Yes for save, No for discard - and named, instead of
// taking the next lines of the input as its answer. Every other box and
// dialog goes to the presenter in place.
class CloseModeAnswers : public win::ForwardingPresenter {
 public:
  // Takes the presenter in place at construction as the one to pass other boxes to, so the object
  // has to exist before it is installed itself.
  CloseModeAnswers(bool save, std::ostream& out)
      : win::ForwardingPresenter(win::CurrentPresenter()), save_(save), out_(out) {}
  std::int32_t ShowMessageBox(const win::MessageBoxRequest& request) override {
    const bool asksToSave = request.text == outlook::text::kSaveChangesQuestion;
    bool yesNo = false;
    // The text alone is not enough: a box without a Yes button could not be answered this way and
    // is passed on.
    for (const auto& b : win::ButtonsOf(request)) yesNo = yesNo || b.result == win::BoxResult::Yes;
    if (!asksToSave || !yesNo) return Inner().ShowMessageBox(request);
    out_ << "[box" << (request.title.empty() ? "" : ": " + request.title) << "] " << request.text << " -> "
         << (save_ ? "Yes" : "No") << " (close " << (save_ ? "save" : "discard") << ")\n";
    return static_cast<std::int32_t>(save_ ? win::BoxResult::Yes : win::BoxResult::No);
  }

 private:
  bool save_;
  std::ostream& out_;
};

}  // namespace

void Driver::WaitAsAPerson(std::int64_t ms) {
  win::EventLoop& loop = win::CurrentLoop();
  if (loop.Virtual()) {
    // The timers fire as they fall due, without the wall clock's wait.
    loop.Advance(ms);
    return;
  }
  const std::int64_t until = loop.Ticks() + ms;
  do {
    loop.DoEvents();
    const std::int64_t left = until - loop.Ticks();
    // Sleeps in slices of at most 20 ms so that timers falling due during the wait run soon after
    // their time, and so that a session that quits from one of them ends the wait early.
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left, 20)));
  } while (loop.Ticks() < until && !session_.HasQuit());
  // Runs what fell due during the last sleep.
  loop.DoEvents();
}

void Driver::Report(const std::string& message) {
  failed_ = true;
  // What was printed so far comes first, wherever both streams end up.
  out_.flush();
  err_ << "error: " << message << "\n";
  err_.flush();
}

script::ScriptControl& Driver::Script() {
  // Made at the first use and then kept, so a session without eval does not start a script engine
  // and later expressions share one.
  if (!script_) {
    script_ = script::ScriptControl::Create();
    script_->AddObject("Application", session_.App(), false);
  }
  return *script_;
}

bool Driver::Run(const std::string& typed) {
  // Comments go, except from an expression, which is the script's own.
  auto words = SplitCommandLine(typed);
  const std::string line =
      !words.empty() && LowerAscii(words[0]) == "eval" ? typed : forms::WithoutComment(typed);
  // Split again, as the first split was there to recognise eval and may still hold words of a
  // comment.
  words = SplitCommandLine(line);
  if (words.empty()) return true;
  line_ = line;
  // Passed on below so that this command's print jobs can be told from earlier ones. The report
  // stands behind the handlers, so it also runs after a failed command.
  const std::size_t printedBefore = win::CurrentPrinters().Jobs().size();
  try {
    Dispatch(words);
  } catch (const AutomationError& e) {
    Report(e.Description());
  } catch (const std::exception& e) {
    Report(e.what());
  }
  ReportPrintedJobs(out_, win::CurrentPrinters(), printedBefore);
  return !quit_ && !session_.HasQuit();
}

void Driver::WaitForFile(const std::string& path, int seconds) {
  // The client keeps running meanwhile, as it does while a person looks:
  // timers run and other sessions' changes arrive. Once the file is there,
  // one more look for changes (at most a second away) runs before the next
  // command, so what the other session committed before it made the file
  // has reached this one.
  using Clock = std::chrono::steady_clock;
  win::EventLoop& loop = win::CurrentLoop();
  // Measured on the steady clock and slept through in real time, with a virtual loop too, since
  // the file is made outside this loop. A negative time counts as 0.
  const auto deadline = Clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
  std::error_code ec;
  // The file is looked for before the deadline is tested, so 0 seconds still finds one that is
  // there. An error while looking counts as not there yet.
  while (!std::filesystem::exists(path, ec)) {
    if (Clock::now() >= deadline) {
      Usage("wait-for: " + path + " did not appear within " + std::to_string(seconds) + " seconds");
    }
    loop.DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A little over the one second between two looks for changes, so that one look falls within it.
  const auto settled = Clock::now() + std::chrono::milliseconds(1200);
  while (Clock::now() < settled && !session_.HasQuit()) {
    loop.DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  out_ << "found: " << path << "\n";
}

// Takes the words split by Run, of which there is at least one. The first is matched in any case,
// the rest keep theirs. A refusal leaves by an exception, so a branch's lines after a failed step
// are not reached.
void Driver::Dispatch(const std::vector<std::string>& w) {
  Session& s = session_;
  std::string cmd = LowerAscii(w[0]);
  auto need = [&](std::size_t n, const char* usage) {
    // w[0] is the command itself, so n arguments need n + 1 words.
    if (w.size() < n + 1) Usage(std::string("usage: ") + usage);
  };
  if (cmd == "help") {
    PrintSessionCommands(out_, "");
    out_ << "Words in \"double quotes\" keep their blanks; a line starting with # is a comment.\n";
  } else if (cmd == "eval") {
    need(1, "eval EXPRESSION");
    // The expression as typed: its quotes are the script's own.
    std::size_t start = line_.find_first_not_of(" \t");
    // Cut from the typed line, not joined from the words, which have lost their quotes. For "
    // eval 1+1" start is 2, four letters are passed over and " 1+1" is left.
    std::string expression = line_.substr(start + w[0].size());
    Variant value = Script().Eval(expression);
    out_ << "= " << (value.IsObject() ? (value.AsObject() ? value.AsObject()->TypeName() : "Nothing") : value.Text())
         << "\n";
  } else if (cmd == "echo") {
    out_ << Rest(w, 1) << "\n";
  } else if (cmd == "wait-for") {
    need(1, "wait-for FILE [SECONDS]");
    int seconds = 60;
    if (w.size() > 2) {
      // Digits alone and at most five of them, so the largest time is 99999 and stoi cannot
      // overflow.
      if (w[2].empty() || w[2].size() > 5 || w[2].find_first_not_of("0123456789") != std::string::npos) {
        Usage("usage: wait-for FILE [SECONDS]");
      }
      seconds = std::stoi(w[2]);
    }
    WaitForFile(w[1], seconds);
  } else if (cmd == "signal") {
    need(1, "signal FILE");
    // Opened for appending, which makes a missing file and leaves the content of an existing one
    // alone.
    std::ofstream made(w[1], std::ios::app);
    if (!made) Usage("signal: the file " + w[1] + " cannot be made");
  } else if (cmd == "quit" || cmd == "exit") {
    // As File, Exit: each unsaved item asks first, and Cancel keeps the session.
    if (s.QuitAsking()) quit_ = true;
    else out_ << "the session goes on\n";
  } else if (cmd == "folders") {
    std::function<void(const mapi::FolderPtr&, int)> walk = [&](const mapi::FolderPtr& f, int depth) {
      out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ')
           << (f->IsRoot() ? f->GetStore()->DisplayName() : f->Name());
      if (!f->IsRoot()) out_ << " (" << f->ContentCount() << ")";
      out_ << "\n";
      for (const auto& sub : f->Subfolders()) walk(sub, depth + 1);
    };
    for (const auto& store : s.Profile().Stores()) walk(store->Root(), 0);
  } else if (cmd == "folder") {
    need(1, "folder NAME|PATH");
    std::vector<std::string> others;
    auto f = FindFolder(s, Rest(w, 1), &others);
    if (NeedExplorer(s)->SetCurrentFolder(f)) out_ << "folder: " << PathOf(*f) << "\n";
    else out_ << "the folder switch was cancelled\n";
    // A name that several folders have: say which was taken and how to
    // name the others.
    for (const auto& other : others) out_ << "(another folder of that name: folder \"" << other << "\")\n";
  } else if (cmd == "folder-set") {
    std::string file = w.size() > 1 ? Rest(w, 1) : win::ShippedDataFile(win::kDefaultFolderSetFile).string();
    if (file.empty()) Usage("the program's data is not installed: there is no default folder set (name a FILE)");
    FolderTree tree = LoadFolderTree(file);
    mapi::FolderPtr parent;
    for (const auto& store : s.Profile().Stores()) {
      // The first public store that gives a folder wins; later stores are not asked.
      if (!parent && store->Kind() == mapi::StoreKind::Public)
        parent = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
    }
    if (!parent) Usage("the profile has no public folders");
    for (const auto& top : CreateFolderTree(s, tree, parent)) {
      std::size_t count = 0;
      std::function<void(const mapi::FolderPtr&)> countAll = [&](const mapi::FolderPtr& f) {
        ++count;
        for (const auto& sub : f->Subfolders()) countAll(sub);
      };
      countAll(top);
      out_ << "folder set: " << PathOf(*top) << " (" << count << " folders)\n";
    }
  } else if (cmd == "explorer") {
    need(1, "explorer NAME|PATH");
    auto ex = s.ExplorerList()->Add(FindFolder(s, Rest(w, 1)));
    ex->Display();
    out_ << "window: " << ex->Caption() << "\n";
  } else if (cmd == "items") {
    auto items = FolderItems(s);
    long n = 0;
    for (auto& v : items->Enumerate()) {
      auto item = AsItem(v);
      out_ << ++n << ". " << item->TypeName() << "  "
           << (item->ShownName().empty() ? "(no subject)" : item->ShownName()) << (item->UnRead() ? "  unread" : "")
           << "\n";
    }
    if (n == 0) out_ << "(no items)\n";
  } else if (cmd == "select") {
    need(1, "select N...");
    auto items = FolderItems(s);
    std::vector<ItemPtr> chosen;
    // Each number is resolved before anything is selected, so one bad number leaves the selection
    // as it was.
    for (std::size_t i = 1; i < w.size(); ++i) chosen.push_back(ItemAt(*items, w[i]));
    NeedExplorer(s)->Select(chosen);
    // Which items, as the list names them.
    out_ << "selected " << Counted(chosen.size(), "item") << ":";
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const std::string name = chosen[i]->ShownName();
      out_ << (i ? "," : "") << " " << w[i + 1] << ". " << (name.empty() ? "(no subject)" : name);
    }
    out_ << "\n";
  } else if (cmd == "open") {
    need(1, "open N");
    // Looked up before the window is brought forward, so a bad number does not change which window
    // is active.
    auto item = ItemAt(*FolderItems(s), w[1]);
    // A person opens it from the folder view, whose window comes first.
    NeedExplorer(s)->ActivateWindow();
    auto insp = item->Display();
    out_ << (insp ? "window: " + insp->Caption() : std::string("the item did not open")) << "\n";
  } else if (cmd == "new") {
    auto items = FolderItems(s);
    // New in the folder view: its window comes first, as a person's click
    // in it brings it, so the new item is not taken as opened from another
    // item's window.
    NeedExplorer(s)->ActivateWindow();
    auto item = items->Add(w.size() > 1 ? Variant(w[1]) : Variant());
    auto insp = item->Display();
    out_ << (insp ? "window: " + insp->Caption() : std::string("the item did not open")) << "\n";
  } else if (cmd == "get") {
    need(1, "get FIELD");
    auto item = NeedItem(s);
    Variant value;
    // A user property hides a built-in field of the same name; set looks there first as well, so
    // both commands reach the same value.
    if (auto up = item->UserProps()->Find(w[1])) {
      value = up->Value();
    } else {
      try {
        value = item->GetField(w[1]);
      } catch (const AutomationError& e) {
        // An unknown name is put in the command's own words; other failures go on to Run as they
        // are.
        if (e.Number() != qv::err::NoSuchMember) throw;
        Usage("the " + WindowName(*item) + " has no field \"" + w[1] + "\" (fields lists those with a value)");
      }
    }
    out_ << w[1] << " = " << value.Text() << "\n";
  } else if (cmd == "set") {
    need(1, "set FIELD VALUE");
    auto item = NeedItem(s);
    std::string value = Rest(w, 2);
    // Four ways in turn: a user property there already, a catalogued field of this item kind and
    // client version, another member the item has, and last a new text property on the item.
    if (auto up = item->UserProps()->Find(w[1])) {
      up->SetValue(value);
    } else if (const PropertyDef* def = FindProperty(w[1], item->Kind(), s.Major())) {
      try {
        item->SetField(w[1], value);
      } catch (const AutomationError& e) {
        if (e.Number() != qv::err::TypeMismatch && e.Number() != qv::err::Overflow) throw;
        Usage("\"" + value + "\" is not a value for " + def->name + ": it takes " + WhatItTakes(def->type));
      }
    } else if (item->HasMember(w[1])) {
      item->Let(w[1], Variant(value));
    } else {
      item->UserProps()->Add(w[1], olText, false, 0)->SetValue(value);
    }
    // Read back from the item instead of repeated from the input, so a value the field converted
    // is shown as it is now held.
    out_ << w[1] << " = " << (item->UserProps()->Find(w[1]) ? item->UserProps()->Find(w[1])->Value().Text()
                                                               : item->Get(w[1]).Text())
         << "\n";
  } else if (cmd == "fields") {
    auto item = NeedItem(s);
    for (const auto& def : AllProperties()) {
      if (!def.For(item->Kind()) || def.minVersion > s.Major()) continue;
      Variant v = item->ShownBuiltIn(def);
      // A date that stands for none counts as no value, like empty text, 0 in a Long field and
      // False below; a Double or Currency of 0 is not filtered.
      if (v.IsDate() && IsNoDate(v.ToDate().serial)) continue;
      std::string t = v.Text();
      if (t.empty() || (def.type == FieldType::Long && t == "0") || (def.type == FieldType::Boolean && t == "False"))
        continue;
      out_ << def.name << " = " << t << "\n";
    }
    for (const auto& n : item->UserProps()->Names()) {
      const std::string text = item->UserProps()->Find(n)->Value().Text();
      std::string table;
      if (RecordsetTable(text, table)) out_ << n << "  (user)" << table;
      else out_ << n << " = " << text << "  (user)\n";
    }
  } else if (cmd == "to") {
    need(1, "to ADDRESS");
    auto item = NeedItem(s);
    auto r = item->RecipientList()->Add(Rest(w, 1));
    out_ << "recipient: " << r->Name() << (r->Resolve() ? " (resolved)" : " (not resolved)") << "\n";
  } else if (cmd == "save") {
    auto item = NeedItem(s);
    item->Save();
    out_ << (item->IsNew() ? "not saved" : "saved") << "\n";
  } else if (cmd == "send") {
    auto item = NeedItem(s);
    if (!item->HasMember("Send")) Usage("a " + WindowName(*item) + " cannot be sent");
    item->Send();
    out_ << "sent\n";
  } else if (cmd == "delete") {
    NeedItem(s)->Delete();
    out_ << "deleted\n";
  } else if (cmd == "close") {
    auto insp = ActiveInspector(s);
    if (!insp) Usage("no item window is open");
    std::int32_t mode = olPromptForSave;
    if (w.size() > 1) {
      std::string m = LowerAscii(w[1]);
      if (m == "save") mode = olSave;
      else if (m == "discard") mode = olDiscard;
      else if (m != "prompt") Usage("usage: close [save|discard|prompt]");
    }
    if (mode == olPromptForSave) {
      insp->Close(mode);
    } else {
      // The order matters: answers picks up the presenter in place, then answering installs it
      // over that one. Both end with this block, the installed one first.
      CloseModeAnswers answers(mode == olSave, out_);
      win::ScopedPresenter answering(answers);
      insp->Close(mode);
    }
    // The question may be cancelled or the close refused, so the window itself is asked.
    out_ << (insp->IsOpen() ? "the window stays open" : "closed") << "\n";
  } else if (cmd == "windows") {
    long n = 0;
    auto active = s.ActiveWindow();
    for (const auto& win : AllWindows(s)) {
      out_ << ++n << ". " << (win == active ? "* " : "  ") << win->TypeName() << "  " << win->Caption()
           << (win->Visible() ? "" : "  (hidden)") << "\n";
    }
  } else if (cmd == "activate") {
    need(1, "activate N");
    auto all = AllWindows(s);
    auto win = all[Position(w[1], all.size(), "window", "the session has") - 1];
    // An item window that is not shown yet is shown instead of activated.
    if (auto insp = std::dynamic_pointer_cast<Inspector>(win); insp && !insp->Shown()) insp->Show();
    else win->ActivateWindow();
    out_ << "active: " << win->Caption() << "\n";
  } else if (cmd == "bars") {
    auto win = s.ActiveWindow();
    if (!win || !win->Bars()) Usage("no active window");
    for (const auto& bar : win->Bars()->Bars()->TopLevel()) {
      if (!bar->Visible()) continue;
      out_ << bar->Name() << "\n";
      PrintControls(out_, bar, 0);
    }
  } else if (cmd == "click") {
    need(1, "click TEXT");
    auto win = s.ActiveWindow();
    if (!win || !win->Bars()) Usage("no active window");
    std::string text = Rest(w, 1);
    auto control = win->Bars()->FindClickable(text);
    if (!control) Usage("no control \"" + text + "\" in " + win->Caption());
    std::string caption = win::StripAccessKey(control->Caption());
    // The click may close the window, and the control with it.
    control->UserClick();
    out_ << "clicked " << caption << "\n";
  } else if (cmd == "choose") {
    need(2, "choose TEXT ENTRY");
    auto win = s.ActiveWindow();
    if (!win || !win->Bars()) Usage("no active window");
    auto box = win->Bars()->FindChoosable(w[1]);
    if (!box) Usage("no list \"" + w[1] + "\" in " + win->Caption());
    const std::string name = box->Caption().empty() ? box->Tag() : win::StripAccessKey(box->Caption());
    const std::vector<std::string> entries = box->Entries();
    const std::string typed = Rest(w, 2);
    // Counts from 1 as UserSelect does; 0 means no entry found yet, and the searches below run
    // while it is 0, so the first match wins.
    std::size_t index = 0;
    // A # with something behind it is read as a position, so #2 is the second entry; a lone # is
    // searched for as text.
    if (typed.size() > 1 && typed[0] == '#') {
      index = Position(typed.substr(1), entries.size(), "entry", "the list \"" + name + "\" has");
    } else {
      // Exactly as shown first, then in any case.
      for (std::size_t i = 0; i < entries.size() && index == 0; ++i) {
        if (entries[i] == typed) index = i + 1;
      }
      for (std::size_t i = 0; i < entries.size() && index == 0; ++i) {
        if (EqualsNoCase(entries[i], typed)) index = i + 1;
      }
    }
    if (index == 0) {
      std::string listed;
      for (std::size_t i = 0; i < entries.size(); ++i) listed += (i ? ", " : "") + entries[i];
      Usage("the list \"" + name + "\" has no entry \"" + typed + "\"" +
            (entries.empty() ? std::string("; it is empty") : "; it has " + listed));
    }
    const std::string chosen = entries[index - 1];
    // Holding these windows keeps them alive through the choice, so comparing pointers below
    // cannot mistake a new window for a closed one.
    const auto before = AllWindows(s);
    // The choice may close the window, and the list with it.
    if (!box->UserSelect(static_cast<std::int32_t>(index))) Usage("the list \"" + name + "\" cannot be chosen in");
    out_ << "chose " << chosen << " in " << name << "\n";
    for (const auto& opened : AllWindows(s)) {
      if (opened->IsOpen() && std::find(before.begin(), before.end(), opened) == before.end()) {
        out_ << "window: " << opened->Caption() << "\n";
      }
    }
  } else if (cmd == "page") {
    auto insp = ActiveInspector(s);
    if (!insp) Usage("no item window is open");
    if (w.size() < 2) {
      // The pages there are to name.
      const auto& pages = insp->ModifiedFormPages()->Pages();
      if (pages.empty()) out_ << "the " << WindowName(*insp->CurrentItem()) << " window has no pages of its form\n";
      for (const auto& p : pages) out_ << p->Name() << (p->Caption() != p->Name() ? "  (" + p->Caption() + ")" : "") << "\n";
      return;
    }
    auto page = insp->ModifiedFormPages()->Find(w[1]);
    if (!page) Usage("the " + WindowName(*insp->CurrentItem()) + " window has no page \"" + w[1] + "\"");
    if (w.size() > 2) {
      forms::UserAction action;
      std::string error;
      // The action is parsed from a line, so the words are quoted again where they need it and
      // fill txtName "a b" arrives with its value in one piece.
      if (!forms::ParseUserAction(Retyped(w, 2), action, error)) Usage(error);
      const auto before = AllWindows(s);
      const std::string refused = forms::ApplyUserAction(*page, nullptr, action);
      if (!refused.empty()) Usage(refused);
      out_ << "done: " << action.Describe() << "\n";
      // What the action opened, as a person sees new windows come up.
      for (const auto& win : AllWindows(s)) {
        if (win->IsOpen() && std::find(before.begin(), before.end(), win) == before.end()) {
          out_ << "window: " << win->Caption() << "\n";
        }
      }
    } else {
      out_ << "== " << page->Caption() << " ==\n" << forms::DescribeControls(*page);
      for (const auto& control : page->Descendants()) {
        auto view = std::dynamic_pointer_cast<ViewControl>(control);
        // Controls that are no views, and views that are not showing on the page, are left out.
        if (!view || !forms::Shows(*view)) continue;
        if (!view->View().empty()) out_ << "  " << view->Name() << " view: " << view->View() << "\n";
        for (const auto& listed : view->ListedItems()) out_ << "    " << listed->ShownName() << "\n";
      }
    }
  } else if (cmd == "properties") {
    auto pages = s.Namespace()->ShowFolderProperties(NeedExplorer(s)->CurrentFolder());
    out_ << "properties of " << NeedExplorer(s)->CurrentFolder()->Name() << ": " << pages->Pages().size()
         << " added page(s)\n";
    for (const auto& p : pages->Pages()) out_ << "  " << (p.title.empty() ? p.page.Text() : p.title) << "\n";
  } else if (cmd == "receive") {
    need(1, "receive MESSAGE-FILE | receive FROM SUBJECT [FILE...]");
    MessageFile mail;
    // Two words mean a message file. Beyond this branch there are at least three, so w[2] below
    // exists.
    if (w.size() == 2) {
      mail = ReadMessageFile(w[1]);
    } else {
      // A plain mail to the user, as quick scripts want one.
      mail.from = mail.sender = ParseMailAddress(w[1]);
      mail.subject = w[2];
      const auto& me = s.Profile().CurrentUser();
      // The SMTP address is preferred, with the user's other address when there is none.
      mail.to.push_back({me.name, me.smtp.empty() ? me.address : me.smtp});
      for (std::size_t i = 3; i < w.size(); ++i) {
        // Each file is read under the size limit for message files, and the mail is built in full
        // before delivery, so an unreadable file leaves the Inbox untouched.
        const win::RegularFileRead read = win::ReadRegularFile(w[i], kMaxMessageFileBytes);
        if (!read.Ok()) Usage("the file " + w[i] + " " + read.Why());
        MessageFileAttachment a;
        a.name = std::filesystem::path(w[i]).filename().string();
        a.mimeType = "application/octet-stream";
        a.data.assign(read.bytes.begin(), read.bytes.end());
        mail.attachments.push_back(std::move(a));
      }
    }
    auto item = DeliverToInbox(s, mail);
    out_ << "received: " << (mail.subject.empty() ? "(no subject)" : mail.subject) << " from "
         << (mail.from.name.empty() ? mail.from.address : mail.from.name)
         << (mail.attachments.empty() ? "" : ", " + Counted(mail.attachments.size(), "attachment")) << "\n";
  } else if (cmd == "wait") {
    need(1, "wait SECONDS");
    double seconds = 0;
    // The negated test also refuses a value that is not a number; the upper limit keeps the wait
    // bounded.
    if (!vb::ParseNumber(w[1], seconds) || !(seconds >= 0) || seconds > kMaxWaitSeconds) {
      Usage("\"" + w[1] + "\" is no time to wait (seconds, from 0 to " + std::to_string(kMaxWaitSeconds) + ")");
    }
    // Rounded to whole milliseconds: 1.5 becomes 1500.
    WaitAsAPerson(static_cast<std::int64_t>(std::llround(seconds * 1000)));
    out_ << "waited " << w[1] << " second" << (seconds == 1 ? "" : "s") << "\n";
  } else if (cmd == "actions") {
    for (const auto& a : s.Actions()) out_ << a << "\n";
    for (const auto& a : s.Office().DefaultActions()) out_ << a.action << " in " << a.windowCaption << "\n";
  } else {
    Usage("unknown command \"" + w[0] + "\" (type \"help\")");
  }
}

}  // namespace qv::host
