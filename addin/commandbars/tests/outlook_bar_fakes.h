/*
 * Answers an OutlookBar's questions about its surroundings from two sources. Explorer and
 * namespace calls go through automation to the client's Application object, so the groups, panes
 * and folders behind them belong to the client session. The root, folders, parameter text and
 * translations are public fields which a test fills before it calls the bar. What the bar hands
 * back is kept in written and faces for the test to check.
 */
#pragma once
// What the Outlook Bar group asks of the session, over a client session of
// the tests: a folder set of named folders under a root of the mailbox, the
// parameter as a text, the popup's buttons added plainly.
#include <map>
#include <string>
#include <vector>

#include "addin/commandbars/outlook_bar.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::modCommandBar::test {

class FakeOutlookBarNeighbours : public OutlookBarNeighbours {
 public:
  FakeOutlookBarNeighbours() = default;
  explicit FakeOutlookBarNeighbours(Variant client) : application(std::move(client)) {}

  Variant RootFolder() override { return root; }
  Variant ActiveExplorer() override { return CallMember(application, "ActiveExplorer"); }
  Variant ExplorerOf(const Variant& owner) override {
    if (!owner.HoldsObject()) return Variant::Nothing();
    // The key is the owner's object address, so an entry is found only for the very object it was
    // stored under; the raw pointer does not keep that object alive.
    const auto found = explorerOf.find(owner.AsObject().get());
    return found == explorerOf.end() ? Variant::Nothing() : found->second;
  }
  Variant Namespace() override { return CallMember(application, "GetNamespace", {Variant("MAPI")}); }
  Variant FolderByAlias(const std::string& alias) override {
    // A walk instead of find, because the map's own lookup would tell "companies" from
    // "Companies".
    for (const auto& [a, f] : folders) {
      if (EqualsNoCase(a, alias)) return f;
    }
    return Variant::Nothing();
  }
  std::string AliasByFolder(const Variant& folder) override {
    // Folders are matched by EntryID, so two different objects for one folder still give its
    // alias.
    const std::string id = GetMember(folder, "EntryID").ToString();
    for (const auto& [a, f] : folders) {
      if (GetMember(f, "EntryID").ToString() == id) return a;
    }
    return {};
  }
  std::vector<std::string> FolderClassIds() override {
    std::vector<std::string> ids;
    for (const auto& [a, f] : folders) ids.push_back(GetMember(f, "EntryID").ToString());
    return ids;
  }
  std::string ShortcutList() override { return parameter; }
  void WriteShortcutList(const std::string& list) override {
    // With parameterExists set the text is dropped, so an empty written also covers a call that
    // came while a parameter existed.
    if (!parameterExists) written = list;
  }
  bool MultiLanguage() override { return false; }
  std::string CurrentLanguage() override { return language; }
  std::string Translate(const std::string& text) override {
    const auto found = translations.find(text);
    return found == translations.end() ? text : found->second;
  }
  bool OutlookBarPaneFound() override { return true; }
  Variant AddPopupButton(const Variant&, const Variant& popup, const std::string& caption, const std::string& tag,
                         const std::string& messageClass, const Variant&) override {
    const Variant button = CallMember(GetMember(popup, "Controls"), "Add", {Variant::Long(1)});
    LetMember(button, "Caption", Variant(caption));
    LetMember(button, "Tag", Variant(tag));
    // One entry for each button added, so the size counts the calls.
    faces.push_back(messageClass);
    return button;
  }

  Variant root = Variant::Nothing();
  std::map<std::string, Variant> folders;  // alias -> client folder
  std::map<const Object*, Variant> explorerOf;
  std::string parameter;
  bool parameterExists = false;
  std::string written;
  std::string language = "English";
  std::map<std::string, std::string> translations;
  std::vector<std::string> faces;

  // The client's Application.
  Variant application = Variant::Nothing();
};

}  // namespace qv::modCommandBar::test
