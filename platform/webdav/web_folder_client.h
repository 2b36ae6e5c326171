#pragma once
// A folder on a web server spoken to in WebDAV (HTTP PUT and HEAD), the
// program's only way of writing to a web location.
//
// Safety rules, kept here so no caller can forget them:
// - only http:// and https:// addresses; redirects are not followed;
// - an address holding a user name or password is refused: credentials come
//   only from the user's netrc file (or the one the options name), and no
//   message or trace ever carries them;
// - an address whose path holds a "." or ".." segment (also written with
//   percent escapes) is refused, so a name never climbs out of its folder;
// - a file is put only where nothing is yet (If-None-Match: *): an existing
//   file on the server is never written over; a folder is made only where
//   nothing is yet, and one already there is kept as it is.
#include <cstdint>
#include <string>

namespace qv::webdav {

struct WebFolderOptions {
  // The netrc file to read credentials from; empty: the user's own
  // (libcurl's rule: $NETRC, else ~/.netrc).
  std::string netrcFile;
  // Seconds a request may take, connection included.
  long timeoutSeconds = 60;
};

class WebFolderClient {
 public:
  explicit WebFolderClient(WebFolderOptions options = {});

  // Whether something answers at the address (2xx to HEAD); false for 404
  // and 410. Raises an AutomationError for any other answer or a failure to
  // ask (number 75, the description naming the address without
  // credentials and the server's status or libcurl's reason).
  bool Exists(const std::string& url) const;

  // Puts the file at the address, only when nothing is there yet. Returns
  // once the server acknowledged it (2xx); raises otherwise: 58 when the
  // name is taken (412), 53 when the local file cannot be read, 75 for any
  // other failure.
  void PutNew(const std::string& url, const std::string& file) const;

  // Makes the folder at the address (MKCOL). True once the server made it,
  // false when a folder is there already (kept as it is, contents and
  // all); raises 75 for anything else: a file of that name, a parent
  // folder the server does not have (409), a refusal (401, 403, 507 ...)
  // or a failure to ask.
  bool MakeFolder(const std::string& url) const;

 private:
  WebFolderOptions options_;
};

// The address as it may be shown: without a user name or password.
std::string AddressForMessages(const std::string& url);

// One path segment of an address: every byte but the unreserved ones
// (letters, digits, "-", "_", ".", "~") percent-encoded.
std::string EncodePathSegment(const std::string& name);

}  // namespace qv::webdav
