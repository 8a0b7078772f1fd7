# cmake -DSOURCE_DIR=... -P CheckPublicIncludes.cmake
# The programs, the console layer and the benchmarks use the library through its
# public headers only (<planete/...>): no source of theirs includes a header of
# the library's own folders, src/. The rule follows the tree: any quoted include
# that names a file under src/ is refused, whatever folder the library grows.
file(GLOB_RECURSE sources
     ${SOURCE_DIR}/apps/*.cpp ${SOURCE_DIR}/apps/*.hpp
     ${SOURCE_DIR}/console/*.cpp ${SOURCE_DIR}/console/*.hpp
     ${SOURCE_DIR}/tools/bench/*.cpp ${SOURCE_DIR}/tools/bench/*.hpp)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(EXISTS ${SOURCE_DIR}/src/${header} OR header MATCHES "^src/")
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(APPEND found "\n  ${name}: ${line}")
    endif()
  endforeach()
endforeach()
list(LENGTH sources count)
if(found)
  message(FATAL_ERROR "internal headers of the library included outside it:${found}")
endif()
message(STATUS "${count} sources of apps/, console/ and tools/bench/ include only public library headers")
