# Writes OUTPUT: a C++ table of every migration file in INPUTS, in order.
# Each file is named NNNN_description.sql; NNNN is its version.
set(body "// Generated from apps/server/migrations; do not edit.\n#include \"db/migrations.h\"\n\nnamespace talvane::db {\n\nconst std::vector<Migration>& embedded_migrations() {\n  static const std::vector<Migration> all = {\n")
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME)
  string(REGEX MATCH "^[0-9]+" version "${name}")
  math(EXPR version "${version} + 0")
  file(READ "${input}" sql)
  string(APPEND body "    {${version}, \"${name}\", R\"talvane_sql(${sql})talvane_sql\"},\n")
endforeach()
string(APPEND body "  };\n  return all;\n}\n\n}  // namespace talvane::db\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
