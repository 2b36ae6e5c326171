#pragma once
// A file system for SQLite connections that write through a write-ahead
// log: every file is SQLite's default file system's own, but the log's
// appends are gathered and written as one block when the log is synced,
// read, measured or cut, or when its new frames are about to be shown to
// other connections. A commit of a few hundred pages made two system calls
// a page (the frame's header, then the page); on a virtual machine the
// calls cost more than the bytes. What reaches the disk, and when it is
// synced, is unchanged: a sync writes what is gathered first.

namespace qv::sql {

// The name to open a connection with (sqlite3_open_v2's file system);
// registered the first time it is asked for. Underneath it is whatever
// file system is SQLite's default when each file is opened.
const char* BatchedLogFileSystem();

}  // namespace qv::sql
