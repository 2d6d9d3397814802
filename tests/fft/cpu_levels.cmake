# The bit-for-bit suite of the FFT (cpu_level_bits_test.cpp) once more per
# CPU level: QEN_CPU_FEATURES caps the level the process chooses, so each
# run drives the exports through the passes of one level.  The scalar run
# compares with the fixture and writes its hashes into the build tree; the
# other levels compare with those (a CTest fixture orders the runs).  A
# level the CPU lacks shows as skipped.
if(TARGET test_fft)
  set(scalar_bits ${CMAKE_CURRENT_BINARY_DIR}/fft_level_bits_scalar.txt)
  foreach(level scalar sse2 avx2)
    set(name fft.BitsAtCpuLevel.${level})
    add_test(NAME ${name} COMMAND test_fft --gtest_filter=FftCpuLevel.*)
    set(environment "QEN_CPU_FEATURES=${level}"
                    "QEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
    if(level STREQUAL "scalar")
      list(APPEND environment "QEN_FFT_BITS_WRITE=${scalar_bits}")
      set_tests_properties(${name} PROPERTIES FIXTURES_SETUP fft_scalar_bits)
    else()
      list(APPEND environment "QEN_FFT_BITS_REFERENCE=${scalar_bits}")
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED fft_scalar_bits)
    endif()
    set_tests_properties(${name} PROPERTIES
      LABELS fft
      ENVIRONMENT "${environment}"
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endif()
