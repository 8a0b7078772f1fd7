# cmake -DSOURCE_DIR=... -P CheckPublicIncludes.cmake
# The programs and the benchmark use the library through its public headers
# only (<planete/...>): none of their sources includes an internal header of
# the library's folders.
set(internal_folders common time sun planets moon ephemeris)
file(GLOB_RECURSE sources
     ${SOURCE_DIR}/dialogue/*.cpp ${SOURCE_DIR}/dialogue/*.hpp
     ${SOURCE_DIR}/tabel/*.cpp ${SOURCE_DIR}/tabel/*.hpp
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.hpp)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    foreach(folder ${internal_folders})
      if(line MATCHES "^#include \"${folder}/")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND found "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(LENGTH sources count)
if(found)
  message(FATAL_ERROR "internal headers of the library included by a program:${found}")
endif()
message(STATUS "${count} sources of dialogue/, tabel/ and bench/ include only public library headers")
