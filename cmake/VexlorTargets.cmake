# Build-time tuning of the static libraries, applied once every folder has
# added its targets:
# - sources compile in unity batches: parsing the Qt headers is most of a
#   source's compile, and a batch of eight parses them once (a fresh build of
#   the program takes about half the time);
# - no moc step for a library none of whose sources declares a Qt object
#   (the step and its empty compilation cost a first build seconds each).
# A precompiled header of the shared Qt headers was tried: its 130-170 MB
# file per library made every compile slower.

function(_vexlor_declares_qt_object target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    get_filename_component(stem ${path} NAME_WLE)
    get_filename_component(folder ${path} DIRECTORY)
    foreach(candidate ${path} ${folder}/${stem}.h)
      if(EXISTS ${candidate})
        file(STRINGS ${candidate} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hit)
          set(${out} ON PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(vexlor_tune_libraries dir)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vexlor_tune_libraries(${sub})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    _vexlor_declares_qt_object(${target} moc)
    set_target_properties(${target} PROPERTIES AUTOMOC ${moc})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endforeach()
endfunction()
