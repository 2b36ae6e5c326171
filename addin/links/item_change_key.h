#pragma once
// The change key of an item (ClientObject.GetChangeKey): what tells one
// stored version of an item from the next. A store file keeps no change key
// the program can read, so there it is the item's search key followed by its
// last-modification time ("YYMMDDHHNNSS"); elsewhere it is the item's
// PR_CHANGE_KEY as hexadecimal text, read through its safe item.
#include <string>

#include "addin/links/field_change_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

inline constexpr std::int32_t kPR_CHANGE_KEY = 0x65E20102;

// Whether an item lies in a personal folders file (IsPSTstore).
class PersonalStoreTest {
 public:
  virtual ~PersonalStoreTest() = default;
  virtual bool IsPSTstore(const Variant& object) = 0;
};

class ChangeKeys : public ItemChangeKeys {
 public:
  ChangeKeys(PersonalStoreTest& stores, runtime::ItemIdentity& identity, runtime::ItemFields& fields,
             modQVL::ExecutionLog& tracer)
      : stores_(stores), identity_(identity), fields_(fields), tracer_(tracer) {}

  // The empty text for Nothing and whenever it cannot be read.
  std::string GetChangeKey(const Variant& item) override;

 private:
  PersonalStoreTest& stores_;
  runtime::ItemIdentity& identity_;
  runtime::ItemFields& fields_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::links
