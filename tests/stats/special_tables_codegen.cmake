# The generated coefficient headers must be exactly what the generator
# writes: run it into a scratch folder of the build tree and compare.
find_program(QEN_TABLES_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(QEN_TABLES_PYTHON)
  add_test(NAME stats.SpecialFunctionTablesReproduceSources
    COMMAND ${CMAKE_COMMAND}
      -DPYTHON=${QEN_TABLES_PYTHON}
      -DGENERATOR=${PROJECT_SOURCE_DIR}/stats/special_tables/generate.py
      -DTABLES_DIR=${PROJECT_SOURCE_DIR}/stats/special_tables
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/stats
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/special_tables_codegen
      -P ${CMAKE_CURRENT_LIST_DIR}/special_tables_check.cmake)
  set_tests_properties(stats.SpecialFunctionTablesReproduceSources
    PROPERTIES LABELS stats TIMEOUT 120)
endif()
