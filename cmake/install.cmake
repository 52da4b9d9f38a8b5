# What `cmake --install` puts into a prefix, and how other projects find it there:
#   include/reviv/         the host's headers          lib/libreviv.so.*         ZEVA::reviv
#   include/zeva/          the platform's headers      lib/libzeva_platform.so.* ZEVA::platform
#   lib/zeva/ZEVA.hdi      the driver (ZEVA_DRIVER)    bin/zeva-render
#   lib/cmake/ZEVA/        the package config          lib/pkgconfig/            zeva-reviv, zeva-platform
include(CMakePackageConfigHelpers)

set(ZEVA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZEVA)
set(ZEVA_DRIVER_DIR ${CMAKE_INSTALL_LIBDIR}/zeva)
set(ZEVA_PLATFORM_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/zeva)

# A parent project that takes ZEVA in with add_subdirectory gets the same names as find_package.
if(NOT PROJECT_IS_TOP_LEVEL)
  set(ZEVA_DRIVER $<TARGET_FILE:zeva_driver> PARENT_SCOPE)
endif()

target_include_directories(reviv PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_include_directories(zeva_platform PUBLIC $<INSTALL_INTERFACE:${ZEVA_PLATFORM_INCLUDE_DIR}>)

# Installed, the libraries find each other in lib/, the driver finds them one level up, and the
# main job finds both from bin/; each search path also holds $ORIGIN, which is where they all are
# in the build tree. The installed targets are built with these paths: a path changed at install
# would be padded in the build tree with an empty entry, which the loader reads as the current
# directory.
file(RELATIVE_PATH ZEVA_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(reviv zeva_platform PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(zeva_driver PROPERTIES INSTALL_RPATH "$ORIGIN/..;$ORIGIN")
set_target_properties(zeva-render PROPERTIES INSTALL_RPATH "$ORIGIN/${ZEVA_BIN_TO_LIB};$ORIGIN")
set_target_properties(reviv zeva_platform zeva_driver zeva-render PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON)
file(RELATIVE_PATH ZEVA_BIN_TO_DRIVER /${CMAKE_INSTALL_BINDIR} /${ZEVA_DRIVER_DIR}/ZEVA.hdi)
target_compile_definitions(zeva-render PRIVATE ZEVA_INSTALLED_DRIVER="${ZEVA_BIN_TO_DRIVER}")

install(TARGETS reviv zeva_platform EXPORT ZEVATargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS zeva_driver LIBRARY DESTINATION ${ZEVA_DRIVER_DIR} RUNTIME DESTINATION ${ZEVA_DRIVER_DIR})
install(TARGETS zeva-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY host/include/reviv DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY platform/include/ DESTINATION ${ZEVA_PLATFORM_INCLUDE_DIR})
install(FILES LICENSE CHANGELOG.md README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT ZEVATargets NAMESPACE ZEVA:: FILE ZEVATargets.cmake DESTINATION ${ZEVA_PACKAGE_DIR})
configure_package_config_file(cmake/ZEVAConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/ZEVAConfig.cmake
  INSTALL_DESTINATION ${ZEVA_PACKAGE_DIR}
  PATH_VARS ZEVA_DRIVER_DIR)
# 0.x: a new minor version may change the interface
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ZEVAConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/ZEVAConfig.cmake
  ${PROJECT_BINARY_DIR}/package/ZEVAConfigVersion.cmake DESTINATION ${ZEVA_PACKAGE_DIR})

# the .pc files find the prefix from where they lie, so an installed tree can be moved
file(RELATIVE_PATH ZEVA_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZEVA_PC_TO_PREFIX "${ZEVA_PC_TO_PREFIX}")
foreach(pc zeva-platform zeva-reviv)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
