#pragma once
// Shared pieces of the runtime tests (compiled once, in
// addin_runtime_testsupport): a fresh tracer, fresh session objects and
// values, a translator and a status window the test steers, and the
// product's message box over them, per test inside the test environment
// (temporary program folder, virtual clock, scripted user); and a late-bound
// object whose members the test sets.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/client_folders.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/service.h"
#include "testing/test_environment.h"

namespace qv::runtime::test {

// An object with the members the test gives it. A member that is a function
// runs on every read (and may raise); a member absent from the map raises
// 438, as a late-bound call of a missing member does.
class FakeObject : public Object {
 public:
  using Getter = std::function<Variant(Args&)>;

  explicit FakeObject(std::string typeName) : typeName_(std::move(typeName)) {}
  ~FakeObject() override = default;
  static std::shared_ptr<FakeObject> Make(std::string typeName) { return std::make_shared<FakeObject>(std::move(typeName)); }

  // Virtual: a typed stand-in may keep some members as its own fields.
  virtual FakeObject& With(const std::string& name, Variant value) {
    values_[name] = std::move(value);
    return *this;
  }
  FakeObject& WithGetter(const std::string& name, Getter getter) {
    getters_[name] = std::move(getter);
    return *this;
  }
  // Members whose assignment raises 450 (read-only properties).
  FakeObject& ReadOnly(const std::string& name) {
    readOnly_.push_back(name);
    return *this;
  }
  virtual Variant Value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? Variant() : it->second;
  }
  bool Has(const std::string& name) const { return values_.count(name) || getters_.count(name); }
  int Reads(const std::string& name) const {
    auto it = reads_.find(name);
    return it == reads_.end() ? 0 : it->second;
  }

  std::string TypeName() const override { return typeName_; }
  Variant Get(std::string_view name, Args& args) override;
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  void Let(std::string_view name, Args&, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override { Let(name, args, value); }
  const Member* FindMember(std::string_view name) const override {
    return Has(std::string(name)) ? &DynamicMember() : nullptr;
  }

 private:
  std::string typeName_;
  std::map<std::string, Variant> values_;
  std::map<std::string, Getter> getters_;
  std::map<std::string, int> reads_;
  std::vector<std::string> readOnly_;
};

using FakePtr = std::shared_ptr<FakeObject>;

// A stand-in for one of the add-in's own wrappers (an item wrapper, a
// control wrapper, the item-window wrapper ...): its WrapperFace answers the
// members the test gives it (With / WithGetter under the member's script
// name, "GetClassItem", "Alias" ...) and raises 438 for the others, as the
// class that lacks one does. Reads through the face count as reads.
class FakeWrapper : public FakeObject, public WrapperFace {
 public:
  explicit FakeWrapper(std::string typeName) : FakeObject(std::move(typeName)) {}
  static std::shared_ptr<FakeWrapper> Make(std::string typeName) {
    return std::make_shared<FakeWrapper>(std::move(typeName));
  }

  bool Answers(WrapperMember member) const override { return Has(std::string(WrapperMemberName(member))); }
  Variant ClassItem() const override { return Read(WrapperMember::ClassItem); }
  std::string ItemID() const override { return Read(WrapperMember::ItemID).ToString(); }
  void SetItemID(const std::string& id) override { Write(WrapperMember::ItemID, Variant(id)); }
  std::string Alias() const override { return Read(WrapperMember::Alias).ToString(); }
  void SetAlias(const std::string& alias) override { Write(WrapperMember::Alias, Variant(alias)); }
  Variant ParentItemClass() const override { return Read(WrapperMember::ParentItemClass); }
  void SetParentItemClass(const Variant& itemWrapper) override { Write(WrapperMember::ParentItemClass, itemWrapper); }
  void SetObject(const Variant& object) override { Write(WrapperMember::SetObject, object); }
  std::string EventManager() const override { return Read(WrapperMember::EventManager).ToString(); }
  void SetEventManager(const std::string& mode) override { Write(WrapperMember::EventManager, Variant(mode)); }
  Variant Associated() const override { return Read(WrapperMember::Associated); }
  void SetAssociated(const Variant& item) override { Write(WrapperMember::Associated, item); }
  std::string AssociatedAlias() const override { return Read(WrapperMember::AssociatedAlias).ToString(); }
  void SetAssociatedAlias(const std::string& alias) override { Write(WrapperMember::AssociatedAlias, Variant(alias)); }
  bool OpenEvent() const override { return Read(WrapperMember::OpenEvent).ToBool(); }
  void SetOpenEvent(bool ran) override { Write(WrapperMember::OpenEvent, Variant(ran)); }
  bool NewItem() const override { return Read(WrapperMember::NewItem).ToBool(); }
  void SetNewItem(bool on) override { Write(WrapperMember::NewItem, Variant(on)); }
  bool ItemChanged() const override { return Read(WrapperMember::ItemChanged).ToBool(); }
  void SetItemChanged(bool on) override { Write(WrapperMember::ItemChanged, Variant(on)); }
  bool KillItem() const override { return Read(WrapperMember::KillItem).ToBool(); }
  void SetKillItem(bool on) override { Write(WrapperMember::KillItem, Variant(on)); }
  void SetUpdateLinks(bool on) override { Write(WrapperMember::UpdateLinks, Variant(on)); }
  Variant FieldChanges() const override { return Read(WrapperMember::FieldChanges); }
  void SetFieldChanges(const Variant& changes) override { Write(WrapperMember::FieldChanges, changes); }
  void ShutDown() override { Run(WrapperMember::ShutDown); }
  Variant ScriptControl() const override { return Read(WrapperMember::ScriptControl); }
  Variant ScriptGlobals() const override { return Read(WrapperMember::ScriptGlobals); }
  void SetScriptGlobals(const Variant& globals) override { Write(WrapperMember::ScriptGlobals, globals); }
  Variant ControlEvents() const override { return Read(WrapperMember::ControlEvents); }
  Variant QVCommandBar() const override { return Read(WrapperMember::QVCommandBar); }
  void SetSubject() override { Run(WrapperMember::SetSubject); }
  void SetReplyMail(bool on) override { Write(WrapperMember::ReplyMail, Variant(on)); }
  void OpenMail(const Variant& item) override { Run(WrapperMember::OpenMail, {item}); }
  Variant SearchForm() const override { return Read(WrapperMember::SearchForm); }
  void SetSearchForm(const Variant& explorer) override { Write(WrapperMember::SearchForm, explorer); }
  bool AskCopy() const override { return Read(WrapperMember::AskCopy).ToBool(); }
  void SetAskCopy(bool on) override { Write(WrapperMember::AskCopy, Variant(on)); }
  void SetAutoSave(bool on) override { Write(WrapperMember::AutoSave, Variant(on)); }
  void SetItemCloseEvent(bool ran) override { Write(WrapperMember::ItemCloseEvent, Variant(ran)); }
  void SetPersonalItem(const Variant& mailboxItem) override { Write(WrapperMember::PersonalItem, mailboxItem); }
  Variant Controls() const override { return Read(WrapperMember::Controls); }
  void SetListLoaded(bool loaded) override { Write(WrapperMember::ListLoaded, Variant(loaded)); }
  void SetActiveInspector(const Variant& window) override {
    Args none;
    FakeObject::Set(WrapperMemberName(WrapperMember::ActiveInspector), none, window);
  }
  Variant GetExplorerObject() override { return Read(WrapperMember::ExplorerObject); }
  void SetExplorerObject(const Variant& explorer) override {
    Args none;
    FakeObject::Set(WrapperMemberName(WrapperMember::SetExplorerObject), none, explorer);
  }
  bool IsSearchForm() const override { return Read(WrapperMember::IsSearchForm).ToBool(); }
  void SetIsSearchForm(bool on) override { Write(WrapperMember::IsSearchForm, Variant(on)); }
  bool IsDefault() override { return Read(WrapperMember::IsDefault).ToBool(); }
  std::string ViewControl() override { return Read(WrapperMember::ViewControl).Text(); }
  void SetupQuorvelCommandBar() override { Run(WrapperMember::SetupQuorvelCommandBar); }

 private:
  Variant Read(WrapperMember member) const {
    Args none;
    return const_cast<FakeWrapper*>(this)->FakeObject::Get(WrapperMemberName(member), none);
  }
  void Write(WrapperMember member, const Variant& value) {
    Args none;
    FakeObject::Let(WrapperMemberName(member), none, value);
  }
  void Run(WrapperMember member, Args args = {}) { FakeObject::Call(WrapperMemberName(member), args); }
};

using FakeWrapperPtr = std::shared_ptr<FakeWrapper>;

// A stand-in for clsGeneral: its root folder, store location, active window
// and SearchFormItemOpen answer as the members the test gives it by name
// (With "QuorvelFolder" ...), raising 438 for the others; the shared
// holders are the state's own fields, which With, Value and the by-name
// accessors reach under their names as well.
class FakeGeneral : public FakeObject, public GeneralState {
 public:
  FakeGeneral() : FakeObject("clsGeneral") {}
  static std::shared_ptr<FakeGeneral> Make() { return std::make_shared<FakeGeneral>(); }

  FakeObject& With(const std::string& name, Variant value) override;
  Variant Value(const std::string& name) const override;
  Variant Get(std::string_view name, Args& args) override;
  void Let(std::string_view name, Args& args, const Variant& value) override;
  const Member* FindMember(std::string_view name) const override;

  Variant QuorvelFolder() override { return Read("QuorvelFolder"); }
  std::string SetupAs() const override { return Read("SetupAs").ToString(); }
  void SetSetupAs(const std::string& location) override {
    Args none;
    FakeObject::Let("SetupAs", none, Variant(location));
  }
  Variant ActiveInspector() const override { return Read("ActiveInspector"); }
  void SetActiveInspector(const Variant& inspector) override {
    Args none;
    FakeObject::Set("ActiveInspector", none, inspector);
  }
  std::string ActiveInspectorID() const override { return Read("ActiveInspectorID").ToString(); }
  bool SearchFormItemOpen(const Variant& itemWrapper) override {
    Args args{itemWrapper};
    return FakeObject::Call("SearchFormItemOpen", args).ToBool();
  }

 private:
  Variant Read(const char* name) const {
    Args none;
    return const_cast<FakeGeneral*>(this)->FakeObject::Get(name, none);
  }
};

// A stand-in for clsCDO: Session and OnLine answer as the members the test
// gives it by name.
class FakeCdo : public FakeObject, public CdoState {
 public:
  FakeCdo() : FakeObject("clsCDO") {}
  static std::shared_ptr<FakeCdo> Make() { return std::make_shared<FakeCdo>(); }

  Variant Session() const override {
    Args none;
    return const_cast<FakeCdo*>(this)->FakeObject::Get("Session", none);
  }
  bool OnLine() override {
    Args none;
    return FakeObject::Get("OnLine", none).ToBool();
  }
};

// The folder directory's answers, each a function the test sets; one it did
// not set fails the test and answers Nothing.
class FakeClientFolders : public ClientFolders {
 public:
  std::function<Variant(const std::string& alias)> folderByAlias;
  std::function<Variant(const Variant& folder)> cdoFolderOf;

  Variant FolderByAlias(const std::string& alias) override;
  Variant CdoFolderOf(const Variant& folder) override;
};

// A one-based collection of the values given (Count, Item).
FakePtr MakeList(std::string typeName, std::vector<Variant> items);

// A translation the test gives (`translate`); the text unchanged while it
// gives none.
class FakeTranslator : public Translator {
 public:
  std::function<std::string(const std::string&)> translate;
  std::string Translate(const std::string& text) override { return translate ? translate(text) : text; }
};

// A message box that answers OK and writes down each prompt; an empty title
// becomes the product's, as the product's own box gives it.
class RecordingBoxes : public MessageBoxes {
 public:
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string& title) override {
    if (title.empty()) title = kProductTitle;
    prompts.push_back(prompt);
    return 1;
  }
};

// A message box that gives the answers the test queued (OK when none is
// left) and writes down each prompt with its style; an empty title becomes
// the product's.
class AnsweringBoxes : public MessageBoxes {
 public:
  std::vector<std::string> prompts;
  std::vector<std::int32_t> buttons;
  std::deque<std::int32_t> answers;
  std::int32_t Show(const std::string& prompt, std::int32_t style, std::string& title) override {
    if (title.empty()) title = kProductTitle;
    prompts.push_back(prompt);
    buttons.push_back(style);
    if (answers.empty()) return 1;
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A status window that only keeps its state and what was done to it; not
// loaded until something loads it.
class FakeStatusWindow : public StatusWindow {
 public:
  bool loaded = false;
  bool visible = false;
  std::string line;
  std::string caption;
  std::vector<std::string> calls;

  bool Loaded() override { return loaded; }
  void Hide() override;
  void ShowModeless() override;
  void SetStatusLine(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void SetProgress(int value, int max) override;
  void Unload() override;
};

// Every test gets its own program folder, clock, scripted user, tracer
// state, session objects (no mail client: Application is Nothing) and
// values, and the product's message box over them.
class RuntimeTest : public ::testing::Test {
 protected:
  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  FakeTranslator translator;
  FakeStatusWindow status;
  SessionObjects objects{Variant::Nothing()};
  SessionState session;
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, status, objects, session, captions};

  // Sets the clock to the given time of 2024-03-15.
  void SetTime(int hour, int minute, int second, int millisecond = 0);
  std::filesystem::path LogPath() const { return env.ProgramFolder() / modQVL::kExecutionLogFile; }
  bool LogExists() const { return std::filesystem::exists(LogPath()); }
  // The log's lines without their CR LF; fails the test on a line without one.
  std::vector<std::string> LogLines();
};

}  // namespace qv::runtime::test
