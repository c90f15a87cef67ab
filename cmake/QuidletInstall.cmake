# SPDX-License-Identifier: MIT
# The libraries a user takes: libquidlet (the run-time library, the class
# library, its Qt widget set and the control) and libquidlet-widgets
# (QuidletEdit, QuidletDelegate), shared or static as BUILD_SHARED_LIBS says,
# installed with their headers, a CMake package (find_package(Quidlet)) and
# pkg-config files (quidlet, quidlet-widgets). cmake/QuidletPackage.cmake
# makes Debian packages of them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Consumers see one folder: <quidlet/Quidlet.h>, <quidlet/classlib/Forms.h>.
set(QUIDLET_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR})

# quidlet_library(name [STATIC|SHARED]): libquidlet, made of the layers'
# objects, so the tests keep linking the layers while a program gets one
# library and one copy of its state. Without a kind, BUILD_SHARED_LIBS decides.
function(quidlet_library name)
  add_library(${name} ${ARGN}
    $<TARGET_OBJECTS:quidlet_rtl> $<TARGET_OBJECTS:quidlet_classlib>
    $<TARGET_OBJECTS:quidlet_qt> $<TARGET_OBJECTS:quidlet_qt_internals>
    $<TARGET_OBJECTS:quidlet_winapi> $<TARGET_OBJECTS:quidlet_calculator>
    $<TARGET_OBJECTS:quidlet_component>)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${QUIDLET_GENERATED_INCLUDE}> $<INSTALL_INTERFACE:${QUIDLET_INCLUDE_ROOT}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  # A consumer's code must see the same Extended as the library.
  if(QUIDLET_SOFT_EXTENDED)
    target_compile_definitions(${name} PUBLIC QUIDLET_SOFT_EXTENDED=1)
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  quidlet_library_kind(${name})
  # Static, it keeps the widget set's file as the layer's own users do
  # (platform/classlib/qt/CMakeLists.txt), so the registration runs with no
  # call; a shared library runs it when loaded.
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    get_target_property(keep quidlet_qt INTERFACE_LINK_OPTIONS)
    target_link_options(${name} INTERFACE ${keep})
  endif()
endfunction()

# Versions, and the linking that differs between the two kinds.
function(quidlet_library_kind name)
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    # Every symbol it needs is ours or in a library it names; it exports
    # only ours.
    target_link_options(${name} PRIVATE "LINKER:--no-undefined"
      "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/Exports.map")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Exports.map)
  endif()
endfunction()

quidlet_library(quidlet)
add_library(quidlet::quidlet ALIAS quidlet)
get_target_property(QUIDLET_LIBRARY_TYPE quidlet TYPE)

# libquidlet-widgets: QuidletEdit and QuidletDelegate over libquidlet. The
# tests link its layer, quidlet_widgets, with the other layers.
add_library(quidlet_widgets_lib $<TARGET_OBJECTS:quidlet_widgets>)
add_library(quidlet::widgets ALIAS quidlet_widgets_lib)
set_target_properties(quidlet_widgets_lib PROPERTIES OUTPUT_NAME quidlet-widgets EXPORT_NAME widgets)
target_include_directories(quidlet_widgets_lib PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${QUIDLET_INCLUDE_ROOT}>)
target_compile_features(quidlet_widgets_lib PUBLIC cxx_std_20)
target_link_libraries(quidlet_widgets_lib PUBLIC Qt6::Widgets PRIVATE quidlet)
quidlet_library_kind(quidlet_widgets_lib)

install(TARGETS quidlet quidlet_widgets_lib
  EXPORT QuidletTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)

# Public headers are include/quidlet/ (the Qt peers under platform/classlib/qt
# stay private), with the two the build writes.
install(DIRECTORY include/quidlet DESTINATION ${QUIDLET_INCLUDE_ROOT} COMPONENT dev
  FILES_MATCHING PATTERN "*.h")
install(FILES ${QUIDLET_GENERATED_INCLUDE}/quidlet/classlib/WinNamesBegin.h
  ${QUIDLET_GENERATED_INCLUDE}/quidlet/classlib/WinNamesEnd.h
  DESTINATION ${QUIDLET_INCLUDE_ROOT}/quidlet/classlib COMPONENT dev)

install(EXPORT QuidletTargets NAMESPACE quidlet:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet
  COMPONENT dev)
configure_package_config_file(cmake/QuidletConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuidletConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QuidletConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quidlet COMPONENT dev)

# pkg-config files for builds without CMake. A static libquidlet needs Qt and
# the linker option that keeps the widget set's registration on the link line.
set(QUIDLET_PC_LIBS_PRIVATE "")
set(QUIDLET_PC_REQUIRES_PRIVATE "")
set(QUIDLET_PC_WIDGETS_PRIVATE "")
if(QUIDLET_LIBRARY_TYPE STREQUAL "STATIC_LIBRARY")
  set(QUIDLET_PC_LIBS_PRIVATE "-Wl,--undefined=quidlet_qt_widget_set")
  set(QUIDLET_PC_REQUIRES_PRIVATE "Qt6Core Qt6Gui Qt6Widgets")
  set(QUIDLET_PC_WIDGETS_PRIVATE "quidlet")
endif()
set(QUIDLET_PC_CFLAGS "")
if(QUIDLET_SOFT_EXTENDED)
  set(QUIDLET_PC_CFLAGS "-DQUIDLET_SOFT_EXTENDED=1")
endif()
# The prefix is the one installed to (cmake --install --prefix, or /usr in
# the Debian packages), so it is filled in at install time.
set(QUIDLET_PC_PREFIX "@QUIDLET_PC_PREFIX@")
foreach(pc quidlet quidlet-widgets)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc.in @ONLY)
  install(CODE "set(QUIDLET_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc.in\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${pc}.pc\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${pc}.pc\")"
    COMPONENT dev)
endforeach()
