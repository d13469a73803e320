# Writes a header that holds the text of INPUT as a string constant NAME, so
# that a program carries the text instead of reading it at run time.
#   cmake -DINPUT=file -DOUTPUT=header.h -DNAME=identifier -P EmbedText.cmake
file(READ "${INPUT}" text)
set(delimiter "text")
if(text MATCHES "\\)${delimiter}\"")
  message(FATAL_ERROR "${INPUT} holds the raw string delimiter )${delimiter}\"")
endif()
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${source_name} when the program is built.\n"
  "#pragma once\n"
  "#include <string_view>\n"
  "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
