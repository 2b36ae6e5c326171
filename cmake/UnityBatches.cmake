# The merged batches, written here instead of by CMake's UNITY_BUILD: a
# batch names its sources by their paths below the repository's root
# ("platform/outlook/items.cpp", found through the root's include folder),
# where CMake's name them by absolute paths. The text of a batch is then the
# same in every clone, so the compiler cache finds a batch compiled in
# another clone by its direct lookup (the sources' and headers' text)
# without running the preprocessor first; tools/build.sh sets ccache's
# depend mode, which never runs it (docs/build.md, "The merged batches
# written by the build").
#
# The batches are what CMake would make: each target's C++ sources in their
# order, QUORVEL_UNITY_BATCH to a batch (0: the whole target), leaving out
# those CMake leaves out (a file with compile options, definitions or
# include folders of its own, or marked to be skipped) and anything
# generated or outside the tree, which are compiled on their own as before.
# The object and the compiler's command line are the same but for the
# batch's name.

# quorvel_unity_batches_apply(<dir>...): every compiled target of those
# folders whose sources CMake would merge (UNITY_BUILD) gets its batches.
function(quorvel_unity_batches_apply)
  quorvel_targets_in(targets ${ARGN})
  set(size ${CMAKE_UNITY_BUILD_BATCH_SIZE})
  if(NOT size)
    set(size 0)
  endif()
  # First each target's list, then the changes: a file two targets of a
  # folder share is merged into both, and marking it for the first must not
  # hide it from the second.
  set(batched "")
  foreach(t IN LISTS targets)
    quorvel_compiled_target_kind(${t} kind)
    get_target_property(unity ${t} UNITY_BUILD)
    if(NOT kind OR NOT unity)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(src_dir ${t} SOURCE_DIR)
    set(files "")
    foreach(s IN LISTS sources)
      if(s MATCHES "\\$<" OR NOT s MATCHES "\\.(cpp|cxx|cc)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${src_dir} NORMALIZE OUTPUT_VARIABLE abs)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${abs}" NORMALIZE in_tree)
      if(NOT in_tree OR NOT EXISTS "${abs}")
        continue()
      endif()
      set(own FALSE)
      foreach(p COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY)
        get_source_file_property(v ${abs} TARGET_DIRECTORY ${t} ${p})
        if(v)
          set(own TRUE)
        endif()
      endforeach()
      if(NOT own)
        list(APPEND files "${abs}")
      endif()
    endforeach()
    if(files)
      set(qv_batch_files_${t} "${files}")
      list(APPEND batched ${t})
    endif()
  endforeach()

  foreach(t IN LISTS batched)
    get_target_property(bin_dir ${t} BINARY_DIR)
    set(n 0)
    set(count 0)
    set(text "")
    set(outputs "")
    foreach(entry IN LISTS qv_batch_files_${t})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${entry})
      string(APPEND text "#include \"${rel}\"\n")
      set_source_files_properties(${entry} TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR count "${count} + 1")
      if(size GREATER 0 AND count EQUAL size)
        quorvel_unity_batch_write(${bin_dir}/Unity/${t}_${n}.cxx "${text}")
        list(APPEND outputs ${bin_dir}/Unity/${t}_${n}.cxx)
        math(EXPR n "${n} + 1")
        set(count 0)
        set(text "")
      endif()
    endforeach()
    if(count GREATER 0)
      quorvel_unity_batch_write(${bin_dir}/Unity/${t}_${n}.cxx "${text}")
      list(APPEND outputs ${bin_dir}/Unity/${t}_${n}.cxx)
    endif()
    target_sources(${t} PRIVATE ${outputs})
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${t} PROPERTIES UNITY_BUILD OFF)
  endforeach()
endfunction()

# Written only when the text changes, so a new configuration compiles
# nothing again.
function(quorvel_unity_batch_write path text)
  file(CONFIGURE OUTPUT ${path} CONTENT "/* Made by cmake/UnityBatches.cmake */\n${text}" @ONLY)
endfunction()
