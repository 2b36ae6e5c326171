# cmake -DROOT=<source root> -DBUILD=<build folder> -DPCH=<header.pch>
#       -DOBJ=<object> -DCOMPILE=<command, arguments split by |> -P code.cmake
# Compiles a shared precompiled header's code (QUORVEL_PCH_CODEGEN,
# cmake/SharedPch.cmake), or takes the object an earlier build kept: ccache
# does not take a precompiled header as its input. The key is the header's
# checksum file (the text of every file it was made from, the same in every
# clone), the command with the clone's and the build folder's paths left
# out, and the compiler's version. The objects are kept in the compiler
# cache's folder, as tools/check_standalone.sh keeps its results.
cmake_policy(SET CMP0007 NEW)
string(REPLACE "|" ";" compile "${COMPILE}")
# An option the generator left empty is no argument.
list(REMOVE_ITEM compile "")
file(READ "${PCH}.sum" key)
foreach(arg IN LISTS compile)
  string(REPLACE "${BUILD}" "<build>" arg "${arg}")
  string(REPLACE "${ROOT}" "<root>" arg "${arg}")
  string(APPEND key " ${arg}")
endforeach()
list(GET compile 0 compiler)
execute_process(COMMAND ${compiler} --version OUTPUT_VARIABLE version)
string(APPEND key "\n${version}")
string(SHA256 key "${key}")

set(kept "")
find_program(ccache ccache)
if(ccache)
  execute_process(COMMAND ${ccache} -k cache_dir OUTPUT_VARIABLE dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(status EQUAL 0 AND dir)
    set(kept "${dir}/quorvel-pch-code/${key}.o")
  endif()
endif()
if(kept AND EXISTS "${kept}")
  file(COPY_FILE "${kept}" "${OBJ}")
  file(TOUCH_NOCREATE "${kept}")
  return()
endif()
execute_process(COMMAND ${compile} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "compiling ${PCH}'s code failed")
endif()
if(kept)
  # Written under another name first: another build may read it meanwhile.
  get_filename_component(folder "${kept}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  string(RANDOM LENGTH 12 tag)
  file(COPY_FILE "${OBJ}" "${kept}.${tag}.tmp")
  file(RENAME "${kept}.${tag}.tmp" "${kept}")
endif()
