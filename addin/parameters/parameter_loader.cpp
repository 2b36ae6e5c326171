/*
 * Runs one load of the system parameters and the steps that depend on them.
 * ParameterLoader::Parameters makes a Loader for a single Run, which opens the parameter folder,
 * settles the language of the names, walks the catalogue up to number 63 and then takes the
 * remaining entries at fixed points between the follow-up steps. ReadEntry reads through the
 * session, and Hold puts the result into LoadedParameters, where later entries and steps look it
 * up, so the order of reading matters. Calls to the status window and the folder set are wrapped
 * so that a failure there does not stop the load.
 */
#include "addin/parameters/parameter_loader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "addin/parameters/parameter_catalogue.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/log_filter.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/settings.h"

namespace qv::parameters {

namespace {

inline constexpr const char* kLoaderModule = "modQVL";
inline constexpr const char* kLoaderProcedure = "Parameters";

// Gives the empty text for values without a text form and for those whose conversion raises, so
// callers need no guard of their own.
std::string LoaderTextOf(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}

}  // namespace

// One run of the loader.
class Loader {
 public:
  // Holds references to the ParameterLoader's collaborators and so must not outlive them. The
  // counters and the cached folder list start fresh with each Loader.
  Loader(ParameterLoader& with, bool startup)
      : startup_(startup),
        status_(with.status_),
        folders_(with.folders_),
        steps_(with.steps_),
        versions_(with.versions_),
        session_(with.parameters_),
        boxes_(with.boxes_),
        out_(with.loaded_) {}

  void Run();

 private:
  void Step() {
    ++progress_;
    // Capped at max_, because entries may step more than once and the count could otherwise pass
    // the end of the bar. The count goes on even when the window fails.
    Try([&] { status_.SetProgress(std::min(progress_, max_), max_); });
  }
  void Status(const std::string& text) {
    Try([&] { status_.SetStatusLine(Translate(text)); });
  }
  // Expects text that is already translated, unlike Status, which translates for itself.
  void Caption(const std::string& text) {
    Try([&] { status_.SetCaption(text); });
  }
  // A step another part of the add-in takes after the load: the load goes
  // on without it when it fails (a part not built yet among others), and
  // the log names it.
  template <class F>
  void PassOver(const char* step, F&& run) {
    runtime::TryTraced(session_.Tracer(), kLoaderModule, step, std::forward<F>(run));
  }
  // An answer of a neighbour; one that fails counts as the fallback.
  template <class T, class F>
  static T Ask(F&& question, T fallback) {
    T answer = fallback;
    if (!Try([&] { answer = question(); })) return fallback;
    return answer;
  }
  std::string Translate(const std::string& text) const { return modLanguage::Translate(session_.Language(), text); }
  // Used for the words inside parameter names, with the session's MultiLanguage switch passed
  // along. Run settles that switch before the first entry is read.
  std::string Tr(const std::string& text) const {
    return modLanguage::Translate(session_.Language(), text, false, false, {}, session_.MultiLanguage);
  }
  // Also true when the folder could not be opened, as count_ then stays 0, unless Run has raised
  // it to 999.
  bool Small() const { return count_ <= 10; }
  // The folder set as the per-folder reads see it, asked once a load: five
  // reads walk it, each resolving every folder, and a load changes no
  // folder of the set.
  const std::vector<SetFolder>& SetFolders() {
    // A failed answer is kept too, as an empty list, so the folder set is not asked again in this
    // load.
    if (!setFolders_) setFolders_ = Ask([&] { return folders_.Folders(); }, std::vector<SetFolder>{});
    return *setFolders_;
  }

  Variant Read(const std::string& name, const Variant& def, unsigned flags, bool* createRef = nullptr);
  void Hold(const CatalogueEntry& entry, const Variant& value);
  void ReadEntry(const CatalogueEntry& entry);
  void PerFolderReads(int after);
  void AliasMap();
  void Ripple();

  bool startup_;
  runtime::StatusWindow& status_;
  FolderSetView& folders_;
  PostLoadSteps& steps_;
  ProgramVersions& versions_;
  ParameterSession& session_;
  runtime::MessageBoxes& boxes_;
  LoadedParameters& out_;
  int progress_ = 0;
  int max_ = kProgressMax;
  std::int32_t count_ = 0;
  bool rebuild_ = false;
  std::vector<CatalogueEntry> catalogue_;
  std::optional<std::vector<SetFolder>> setFolders_;
};

// Without createRef, kCreate in the flags decides whether a missing parameter is created. With it,
// the caller's bool decides and kCreate is ignored; the bool is set to false if the option is off
// after the read, and is never turned on here. The other two flags work in reverse: kWholeValue
// switches off the removal of line breaks, and kNoTranslate switches off translation.
Variant Loader::Read(const std::string& name, const Variant& def, unsigned flags, bool* createRef) {
  ParameterRead read;
  read.defaultValue = def;
  read.createParameter = createRef ? *createRef : (flags & kCreate) != 0;
  read.removeCRLF = (flags & kWholeValue) == 0;
  read.translate = (flags & kNoTranslate) == 0;
  Variant value = session_.GetParameter(name, read);
  if (createRef && !read.createParameter) *createRef = false;
  return value;
}

void Loader::Hold(const CatalogueEntry& entry, const Variant& value) {
  // A value that cannot be held leaves the previous one.
  Try([&] {
    switch (entry.form) {
      case HeldAs::Boolean:
        // A real Boolean is kept as it is. Other values go by their text, and count as True unless
        // ReadsAsFalse says otherwise.
        out_.held[entry.name] = Variant(value.Type() == VarType::Boolean ? value.ToBool()
                                                                         : !ReadsAsFalse(LoaderTextOf(value), true, nullptr));
        break;
      case HeldAs::Text:
        out_.held[entry.name] = Variant(LoaderTextOf(value));
        break;
      case HeldAs::LowerText:
        // "On Receipt" is held as "on receipt", so code that compares the held value must use
        // lower case.
        out_.held[entry.name] = Variant(vb::LCase(LoaderTextOf(value)));
        break;
      case HeldAs::WholeNumber:
        out_.held[entry.name] = Variant::Long(WholeNumber(LoaderTextOf(value)));
        break;
      default:
        // The forms Nothing and AliasMap end up here. The connection string is one of them, so its
        // value does not enter held.
        break;
    }
  });
}

// Reads the per-folder variants of the entry whose number is given, right after that entry. The
// values are not kept, and create is false, so a missing variant is not created.
void Loader::PerFolderReads(int after) {
  if (!Small()) return;
  for (const auto& folder : SetFolders()) {
    if (!folder.resolves) continue;
    if (vb::Like(folder.defaultMessageClass, "IPM.Contact*")) continue;
    // Of the folders holding mail notes, those with the alias "E-Mail" or "Documents" take part.
    if (vb::Like(folder.defaultMessageClass, "IPM.Note*") && folder.alias != "E-Mail" && folder.alias != "Documents") {
      continue;
    }
    // Each folder that takes part adds one to the length of the bar, matched by the Step at the
    // end of the loop body.
    ++max_;
    bool create = false;
    switch (after) {
      case 21: Read("Category PickList for {" + folder.alias + "}", Variant("Category"), 0, &create); break;
      case 23: Read("Regarding PickList for {" + folder.alias + "}", Variant("Regarding"), 0, &create); break;
      case 25: Read("Status PickList for {" + folder.alias + "}", Variant("Status"), 0, &create); break;
      case 29: Read("Link Users to {" + folder.alias + "}", Variant(false), 0, &create); break;
      // This name takes the translated alias, in line with the name ReadEntry builds for entry 30.
      case 30: Read("Link Recipients to {" + Tr(folder.alias) + "}", Variant(false), 0, &create); break;
      default: break;
    }
    Step();
  }
}

// Works in three stages: a first switch that may skip the entry, the read with Hold, and a second
// switch that acts on the result. Skipped entries still advance the bar, except 61 to 63, which
// return without a step.
void Loader::ReadEntry(const CatalogueEntry& e) {
  auto& tracer = session_.Tracer();
  switch (e.number) {
    case 3: out_.CheckPermissions = false; break;
    case 12:
      if (Ask([&] { return folders_.RootInPersonalFile(); }, false)) {
        out_.held[e.name] = Variant(false);
        out_.CDOItemWrite = false;
        Step();
        return;
      }
      break;
    case 14: out_.CreateMissingPickListItems = false; break;
    case 17:
      // Without that folder, or when the question fails, the parameter is neither read nor
      // created, and held keeps what it had.
      if (!Ask([&] { return folders_.FolderExists("Field Changes"); }, false)) {
        Step();
        return;
      }
      break;
    case 48:
      // With logging already on, the entry is passed over, so the log being written is not
      // deleted.
      if (tracer.LoggingOn) {
        Step();
        return;
      }
      break;
    case 61: case 62: case 63:
      if (!Small()) return;
      break;
    default: break;
  }

  std::string name = e.name;
  Variant def = e.defaultValue;
  // Only the name used for the read changes; Hold still files the value under the catalogue's
  // name, so lookups do not depend on the language. If the words stay in English, entry 41 reads
  // "Documents Folder Alias".
  if (e.number == 30) name = "Link Recipients to {" + Tr("Appointments") + "}";
  if (e.number == 41) name = Tr("Documents") + " " + Tr("Folder") + " Alias";
  if (e.number == 42) name = Tr("Templates") + " " + Tr("Folder") + " Alias";
  // The connection string's default is the administrator's setting; it is
  // never written into a parameter item where anyone could read it.
  unsigned flags = e.flags;
  if (e.secret) {
    def = Variant(ConnectionStringDefault());
    // Translation would write the text into the system error log.
    flags |= kNoTranslate;
  }
  const bool wasLogging = tracer.LoggingOn;

  Variant value;
  if (e.flags & kCreateIfHidden) {
    // Entries 16 and 68 are created only if "Show Hidden Parameters", read as entry 1, is held as
    // True. If the bool is false after the read, that parameter is held as False from here on.
    bool showHidden = out_.Flag("Show Hidden Parameters");
    value = Read(name, def, e.flags, &showHidden);
    if (!showHidden) out_.held["Show Hidden Parameters"] = Variant(false);
  } else if (e.number == 59 || e.number == 60) {
    const Variant first = Read(name, def, e.flags);
    const auto current = out_.held.find(e.name);
    // Compared before Hold overwrites the previous value. With nothing held yet, or a value that
    // does not convert, the two count as different, and an open explorer then gets its command bar
    // rebuilt at the end of Run.
    const bool same =
        ValueOr([&] { return current != out_.held.end() && first.ToBool() == current->second.ToBool(); }, false);
    value = Read(name, def, e.flags);
    if (!same && Ask([&] { return steps_.ExplorerExists(); }, false)) rebuild_ = true;
  } else {
    value = Read(name, def, flags);
  }
  // Must come before the switch below, where several cases ask for the new value through Flag.
  Hold(e, value);

  switch (e.number) {
    case 2:
      // Hold stores nothing for this entry, so the value just read is tested directly as well.
      if (out_.Flag(e.name) || (value.Type() == VarType::Boolean && value.ToBool())) {
        PassOver("ShowAdvancedToolbar", [&] { steps_.ShowAdvancedToolbar(); });
      }
      break;
    case 4: out_.CheckPermissions = false; break;
    case 5: Step(); Step(); break;
    case 11: out_.RepairLinksOnOpen = true; break;
    case 12:
      // Replaces what Hold has just stored, so the session holds False whatever the item says.
      out_.held[e.name] = Variant(false);
      out_.CDOItemWrite = false;
      break;
    case 21: case 23: case 25: case 29: case 30: PerFolderReads(e.number); break;
    case 46: {
      out_.NewPickListCache();
      out_.ItemCloseDelay = 0;
      break;
    }
    case 47: {
      const std::string filter = LoaderTextOf(value);
      // An empty text leaves the current filter in place; it is cleared only when a new one
      // follows.
      if (!filter.empty()) {
        tracer.LogFilter.clear();
        modQVL::SetLoggingFilter(tracer, boxes_, filter);
      }
      break;
    }
    case 48:
      // The log is deleted at startup only, and an empty text counts as no here, although the
      // Boolean form would not test for it separately.
      if (startup_ && !ReadsAsFalse(LoaderTextOf(value), true, nullptr) && !LoaderTextOf(value).empty()) {
        modQVL::DeleteExecutionLog();
      }
      break;
    case 49: tracer.IndentLog = out_.Flag(e.name); break;
    case 50:
      // Logging that was on before stays on even if the parameter says False, and held is then set
      // to True to agree with the tracer.
      tracer.LoggingOn = wasLogging || out_.Flag(e.name);
      // Parameters traces its start before this entry can switch logging on. Tracing it again
      // gives the log an Initialize line to go with the later Terminate.
      if (tracer.LoggingOn && !wasLogging) modQVL::TraceExecution(tracer, kLoaderModule, kLoaderProcedure, "Initialize");
      if (wasLogging) out_.held[e.name] = Variant(true);
      break;
    case 56: out_.AddLinkSwitch = false; break;
    case 58: out_.TestMailSent = true; break;
    default: break;
  }
  Step();
}

// Takes the place of ReadEntry for entry 64: the text is parsed into SystemFolderAliases instead
// of going into held. With create false, a missing parameter is not created.
void Loader::AliasMap() {
  bool create = false;
  const Variant value =
      Read("System Folder Aliases", Variant(DefaultSystemFolderAliases()), kWholeValue | kNoTranslate, &create);
  out_.SystemFolderAliases =
      ParseSystemFolderAliases(LoaderTextOf(value), Ask([&] { return folders_.FolderClassExists("E-Mail"); }, false));
  Step();
}

// Starts rippling when the flag is on, the upper-cased store kind contains PST or OFFLINE, and no
// component is running. With the flag off, the component is dropped.
void Loader::Ripple() {
  const std::string store = vb::UCase(Ask([&] { return folders_.SetupAs(); }, std::string()));
  const bool ripple = out_.Flag("Ripple Field Changes");
  if ((vb::Like(store, "*PST*") || vb::Like(store, "*OFFLINE*")) && !out_.RippleComponent && ripple) {
    Status("Setting Up Quorvel Rippling... ");
    bool started = false;
    PassOver("StartRipple", [&] { started = steps_.StartRipple(); });
    out_.RippleComponent = started;
    if (!out_.RippleComponent) out_.held["Ripple Field Changes"] = Variant(false);
  } else if (!ripple) {
    out_.RippleComponent = false;
    out_.Ripple = Variant::Nothing();
  }
  // Catches the remaining case, a flag that is on with another kind of store and no component: the
  // flag is held as False, so it never claims rippling that is not running.
  if (!out_.RippleComponent) out_.held["Ripple Field Changes"] = Variant(false);
}

void Loader::Run() {
  auto& session = session_;
  Caption(Translate("Quorvel Parameters"));
  Status(startup_ ? "Loading Default Quorvel Parameters... " : "Refreshing Quorvel Parameters... ");
  Try([&] { status_.SetProgress(0, max_); });

  // The new parameter set replaces the old one only once it is complete.
  if (auto folder = session.OpenParametersFolder()) {
    Try([&] {
      auto rs = session.ReadAll(*folder);
      session.recordset = rs;
      session.folder = folder;
      count_ = static_cast<std::int32_t>(rs->RecordCount());
    });
  }
  if (count_ <= 10 && vb::Like(Ask([&] { return folders_.SetupAs(); }, std::string()), "Exch*")) {
    // An Exchange set whose parameters folder is a cached copy, or cannot be asked, is treated as
    // large. Small() is then false, so the per-folder reads and entries 61 to 63 are skipped, and
    // the test for an empty set below fails too.
    if (Ask([&] { return folders_.ParametersFolderIsCachedCopy(); }, true)) count_ = 999;
  }
  if (!startup_) Try([&] { status_.ShowModeless(); });
  out_.FieldMaps = Variant();

  // The language of the parameter names.
  auto& settings = win::CurrentSettings();
  const std::string stored =
      ValueOr([&] { return settings.GetSetting("Quorvel", "Startup", "Parameters", ""); }, std::string());
  const std::string language = session.Language().CurrentLanguage();
  // Turns MultiLanguage on for an empty parameter set with no stored language and a current
  // language other than English. Neither this test nor the next one turns it off.
  if (stored.empty() && language != "English" && count_ == 0) session.MultiLanguage = true;
  if (stored == "English") session.MultiLanguage = true;
  // Saving "English" while MultiLanguage is on makes the next load turn it on again through the
  // test above.
  Try([&] { settings.SaveSetting("Quorvel", "Startup", "Parameters", session.MultiLanguage ? "English" : language); });
  if (session.MultiLanguage) {
    modQVL::TraceExecution(session.Tracer(), "ClientObject", "Parameters - MultiLanguage = True", "Initialize");
    modQVL::TraceExecution(session.Tracer(), "ClientObject", "Parameters - MultiLanguage = True", "Terminate");
  }
  Translate(Translate("True"));
  Translate(Translate("False"));

  catalogue_ =
      SystemParameters(session.Tracer(), boxes_, Ask([&] { return versions_.OutlookVersion(); }, std::string()));
  for (const auto& entry : catalogue_) {
    // Relies on the catalogue being in ascending order. The entries from 64 on are read below,
    // between the steps that need them.
    if (entry.number >= 64) break;
    ReadEntry(entry);
  }

  // Post-load steps.
  AliasMap();
  if (startup_) {
    Status("Generating CDO Field Mappings... ");
  }
  if (Ask([&] { return folders_.FolderClassExists("Field Mappings"); }, false)) {
    out_.FieldMaps = Ask([&] { return steps_.BuildFieldMaps(); }, Variant());
  }
  if (startup_) {
    Status("Setting up Quorvel Personal Folder... ");
    Try([&] { steps_.SetupPersonalStore(); });
    const CatalogueEntry* bar = FindSystemParameter(catalogue_, "Setup Quorvel Outlook Bar ShortCuts");
    if (bar && Read(bar->name, bar->defaultValue, bar->flags).ToBool()) {
      Caption(Translate("Quorvel Bar"));
      Status("Setting Up Quorvel Bar... ");
      PassOver("SetupOutlookBar", [&] { steps_.SetupOutlookBar(); });
    }
  }
  for (const auto& entry : catalogue_) {
    // Has to run before Ripple, which acts on the value of entry 68.
    if (entry.number >= 66 && entry.number <= 68) ReadEntry(entry);
  }
  Ripple();
  if ((rebuild_ || startup_) && Ask([&] { return steps_.ExplorerExists(); }, false)) {
    PassOver("RebuildCommandBar", [&] { steps_.RebuildCommandBar(); });
  }

  Status("Loading Default Quorvel Parameters... ");
  // Taken before ReadEntry replaces the held code, so the value cache is cleared only when the
  // code has really changed.
  const std::string oldCode = LoaderTextOf(out_.Value("Client Code"));
  if (const CatalogueEntry* code = FindSystemParameter(catalogue_, "Client Code")) ReadEntry(*code);
  if (LoaderTextOf(out_.Value("Client Code")) != oldCode) Try([&] { steps_.ClearValueCache(); });

  Caption(Translate("Loading Quorvel") + " Version " +
          Ask([&] { return versions_.VersionText(); }, std::string()));
  // Pairs with ShowModeless above: a refresh shows and unloads the window, a startup load does
  // neither.
  if (!startup_) Try([&] { status_.Unload(); });
}

// Replaces the cache with an empty one, so values from before a refresh are gone. The fields are
// appended before Open, as ADO requires for a recordset built in memory.
void LoadedParameters::NewPickListCache() {
  auto cache = ado::Recordset::Create();
  cache->Fields().Append("PickList", ado::adVarWChar, 255);
  cache->Fields().Append("Value", ado::adVarWChar, 255);
  cache->Open();
  cache->SetSort("PickList");
  PickListCache = cache;
  PickListCacheInUse = true;
}

Variant LoadedParameters::Value(const std::string& name) const {
  const auto it = held.find(name);
  return it == held.end() ? Variant() : it->second;
}

// True only for a held Boolean True; a missing name or a held text such as "True" gives false.
bool LoadedParameters::Flag(const std::string& name) const {
  return ValueOr(
      [&] {
        const Variant v = Value(name);
        return v.Type() == VarType::Boolean && v.ToBool();
      },
      false);
}

void ParameterLoader::Parameters(bool bStartup) {
  modQVL::TraceExecution(parameters_.Tracer(), kLoaderModule, kLoaderProcedure, "Initialize");
  // The loader reports nothing to its caller.
  Try([&] {
    // If Run raises, the three copies below keep their earlier values, and the Terminate line is
    // still traced.
    Loader(*this, bStartup).Run();
    auto& loaded = loaded_;
    loaded.gsLinkIncomingEMail = LoaderTextOf(loaded.Value("Link Incoming E-Mail"));
    loaded.gsLinkOutgoingEMail = LoaderTextOf(loaded.Value("Link Outgoing E-Mail"));
    loaded.gsCopyToEMailFolder = LoaderTextOf(loaded.Value("Copy Linked E-Mail to E-Mail Folder"));
  });
  modQVL::TraceExecution(parameters_.Tracer(), kLoaderModule, kLoaderProcedure, "Terminate");
}

}  // namespace qv::parameters
