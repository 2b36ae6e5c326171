# The program linked as one static position-independent file (static-pie).
# Started, it maps that one file and relocates itself; linked against shared
# libraries it first has the dynamic loader find, map and relocate a dozen
# of them (libstdc++, glib, libedit, SQLite ...), which was most of what
# `quorvel --version` cost (bench/startup_bench.cpp). Position-independent,
# so its code still lands at a random address. Not with the sanitizers
# (their runtime is a shared library), and only when every library's archive
# is installed; otherwise the program is linked as before.
#
# The third-party libraries then come from their archives for every program
# of the build (tests and benchmarks too), so that all link the same way.
option(QUORVEL_STATIC_PROGRAM "Link the quorvel program as one static position-independent file" ON)
set(QV_STATIC_PROGRAM ${QUORVEL_STATIC_PROGRAM})
if(QUORVEL_SANITIZE OR QUORVEL_FUZZ)
  set(QV_STATIC_PROGRAM OFF)
endif()
if(QV_STATIC_PROGRAM)
  # GMime (message files) brings GIO and GPGME, and libpq's archive needs
  # PostgreSQL's own pgcommon and pgport archives: Debian 12 ships none of
  # libgpgme, libmount, pgcommon or pgport as archives, so there the program
  # is linked against shared libraries. libcurl (web folders) brings the
  # libraries of every protocol Debian built it with.
  foreach(name sqlite3 pugixml mdb glib-2.0 pcre2-8 edit tinfo bsd md gmime-3.0 gpgme gpg-error idn2 gio-2.0
          gmodule-2.0 gobject-2.0 ffi z mount blkid selinux sepol pq pgcommon pgport
          curl nghttp2 rtmp ssh2 psl ssl crypto gssapi_krb5 lber ldap zstd brotlidec)
    find_library(QV_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT QV_ARCHIVE_${name})
      message(STATUS "lib${name}.a is not installed: quorvel is linked against shared libraries")
      set(QV_STATIC_PROGRAM OFF)
      break()
    endif()
  endforeach()
endif()

# Makes the imported library `target` (as find_package or pkg_check_modules
# made it in the calling directory) link the archives of the named libraries
# in that order, with the system's maths and threads libraries after them.
function(quorvel_use_archives target)
  if(NOT QV_STATIC_PROGRAM)
    return()
  endif()
  set(archives)
  foreach(name IN LISTS ARGN)
    list(APPEND archives ${QV_ARCHIVE_${name}})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    # A library file of its own: the first archive takes its place.
    list(POP_FRONT archives first)
    set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION ${first})
    get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
    if(configs)
      foreach(config IN LISTS configs)
        set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION_${config} ${first})
      endforeach()
    endif()
  endif()
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${archives} m Threads::Threads)
endfunction()

# Links `target`, a program, as one static position-independent file, with
# its relocations packed (one word per run of addresses instead of 24 bytes
# for each).
function(quorvel_static_program target)
  if(QV_STATIC_PROGRAM)
    target_link_options(${target} PRIVATE -static-pie -Wl,-z,pack-relative-relocs)
  endif()
endfunction()
