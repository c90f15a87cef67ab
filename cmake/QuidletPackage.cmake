# SPDX-License-Identifier: MIT
# Debian packages of an install (configure with -DCMAKE_INSTALL_PREFIX=/usr
# for Debian's multiarch library folder, then run `cpack -G DEB` in the build):
#   libquidlet1             the shared libraries
#   libquidlet-dev          headers, CMake package, pkg-config files
#   quidlet-designer-plugin QuidletEdit in Qt Designer
#   quidlet-demo            the demo program
# dpkg-shlibdeps (package dpkg-dev) works out what each needs of the system.
set(CPACK_PACKAGE_NAME quidlet)
set(CPACK_PACKAGE_VENDOR "Quidlet developers")
set(CPACK_PACKAGE_CONTACT "Quidlet developers <quidlet@localhost>")
# No summary for all: each package's is the first line of its description.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
if(TARGET quidlet_designer)
  list(APPEND CPACK_COMPONENTS_ALL designer)
endif()
if(TARGET quidlet_demo)
  list(APPEND CPACK_COMPONENTS_ALL demo)
endif()

set(QUIDLET_RUNTIME_PACKAGE libquidlet${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are not on the system yet when the others are packaged:
# dpkg-shlibdeps finds them in the runtime package's staging folder, and the
# dependency on that package is spelled out below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/quidlet-${PROJECT_VERSION}-Linux/runtime${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(QUIDLET_SAME_RUNTIME "${QUIDLET_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QUIDLET_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Money edit box with a pocket calculator: run-time libraries
libquidlet (the box on its class library and Qt widget set) and
libquidlet-widgets (QuidletEdit and QuidletDelegate for Qt programs).")
# shlibs, so packages built against ours get a dependency on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libquidlet-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${QUIDLET_SAME_RUNTIME}, qt6-base-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "Money edit box with a pocket calculator: development files
Headers, the CMake package (find_package(Quidlet)) and pkg-config files
(quidlet, quidlet-widgets).")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME quidlet-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${QUIDLET_SAME_RUNTIME}")
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "Money edit box with a pocket calculator: Qt Designer plugin
Puts QuidletEdit in Qt Designer's widget box.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME quidlet-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "${QUIDLET_SAME_RUNTIME}")
set(CPACK_DEBIAN_DEMO_DESCRIPTION "Money edit box with a pocket calculator: demo program
quidlet_demo shows the box on a window with its variants.")

include(CPack)
