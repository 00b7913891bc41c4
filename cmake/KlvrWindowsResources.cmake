# The version information and the manifest every Windows program of ours carries, from one template each
# in packaging/windows:
#
#   klvr_windows_resources(TARGET PROGRAM DESCRIPTION [MANIFEST_PARTS FILE])
#
# PROGRAM is the executable's name without ".exe"; MANIFEST_PARTS a file of manifest elements of the
# program's own (a window's common controls and DPI awareness), placed in the manifest as they stand.
function(klvr_windows_resources target program description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "MANIFEST_PARTS" "")
  set(KLVR_PROGRAM ${program})
  set(KLVR_PROGRAM_DESCRIPTION ${description})
  set(KLVR_VERSION_QUAD ${PROJECT_VERSION}.0)
  set(KLVR_MANIFEST_PARTS "")
  if(arg_MANIFEST_PARTS)
    file(READ ${arg_MANIFEST_PARTS} KLVR_MANIFEST_PARTS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_MANIFEST_PARTS})
  endif()
  set(KLVR_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${program}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${program}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${KLVR_MANIFEST_FILE} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KLVR_MANIFEST_FILE})
endfunction()
