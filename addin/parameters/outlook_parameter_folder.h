#pragma once
// The "Parameters" folder over an Outlook folder object (late-bound, so any
// object with the mail client's MAPIFolder members serves).
#include <string>

#include "addin/parameters/parameter_store.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::parameters {

class OutlookParameterFolder : public ParameterFolder {
 public:
  // `identity` gives a new item its search key ("qvSearchKey"); it must
  // outlive the folder.
  OutlookParameterFolder(Variant folder, runtime::ItemIdentity& identity);

  std::string EntryIdHex() override;
  std::int32_t Count() override;
  bool ReadItem(std::int32_t index, std::string& subject, std::string& body) override;
  std::optional<std::string> CreateItem(const std::string& name, const std::string& body) override;

  const Variant& Folder() const { return folder_; }

 private:
  Variant Items();

  Variant folder_;
  Variant items_;
  runtime::ItemIdentity& identity_;
};

}  // namespace qv::parameters
