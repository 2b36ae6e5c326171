#pragma once
// The small commands of the explorer's product menu, each a row of the
// dispatcher's chain that leaves it: Save Views and Restore Views (row 24,
// 25), the about window (27), the user's guide (31), and the Word toolbar's
// Install and Un-Install (50, 51), which turn the clicked entry into its
// opposite once Word's normal template says the work was done.
#include <cstdint>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"

namespace qv::commands {

// The texts the commands show.
inline constexpr const char* kSaveViewsQuestion = "Save All Custom Quorvel Views to the Views Folder?";
inline constexpr const char* kNoViewsFound = "No Custom Quorvel Views were found in the folder {";
inline constexpr const char* kRestoreViewsQuestion = "Are you sure you wish to Restore All Custom Quorvel Views?";
inline constexpr const char* kUpdateViewsQuestion = "Do you wish to update existing views?";
inline constexpr const char* kHelpFile = "Quorvel_Users_Guide.chm";
// The user's guide the program ships as a page, opened where the help file
// is missing.
inline constexpr const char* kHelpPage = "Quorvel_Users_Guide.html";
inline constexpr const char* kCloseWordFirst = "Before continuing, please Save and Close all Microsoft Word Documents";
inline constexpr const char* kWordToolbarCaption = "Quorvel Toolbar";
inline constexpr const char* kInstallingWordToolbar = "Installing Quorvel Toolbar for Word...";
inline constexpr const char* kRemovingWordToolbar = "Removing Quorvel Toolbar for Word...";
inline constexpr const char* kWordToolbarInstalled = "Quorvel Toolbar for Word Installed";
inline constexpr const char* kWordToolbarRemoved = "Quorvel Toolbar for Word Un-Installed";
inline constexpr const char* kWordToolbarNotInstalled = "The Quorvel Toolbar for Word could not be installed.";
inline constexpr const char* kWordToolbarNotRemoved = "The Quorvel Toolbar for Word could not be removed.";
inline constexpr const char* kInstallWordEntry = "Install Quorvel Toolbar for Word";
inline constexpr const char* kUninstallWordEntry = "Un-Install Quorvel Toolbar for Word";
inline constexpr const char* kInstallWordTag = "QVInstallWord";
inline constexpr const char* kUninstallWordTag = "QVUnInstallWord";

// The folder set's custom views and their files.
class ViewFileService {
 public:
  virtual ~ViewFileService() = default;
  // The program folder's "Views".
  virtual std::string ViewsFolder() = 0;
  // Whether the folder holds a file matching "*.XML" (any case).
  virtual bool HasViewFiles(const std::string& folder) = 0;
  // ClientObject.SaveViews2XML(the session's root, ""): the default folder.
  virtual void SaveViews() = 0;
  // ClientObject.RestoreViewsFromXML(folder, overwrite).
  virtual void RestoreViews(const std::string& folder, bool overwrite) = 0;
};

// The about window, shown modally.
class AboutWindowService {
 public:
  virtual ~AboutWindowService() = default;
  virtual void ShowAbout() = 0;
};

// Word's normal template and the bar "Quorvel" in it.
class WordToolbarService {
 public:
  virtual ~WordToolbarService() = default;
  virtual void AddWordToolbar() = 0;
  virtual void RemoveWordToolbar() = 0;
  virtual bool IsWordToolbarPresent() = 0;
};

struct ExplorerMenuParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  ViewFileService& views;
  AboutWindowService& about;
  WordToolbarService& word;
};

// "Save Views": after a Yes, every custom view of the set to its file.
class SaveViewsCommand final : public ChainCommand {
 public:
  explicit SaveViewsCommand(const ExplorerMenuParts& parts) : p_(parts) {}
  void Run(DispatchClick& dispatch) override;

 private:
  ExplorerMenuParts p_;
};

// "Restore Views": the views of the files, after two questions; with no
// file only a message that names the folder.
class RestoreViewsCommand final : public ChainCommand {
 public:
  explicit RestoreViewsCommand(const ExplorerMenuParts& parts) : p_(parts) {}
  void Run(DispatchClick& dispatch) override;

 private:
  ExplorerMenuParts p_;
};

// "QVL About": the about window.
class AboutCommand final : public ChainCommand {
 public:
  explicit AboutCommand(const ExplorerMenuParts& parts) : p_(parts) {}
  void Run(DispatchClick& dispatch) override;

 private:
  ExplorerMenuParts p_;
};

// "QVL Help": the desktop's shell opens the help file of the program
// folder; where the shell answers that it is missing (2), the user's guide
// page shipped beside it.
class HelpCommand final : public ChainCommand {
 public:
  void Run(DispatchClick& dispatch) override;
};

// "QVInstallWord" and "QVUnInstallWord": after the user closed Word's
// documents (OK), the bar put into (taken out of) the normal template with
// the status window up; the success message and the entry turned only when
// the template then holds (no longer holds) the bar, else a message that it
// could not be done and the entry as it was.
class WordToolbarCommand final : public ChainCommand {
 public:
  WordToolbarCommand(const ExplorerMenuParts& parts, bool install) : p_(parts), install_(install) {}
  void Run(DispatchClick& dispatch) override;

 private:
  ExplorerMenuParts p_;
  bool install_;
};

}  // namespace qv::commands
