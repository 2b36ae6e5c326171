#pragma once
// Web locations for the attachment stripping: WebDAV folders written through
// the platform's web folder client (platform/webdav), with the user's netrc
// for credentials.
#include <string>

#include "addin/mail/attachment_stripping.h"
#include "platform/webdav/web_folder_client.h"

namespace qv::session {

class SessionWebFolder : public mail::WebFolder, public mail::WebFolderMaker {
 public:
  explicit SessionWebFolder(webdav::WebFolderOptions options = {}) : client_(std::move(options)) {}
  bool Exists(const std::string& url) override { return client_.Exists(url); }
  // Never over a file already there: the stripping asked Exists first, and
  // a file that appeared meanwhile makes the put fail.
  void Put(const std::string& url, const std::string& file) override { client_.PutNew(url, file); }
  bool MakeFolder(const std::string& url) override { return client_.MakeFolder(url); }

 private:
  webdav::WebFolderClient client_;
};

}  // namespace qv::session
