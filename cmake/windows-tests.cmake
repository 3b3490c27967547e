# The Windows tests run under Wine, each in a fresh prefix.
target_sources(dezivoz_tests PRIVATE src/window/dezivoz.rc)

add_executable(winprobe test/winprobe.cc)
target_include_directories(winprobe PRIVATE src)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(arch x64)
else()
  set(arch x86)
endif()
add_test(NAME pe-check
         COMMAND ${CMAKE_SOURCE_DIR}/test/check-pe.sh $<TARGET_FILE:dezivoz> ${arch})

if(arch STREQUAL "x64")
  add_test(NAME unit-wine
           COMMAND ${CMAKE_SOURCE_DIR}/test/wine-run.sh
                   $<TARGET_FILE:dezivoz_tests>)
  add_test(NAME e2e-wine
           COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                   ${CMAKE_SOURCE_DIR}/test/e2e-wine.sh
                   $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>)
endif()
