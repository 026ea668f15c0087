# Fails if a folder of src/ includes one that comes after it in src/CMakeLists.txt, or if any but
# lua/ includes Lua's own headers.
cmake_minimum_required(VERSION 3.21)

file(STRINGS ${SOURCES}/CMakeLists.txt folders REGEX "^ostrel_library\\(")
list(TRANSFORM folders REPLACE "^ostrel_library\\(([a-z]+).*" "\\1")
if(NOT folders)
  message(FATAL_ERROR "No folders found in ${SOURCES}/CMakeLists.txt")
endif()

foreach(folder IN LISTS folders)
  list(APPEND allowed ${folder})
  file(GLOB files ${SOURCES}/${folder}/*)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include")
    foreach(include IN LISTS includes)
      if(include MATCHES "\"([a-z]+)/" AND NOT CMAKE_MATCH_1 IN_LIST allowed)
        message(SEND_ERROR "${file} reaches upwards: ${include}")
      elseif(include MATCHES "<(lua|lauxlib|lualib)\\.h" AND NOT folder STREQUAL lua)
        message(SEND_ERROR "${file} goes past the binding: ${include}")
      endif()
    endforeach()
  endforeach()
endforeach()
