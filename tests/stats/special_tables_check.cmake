# Runs stats/special_tables/generate.py into WORK_DIR and compares each
# header it writes (one per .tables file in TABLES_DIR) with the committed
# one in SOURCE_DIR byte for byte.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} ${GENERATOR} --output-dir ${WORK_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generate.py failed: ${result}")
endif()
file(GLOB families ${TABLES_DIR}/*.tables)
if(NOT families)
  message(FATAL_ERROR "no .tables files in ${TABLES_DIR}")
endif()
foreach(family IN LISTS families)
  get_filename_component(name ${family} NAME_WE)
  set(header special_tables_${name}.h)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${header}
            ${SOURCE_DIR}/${header}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${header} differs from the generator's output")
  endif()
endforeach()
