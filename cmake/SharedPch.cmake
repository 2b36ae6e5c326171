# One precompiled header of the standard library for every target of a Clang
# build, and one with GoogleTest besides for the test programs: made once a
# build, not parsed again by each of the ~110 compiles (docs/build.md,
# "One precompiled header for every target").
#
# Each is made with the flags every target compiles with (the build type's,
# the directory's options, the language standard) and the few that only
# some targets had (-pthread, GMime's _LARGEFILE64_SOURCE, GoogleTest's
# GTEST_HAS_PTHREAD): those are given to every target that takes it, so its
# text sees the same definitions as the header. Clang refuses a header made
# with other language options, so a mismatch is an error, not a silent
# difference. The graphical front end's targets (Qt wants -fPIC) take none.
#
# The compiler cache: a header holds the absolute paths of the clone it was
# made in, so its bytes differ from clone to clone. Next to it a checksum
# file (<header>.sum) holds a hash of the text of every file it was made
# from, with the clone's root left out of the paths; ccache hashes that
# instead of the header (its pch_external_checksum, set by
# tools/build.sh), so a second clone still hits.
#
# Making a header goes through the compiler cache too, but only for a build
# in the same folders as the one that filled it: a header made in another
# clone names that clone's files, and Clang will not load it once they are
# gone (nor should it take that clone's headers for this one's). ccache
# leaves the clone's path out of what it hashes (tools/build.sh), so a file
# holding the source and build folders is hashed with the command
# (CCACHE_EXTRAFILES). A CI service that checks out at one path then takes
# the headers from its cache; a clone elsewhere makes them afresh.

option(QUORVEL_SHARED_PCH "Clang: one precompiled header of the standard library shared by every target"
       ${QV_SHARED_PCH_DEFAULT})

# quorvel_shared_pch_make(<name> <header> <extra flags>): pch/<name>.pch in
# the build folder, made with the flags every taking target compiles with
# (besides its own include folders), and its checksum file.
function(quorvel_shared_pch_make name header extra)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  get_directory_property(options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  # A custom command cannot ask which compiler a target has: the options
  # that depend on it are decided here, for this build's one compiler.
  string(REPLACE "$<CXX_COMPILER_ID:${CMAKE_CXX_COMPILER_ID}>" "1" options "${options}")
  string(REGEX REPLACE "\\$<CXX_COMPILER_ID:[A-Za-z]+>" "0" options "${options}")
  set(out ${CMAKE_BINARY_DIR}/pch/${name}.pch)
  set(launcher "")
  get_filename_component(launcher_name "${CMAKE_CXX_COMPILER_LAUNCHER}" NAME)
  if(launcher_name STREQUAL "ccache")
    set(place ${CMAKE_BINARY_DIR}/pch/place)
    file(CONFIGURE OUTPUT ${place} CONTENT "${PROJECT_SOURCE_DIR}\n${CMAKE_BINARY_DIR}\n")
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_EXTRAFILES=${place} ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  add_custom_command(
    OUTPUT ${out} ${out}.sum
    COMMAND ${launcher} ${CMAKE_CXX_COMPILER} ${flags} ${options} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
            ${QV_SHARED_PCH_COMMON} ${extra} -Xclang -fno-pch-timestamp
            -MD -MF ${out}.d -MT pch/${name}.pch -x c++-header ${header} -o ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DBASE=${CMAKE_BINARY_DIR} -DPCH=${out}
            -P ${PROJECT_SOURCE_DIR}/cmake/shared_pch/checksum.cmake
    DEPENDS ${header} ${PROJECT_SOURCE_DIR}/cmake/shared_pch/checksum.cmake
    DEPFILE ${out}.d
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Precompiling the shared header ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(quorvel_pch_${name} DEPENDS ${out} ${out}.sum)
endfunction()

# quorvel_shared_pch_apply(<dir>...): every C++ target defined in those
# folders takes a header: those that link GoogleTest themselves (the test
# programs, quorvel_testing) the one with GoogleTest, the others the
# standard library's.
function(quorvel_shared_pch_apply)
  quorvel_targets_in(targets ${ARGN})
  foreach(t IN LISTS targets)
    quorvel_compiled_target_kind(${t} kind)
    if(NOT kind)
      continue()
    endif()
    if(kind STREQUAL "tests")
      set(name tests)
      set(defs GTEST_HAS_PTHREAD=1)
    else()
      quorvel_code_opt_wanted(${t} optimised)
      if(optimised AND NOT QUORVEL_CODE_OPT_TARGETS STREQUAL "all")
        set(name standard_opt)
      else()
        set(name standard)
      endif()
      set(defs "")
    endif()
    get_target_property(type ${t} TYPE)
    if(QUORVEL_TEST_SHARED_LIBS AND kind STREQUAL "code" AND NOT type STREQUAL "SHARED_LIBRARY")
      target_compile_options(${t} PRIVATE -fPIC)
    endif()
    add_dependencies(${t} quorvel_pch_${name})
    target_compile_options(${t} PRIVATE -pthread
                           "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch pch/${name}.pch>")
    target_compile_definitions(${t} PRIVATE _LARGEFILE64_SOURCE ${defs})
  endforeach()
endfunction()

if(QUORVEL_SHARED_PCH)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CONFIGURATION_TYPES)
    message(FATAL_ERROR "QUORVEL_SHARED_PCH needs Clang and a single-configuration generator (Ninja)")
  endif()
  set(QV_SHARED_PCH_COMMON -pthread -D_LARGEFILE64_SOURCE)
  # Shared libraries are position-independent, and Clang refuses a header
  # made otherwise: the headers of every target but the test programs are
  # made so, and those targets compiled so (quorvel_shared_pch_apply). The
  # test programs and the tests' header stay as they are.
  set(qv_pic "")
  if(QUORVEL_TEST_SHARED_LIBS)
    set(qv_pic -fPIC)
  endif()
  set(qv_opt_pic ${QV_CODE_OPT} ${qv_pic})
  # The targets QUORVEL_CODE_OPT reaches (cmake/CodeOpt.cmake) take one
  # made with those options; when it reaches them all, that is the only one.
  if(QV_CODE_OPT AND QUORVEL_CODE_OPT_TARGETS STREQUAL "all")
    quorvel_shared_pch_make(standard ${PROJECT_SOURCE_DIR}/cmake/shared_pch/standard.h "${qv_opt_pic}")
  else()
    quorvel_shared_pch_make(standard ${PROJECT_SOURCE_DIR}/cmake/shared_pch/standard.h "${qv_pic}")
    if(QV_CODE_OPT)
      quorvel_shared_pch_make(standard_opt ${PROJECT_SOURCE_DIR}/cmake/shared_pch/standard.h "${qv_opt_pic}")
    endif()
  endif()
  if(QUORVEL_TESTS)
    # The tests' header holds headers of the tree too, found as the targets
    # find them: from the repository's root.
    quorvel_shared_pch_make(tests ${PROJECT_SOURCE_DIR}/cmake/shared_pch/tests.h
                            "-DGTEST_HAS_PTHREAD=1;-I${PROJECT_SOURCE_DIR}")
  endif()
endif()
