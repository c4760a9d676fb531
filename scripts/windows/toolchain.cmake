# The toolchain of the `windows` preset: Qt for Windows from the cache over Debian's posix-thread
# mingw-w64, and the third-party builds of scripts/windows/deps.sh. It finds their cache folders
# by the same names the scripts give them (see common.sh), so a changed script is never built
# against a stale copy.

if(DEFINED ENV{ELVANE_WIN_CACHE})
    set(elvane_win_cache "$ENV{ELVANE_WIN_CACHE}")
else()
    set(elvane_win_cache /var/cache/elvane-windows)
endif()

file(READ "${CMAKE_CURRENT_LIST_DIR}/qt-prefix.sha256" elvane_qt_sha)
string(STRIP "${elvane_qt_sha}" elvane_qt_sha)
set(ELVANE_WIN_QT "${elvane_win_cache}/qt-${elvane_qt_sha}/qt-6.4.2-windows-x86_64")

function(elvane_win_cached name out)
    file(SHA256 "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.sh" digest)
    string(SUBSTRING "${digest}" 0 16 digest)
    set(${out} "${elvane_win_cache}/${name}-${digest}" PARENT_SCOPE)
endfunction()
elvane_win_cached(qcoro ELVANE_WIN_QCORO)
elvane_win_cached(openssl ELVANE_WIN_OPENSSL)
elvane_win_cached(nlohmann-json ELVANE_WIN_JSON)

foreach(folder IN ITEMS "${ELVANE_WIN_QT}" "${ELVANE_WIN_QCORO}" "${ELVANE_WIN_OPENSSL}" "${ELVANE_WIN_JSON}")
    if(NOT EXISTS "${folder}")
        message(FATAL_ERROR "${folder} is missing: run scripts/windows/deps.sh first")
    endif()
endforeach()

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/qt/mingw64-posix.cmake")
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# Searched as roots of their own, as the Qt prefix is, so nothing of the Linux system is found.
set(QT_ADDITIONAL_PACKAGES_PREFIX_PATH "${ELVANE_WIN_QCORO};${ELVANE_WIN_OPENSSL};${ELVANE_WIN_JSON}")
include("${ELVANE_WIN_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
set(OPENSSL_ROOT_DIR "${ELVANE_WIN_OPENSSL}")
set(OPENSSL_USE_STATIC_LIBS TRUE)
