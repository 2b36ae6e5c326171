#pragma once
// Web locations for the attachment stripping. Not built yet: every
// question raises 91 (runtime::NotBuiltYet), so an attachment meant for a
// web location stays in its mail and is reported as left there.
#include <string>

#include "addin/mail/attachment_stripping.h"

namespace qv::session {

class WebFolderNotBuilt : public mail::WebFolder {
 public:
  bool Exists(const std::string& url) override;
  void Put(const std::string& url, const std::string& file) override;
};

}  // namespace qv::session
