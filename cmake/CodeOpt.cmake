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
# cost less to compile optimised than they save any run; the seventh, the
# scenarios' session driver, saves a warm run, whose compiles come from
# the cache, more than it adds to a cold one. Five more libraries save a
# warm run as much in a few of their files (QUORVEL_CODE_OPT_FILES below).
set(QUORVEL_CODE_OPT_TARGETS
    "platform_automation;platform_sqlite;platform_mapi;platform_ado;addin_stores;addin_runtime;quorvel_host" CACHE STRING
    "The targets that take QUORVEL_CODE_OPT: a list of target names, or all (no test program ever does)")
# Source files (paths from the repository's root) that take the options
# although their target does not: the few files of a library where a
# profile of the tests finds their time, while the rest of it, run little,
# stays at the build type's level and costs a build without the cache's
# results no optimiser's time. Such a target's merged batches are grouped
# (UNITY_BUILD_MODE GROUP): these files in one batch of their own, the rest
# in batches of QUORVEL_UNITY_BATCH files (one batch when 0) as before.
set(QUORVEL_CODE_OPT_FILES
    "addin/links/field_mapping.cpp;addin/links/field_list_copy.cpp;addin/links/key_search_hidden.cpp;addin/links/association_queries.cpp;addin/links/item_deletion.cpp;addin/parameters/client_object_members.cpp;addin/parameters/parameter_loader.cpp;addin/parameters/translate.cpp;addin/parameters/parameter_store.cpp;addin/parameters/client_object.cpp;addin/parameters/table_files.cpp;addin/parameters/translation_key_table.cpp;addin/parameters/parameter_index.cpp;addin/parameters/translation_index.cpp;addin/parameters/learnt_texts.cpp;addin/session/explorer_toolbar.cpp;addin/session/addin_session.cpp;addin/session/session_hub.cpp;addin/session/cls_explorer.cpp;addin/session/command_bar_services.cpp;addin/session/session_startup_parts.cpp;addin/session/wizard_services.cpp;addin/session/sent_mail_queue.cpp;platform/outlook/form_definition.cpp;platform/outlook/item.cpp;platform/outlook/folder_tree_file.cpp;platform/outlook/folder.cpp;platform/outlook/application.cpp;platform/outlook/inspector.cpp;platform/outlook/forms_registry.cpp;platform/outlook/explorer.cpp;platform/outlook/panes.cpp;platform/outlook/session.cpp;platform/outlook/items.cpp;platform/outlook/userfields.cpp;platform/windows/help_and_modules.cpp;platform/windows/file_replace.cpp;platform/windows/registry.cpp;platform/windows/dictionary.cpp;platform/windows/event_loop.cpp;platform/windows/regular_file.cpp" CACHE STRING
    "Source files, from the repository's root, that take QUORVEL_CODE_OPT although their target is not in QUORVEL_CODE_OPT_TARGETS")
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

# quorvel_code_opt_files_of(<target> <result var>): the target's sources
# QUORVEL_CODE_OPT_FILES names (absolute paths), when the target does not
# take the options whole.
function(quorvel_code_opt_files_of t out)
  set(${out} "" PARENT_SCOPE)
  if(NOT QV_CODE_OPT OR NOT QUORVEL_CODE_OPT_FILES)
    return()
  endif()
  quorvel_compiled_target_kind(${t} kind)
  quorvel_code_opt_wanted(${t} whole)
  if(NOT kind STREQUAL "code" OR whole)
    return()
  endif()
  get_target_property(sources ${t} SOURCES)
  get_target_property(dir ${t} SOURCE_DIR)
  set(hot "")
  foreach(s IN LISTS sources)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    if(rel IN_LIST QUORVEL_CODE_OPT_FILES)
      list(APPEND hot ${abs})
    endif()
  endforeach()
  set(${out} ${hot} PARENT_SCOPE)
endfunction()

# quorvel_code_opt_split(<target> <hot sources>): the hot sources take the
# options, the target's others not. Sets the target's properties
# QUORVEL_OPT_UNITS and QUORVEL_PLAIN_UNITS to what is compiled with and
# without them (the merged batches' files, or the sources themselves when
# the target is not merged), for the precompiled header each must take.
function(quorvel_code_opt_split t hot)
  get_target_property(sources ${t} SOURCES)
  get_target_property(dir ${t} SOURCE_DIR)
  get_target_property(unity ${t} UNITY_BUILD)
  set(plain "")
  set(others "")
  foreach(s IN LISTS sources)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
    if(NOT abs IN_LIST hot)
      list(APPEND others ${s})
      if(abs MATCHES "\\.cpp$")
        list(APPEND plain ${abs})
      endif()
    endif()
  endforeach()
  # The optimised files first: where both objects hold a copy of an
  # inline function, the linker keeps the first one.
  set_property(TARGET ${t} PROPERTY SOURCES ${hot} ${others})
  if(unity)
    # A source with options of its own would leave its batch, so the
    # options go on the batch's file, which CMake writes under these names.
    get_target_property(bin ${t} BINARY_DIR)
    set(batches ${bin}/CMakeFiles/${t}.dir/Unity)
    set_target_properties(${t} PROPERTIES UNITY_BUILD_MODE GROUP)
    set_property(SOURCE ${hot} TARGET_DIRECTORY ${t} PROPERTY UNITY_GROUP opt)
    set(opt_units ${batches}/unity_opt_cxx.cxx)
    set(plain_units "")
    set(n 0)
    set(group 0)
    foreach(s IN LISTS plain)
      if(QUORVEL_UNITY_BATCH GREATER 0 AND n EQUAL QUORVEL_UNITY_BATCH)
        math(EXPR group "${group} + 1")
        set(n 0)
      endif()
      math(EXPR n "${n} + 1")
      set_property(SOURCE ${s} TARGET_DIRECTORY ${t} PROPERTY UNITY_GROUP plain_${group})
      list(APPEND plain_units ${batches}/unity_plain_${group}_cxx.cxx)
    endforeach()
    list(REMOVE_DUPLICATES plain_units)
  else()
    set(opt_units ${hot})
    set(plain_units ${plain})
  endif()
  set_property(SOURCE ${opt_units} TARGET_DIRECTORY ${t} APPEND PROPERTY COMPILE_OPTIONS ${QV_CODE_OPT})
  set_target_properties(${t} PROPERTIES QUORVEL_OPT_UNITS "${opt_units}" QUORVEL_PLAIN_UNITS "${plain_units}")
endfunction()

# quorvel_code_opt_apply(<dir>...): the options for every target of those
# folders that takes them, whole or for some of its files.
function(quorvel_code_opt_apply)
  quorvel_targets_in(targets ${ARGN})
  foreach(t IN LISTS targets)
    quorvel_code_opt_wanted(${t} wanted)
    if(wanted)
      target_compile_options(${t} PRIVATE ${QV_CODE_OPT})
    else()
      quorvel_code_opt_files_of(${t} hot)
      if(hot)
        quorvel_code_opt_split(${t} "${hot}")
      endif()
    endif()
  endforeach()
endfunction()
