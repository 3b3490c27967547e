# Real users' shortcut files, kept outside the project; the tests that use
# them are skipped where they are not at hand.
set(DEZIVOZ_REAL_SHORTCUTS ${CMAKE_SOURCE_DIR}/../shared/real-shortcuts
    CACHE PATH "Folder of real shortcut files (with a Favorites folder)")

# The unit tests of the logic (against the fake platform) and the
# platform layer (against the real disk), plus the end-to-end scripts.

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  # Cross builds compile GoogleTest from the sources Debian ships.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(DEZIVOZ_GTEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources, for builds with no GoogleTest to find")
  add_subdirectory(${DEZIVOZ_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

add_executable(dezivoz_tests
  src/platform/fake_platform.cc
  src/window/fake_shell.cc
  src/platform/platform_test.cc
  src/favorites/link_list_test.cc
  src/page/bookmarks_test.cc
  src/page/shortcut_details_test.cc
  src/page/html_test.cc
  src/window/form1_test.cc
  src/window/form1_bookmarks_test.cc
  src/window/form1_order_test.cc
  src/window/form1_walk_test.cc
  src/window/form1_state_test.cc
  src/window/run_test.cc
  src/favorites/busqueda_test.cc
  src/favorites/walk_test.cc
  src/favorites/folder_graph_test.cc
  src/favorites/walk_queue_test.cc
  src/favorites/page_order_test.cc
  src/shortcut/reemplazar_test.cc
  src/page/crear_html_test.cc
  src/shortcut/shortcut_test.cc
  src/shortcut/menu_order_test.cc
  src/shortcut/shell_link_test.cc
  src/text/text_test.cc
  src/text/idna_test.cc
  src/shortcut/uri_test.cc
  src/window/text_layout_test.cc)
if(WIN32)
  target_sources(dezivoz_tests PRIVATE src/platform/platform-win32_test.cc
                 src/favorites/walk-win32_test.cc
                 src/window/window-win32_test.cc)
else()
  target_sources(dezivoz_tests PRIVATE src/platform/platform-posix_test.cc
                 src/favorites/walk-posix_test.cc
                 src/window/command_line_test.cc src/window/headless_test.cc
                 src/window/dropped_test.cc
                 src/window/shell-posix_test.cc)
endif()
target_link_libraries(dezivoz_tests PRIVATE dezivoz_window GTest::gtest_main)
if(NOT WIN32 AND DEZIVOZ_IO_URING AND LIBURING_INCLUDE_DIR AND LIBURING_LIBRARY)
  # How io_uring's requests are chained, without a ring.
  target_sources(dezivoz_tests PRIVATE src/platform/platform-posix-uring_test.cc)
  target_include_directories(dezivoz_tests SYSTEM PRIVATE ${LIBURING_INCLUDE_DIR})
  target_link_libraries(dezivoz_tests PRIVATE ${LIBURING_LIBRARY})
endif()
# Where the build puts the tests' program, for the test of ProgramFolder.
target_compile_definitions(dezivoz_tests PRIVATE
  DEZIVOZ_TEST_PROGRAM_FOLDER="$<TARGET_FILE_DIR:dezivoz_tests>"
  DEZIVOZ_TEST_PAGE_HEAD="${CMAKE_SOURCE_DIR}/test/page-head.html"
  DEZIVOZ_TEST_PAGE_ITEM="${CMAKE_SOURCE_DIR}/test/page-item.txt")

# The includes run one way, with no circle.
add_test(NAME include-arrows
         COMMAND ${CMAKE_SOURCE_DIR}/test/check-includes.sh ${CMAKE_SOURCE_DIR})

if(NOT WIN32)
  # The Windows program's icon resource is the Linux window's drawing: made
  # again here, it must be the file the resource holds.
  add_test(NAME icon-resource
           COMMAND sh -c "\"$1\" \"$2\" && cmp \"$2\" \"$3\""
                   sh $<TARGET_FILE:make-ico>
                   ${CMAKE_BINARY_DIR}/dezivoz.ico
                   ${CMAKE_SOURCE_DIR}/src/window/dezivoz.ico)
endif()

if(WIN32)
  include(cmake/windows-tests.cmake OPTIONAL)
else()
  add_test(NAME unit COMMAND dezivoz_tests)
  # Ten to twenty seconds as a rule: a walk that escapes its tree fails fast.
  set_tests_properties(unit PROPERTIES TIMEOUT 120)
  add_test(NAME e2e-headless
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-headless.sh $<TARGET_FILE:dezivoz>)
  add_test(NAME e2e-headless-plain
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-headless.sh $<TARGET_FILE:dezivoz-plain>)
  add_test(NAME e2e-command-line
           COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                   ${CMAKE_SOURCE_DIR}/test/e2e-command-line.sh $<TARGET_FILE:dezivoz>)
  add_test(NAME e2e-bookmarks
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-bookmarks.sh $<TARGET_FILE:dezivoz>)
  # A real NTFS volume through ntfs-3g (as root, where FUSE works).
  add_test(NAME e2e-ntfs
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-ntfs.sh $<TARGET_FILE:dezivoz>)
  set_tests_properties(e2e-ntfs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  if(DEZIVOZ_PACKAGE_TESTS)
    add_test(NAME e2e-install
             COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-install.sh ${CMAKE_BINARY_DIR})
    add_test(NAME e2e-package
             COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-package.sh ${CMAKE_BINARY_DIR})
  endif()
  add_test(NAME e2e-hostile
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-hostile.sh $<TARGET_FILE:dezivoz>)
  set_tests_properties(e2e-hostile PROPERTIES TIMEOUT 300)
  add_test(NAME e2e-bad-input
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-bad-input.sh $<TARGET_FILE:dezivoz>)
  # The kernel's refusals (a seccomp launcher) and the plain calls'
  # failures (a fault shim), with everything else that must be said.
  add_executable(seccomp-run test/seccomp-run.c)
  add_library(fault-shim SHARED test/fault-shim.c)
  target_link_libraries(fault-shim PRIVATE ${CMAKE_DL_LIBS})
  # The shim must not carry a sanitizer's runtime of its own.
  target_compile_options(fault-shim PRIVATE -fno-sanitize=all)
  target_link_options(fault-shim PRIVATE -fno-sanitize=all)
  foreach(concern refusals unreadable trees places)
    add_test(NAME e2e-failures-${concern}
             COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-failures.sh ${concern}
                     $<TARGET_FILE:dezivoz> $<TARGET_FILE:dezivoz-plain>
                     $<TARGET_FILE:seccomp-run> $<TARGET_FILE:fault-shim>)
  endforeach()
  # A tree written into while it is read: entries swapped for ever by a
  # swapper, and at the exact open by the fault shim.
  add_executable(swapper test/swapper.c)
  add_test(NAME e2e-races
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-races.sh
                   $<TARGET_FILE:dezivoz> $<TARGET_FILE:dezivoz-plain>
                   $<TARGET_FILE:fault-shim> $<TARGET_FILE:swapper>)
  set_tests_properties(e2e-races PROPERTIES TIMEOUT 300)
  add_test(NAME e2e-browser-import
           COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                   ${CMAKE_SOURCE_DIR}/test/e2e-browser-import.sh
                   $<TARGET_FILE:dezivoz>)
  add_test(NAME e2e-real-shortcuts
           COMMAND ${CMAKE_SOURCE_DIR}/test/e2e-real-shortcuts.sh
                   ${DEZIVOZ_REAL_SHORTCUTS} linux $<TARGET_FILE:dezivoz>)
  set_tests_properties(e2e-real-shortcuts PROPERTIES SKIP_RETURN_CODE 77)
  if(DEZIVOZ_FLTK)
    add_executable(dezivoz_fltk_tests src/window/window-fltk_test.cc
                   src/window/icon_test.cc)
    target_link_libraries(dezivoz_fltk_tests PRIVATE dezivoz_window_fltk
                          GTest::gtest_main)
    add_executable(xclose test/xclose.c)
    target_link_libraries(xclose PRIVATE X11::X11)
    add_executable(xdnd-drop test/xdnd-drop.c)
    target_link_libraries(xdnd-drop PRIVATE X11::X11)
    foreach(dpi 96 120 144)
      add_test(NAME fltk-window-${dpi}
               COMMAND ${CMAKE_COMMAND} -E env XVFB_DPI=${dpi}
                       ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                       $<TARGET_FILE:dezivoz_fltk_tests>)
    endforeach()
    add_test(NAME e2e-fltk
             COMMAND ${CMAKE_SOURCE_DIR}/test/with-xvfb.sh
                     ${CMAKE_SOURCE_DIR}/test/e2e-fltk.sh
                     $<TARGET_FILE:dezivoz> $<TARGET_FILE:xclose>
                     $<TARGET_FILE:xdnd-drop>)
  endif()
endif()
