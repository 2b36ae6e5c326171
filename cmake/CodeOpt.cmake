# QUORVEL_CODE_OPT: compile options (an optimisation level, mostly) for the
# code the tests spend their time in, given after the build type's on each
# command line, so they win. QUORVEL_CODE_OPT_TARGETS names the targets
# that take them; "all" means every library, test support library and
# program. Never the test programs themselves (those that link GoogleTest):
# their own code is their test bodies, compiled once and each run once, so
# optimising them costs most of an optimised build's compile time and saves
# nothing at run time. Empty options (the default) leave every target at the
# build type's level; ./test.sh gives its sanitized build its own choice
# (docs/build.md, "The optimisation of the sanitized build").
#
# Clang refuses a precompiled header made at another optimisation level, so
# the chosen targets take a shared header of their own, made with the same
# options (cmake/SharedPch.cmake).
set(QUORVEL_CODE_OPT "" CACHE STRING
    "Compile options for the targets QUORVEL_CODE_OPT_TARGETS names, after the build type's (e.g. -O1)")
# The default: the libraries the sanitized tests spend their time in, by a
# profile of the costliest test programs (docs/build.md). The first six
# cost less to compile optimised than they save any run; the next six
# (the scenarios' session driver, the session, the client objects, the
# parameters, the Windows layer, the links) save a warm run, whose
# compiles come from the cache, more than they add to a cold one.
set(QUORVEL_CODE_OPT_TARGETS
    "platform_automation;platform_sqlite;platform_mapi;platform_ado;addin_stores;addin_runtime;quorvel_host;addin_session;platform_outlook;addin_parameters;platform_windows;addin_links" CACHE STRING
    "The targets that take QUORVEL_CODE_OPT: a list of target names, or all (no test program ever does)")
separate_arguments(QV_CODE_OPT UNIX_COMMAND "${QUORVEL_CODE_OPT}")

# quorvel_compiled_target_kind(<target> <result var>): "tests" for a test
# program (it links GoogleTest), "code" for any other target compiled from
# C++ sources, empty for the rest (custom targets, imported ones).
function(quorvel_compiled_target_kind t out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${t} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(links ${t} LINK_LIBRARIES)
  if(links AND "GTest::gtest" IN_LIST links)
    set(${out} tests PARENT_SCOPE)
  else()
    set(${out} code PARENT_SCOPE)
  endif()
endfunction()

# quorvel_targets_in(<result var> <dir>...): the targets those folders
# define.
function(quorvel_targets_in out)
  set(all "")
  foreach(dir IN LISTS ARGN)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# quorvel_code_opt_wanted(<target> <result var>): whether the target takes
# the options.
function(quorvel_code_opt_wanted t out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT QV_CODE_OPT)
    return()
  endif()
  quorvel_compiled_target_kind(${t} kind)
  if(NOT kind STREQUAL "code")
    return()
  endif()
  if(QUORVEL_CODE_OPT_TARGETS STREQUAL "all" OR t IN_LIST QUORVEL_CODE_OPT_TARGETS)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# quorvel_code_opt_apply(<dir>...): the options for every target of those
# folders that takes them.
function(quorvel_code_opt_apply)
  quorvel_targets_in(targets ${ARGN})
  foreach(t IN LISTS targets)
    quorvel_code_opt_wanted(${t} wanted)
    if(wanted)
      target_compile_options(${t} PRIVATE ${QV_CODE_OPT})
    endif()
  endforeach()
endfunction()
