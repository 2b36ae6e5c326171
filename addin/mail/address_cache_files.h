#pragma once
// The address cache's stored form: one hidden message of the personal folder
// ("Quorvel Personal") per folder set, whose subject is the EntryID of the
// set's root folder, holding the rows as a table saved as XML in its
// property "CacheFiles". The start-up loads it after the recent-items list,
// the default explorer's close saves it, and a switch of folder set saves the
// old set's and loads the new one's.
#include <optional>
#include <string>
#include <vector>

#include "addin/mail/address_cache.h"
#include "addin/runtime/execution_log.h"

namespace qv::mail {

// Where the stored form lives, as the session reaches it.
class AddressCacheStorage {
 public:
  virtual ~AddressCacheStorage() = default;
  struct Stored {
    bool message = false;   // a hidden message of the root's subject is there
    bool hasCache = false;  // ... with the property "CacheFiles"
    std::string xml;
  };
  // Whether a folder class is registered under "Quorvel Personal".
  virtual bool PersonalFolderKnown() = 0;
  virtual Stored ReadStoredCache() = 0;
  // Writes the text into the message's "CacheFiles", making the hidden
  // message ("IPM.Quorvel.CacheFiles") when there is none; raises when it
  // cannot.
  virtual void StoreCache(const std::string& xml) = 0;
};

// The widest value each column keeps (characters): Alias, EmailAddress,
// SearchKey 120, EntryID 512.
inline constexpr std::size_t kCacheTextWidth = 120;
inline constexpr std::size_t kCacheEntryIdWidth = 512;

// The rows as a table saved as XML (columns Alias, EmailAddress, EntryID,
// SearchKey: text that may be null). A row with a value wider than its
// column is left out: no address or EntryID that long is real, and one cut
// short would lead to another item.
std::string CacheRowsToXml(const std::vector<CachedAddress>& rows);
// The rows of such a table; nothing when the text is no table of these
// columns.
std::optional<std::vector<CachedAddress>> CacheRowsFromXml(const std::string& xml);

class AddressCacheFiles {
 public:
  AddressCacheFiles(AddressCache& cache, AddressCacheStorage& storage, modQVL::ExecutionLog& tracer)
      : cache_(cache), storage_(storage), tracer_(tracer) {}

  // LoadCacheFiles: while the parameter is on and the personal folder is
  // known, the stored rows of the folder set in use take the place of the
  // cache's; no message: an empty cache; a message without "CacheFiles":
  // the cache stays as it is (an empty one when there was none); a text
  // that is no table: an empty cache. Never raises.
  void LoadCacheFiles();
  // SaveCacheFiles: while the parameter is on, the personal folder is known
  // and the cache was built or loaded, its rows (an empty table too) go into
  // the stored form of the folder set in use. Stops silently at the first
  // step that fails; never raises.
  void SaveCacheFiles();

 private:
  AddressCache& cache_;
  AddressCacheStorage& storage_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::mail
