# cpack -G DEB: a package of what cmake --install puts under the prefix, with the Debian
# packages the program needs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plavora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Plavora developers")
set(PLAVORA_PACKAGE_CONTACT "Plavora developers <plavora@localhost>" CACHE STRING
  "The maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT ${PLAVORA_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Full-screen monitor test utility")
set(CPACK_PACKAGE_DESCRIPTION
  "Plavora shows a test card and full-screen test patterns (geometry, colour, moire) for adjusting a monitor, one physical pixel per pixel.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripping keeps the resource section: strip drops symbols and debugging data only.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the program links (SDL2, cairo with FreeType and fontconfig, libpng, the C++ runtime)
# and the font it draws its text in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libx11-6, libxrandr2, libwayland-client0, libcairo2, libpng16-16, libfontconfig1, libfreetype6, fonts-dejavu-core")
include(CPack)
