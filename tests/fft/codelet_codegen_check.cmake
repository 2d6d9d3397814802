# Runs fft/codelets/gen_codelets.py into WORK_DIR and compares its output
# with the committed files in SOURCE_DIR byte for byte.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/gen_codelets.py --output-dir ${WORK_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gen_codelets.py failed: ${result}")
endif()
foreach(name codelet_constants.h prime_codelet_bodies.h
             complex_prime_codelets.cpp
             real_prime_codelets.cpp)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name}
            ${SOURCE_DIR}/${name}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from the generator's output")
  endif()
endforeach()
