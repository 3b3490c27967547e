# libFuzzer targets (clang). The whole build carries the sanitizers and the
# fuzzer's coverage instrumentation; each target is run by CTest for a
# bounded time on a copy of its seed corpus.
set(DEZIVOZ_FUZZ_SECONDS 60 CACHE STRING "How long CTest runs each fuzz target")
foreach(name second_line address reemplazar item menu_order shell_link)
  add_executable(${name}_fuzz fuzz/${name}_fuzz.cc)
  target_link_libraries(${name}_fuzz PRIVATE dezivoz_page)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz-${name}
           COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh $<TARGET_FILE:${name}_fuzz>
                   ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${DEZIVOZ_FUZZ_SECONDS})
endforeach()
