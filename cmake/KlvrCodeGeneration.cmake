# What the build writes as C++ from the data files (rules/catalog.json, editor/house_pages.json,
# editor/pictures.json), the one place that holds each table; the tables' own files (KlvrCatalog.cmake,
# KlvrHousePages.cmake, KlvrPictures.cmake) use these:
#
#   klvr_read_json(VAR FILE)                 the file's text; a change of it configures again
#   klvr_cxx_string(VAR TEXT)                a C++ string literal of a text
#   klvr_cxx_strings(VAR JSON_ARRAY)         the literals of a JSON array of texts, joined by ", "
#   klvr_json_numbers(VAR JSON_ARRAY)        a JSON array of numbers as a CMake list
#   klvr_constants_header(VAR COMMENT NAMESPACE NAME VALUE...)
#                                            a header of `inline constexpr int` NAME = VALUE in NAMESPACE,
#                                            headed by COMMENT (its lines are made comment lines)
#   klvr_generated_folder(TARGET VAR [PUBLIC])
#                                            the folder of TARGET's generated files, which its sources
#                                            include; PUBLIC: the root of its generated headers, which its
#                                            users include too
#   klvr_write_generated(TARGET FILE TEXT [PUBLIC])
#                                            writes FILE into that folder
#   klvr_write_file(FILE TEXT)               writes a file, only when its text changes

function(klvr_read_json out file)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(klvr_cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(klvr_cxx_strings out json)
  set(literals "")
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON text GET "${json}" ${i})
      klvr_cxx_string(literal "${text}")
      list(APPEND literals "${literal}")
    endforeach()
  endif()
  list(JOIN literals ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

function(klvr_json_numbers out json)
  set(numbers "")
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON number GET "${json}" ${i})
    list(APPEND numbers ${number})
  endforeach()
  set(${out} ${numbers} PARENT_SCOPE)
endfunction()

function(klvr_constants_header out comment namespace)
  string(REPLACE "\n" "\n// " comment "// ${comment}")
  set(constants "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name value)
    string(APPEND constants "inline constexpr int ${name} = ${value};\n")
  endwhile()
  set(${out} "${comment}\n#pragma once\n\nnamespace ${namespace} {\n\n${constants}\n}  // namespace ${namespace}\n"
    PARENT_SCOPE)
endfunction()

# A target's generated files stand in generated/ of its build folder, its generated headers in
# generated/include/, below the folder of the target's own include root ("editor/picture_sizes.h").
function(klvr_generated_folder target out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PUBLIC" "" "")
  get_target_property(folder ${target} BINARY_DIR)
  if(arg_PUBLIC)
    set(folder ${folder}/generated/include)
    target_include_directories(${target} PUBLIC ${folder})
  else()
    set(folder ${folder}/generated)
    target_include_directories(${target} PRIVATE ${folder})
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(klvr_write_generated target file text)
  cmake_parse_arguments(PARSE_ARGV 3 arg "PUBLIC" "" "")
  if(arg_PUBLIC)
    klvr_generated_folder(${target} folder PUBLIC)
  else()
    klvr_generated_folder(${target} folder)
  endif()
  klvr_write_file(${folder}/${file} "${text}")
endfunction()

# Written only when its text changes, so that what depends on it is not rebuilt needlessly.
function(klvr_write_file file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
