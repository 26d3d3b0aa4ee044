# The Debian package: "cpack -G DEB" in the build directory (or the target
# "package") writes orvandel_<version>_<arch>.deb with everything
# "cmake --install" puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvandel)
set(CPACK_PACKAGE_VENDOR "The Orvandel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvandel developers <orvandel@example.org>")
# A tool for a game rather than a game: Debian keeps section games for
# programs installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile level editor for a side-scrolling platform game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvandel edits the game's levels, grids of 128 by 90 cells of background
tiles, solid tiles and objects, with patterns taken from the level or a
library level, searches and replaces, mirroring, a maze generator and
operations on classes of objects.
.
Command-line companions encode levels for the game (lvlpack, lvlunpak),
render, print, compare and change them in scripts (lvltool), convert
pictures into backdrops (picback) and the tile pictures into an editable
sheet (tilesheet).")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
