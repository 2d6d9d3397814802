# Fails when one of the sources that are compiled once for every target (the
# list LIST sets as SOURCES) names QEN_TEST_SEAMS: such a source must be
# compiled apart with the seams for the test library, which CMake arranges
# when it configures again.  Touches STAMP when all is well.
include(${LIST})
foreach(source IN LISTS SOURCES)
  file(STRINGS ${source} seam_lines REGEX "QEN_TEST_SEAMS" LIMIT_COUNT 1)
  if(seam_lines)
    message(FATAL_ERROR "${source} now uses QEN_TEST_SEAMS: run cmake again "
                        "(e.g. cmake -S . -B <build dir>) so that it is "
                        "compiled with the seams for the tests")
  endif()
endforeach()
file(TOUCH ${STAMP})
