# cmake -DROOT=<source root> -DBASE=<build folder> -DPCH=<header.pch> -P checksum.cmake
# Writes <header.pch>.sum: a hash of every file the header was made from
# (its compiler's dependency file, <header.pch>.d), paths below ROOT taken
# relative to it, so that the same sources in another clone give the same
# sum. ccache hashes it in place of the header (cmake/SharedPch.cmake).
# Made through ccache, the dependency file names the files below its base
# folder relative to the build folder (BASE): the same sum either way.
file(READ "${PCH}.d" deps)
string(REGEX REPLACE "\\\\\n" " " deps "${deps}")
string(REGEX REPLACE "^[^:]*: *" "" deps "${deps}")
string(REGEX REPLACE "[ \t\r\n]+" ";" deps "${deps}")
set(all "")
foreach(path IN LISTS deps)
  if(path STREQUAL "")
    continue()
  endif()
  if(NOT IS_ABSOLUTE "${path}")
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${BASE}")
  endif()
  file(SHA256 "${path}" sum)
  file(RELATIVE_PATH rel "${ROOT}" "${path}")
  if(rel MATCHES "^\\.\\./")
    set(rel "${path}")
  endif()
  string(APPEND all "${rel} ${sum}\n")
endforeach()
string(SHA256 total "${all}")
file(WRITE "${PCH}.sum" "${total}\n")
