# The Windows program: a static, GUI-subsystem executable with its version
# resource and manifest.

# Every program of this build runs from any folder with no DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

target_sources(dezivoz_text PRIVATE src/text/idna-win32.cc)
target_compile_definitions(dezivoz_text PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_sources(dezivoz_platform PRIVATE src/platform/platform-win32.cc
               src/platform/platform-win32-text.cc src/platform/platform-win32-reader.cc
               src/platform/registry-win32.cc)
target_link_libraries(dezivoz_platform PUBLIC
                      shell32 ole32 user32 gdi32 comctl32 version advapi32)
target_compile_definitions(dezivoz_platform PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_sources(dezivoz_window PRIVATE src/window/window-win32.cc
               src/window/not_read_window-win32.cc src/window/console-win32.cc
               src/window/shell-win32.cc src/window/command_line.cc
               src/window/command_line-win32.cc)

add_executable(dezivoz WIN32 src/window/main-win32.cc src/window/dezivoz.rc)
target_link_libraries(dezivoz PRIVATE dezivoz_window)
set_target_properties(dezivoz PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(dezivoz PRIVATE $<$<CONFIG:Release>:-s>)
