/*
 * Script calls enter through static member tables, and the wrappers ask the shared application
 * whether its process still runs before they do their work. Bars travel only by cloning: opening a
 * template copies its saved bars into a private Office and window, and saving copies the surviving
 * ones back into the template file. Documents opened on one template share that file, so the last
 * one saved decides what it holds.
 */
#include "platform/office/word.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/office/args.h"
#include "platform/office/commandbars.h"
#include "platform/office/office.h"
#include "platform/office/window.h"
#include "platform/windows/processes.h"

namespace qv::office {

namespace {

// RPC_S_SERVER_UNAVAILABLE as VB reports it for a server that has gone.
constexpr std::int32_t kWordServerGone = 462;

// Does not return, so value-returning callers need no statement after it. WordFail("Template",
// "Name") reads "Method 'Name' of object 'Template' failed".
[[noreturn]] void WordFail(std::string_view type, std::string_view member) {
  Raise(err::E_FAIL, std::string(type), "Method '" + std::string(member) + "' of object '" + std::string(type) + "' failed");
}

// The Templates collection of one application.
class WordTemplates : public Object {
 public:
  explicit WordTemplates(std::shared_ptr<WordApplication> application) : application_(std::move(application)) {}
  std::string TypeName() const override { return "Templates"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  Variant Item(const Variant& indexOrName);
  std::int32_t Count() const {
    application_->Check("Count");
    return static_cast<std::int32_t>(application_->Installation()->Templates().size());
  }
  const std::shared_ptr<WordApplication>& Application() const { return application_; }

 private:
  // Shared ownership keeps the application object usable after the script has dropped its own
  // reference to it.
  std::shared_ptr<WordApplication> application_;
};

// A handle made anew for each lookup. Two handles for one template are different objects over the
// same WordTemplateFile.
class WordTemplate : public Object {
 public:
  WordTemplate(std::shared_ptr<WordApplication> application, WordTemplatePtr file)
      : application_(std::move(application)), file_(std::move(file)) {}
  std::string TypeName() const override { return "Template"; }
  const MemberTable& Members() const override;

  std::string Name() const {
    application_->Check("Name");
    // Only reading the name fails here. OpenAsDocument does not look at the flag, so a damaged
    // template can still be opened.
    if (file_->nameUnreadable) WordFail("Template", "Name");
    return file_->name;
  }
  Variant OpenAsDocument() {
    application_->Check("OpenAsDocument");
    auto document = std::make_shared<WordDocument>(application_, file_);
    // The application keeps a weak pointer, so the document lives through the returned Variant. A
    // strong one would form a cycle, since the document owns the application.
    application_->Track(document);
    return Variant(document);
  }

 private:
  std::shared_ptr<WordApplication> application_;
  WordTemplatePtr file_;
};

const MemberTable& WordTemplates::Members() const {
  using T = WordTemplates;
  // Built on the first call and shared by all instances. The lambdas capture nothing and receive
  // the object as an argument.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<T>("Count", [](T& c) { return Variant(c.Count()); });
    t.Method<T>("Item", [](T& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return c.Item(a[0]);
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

Variant WordTemplates::Item(const Variant& indexOrName) {
  application_->Check("Item");
  const auto& all = application_->Installation()->Templates();
  // A numeric argument is a position and does not fall back to a name lookup when it is out of
  // range.
  if (indexOrName.IsNumeric()) {
    const std::int32_t i = indexOrName.ToLong();
    // Positions start at 1: with one template, 1 gives all[0], while 0 and 2 raise 5941.
    if (i < 1 || i > static_cast<std::int32_t>(all.size())) {
      Raise(5941, "Templates", "The requested member of the collection does not exist.");
    }
    return Variant(std::make_shared<WordTemplate>(application_, all[static_cast<std::size_t>(i - 1)]));
  }
  const std::string name = indexOrName.ToString();
  for (const auto& file : all) {
    // A template with an unreadable name is passed over, so the search ends in 5941 rather than in
    // the name's own failure. It stays reachable by position.
    if (!file->nameUnreadable && EqualsNoCase(file->name, name)) {
      return Variant(std::make_shared<WordTemplate>(application_, file));
    }
  }
  Raise(5941, "Templates", "The requested member of the collection does not exist.");
}

std::vector<Variant> WordTemplates::Enumerate() {
  // The result is a snapshot: templates added later are not in it. Damaged templates are included.
  application_->Check("_NewEnum");
  std::vector<Variant> out;
  for (const auto& file : application_->Installation()->Templates()) {
    out.emplace_back(std::make_shared<WordTemplate>(application_, file));
  }
  return out;
}

const MemberTable& WordTemplate::Members() const {
  using T = WordTemplate;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<T>("Name", [](T& w) { return Variant(w.Name()); });
    t.Method<T>("OpenAsDocument", [](T& w, Args& a) {
      ArgCount(a, 0, 0, "OpenAsDocument");
      return w.OpenAsDocument();
    });
    return t;
  }();
  return table;
}

}  // namespace

// ----- WordInstallation -----

WordInstallation::WordInstallation() { AddTemplate("Normal.dot"); }

// Names are not checked for duplicates. Of two equal names, lookups find the one added first. The
// returned pointer is the listed entry, so changes through it show in the collection.
WordTemplatePtr WordInstallation::AddTemplate(std::string name) {
  auto file = std::make_shared<WordTemplateFile>();
  file->name = std::move(name);
  templates_.push_back(file);
  return file;
}

WordTemplatePtr WordInstallation::NormalTemplate() const {
  for (const auto& file : templates_) {
    if (EqualsNoCase(file->name, "normal.dot")) return file;
  }
  return nullptr;
}

std::vector<std::string> WordInstallation::SavedBarNames(const WordTemplateFile& file) {
  std::vector<std::string> names;
  for (const auto& bar : file.savedBars) names.push_back(bar->Name());
  return names;
}

std::unique_ptr<ScopedProgId> WordInstallation::Install() {
  // The registration must not keep the installation alive, so it holds a weak pointer and answers
  // null once the installation is gone. Without a shared_ptr owning this object, the pointer is
  // empty from the start.
  std::weak_ptr<WordInstallation> self = weak_from_this();
  return std::make_unique<ScopedProgId>("Word.Application", [self]() -> ObjectPtr {
    auto installation = self.lock();
    if (!installation) return nullptr;
    return std::make_shared<WordApplication>(installation);
  });
}

// ----- WordApplication -----

WordApplication::WordApplication(std::shared_ptr<WordInstallation> installation)
    : installation_(std::move(installation)) {
  processId_ = win::CurrentProcesses().Start(installation_->ProgramPath());
  installation_->CountStart();
}

WordApplication::~WordApplication() = default;

bool WordApplication::Running() const {
  // Both tests are needed: a hung Quit leaves the process in the table, and a process ended from
  // outside leaves quit_ false.
  return !quit_ && win::CurrentProcesses().Find(processId_).has_value();
}

void WordApplication::Check(std::string_view member) const {
  if (!Running()) {
    Raise(kWordServerGone, "Application",
          "The remote server machine does not exist or is unavailable (" + std::string(member) + ")");
  }
}

void WordApplication::Quit() {
  // A second Quit raises 462 here.
  Check("Quit");
  for (const auto& weak : documents_) {
    // The locked pointer holds the document alive while it closes; documents already released are
    // skipped.
    if (auto document = weak.lock()) document->Close();
  }
  documents_.clear();
  quit_ = true;
  if (!installation_->HangsOnQuit()) win::CurrentProcesses().Exit(processId_);
}

const MemberTable& WordApplication::Members() const {
  using T = WordApplication;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<T>("Name", [](T& w) {
      w.Check("Name");
      return Variant("Microsoft Word");
    });
    t.Property<T>(
        "Visible",
        [](T& w) {
          w.Check("Visible");
          return Variant(w.Visible());
        },
        [](T& w, const Variant& v) {
          w.Check("Visible");
          w.SetVisible(v.ToBool());
        });
    t.ObjectProperty<T>("Templates", [](T& w) {
      w.Check("Templates");
      return Variant(std::make_shared<WordTemplates>(w.Self<WordApplication>()));
    });
    // Quit(SaveChanges, OriginalFormat, RouteDocument): nothing is saved on
    // the way out; only Save writes a template.
    t.Method<T>("Quit", [](T& w, Args& a) {
      ArgCount(a, 0, 3, "Quit");
      w.Quit();
      return Variant();
    });
    return t;
  }();
  return table;
}

// ----- WordDocument -----

WordDocument::WordDocument(std::shared_ptr<WordApplication> application, WordTemplatePtr file)
    : application_(std::move(application)), file_(std::move(file)), office_(std::make_unique<Office>()) {
  window_ = CommandBarSet::Open(*office_, WindowKind::Document, {}, {});
  auto bars = window_->Bars();
  for (const auto& saved : file_->savedBars) {
    auto copy = saved->Clone(true);
    // Marks the copy permanent, because Save leaves temporary bars out.
    copy->SetTemporary(false);
    bars->AddTopLevel(copy);
  }
}

WordDocument::~WordDocument() {
  if (window_) window_->WindowClosed();
}

void WordDocument::Check(std::string_view member) const {
  // The application is tested first, so a closed document of a dead Word raises 462, not E_FAIL.
  application_->Check(member);
  if (closed_) WordFail("Document", member);
}

Variant WordDocument::CommandBars() const {
  Check("CommandBars");
  return Variant(window_->Bars());
}

void WordDocument::Save() {
  Check("Save");
  // The new list is built aside, so a clone that throws leaves the template as it was. It replaces
  // the old list: with A and B saved, deleting A and adding a temporary C stores only B.
  std::vector<BarPtr> kept;
  for (const auto& bar : window_->Bars()->TopLevel()) {
    if (!bar->BuiltIn() && !bar->Temporary() && bar->Alive()) kept.push_back(bar->Clone(true));
  }
  file_->savedBars = std::move(kept);
  ++file_->saves;
}

void WordDocument::Close() {
  if (closed_) return;
  // Set before the window closes, so a repeated call returns at once. There is no Check here
  // because Quit calls this too; the scripted Close makes its own.
  closed_ = true;
  window_->WindowClosed();
}

const MemberTable& WordDocument::Members() const {
  using T = WordDocument;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<T>("Name", [](T& d) {
      d.Check("Name");
      return Variant(d.File()->name);
    });
    t.ObjectProperty<T>("CommandBars", [](T& d) { return d.CommandBars(); });
    t.Method<T>("Save", [](T& d, Args& a) {
      ArgCount(a, 0, 0, "Save");
      d.Save();
      return Variant();
    });
    // Close(SaveChanges ...): the document's changes are dropped unless saved.
    t.Method<T>("Close", [](T& d, Args& a) {
      ArgCount(a, 0, 3, "Close");
      d.Check("Close");
      d.Close();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv::office
