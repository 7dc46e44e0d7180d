# The Debian package, made by CPack: cmake --build build --target package
# writes build/kestrova_<version>_<arch>.deb, installed with
#   apt install ./kestrova_*.deb
# Its files are what cmake --install puts under /usr, stripped. The libraries
# the programs link come into Depends through dpkg-shlibdeps (from dpkg-dev);
# those opened at run time, the data they read and the fonts are listed here.

set(KESTROVA_PACKAGE_MAINTAINER "Kestrova developers <kestrova@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTROVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of the fare display unit of a Japanese route bus")
# The long description; CPack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The fare board shows fifty seven-segment fare cells under their
boarding-ticket numbers and a scrolling stop-name column; the operator's
control panel sets the route and section, steps from stop to stop, clears
the display, switches the backlight, turns on the late-night fare, speaks
the announcement tape in Japanese and previews the boarding ticket.

Two sample routes come with it, and kestrova-route, which turns a route
written as CSV into the program's fare data.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened with dlopen on the first sound, announcement or barcode, so dpkg-shlibdeps
# cannot see them; then the speech data (the voice, the dictionary, the kanji
# readings, the places and stations), the MIDI SoundFont, the faces of the
# board, the stop names and the dialogs, and Qt's own Japanese words (はい,
# いいえ and the dialogs').
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libsndfile1, libfluidsynth3, libespeak-ng1, libmecab2, libzint2.11, espeak-ng-data, \
mecab-naist-jdic, kanjidic, enamdict, timgm6mb-soundfont, xfonts-shinonome, fonts-ipafont-gothic, fonts-ipafont-mincho, \
fonts-dseg, qt6-translations-l10n")
# A native Wayland session without XWayland needs Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
