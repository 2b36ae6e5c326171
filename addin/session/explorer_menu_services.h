#pragma once
// What the explorer menu's small commands (views, about, help, Word
// toolbar) ask of the session: the folder set's views over the folder
// model's view files, the about window, and the runtime's Word control.
#include <string>

#include "addin/commands/explorer_menu_commands.h"
#include "addin/dialogs/frm_about.h"
#include "addin/folders/folder_views.h"
#include "addin/runtime/word_control.h"
#include "addin/stores/session_root.h"

namespace qv::session {

class SessionViewFiles final : public commands::ViewFileService {
 public:
  SessionViewFiles(folders::FolderViews& views, stores::SessionRoot& root) : views_(views), root_(root) {}
  std::string ViewsFolder() override { return folders::FolderViews::ViewsFolder(); }
  bool HasViewFiles(const std::string& folder) override;
  void SaveViews() override { views_.SaveViews2XML(root_.QuorvelFolder(), ""); }
  void RestoreViews(const std::string& folder, bool overwrite) override {
    views_.RestoreViewsFromXML(folder, overwrite);
  }

 private:
  folders::FolderViews& views_;
  stores::SessionRoot& root_;
};

class SessionAboutWindow final : public commands::AboutWindowService {
 public:
  explicit SessionAboutWindow(const dialogs::AboutParts& parts) : window_(parts) {}
  void ShowAbout() override { window_.Show(); }
  dialogs::AboutWindow& Window() { return window_; }

 private:
  dialogs::AboutWindow window_;
};

class SessionWordToolbar final : public commands::WordToolbarService {
 public:
  explicit SessionWordToolbar(modWord::WordControl& word) : word_(word) {}
  void AddWordToolbar() override { word_.AddWordToolbar(); }
  void RemoveWordToolbar() override { word_.RemoveWordToolbar(); }
  bool IsWordToolbarPresent() override { return word_.IsWordToolbarPresent(); }

 private:
  modWord::WordControl& word_;
};

}  // namespace qv::session
