/*
 * Keeps the session's commands as one table and prints it as indented, wrapped help text. The
 * table is data for the reader: Driver::Dispatch does its own comparison of command words and does
 * not look here, so a new command needs a row in this list as well as a branch there.
 * PrintSessionCommands walks the rows in order, writes each usage line as it stands and passes the
 * description to Wrapped.
 */
#include "host/session_commands.h"

#include <ostream>

namespace qv::host {

const std::vector<SessionCommandHelp>& SessionCommandList() {
  // Built on the first call and shared by later ones, so the returned reference stays good for the
  // rest of the run. The order of the rows is the order in which help prints them, and exit has no
  // row of its own but is named in quit's usage.
  static const std::vector<SessionCommandHelp> list = {
      {"help", "help", "lists these commands"},
      {"folders", "folders", "the folder tree of every store, with the number of items in each folder"},
      {"folder", "folder NAME|PATH", "shows another folder in the active explorer: its name (the first folder of that name; the others are named by their paths), or its path as \"\\\\Public Folders\\All Public Folders\""},
      {"explorer", "explorer NAME|PATH", "opens another explorer window on a folder"},
      {"folder-set", "folder-set [FILE]", "makes a folder set in All Public Folders from a folder-tree file: its folders, their "
                                          "definitions and forms; without FILE the default folder set the program ships"},
      {"items", "items", "the items of the current folder, numbered from 1"},
      {"select", "select N...", "selects items of the current folder by their numbers, and names them"},
      {"open", "open N", "opens item N of the current folder in its window"},
      {"new", "new [CLASS]", "a new item of the current folder (or of the message class), opened in its window"},
      {"get", "get FIELD", "a field of the current item (the active item window's)"},
      {"set", "set FIELD VALUE", "sets a field of the current item; a user property when no built-in field has the name"},
      {"fields", "fields", "the current item's fields that have a value"},
      {"to", "to ADDRESS", "adds a recipient to the current item and resolves it"},
      {"save", "save", "saves the current item"},
      {"send", "send", "sends the current item"},
      {"delete", "delete", "deletes the current item"},
      {"close", "close [save|discard|prompt]", "closes the current item window; prompt (the default) asks about unsaved changes"},
      {"windows", "windows", "the open windows, numbered, the active one marked *"},
      {"activate", "activate N", "activates window N of that list"},
      {"bars", "bars", "the active window's command bars and the controls a person sees on them, each with its Tag; what a list "
                          "shows and offers, and what the product's popups hold"},
      {"click", "click TEXT", "clicks a control of the active window by its caption or Tag, as a person does; "
                               "\"POPUP/ENTRY\" (\"Link/Companies\") names an entry of a popup by the captions on "
                               "its way"},
      {"choose", "choose TEXT ENTRY", "chooses in a list (a combo box) of the active window's command bars, named by its "
                                      "caption or Tag, the entry of that text or #N, the Nth, as a person does"},
      {"page", "page [NAME [ACTION]]", "the active item window's form page NAME as a person sees it, with what each view "
                                       "control lists (without NAME the names of its pages); with an action (click "
                                       "cmdSearch, fill txtName \"x\" ...) a person does that on the page, and the "
                                       "windows it opens are named"},
      {"receive", "receive MESSAGE-FILE | receive FROM SUBJECT [FILE...]", "a mail arrives in the Inbox as the mail server "
                                  "delivers it: read from an Internet message file (.eml: sender, sent-on-behalf, To and Cc, "
                                  "subject, date, plain and HTML body, attachments), or a plain mail from FROM "
                                  "(\"Name <address>\" or an address) to you with the files attached"},
      {"wait", "wait SECONDS", "time passes while the client keeps working, as for a person who waits, so its timers "
                               "fire (with --virtual-clock at once)"},
      {"properties", "properties", "opens the current folder's Properties, with the pages add-ins add"},
      {"actions", "actions", "what the client recorded doing (printing, built-in commands, keystrokes)"},
      {"eval", "eval EXPRESSION", "the value of a script expression, the rest of the line as typed; Application is the client's "
                                  "(eval Application.ClientObject.GetParameter(\"X\", \"default\"))"},
      {"echo", "echo TEXT", "prints the text"},
      {"wait-for", "wait-for FILE [SECONDS]", "waits until FILE exists (at most SECONDS, 60 by default), the client running "
                                              "meanwhile, then a second more so that what other sessions saved before "
                                              "reaches this one: two sessions on one public store take turns this way"},
      {"signal", "signal FILE", "makes FILE (empty) when it is not there, for a session waiting for it"},
      {"quit", "quit | exit", "ends the session; each unsaved item asks first"},
  };
  return list;
}

namespace {

// Words that fit in `width` columns a line, each line after `indent`.
void Wrapped(std::ostream& out, const std::string& text, const std::string& indent, std::size_t width) {
  // Counts what is already on the current output line, the indent included; 0 means that nothing
  // has been written on it yet, so the next word is preceded by the indent instead of a blank.
  std::size_t column = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    // The last word has no blank after it; taking the text's length as its end also puts start
    // past the end below, which stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    // The 1 is the blank before the word. With 75 columns used and a width of 80, a word of 4
    // letters still fits (75 + 1 + 4 = 80) and one of 5 starts a new line. A word wider than the
    // line is not cut, and at column 0 no break is made, so that no empty line comes before it.
    if (column > 0 && column + 1 + word.size() > width) {
      out << "\n";
      column = 0;
    }
    out << (column == 0 ? indent : " ") << word;
    column += (column == 0 ? indent.size() : 1) + word.size();
    start = end + 1;
  }
  // Ends the last line, which the loop leaves open; an empty text gives just this line break.
  out << "\n";
}

}  // namespace

void PrintSessionCommands(std::ostream& out, const std::string& indent) {
  for (const auto& c : SessionCommandList()) {
    out << indent << c.usage << "\n";
    // The width covers the indent too: with an empty indent the description has 4 columns of
    // blanks and up to 76 of text.
    Wrapped(out, c.description, indent + "    ", 80);
  }
}

}  // namespace qv::host
