# The unit catalog, read from rules/catalog.json, the one place that holds it; the art and
# sample scripts read the same file. Sets KLVR_CATALOG_SIZE, the number of units, and gives:
#
#   klvr_write_catalog_table(TARGET)    catalog_rows.inc: each unit's {header, key} as a C++ initializer;
#                                       rules/catalog_size.h: kCatalogSize, the number of units (public)

klvr_read_json(klvr_catalog ${PROJECT_SOURCE_DIR}/rules/catalog.json)

set(klvr_catalog_rows "// Written by the build from rules/catalog.json.\n")
string(JSON KLVR_CATALOG_SIZE LENGTH "${klvr_catalog}" units)
math(EXPR klvr_last_unit "${KLVR_CATALOG_SIZE} - 1")
foreach(klvr_unit RANGE ${klvr_last_unit})
  string(JSON klvr_header GET "${klvr_catalog}" units ${klvr_unit} 0)
  string(JSON klvr_key GET "${klvr_catalog}" units ${klvr_unit} 1)
  klvr_cxx_string(klvr_header "${klvr_header}")
  klvr_cxx_string(klvr_key "${klvr_key}")
  string(APPEND klvr_catalog_rows "    {${klvr_header}, ${klvr_key}},  // ${klvr_unit}\n")
endforeach()

function(klvr_write_catalog_table target)
  klvr_write_generated(${target} catalog_rows.inc "${klvr_catalog_rows}")
  string(CONCAT header
    "// How many units the catalog holds, written by the build from rules/catalog.json.\n#pragma once\n\n"
    "#include <cstddef>\n\nnamespace klvr {\n\ninline constexpr std::size_t kCatalogSize = ${KLVR_CATALOG_SIZE};\n\n"
    "}  // namespace klvr\n")
  klvr_write_generated(${target} rules/catalog_size.h "${header}" PUBLIC)
endfunction()
