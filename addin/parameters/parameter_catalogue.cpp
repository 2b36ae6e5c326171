/*
 * Supplies the table of system parameters that the loader walks, a second list of parameters read
 * elsewhere, and the default and the masked form of the database connection string. The loader
 * finds its special cases by entry number and its single entries by name through
 * FindSystemParameter. The table leaves the connection string's default empty, and the loader
 * fills it in from ConnectionStringDefault just before the read.
 */
#include "addin/parameters/parameter_catalogue.h"

#include <cctype>

#include "addin/runtime/word_forms.h"
#include "addin/parameters/parameter_values.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/settings.h"

namespace qv::parameters {

namespace {

// One-letter forms for the flags column of the table below. They combine as bits: C | S is 1 | 16
// = 17, and 0 means that a missing parameter is not created.
constexpr unsigned C = kCreate;
constexpr unsigned H = kCreateIfHidden;
constexpr unsigned L = kWholeValue;
constexpr unsigned N = kNoTranslate;
constexpr unsigned S = kSmallSetOnly;
constexpr unsigned F1 = kFirstLoadOnly;

using H_ = HeldAs;

Variant T() { return Variant(true); }
Variant Fa() { return Variant(false); }
Variant Tx(const char* text) { return Variant(std::string(text)); }

}  // namespace

// Built anew at each call, since two names contain a singular that Singular works out and one
// default depends on the Outlook version. Numbers and order both matter to the loader: its main
// walk stops at the first entry numbered 64 or more, and the later ones are picked out by number
// or name. A new entry therefore needs a number in the right range and a place in that order.
std::vector<CatalogueEntry> SystemParameters(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                             const std::string& outlookVersion) {
  const std::string appointment = "Create Journal from {" + modQVL::Singular(tracer, boxes, "Appointments") + "}";
  const std::string task = "Create Journal from {" + modQVL::Singular(tracer, boxes, "Tasks") + "}";
  // The columns are number, stored name, default, read options and held form. An entry with
  // HeldAs::Nothing is still read, but Hold stores nothing for it, so code that needs its value
  // must use the result of the read. For "Reset Views" a version of "9.0" matches "9*" and gives
  // True, while "12.0" gives False.
  return {
      {1, "Show Hidden Parameters", Fa(), 0, H_::Boolean},
      {2, "Enable Outlook Advanced Toolbar", T(), C, H_::Nothing},
      {3, "Link Appointments", T(), C, H_::Nothing},
      {4, "Link Tasks", T(), C, H_::Nothing},
      {5, "Default FileAs Action", Fa(), C, H_::Boolean},
      {6, "Cache Contact E-Mail Addresses", Fa(), C, H_::Boolean},
      {7, "Use Standard Outlook ID", Fa(), C, H_::Boolean},
      {8, "Force Save on Save and Close", Fa(), C, H_::Boolean},
      {9, "Scripts File System Folder", Tx(""), C, H_::Nothing},
      {10, "Translate Outlook Forms", T(), C, H_::Boolean},
      {11, "Verify Non-Quorvel Folders", T(), 0, H_::Boolean},
      {12, "CDO Item Write", T(), C, H_::Boolean},
      {13, "Log Field Changes", Fa(), C, H_::Boolean},
      {14, "Use FolderItem Alias", Fa(), 0, H_::Boolean},
      {15, "Allow Duplicate Associations", T(), C, H_::Boolean},
      {16, "Simulate ALT-N", Fa(), H, H_::Boolean},
      {17, "Synchronize Field Changes", Fa(), C, H_::Boolean},
      {18, "Synchronize Personal Contacts", Tx("Manual"), C, H_::Text},
      {19, "Recent Items", Variant::Long(10), C, H_::WholeNumber},
      {20, "Category PickList", Tx("Category"), C, H_::Text},
      {21, "Category PickList for {E-Mail}", Tx("Category"), C, H_::Nothing},
      {22, "Regarding PickList", Tx("Regarding"), C, H_::Text},
      {23, "Regarding PickList for {E-Mail}", Tx("Regarding"), C, H_::Nothing},
      {24, "Status PickList", Tx("Status"), C, H_::Text},
      {25, "Status PickList for {E-Mail}", Tx("Status"), C, H_::Nothing},
      {26, "Regarding Caption", Tx("Regarding:"), C, H_::Text},
      {27, "Category Caption", Tx("Category:"), C, H_::Text},
      {28, "Status Caption", Tx("Status:&-"), C, H_::Text},
      {29, "Link Users to {Appointments}", T(), C, H_::Boolean},
      {30, "Link Recipients to {Appointments}", T(), C, H_::Boolean},
      {31, "Resolve Exchange Users", Fa(), C, H_::Boolean},
      {32, "Link Users to {E-Mail}", T(), C, H_::Boolean},
      {33, "Task Subject Default as Name", Fa(), C, H_::Boolean},
      {34, "Appointment Subject Default as Name", Fa(), C, H_::Boolean},
      {35, "Journal Subject Default as Name", Fa(), C, H_::Boolean},
      {36, "Default Country Code", Tx(""), C, H_::Text},
      {37, "Default Area Code", Tx(""), C, H_::Text},
      {38, "Default Country", Tx(""), C, H_::Text},
      {39, "Templates File System Folder", Tx(""), C, H_::Nothing},
      {40, "Documents File System Folder", Tx(""), C, H_::Nothing},
      {41, "Documents Folder Alias", Tx("Documents"), C, H_::Nothing},
      {42, "Templates Folder Alias", Tx("Templates"), C, H_::Nothing},
      {43, "Documents Stored in Quorvel", T(), C, H_::Nothing},
      {44, "Templates Stored in Quorvel", T(), C, H_::Nothing},
      {45, "Remove E-Mail Attachments", Fa(), C, H_::Nothing},
      {46, "PreLoad PickLists", Fa(), C, H_::Boolean},
      {47, "Program Procedures to Log", Tx(""), C | L, H_::Text},
      {48, "Clear Program Execution Log File on Startup", T(), C, H_::Nothing},
      {49, "Indent Program Execution Log", T(), C, H_::Boolean},
      {50, "Log Program Execution", Fa(), C, H_::Boolean},
      {51, "Use Folder Property Page", T(), C, H_::Boolean},
      {52, "Link Incoming E-Mail", Tx("On Receipt"), C, H_::LowerText},
      {53, "Link Outgoing E-Mail", Tx("On Send"), C, H_::LowerText},
      {54, "Copy Linked E-Mail to E-Mail Folder", Tx("Prompt"), C, H_::LowerText},
      {55, "Prompt to Link Incoming E-Mail", Fa(), C, H_::Boolean},
      {56, "Prompt to Link Outgoing E-Mail", Fa(), C, H_::Boolean},
      {57, "View Associations on MultiPage Control", Fa(), C, H_::Boolean},
      {58, "Resize Multipage Control", T(), 0, H_::Boolean},
      {59, "Import Contact Items into Quorvel", T(), C, H_::Boolean},
      {60, "Link Personal Contacts", Fa(), C, H_::Boolean},
      {61, appointment, T(), C | S, H_::Nothing},
      {62, task, T(), C | S, H_::Nothing},
      // Its default lives in the settings store, never in a parameter item.
      {63, kConnectionStringName, Tx(""), S, H_::Nothing, true},
      {64, "System Folder Aliases", Variant(DefaultSystemFolderAliases()), L | N, H_::AliasMap},
      {65, "Setup Quorvel Outlook Bar ShortCuts", T(), C | F1, H_::Nothing},
      {66, "Reset Views", Variant(vb::Like(outlookVersion, "9*")), C | L, H_::Boolean},
      {67, "Use Standard Linking", T(), L, H_::Boolean},
      {68, "Ripple Field Changes", Fa(), H, H_::Boolean},
      {69, "Client Code", Tx(""), 0, H_::Text},
  };
}

// Compares without regard to case and returns the first match. The pointer goes into the caller's
// vector, so it holds only while that vector lives and is not changed.
const CatalogueEntry* FindSystemParameter(const std::vector<CatalogueEntry>& catalogue, const std::string& name) {
  for (const auto& entry : catalogue) {
    if (EqualsNoCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

const std::vector<OtherParameter>& OtherParameters() {
  // Built on the first call and shared afterwards, so the returned reference stays good for later
  // calls.
  static const std::vector<OtherParameter> list = {
      {"Refresh Parameters", T(), false},
      {"Field Changes Columns", Tx("0,1995,3165,3270,0,1485,1200,2385"), true},
      {"Search Personal Items", Fa(), false},
      {"E-Mail Message Class Exclusions", Tx(""), true},
      {"SMTP Address", Tx(""), false},
      {"VBS Scripts Path", Tx(""), false},
      {"Load Regarding PickLists according to Type", Fa(), false},
      {"Copy Linked E-Mail to Public Folder", Tx("E-Mail"), false},
      {"Strip E-Mail Attachments", Tx("No"), true},
      {"Documents stored in Quorvel", T(), true},
  };
  return list;
}

// Two connection strings joined by a slash, the first for SQL Server and the second for a Jet
// database file. This is why MaskConnectionString ends a value at "/" as well as at ";".
std::string BuiltInConnectionString() {
  return "Provider=SQLOLEDB;Data Source=localhost;Initial Catalog=QVSync;User ID=sa;Password=\"\"/"
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Program Files\\QVSync\\System\\Databases\\QVSync.mdb;"
         "User ID=Admin;Password=\"\"";
}

// The built-in text serves twice: as the answer for an unset setting, and as the fallback when
// reading the settings raises.
std::string ConnectionStringDefault() {
  return ValueOr(
      [] {
        return win::CurrentSettings().GetSetting("Quorvel", kAdministrationSection, kConnectionStringName,
                                                 BuiltInConnectionString());
      },
      BuiltInConnectionString());
}

std::string MaskConnectionString(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t keyEnd = text.find('=', i);
    if (keyEnd == std::string::npos) {
      out += text.substr(i);
      break;
    }
    std::string key = text.substr(i, keyEnd - i);
    // A key can start with separators left over from the previous value. In "a=b;;Pwd=x" the
    // second key is cut out as ";Pwd"; the comparison sees "pwd", while the output keeps the extra
    // semicolon.
    const std::size_t keyStart = key.find_first_not_of(" ;/");
    const std::string bare = vb::LCase(vb::Trim(keyStart == std::string::npos ? key : key.substr(keyStart)));
    std::size_t valueEnd = text.find_first_of(";/", keyEnd + 1);
    // A quoted value runs to its closing quote.
    if (keyEnd + 1 < text.size() && text[keyEnd + 1] == '"') {
      // Separators inside the quotes do not end the value: Password="a;b";X=1 becomes
      // Password=****;X=1. Searching from keyEnd + 2 skips the opening quote, so an empty pair of
      // quotes closes at once.
      const std::size_t close = text.find('"', keyEnd + 2);
      if (close != std::string::npos) valueEnd = text.find_first_of(";/", close + 1);
    }
    if (valueEnd == std::string::npos) valueEnd = text.size();
    out += key + "=";
    out += (bare == "password" || bare == "pwd") ? std::string("****") : text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
    if (valueEnd < text.size()) out += text[valueEnd];
    // After a last value without a separator this is one past the size, which ends the loop.
    i = valueEnd + 1;
  }
  return out;
}

}  // namespace qv::parameters
