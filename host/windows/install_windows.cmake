# The program's folder on Windows, as `cmake --install` lays it out: elvane_desk.exe with the Qt
# DLLs, plug-ins and QML modules it loads, the GCC runtime DLLs that Qt and the program share,
# and a qt.conf that points Qt at the folder itself (no Qt is installed on a user's machine).

get_filename_component(elvane_qt_prefix "${QT6_INSTALL_PREFIX}" ABSOLUTE)
if(NOT EXISTS "${elvane_qt_prefix}/bin/Qt6Core.dll")
    message(FATAL_ERROR "No Qt DLLs in ${elvane_qt_prefix}/bin")
endif()

install(TARGETS elvane_desk RUNTIME DESTINATION .)

# All of the prefix's Qt DLLs: the QML modules' plug-ins link those the program itself does not.
file(GLOB elvane_qt_dlls "${elvane_qt_prefix}/bin/Qt6*.dll")
install(FILES ${elvane_qt_dlls} DESTINATION .)

# The GCC runtime of the posix-thread compiler the prefix was built with.
set(elvane_gcc_runtime /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
install(FILES
    ${elvane_gcc_runtime}/libstdc++-6.dll
    ${elvane_gcc_runtime}/libgcc_s_seh-1.dll
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
    DESTINATION .)

install(FILES "${elvane_qt_prefix}/plugins/platforms/qwindows.dll" DESTINATION plugins/platforms)
install(DIRECTORY "${elvane_qt_prefix}/plugins/imageformats" "${elvane_qt_prefix}/plugins/iconengines"
    DESTINATION plugins)
# Windows' own TLS, so the family server's certificates are checked against the system's store.
install(FILES "${elvane_qt_prefix}/plugins/tls/qschannelbackend.dll" DESTINATION plugins/tls)
install(DIRECTORY "${elvane_qt_prefix}/qml/QtQml" "${elvane_qt_prefix}/qml/QtQuick" DESTINATION qml)

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" "[Paths]\nPrefix=.\nPlugins=plugins\nQmlImports=qml\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" DESTINATION .)
