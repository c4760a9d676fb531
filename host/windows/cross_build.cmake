# The Windows runner built from Linux: host/windows as a project of its own, cross-compiled with
# mingw-w64 over the test engine, and its tests run under Wine on Xvfb with a Wine prefix inside
# the build folder. Included by the main project on systems other than Windows.

find_program(ELVANE_MINGW_CXX x86_64-w64-mingw32-g++)
if(NOT ELVANE_MINGW_CXX)
    message(STATUS "x86_64-w64-mingw32-g++ not found: the Windows runner is not built")
    return()
endif()

include(ExternalProject)
set(elvane_windows_build ${CMAKE_BINARY_DIR}/host/windows)
ExternalProject_Add(elvane_desk_windows
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${elvane_windows_build}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=Release
    # The inner build knows what changed; the outer one cannot see its sources.
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

if(NOT BUILD_TESTING)
    return()
endif()
find_program(ELVANE_WINE wine)
find_program(ELVANE_XVFB_RUN xvfb-run)
if(NOT ELVANE_WINE OR NOT ELVANE_XVFB_RUN)
    message(STATUS "wine or xvfb-run not found: the Windows runner is not tested")
    return()
endif()

set(wine_run ${CMAKE_CURRENT_LIST_DIR}/tests/wine_run.sh)
set(wine_prefix ${elvane_windows_build}/wineprefix)
set(windows_tests ${elvane_windows_build}/tests/bin)

# One prefix for the run, made once; the tests take turns in it (they change its settings).
add_test(NAME windows_prefix COMMAND ${wine_run} init ${wine_prefix})
set_tests_properties(windows_prefix PROPERTIES FIXTURES_SETUP windows_prefix RESOURCE_LOCK windows_prefix
    TIMEOUT 300)

add_test(NAME windows_runner_logic COMMAND ${wine_run} run ${wine_prefix} ${windows_tests}/runner_tests.exe)
set(windows_runner_tests windows_runner_logic)
foreach(case start dpi theme fails debugger resources)
    add_test(NAME windows_runner_${case}
        COMMAND ${wine_run} run ${wine_prefix} ${windows_tests}/runner_probe.exe ${case})
    list(APPEND windows_runner_tests windows_runner_${case})
endforeach()
set_tests_properties(${windows_runner_tests} PROPERTIES FIXTURES_REQUIRED windows_prefix
    RESOURCE_LOCK windows_prefix TIMEOUT 180)

# The real app, the Qt build of the `windows` preset, installed into a folder as a user gets it.
# scripts/test.sh makes it before the tests; without it these tests are skipped.
set(ELVANE_WINDOWS_APP_FOLDER ${CMAKE_SOURCE_DIR}/build-windows/folder
    CACHE PATH "The installed Windows app that the Wine tests start")

# The portable zip made from that folder (scripts/windows/zip.sh), named by the app's build as the
# registry's "windows" entry names it: its layout is what the update's apply script takes.
file(STRINGS ${CMAKE_SOURCE_DIR}/app/link/nimb_api.h elvane_build REGEX "kElvaneBuild = [0-9]+")
string(REGEX MATCH "kElvaneBuild = [0-9]+" elvane_build "${elvane_build}")
string(REGEX MATCH "[0-9]+$" elvane_build "${elvane_build}")
set(ELVANE_WINDOWS_ZIP ${CMAKE_SOURCE_DIR}/build-windows/elvane-${elvane_build}.zip
    CACHE FILEPATH "The Windows app's portable zip that the tests check")
add_test(NAME windows_app_zip
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/tests/zip_layout.sh ${ELVANE_WINDOWS_ZIP}
        ${ELVANE_WINDOWS_APP_FOLDER})
set_tests_properties(windows_app_zip PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

find_program(ELVANE_XDOTOOL xdotool)
if(NOT ELVANE_XDOTOOL)
    message(STATUS "xdotool not found: the Windows app is not tested under Wine")
    return()
endif()
set(windows_app_prefix ${CMAKE_BINARY_DIR}/windows-app/wineprefix)
foreach(case start reading second)
    add_test(NAME windows_app_${case}
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/tests/wine_app.sh ${case} ${ELVANE_WINDOWS_APP_FOLDER}
            ${windows_app_prefix} ${windows_tests})
    # One prefix, its store emptied by each case in turn; Wine's first start in it is slow.
    set_tests_properties(windows_app_${case} PROPERTIES SKIP_RETURN_CODE 77
        RESOURCE_LOCK windows_app_prefix TIMEOUT 600)
endforeach()

# The installer made from that folder (scripts/windows/installer.sh), in a prefix of its own:
# installed silently, started to its first frame, uninstalled without leftovers.
set(ELVANE_WINDOWS_SETUP ${CMAKE_SOURCE_DIR}/build-windows/TALVEN-Elvane-${ELVANE_VERSION}-setup.exe
    CACHE FILEPATH "The Windows installer that the Wine tests install")
add_test(NAME windows_app_installer
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/tests/wine_app.sh installer ${ELVANE_WINDOWS_APP_FOLDER}
        ${CMAKE_BINARY_DIR}/windows-app/wineprefix-installer ${windows_tests} ${ELVANE_WINDOWS_SETUP}
        ${ELVANE_WINDOWS_ZIP})
set_tests_properties(windows_app_installer PROPERTIES SKIP_RETURN_CODE 77
    RESOURCE_LOCK windows_app_installer_prefix TIMEOUT 600)
