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

set(wine_tests unit-wine e2e-wine-96 e2e-wine-120 e2e-wine-144
    e2e-wine-cp1252 e2e-wine-cp1251 e2e-wine-cp932 e2e-wine-order
    e2e-wine-rules e2e-real-shortcuts-wine)
# On a display: the window's tests make a real window.
add_test(NAME unit-wine
         COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                 ${CMAKE_SOURCE_DIR}/test/wine-run.sh
                 $<TARGET_FILE:dezivoz_tests>)
# The whole run at three screen resolutions.
foreach(dpi 96 120 144)
  add_test(NAME e2e-wine-${dpi}
           COMMAND ${CMAKE_COMMAND} -E env WINE_DPI=${dpi}
                   ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                   ${CMAKE_SOURCE_DIR}/test/e2e-wine.sh
                   $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>)
endforeach()
# Names outside the system code page, in three of them.
foreach(pair "en_US.UTF-8 1252" "ru_RU.UTF-8 1251" "ja_JP.UTF-8 932")
  separate_arguments(pair)
  list(GET pair 0 locale)
  list(GET pair 1 codepage)
  add_test(NAME e2e-wine-cp${codepage}
           COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                   ${CMAKE_SOURCE_DIR}/test/e2e-wine-codepage.sh
                   $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>
                   ${locale} ${codepage})
endforeach()
# The bookmark file in the order the user's registry keeps.
add_test(NAME e2e-wine-order
         COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                 ${CMAKE_SOURCE_DIR}/test/e2e-wine-order.sh
                 $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>)
# What is never written or read: a page inside the tree, an icon outside it.
add_test(NAME e2e-wine-rules
         COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                 ${CMAKE_SOURCE_DIR}/test/e2e-wine-rules.sh
                 $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>)
add_test(NAME e2e-real-shortcuts-wine
         COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                 ${CMAKE_SOURCE_DIR}/test/e2e-real-shortcuts.sh
                 ${DEZIVOZ_REAL_SHORTCUTS} wine
                 $<TARGET_FILE:dezivoz> $<TARGET_FILE:winprobe>)
set_tests_properties(${wine_tests} PROPERTIES SKIP_RETURN_CODE 77)
if(arch STREQUAL "x86")
  # The 32-bit program runs under a private 32-bit Wine, made once per build.
  add_test(NAME wine32
           COMMAND ${CMAKE_SOURCE_DIR}/tools/wine32.sh ${CMAKE_BINARY_DIR}/wine32)
  set_tests_properties(wine32 PROPERTIES FIXTURES_SETUP wine32 TIMEOUT 600)
  set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine32
    ENVIRONMENT DEZIVOZ_WINE32=${CMAKE_BINARY_DIR}/wine32)
endif()
