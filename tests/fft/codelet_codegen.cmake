# The generated codelet files must be exactly what the generator writes:
# run it into a scratch folder of the build tree and compare.
find_program(QEN_CODEGEN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(QEN_CODEGEN_PYTHON)
  add_test(NAME fft.CodeletGeneratorReproducesSources
    COMMAND ${CMAKE_COMMAND}
      -DPYTHON=${QEN_CODEGEN_PYTHON}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/fft/codelets
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/codelet_codegen
      -P ${CMAKE_CURRENT_LIST_DIR}/codelet_codegen_check.cmake)
  set_tests_properties(fft.CodeletGeneratorReproducesSources
    PROPERTIES LABELS fft TIMEOUT 300)
endif()
