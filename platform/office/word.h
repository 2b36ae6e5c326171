#pragma once
// Word as the machine has it installed: its program and its templates, the
// normal template with the command bars saved in it, and the automation
// objects a program gets from CreateObject("Word.Application"): the
// application, its Templates, a template opened as a document and that
// document's command bars.
//
// Each Word application is a process of its own in the desktop's process
// table (CreateObject starts WINWORD.EXE; Quit ends it). A program that lets
// go of the application without Quit leaves the process running, as Word
// does. A template's bars change only when the document it was opened as is
// saved; a document's bars are a window of the Document kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/office/commandbar.h"

namespace qv::office {

class Office;
class CommandBarSet;

// One template file of the installation.
struct WordTemplateFile {
  std::string name;                 // "Normal.dot"
  bool nameUnreadable = false;      // reading its Name fails (a damaged template)
  std::vector<BarPtr> savedBars;    // the custom bars as last saved, in order
  std::int32_t saves = 0;           // how often it was saved
};
using WordTemplatePtr = std::shared_ptr<WordTemplateFile>;

class WordInstallation : public std::enable_shared_from_this<WordInstallation> {
 public:
  // Word with one template, "Normal.dot", holding no bars of its own.
  WordInstallation();

  // The executable each Word application runs as.
  std::string ProgramPath() const { return programPath_; }
  void SetProgramPath(std::string path) { programPath_ = std::move(path); }

  // In the order the Templates collection lists them.
  std::vector<WordTemplatePtr>& Templates() { return templates_; }
  WordTemplatePtr AddTemplate(std::string name);
  // The first template named "normal.dot" in any case; null when none.
  WordTemplatePtr NormalTemplate() const;
  // The names of the custom bars `file` keeps.
  static std::vector<std::string> SavedBarNames(const WordTemplateFile& file);

  // A Word that hangs on Quit: the call returns, the process stays.
  bool HangsOnQuit() const { return hangsOnQuit_; }
  void SetHangsOnQuit(bool hangs) { hangsOnQuit_ = hangs; }

  // How many Word applications CreateObject started.
  std::int32_t ApplicationsStarted() const { return started_; }
  void CountStart() { ++started_; }

  // Registers "Word.Application" for CreateObject while the guard lives;
  // without it the ProgID is not registered and CreateObject raises 429, as
  // on a machine without Word.
  std::unique_ptr<ScopedProgId> Install();

 private:
  std::string programPath_ = "C:\\Program Files\\Microsoft Office\\Office11\\WINWORD.EXE";
  std::vector<WordTemplatePtr> templates_;
  std::int32_t started_ = 0;
  bool hangsOnQuit_ = false;
};

class WordDocument;

// Word's Application (TypeName "Application"): Name, Visible, Templates,
// Quit(SaveChanges). Once it has quit, or its process was ended from outside,
// every member raises 462 ("The remote server machine does not exist or is
// unavailable").
class WordApplication : public Object {
 public:
  explicit WordApplication(std::shared_ptr<WordInstallation> installation);
  ~WordApplication() override;

  std::string TypeName() const override { return "Application"; }
  const MemberTable& Members() const override;

  // The Word process this application runs in.
  std::int32_t ProcessId() const { return processId_; }
  bool Running() const;
  void Quit();
  void Check(std::string_view member) const;
  const std::shared_ptr<WordInstallation>& Installation() const { return installation_; }
  void Track(const std::shared_ptr<WordDocument>& document) { documents_.push_back(document); }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

 private:
  std::shared_ptr<WordInstallation> installation_;
  std::int32_t processId_ = 0;
  bool quit_ = false;
  bool visible_ = false;
  std::vector<std::weak_ptr<WordDocument>> documents_;
};

// A template opened as a document (TypeName "Document"): Name, CommandBars,
// Save, Close. Save puts the document's permanent custom bars into the
// template.
class WordDocument : public Object {
 public:
  WordDocument(std::shared_ptr<WordApplication> application, WordTemplatePtr file);
  ~WordDocument() override;

  std::string TypeName() const override { return "Document"; }
  const MemberTable& Members() const override;

  Variant CommandBars() const;
  void Save();
  void Close();
  void Check(std::string_view member) const;
  const WordTemplatePtr& File() const { return file_; }

 private:
  std::shared_ptr<WordApplication> application_;
  WordTemplatePtr file_;
  // The document's own command-bar world; the set goes before the Office.
  std::unique_ptr<Office> office_;
  std::shared_ptr<CommandBarSet> window_;
  bool closed_ = false;
};

}  // namespace qv::office
