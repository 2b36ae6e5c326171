#pragma once
// The item wrappers' common-road handlers as the post and document classes'
// tests see them: each call the class's behaviour is judged by is noted in
// order (the change notes, the shared write and save, the window's end),
// the answers are set per test, and the message box notes its prompts.
#include <map>
#include <string>
#include <vector>

#include "addin/items/item_event_handlers.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::items::test {

struct PostRoadHandlers : ItemOpenEvents,
                          ItemChangeEvents,
                          ItemWriteEvents,
                          ItemCloseEvents,
                          ItemWindowParts,
                          runtime::MessageBoxes {
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  bool mayModify = true;
  // SetAssociated's answer and the item it gives the wrapper (none: Nothing).
  bool associates = true;
  Variant associated = Variant::Nothing();
  // The shared write's answer.
  bool sharedWriteGoesOn = true;
  // CommonSaveEventHandler saves the wrapper's item, as the session's does.
  bool saveSaves = false;

  bool SetAssociated(const Variant& w) override {
    if (associated.IsObject() && !associated.IsNothing()) Target(w).Set("Associated", associated);
    return associates;
  }
  Variant CommonAssociatedProperty(const Variant&, const Variant& given) override { return given; }
  void CommonOpenEventHandler(const Variant&) override {}
  bool CommonAssociatedOpenEvent(const Variant&, const Variant&, const Variant&) override { return true; }
  bool AssociationItemOpen(const Variant&, const Variant&, const Variant&) override { return true; }
  bool SearchFormItemOpen(const Variant&) override { return false; }
  bool ItemWasSaved(const Variant&) override { return true; }
  Variant NewWindowWrapper() override { return Variant::Nothing(); }
  void LogFieldChanges(const Variant&, const std::string& field) override { calls.push_back("Log:" + field); }
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant&, Variant&) override {
    calls.push_back("Shared:" + name);
  }
  bool MessageCanModify(const Variant&) override { return mayModify; }
  bool CommonWriteEventHandler(const Variant&, bool) override {
    calls.push_back("CommonWriteEventHandler");
    return sharedWriteGoesOn;
  }
  void WriteNewItemID(const Variant&) override { calls.push_back("WriteNewItemID"); }
  void WriteItem(const Variant&) override {}
  void AssociationRelationship(const Variant&) override {}
  void WriteQvUserName(const Variant&) override {}
  bool CommonSaveEventHandler(const Variant& w) override {
    calls.push_back("CommonSaveEventHandler");
    if (saveSaves) CallMember(GetMember(w, "GetClassItem"), "Save");
    return true;
  }
  void CommonSendEventHandler(const Variant&) override {}
  void SaveAndCloseInspector(const Variant&) override { calls.push_back("SaveAndCloseInspector"); }
  void CommonCloseEventHandler(const Variant&) override {}
  void CloseItem(const Variant& w) override {
    calls.push_back("CloseItem");
    CallMember(w, "ShutDown");
  }
  void DropUnopenedWrapper(const Variant& w) override {
    calls.push_back("DropUnopenedWrapper");
    CallMember(w, "ShutDown");
  }
  void MapItemControls(const Variant&, const Variant&, const Variant&) override {}
  Variant NewCommandBar() override { return Variant::Nothing(); }
  void InitializeMultiPage(const Variant&, const Variant&) override {}
  void DoEvents(const Variant&) override {}
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    boxes.push_back(prompt);
    return 1;
  }
};

}  // namespace qv::items::test
