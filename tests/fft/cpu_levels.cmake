# The bit-for-bit suite of the FFT (cpu_level_bits_test.cpp) once more per
# CPU level: QEN_CPU_FEATURES caps the level the process chooses, so each
# run drives the exports through the passes of one level.  A level the CPU
# lacks shows as skipped.
if(TARGET test_fft)
  foreach(level scalar sse2 avx2)
    add_test(NAME fft.BitsAtCpuLevel.${level}
      COMMAND test_fft --gtest_filter=FftCpuLevel.*)
    set_tests_properties(fft.BitsAtCpuLevel.${level} PROPERTIES
      LABELS fft
      ENVIRONMENT "QEN_CPU_FEATURES=${level};QEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}"
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endif()
