# SPDX-License-Identifier: MIT
# Installs the control's libraries and public headers with a CMake package
# config, so another project can find_package(Quidlet) and link quidlet::quidlet.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Consumers see one folder: <quidlet/Quidlet.h>, <quidlet/classlib/Forms.h>.
set(QUIDLET_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR})

# One target for users: the control with everything it stands on.
add_library(quidlet INTERFACE)
add_library(quidlet::quidlet ALIAS quidlet)
target_link_libraries(quidlet INTERFACE quidlet_component)

target_include_directories(quidlet_rtl PUBLIC $<INSTALL_INTERFACE:${QUIDLET_INCLUDE_ROOT}>)

set_target_properties(quidlet_rtl PROPERTIES EXPORT_NAME rtl)
set_target_properties(quidlet_classlib PROPERTIES EXPORT_NAME classlib)
set_target_properties(quidlet_qt PROPERTIES EXPORT_NAME qt)
set_target_properties(quidlet_winapi PROPERTIES EXPORT_NAME winapi)
set_target_properties(quidlet_calculator PROPERTIES EXPORT_NAME calculator)
set_target_properties(quidlet_component PROPERTIES EXPORT_NAME component)

# The Widgets component: QuidletEdit for Qt programs (#include <quidlet/QuidletEdit.h>),
# (its Designer plugin is installed by widgets/CMakeLists.txt).
set(QUIDLET_INSTALL_WIDGETS "")
set(QUIDLET_WIDGET_HEADERS PATTERN "QuidletEdit.h" EXCLUDE PATTERN "QuidletDelegate.h" EXCLUDE)
if(TARGET quidlet_widgets)
  set(QUIDLET_INSTALL_WIDGETS quidlet_widgets)
  set_target_properties(quidlet_widgets PROPERTIES EXPORT_NAME widgets)
  set(QUIDLET_WIDGET_HEADERS "")
endif()

install(TARGETS quidlet quidlet_rtl quidlet_classlib quidlet_qt quidlet_winapi quidlet_calculator quidlet_component
  ${QUIDLET_INSTALL_WIDGETS}
  EXPORT QuidletTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Public headers are include/quidlet/ (the Qt peers under platform/classlib/qt
# stay private), with the two the build writes.
install(DIRECTORY include/quidlet DESTINATION ${QUIDLET_INCLUDE_ROOT}
  FILES_MATCHING PATTERN "*.h" ${QUIDLET_WIDGET_HEADERS})
install(FILES ${QUIDLET_GENERATED_INCLUDE}/quidlet/classlib/WinNamesBegin.h
  ${QUIDLET_GENERATED_INCLUDE}/quidlet/classlib/WinNamesEnd.h
  DESTINATION ${QUIDLET_INCLUDE_ROOT}/quidlet/classlib)

install(EXPORT QuidletTargets NAMESPACE quidlet:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet)
configure_package_config_file(cmake/QuidletConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuidletConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet)
