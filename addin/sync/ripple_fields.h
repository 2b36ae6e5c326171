#pragma once
// ClientObject.RippleFields: the field names a folder's ripple setting lists.
// The setting is the system parameter "Ripple <alias> Fields"; its value is
// made of entries "[left list:update list]", each list a sequence of field
// names separated by ";", "," or line breaks. The outside ripple engine reads
// the update lists (the fields it writes when a left-list field changes).
#include <string>
#include <vector>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kRippleFieldsFamily = "sync.ripplefields";

// The parameter name of a folder's ripple setting (the alias trimmed).
std::string RippleParameterName(const std::string& alias);

// The names of the update lists (`updateLists`) or the left lists of a
// ripple value, in the order written. The entries are the texts between
// each "[" and the next "]"; a value without such a pair is one entry.
// Within an entry, the text before the first ":" is the left list and the
// text between the first and the second ":" the update list; an entry
// without ":" gives nothing. A name is returned as written, blanks around
// it included, once for each time it is listed; a name that is blank, or
// whose first character after blanks is "'" (a comment), is left out.
std::vector<std::string> RippleFieldNames(const std::string& value, bool updateLists);

// What RippleFields reaches of the session.
class RippleSettingsNeighbours {
 public:
  virtual ~RippleSettingsNeighbours() = default;
  virtual modQVL::ExecutionLog& Tracer() = 0;
  // The parameter's value, translated, line breaks kept, trimmed; empty
  // when it is missing (a missing parameter is not created).
  virtual std::string ParameterValue(const std::string& name) = 0;
  // The folder alias of the item in the active item window; empty when no
  // window is open or its item's folder has no alias.
  virtual std::string ActiveItemFolderAlias() = 0;
};

class RippleSettings {
 public:
  explicit RippleSettings(RippleSettingsNeighbours& n) : n_(n) {}

  // The names of the folder's ripple setting; an empty alias takes the
  // folder of the active item window's item. Never raises: at worst empty.
  std::vector<std::string> RippleFields(const std::string& alias, bool updateLists = true);

 private:
  RippleSettingsNeighbours& n_;
};

// Adds RippleFields(sAlias[, ReturnUpdateFields = True]) to ClientObject: a
// Collection of texts, never Nothing. Once this object has gone the member
// gives an empty Collection.
class RippleFieldsMembers {
 public:
  explicit RippleFieldsMembers(RippleSettings& settings);
  ~RippleFieldsMembers();
  RippleFieldsMembers(const RippleFieldsMembers&) = delete;
  RippleFieldsMembers& operator=(const RippleFieldsMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    RippleSettings* settings;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
