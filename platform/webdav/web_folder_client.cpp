/*
 * Sends HEAD, PUT, MKCOL and PROPFIND requests through libcurl and turns the answers into a result
 * or an AutomationError. Each public call first checks the address, then gets a new handle with
 * the common settings from WebHandle, adds its own options and runs it with WebPerform, which
 * raises on transport failures and returns the HTTP status for the call to judge. No connection or
 * other state is kept between calls apart from the options. Addresses go into messages through
 * AddressForMessages, which cuts out a user name and password.
 */
#include "platform/webdav/web_folder_client.h"

#include <curl/curl.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/automation/error.h"

namespace qv::webdav {

namespace {

constexpr std::int32_t kWebAccessError = 75;  // Path/File access error
constexpr const char* kWebSource = "WebFolder";

// Being noreturn, it lets Exists and MakeFolder end with a raise and no return value after it.
[[noreturn]] void WebRaise(std::int32_t number, const std::string& description) {
  throw AutomationError(number, kWebSource, description);
}

void WebGlobalInit() {
  // curl_global_init has to be done before the first handle is made; call_once makes threads that
  // arrive together wait until it has finished.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct WebUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct WebEasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct WebListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct WebFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A part of a parsed address, or empty when it has none.
std::string WebUrlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
  // libcurl allocates the string, so it is copied and then given back with curl_free.
  char* value = nullptr;
  if (curl_url_get(u, part, &value, flags) != CURLUE_OK || !value) return "";
  std::string out(value);
  curl_free(value);
  return out;
}

// Checks the address against the rules of web_folder_client.h; raises with
// the address as it may be shown.
void WebCheckAddress(const std::string& url) {
  // Worked out before parsing, so that even an address libcurl cannot read is reported without its
  // credentials.
  const std::string shown = AddressForMessages(url);
  std::unique_ptr<CURLU, WebUrlDeleter> u(curl_url());
  if (!u) WebRaise(err::OutOfMemory, "no memory to read an address");
  // As it is written: libcurl would otherwise fold "/a/../b" into "/b"
  // before the check below could see it.
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    WebRaise(kWebAccessError, "not a web address: " + shown);
  }
  // Addresses with schemes libcurl does not support are let through the parser above, so that they
  // get the clearer message here.
  std::string scheme = WebUrlPart(u.get(), CURLUPART_SCHEME);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") WebRaise(kWebAccessError, "only http and https addresses are written: " + shown);
  if (!WebUrlPart(u.get(), CURLUPART_USER).empty() || !WebUrlPart(u.get(), CURLUPART_PASSWORD).empty()) {
    WebRaise(kWebAccessError, "an address may not carry credentials (they belong in the netrc file): " + shown);
  }
  // The path is decoded before it is split, so escaped dots and slashes count as what they stand
  // for: "/dav/%2E%2E%2Fx" becomes "/dav/../x" and its third segment is refused.
  const std::string path = WebUrlPart(u.get(), CURLUPART_PATH, CURLU_URLDECODE);
  std::size_t from = 0;
  while (from <= path.size()) {
    // A backslash ends a segment as well, since some servers take it for a separator: "..\x" gives
    // the segments ".." and "x". Only whole segments are compared, so a name such as "a..b"
    // passes.
    const std::size_t end = path.find_first_of("/\\", from);
    const std::string_view segment =
        std::string_view(path).substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (segment == "." || segment == "..") WebRaise(kWebAccessError, "an address may not step out of its folder: " + shown);
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

std::unique_ptr<CURL, WebEasyDeleter> WebHandle(const std::string& url, const WebFolderOptions& options) {
  WebGlobalInit();
  std::unique_ptr<CURL, WebEasyDeleter> curl(curl_easy_init());
  if (!curl) WebRaise(err::OutOfMemory, "no memory for a web request");
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A 3xx answer comes back as a plain status, which the callers treat as a failure.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
  // Optional means that a host without a netrc entry is still asked, just without credentials; the
  // server then decides, usually with 401.
  curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!options.netrcFile.empty()) curl_easy_setopt(c, CURLOPT_NETRC_FILE, options.netrcFile.c_str());
  // The safest scheme the server offers; never Basic over a redirect, since
  // none is followed.
  curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
  return curl;
}

// Runs the request; the server's status, or raises with libcurl's reason.
long WebPerform(CURL* c, const std::string& what, const std::string& url) {
  // The buffer lives on this stack frame while the handle outlives it, so the pointer is taken
  // back right after the request, before anything can raise.
  char reason[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  if (code != CURLE_OK) {
    // libcurl's own text names no credentials; its buffer may name the
    // host, which the address shown names anyway.
    WebRaise(kWebAccessError, what + " " + AddressForMessages(url) + " failed: " + curl_easy_strerror(code));
  }
  // An HTTP error such as 404 is not a failure to libcurl here, so it arrives as a status and not
  // as a code above.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Returning fewer bytes than were given would make libcurl abort the transfer. Without a write
// function it would print the body to standard output.
std::size_t WebDiscard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Keeps the first 64 KiB of an answer's body (a PROPFIND answer about one
// resource is far shorter); the rest is read and dropped.
std::size_t WebKeepBody(char* data, std::size_t size, std::size_t count, void* body) {
  auto& out = *static_cast<std::string*>(body);
  const std::size_t bytes = size * count;
  // Appends only what still fits: with 65000 bytes kept and 2000 arriving, 536 are added. The full
  // 2000 are still reported as taken, or the transfer would stop.
  out.append(data, std::min(bytes, (std::size_t{64} << 10) - std::min(out.size(), std::size_t{64} << 10)));
  return bytes;
}

// Whether a PROPFIND answer says the resource is a collection: its
// resourcetype holds a collection element, whatever the namespace prefix.
bool WebIsCollection(const std::string& answer) {
  // Works on the text without an XML parser: it takes what lies between the end of an opening
  // resourcetype tag and the next mention of that name, normally the closing tag, and looks for a
  // collection element in it.
  std::size_t at = 0;
  while ((at = answer.find("resourcetype", at)) != std::string::npos) {
    const std::size_t open = answer.find('>', at);
    if (open == std::string::npos) return false;
    if (answer[open - 1] == '/') {  // <D:resourcetype/>: empty
      at = open;
      continue;
    }
    const std::size_t close = answer.find("resourcetype", open);
    const std::string_view inside =
        std::string_view(answer).substr(open, close == std::string::npos ? std::string::npos : close - open);
    if (inside.find(":collection") != std::string_view::npos || inside.find("<collection") != std::string_view::npos) {
      return true;
    }
    if (close == std::string::npos) return false;
    // One past the start of the closing tag's name, so the next search skips that tag and finds a
    // further element, if there is one.
    at = close + 1;
  }
  return false;
}

std::size_t WebReadFile(char* buffer, std::size_t size, std::size_t count, void* file) {
  const std::size_t got = std::fread(buffer, size, count, static_cast<std::FILE*>(file));
  // Zero bytes mean the end of the file to libcurl, so a read error has to be told apart and abort
  // the upload; WebPerform then raises.
  if (got == 0 && std::ferror(static_cast<std::FILE*>(file))) return CURL_READFUNC_ABORT;
  return got * size;
}

// A request sent again (after an authentication round) reads the file from
// where it is asked to.
int WebSeekFile(void* file, curl_off_t offset, int origin) {
  return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), origin) == 0 ? CURL_SEEKFUNC_OK
                                                                                           : CURL_SEEKFUNC_CANTSEEK;
}

}  // namespace

WebFolderClient::WebFolderClient(WebFolderOptions options) : options_(std::move(options)) {}

bool WebFolderClient::Exists(const std::string& url) const {
  // Checked before a handle exists, so a refused address causes no network traffic.
  WebCheckAddress(url);
  auto curl = WebHandle(url, options_);
  // Without a body the request goes out as HEAD.
  curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WebDiscard);
  const long status = WebPerform(curl.get(), "Looking at", url);
  if (status >= 200 && status < 300) return true;
  if (status == 404 || status == 410) return false;
  WebRaise(kWebAccessError, "the server answered " + std::to_string(status) + " for " + AddressForMessages(url));
}

void WebFolderClient::PutNew(const std::string& url, const std::string& file) const {
  WebCheckAddress(url);
  // Declared before the curl handle that reads from it, so it is closed after that handle is
  // cleaned up.
  std::unique_ptr<std::FILE, WebFileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in) WebRaise(err::FileNotFound, "the file to put cannot be read: " + file);
  if (std::fseek(in.get(), 0, SEEK_END) != 0) WebRaise(err::FileNotFound, "the file to put cannot be read: " + file);
  // The position at the end of the file is its size, sent as the upload's length. The file must
  // then be wound back, since reading starts at the current position.
  const long size = std::ftell(in.get());
  if (size < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) {
    WebRaise(err::FileNotFound, "the file to put cannot be read: " + file);
  }
  auto curl = WebHandle(url, options_);
  CURL* c = curl.get();
  // Only where nothing is yet: a file of that name on the server stays.
  std::unique_ptr<curl_slist, WebListDeleter> headers(curl_slist_append(nullptr, "If-None-Match: *"));
  // libcurl keeps the pointer and does not copy the list, so headers has to live until WebPerform
  // is done.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, WebReadFile);
  curl_easy_setopt(c, CURLOPT_READDATA, in.get());
  // Needed because the server may answer 401 first: libcurl then sends the request again with
  // credentials and has to start the file over.
  curl_easy_setopt(c, CURLOPT_SEEKFUNCTION, WebSeekFile);
  curl_easy_setopt(c, CURLOPT_SEEKDATA, in.get());
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WebDiscard);
  const long status = WebPerform(c, "Putting", url);
  if (status >= 200 && status < 300) return;
  // 412 is the answer to the If-None-Match condition. The server tests and writes in one request,
  // so there is no gap as between a call of Exists and a put.
  if (status == 412) WebRaise(err::FileAlreadyExists, "a file of that name is already at " + AddressForMessages(url));
  if (status == 409) {
    WebRaise(kWebAccessError, "the folder for " + AddressForMessages(url) + " is not on the server (409)");
  }
  WebRaise(kWebAccessError, "the server answered " + std::to_string(status) + " for " + AddressForMessages(url));
}

bool WebFolderClient::MakeFolder(const std::string& url) const {
  WebCheckAddress(url);
  {
    // The block ends the first handle before the second request, which starts from clean settings
    // and not from those of MKCOL.
    auto curl = WebHandle(url, options_);
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "MKCOL");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WebDiscard);
    const long status = WebPerform(curl.get(), "Making the folder", url);
    if (status >= 200 && status < 300) return true;
    if (status == 409) {
      WebRaise(kWebAccessError, "the folder holding " + AddressForMessages(url) + " is not on the server (409)");
    }
    // 405: something is there already; only a folder is taken as made.
    if (status != 405) {
      WebRaise(kWebAccessError,
               "the server answered " + std::to_string(status) + " to making the folder " + AddressForMessages(url));
    }
  }
  auto curl = WebHandle(url, options_);
  CURL* c = curl.get();
  // Depth 0 asks about the address itself; with its members listed too, a subfolder's entry could
  // be taken for the answer.
  std::unique_ptr<curl_slist, WebListDeleter> headers(curl_slist_append(nullptr, "Depth: 0"));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PROPFIND");
  std::string answer;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WebKeepBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  const long status = WebPerform(c, "Looking at", url);
  // 207 is the normal WebDAV answer to PROPFIND. Any other status raises as well, so an address
  // that cannot be looked at is never reported as a folder.
  if (status == 207 && WebIsCollection(answer)) return false;
  WebRaise(kWebAccessError, "something other than a folder is at " + AddressForMessages(url));
}

std::string AddressForMessages(const std::string& url) {
  const auto scheme = url.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  // User names end before the first "/", "?" or "#", so the search for "@" is kept to the part
  // between the scheme and there.
  const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  const auto at = url.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
  if (at == std::string::npos || at < hostStart) return url;
  return url.substr(0, hostStart) + url.substr(at + 1);
}

std::string EncodePathSegment(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 valid for isalnum and as indexes into kHex: 0xC3 gives
  // "%C3".
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace qv::webdav
