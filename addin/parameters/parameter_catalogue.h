#pragma once
// The system parameters the loader reads, in its order, with their stored
// names, defaults, read options and the form in which the session holds them.
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::parameters {

// Read options.
enum ReadFlag : unsigned {
  kCreate = 1u << 0,        // C: a missing parameter is created holding its default
  kCreateIfHidden = 1u << 1, // H: created only while "Show Hidden Parameters" is on
  kWholeValue = 1u << 2,    // L: line breaks kept
  kNoTranslate = 1u << 3,   // N: name and value not translated
  kSmallSetOnly = 1u << 4,  // S: read only while the set holds 10 items or fewer
  kFirstLoadOnly = 1u << 5, // 1: read only on the first load
};

enum class HeldAs { Nothing, Boolean, Text, LowerText, WholeNumber, AliasMap };

struct CatalogueEntry {
  int number;
  std::string name;
  Variant defaultValue;
  unsigned flags;
  HeldAs form;
  // The value must never be shown or logged in the clear.
  bool secret = false;
};

// Every parameter of the loader, in reading order. `outlookVersion` decides
// the default of "Reset Views" (True under "9*").
std::vector<CatalogueEntry> SystemParameters(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                             const std::string& outlookVersion = "12.0");
// The entry of a name (as the loader passes it), or null.
const CatalogueEntry* FindSystemParameter(const std::vector<CatalogueEntry>& catalogue, const std::string& name);

// The parameters other parts read for themselves.
struct OtherParameter {
  std::string name;
  Variant defaultValue;
  bool createdWhenMissing;
};
const std::vector<OtherParameter>& OtherParameters();

// ----- "OLEDB Database Connection String" -----
// Its default is a setting the administrator changes (section "Administration"
// of the application "Quorvel"); the built-in value applies while it is unset.
inline constexpr const char* kConnectionStringName = "OLEDB Database Connection String";
inline constexpr const char* kAdministrationSection = "Administration";
std::string BuiltInConnectionString();
std::string ConnectionStringDefault();
// The text with the value of every "Password" / "Pwd" key replaced by "****",
// for anything that shows or logs a connection string.
std::string MaskConnectionString(const std::string& text);

}  // namespace qv::parameters
