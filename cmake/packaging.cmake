# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` installs,
# under /usr. The libraries the program links are named here as dpkg-shlibdeps names them on
# Debian 12 (CPack's own SHLIBDEPS runs `file` on each of the content's thousands of files and
# takes a minute; scripts/check-package runs dpkg-shlibdeps on the program alone and fails when
# this list misses one), with the fonts it finds through fontconfig at run time.
set(CPACK_PACKAGE_NAME lumeodiru)
set(CPACK_PACKAGE_VENDOR "Lumeo Diru Studio")
set(CPACK_PACKAGE_CONTACT "Lumeo Diru Studio <games@lumeodiru.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paper-doll dress-up game for children")
set(CPACK_PACKAGE_DESCRIPTION "A child builds a character from items in 26 categories, drags decorations,\
 pets and speech bubbles around, recolours skin and hair, keeps outfits in save slots and takes\
 pictures and animated GIFs of the result, in 14 languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.35), libfontconfig1 (>= 2.12.6), libgcc-s1 (>= 3.0), libgif7 (>= 5.1), libicu72 (>= 72.1~rc-1~),\
 libimagequant0 (>= 2.11.10), libpng16-16 (>= 1.6.2-1), libsdl2-2.0-0 (>= 2.26.0), libsdl2-image-2.0-0 (>= 2.0.5),\
 libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.20.0), libsqlite3-0 (>= 3.12.0), libstdc++6 (>= 12),\
 libx11-6, zlib1g (>= 1:1.1.4), fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
# zstd packs faster and smaller than gzip; Debian 12's dpkg reads it.
set(CPACK_DEBIAN_COMPRESSION_TYPE zstd)
# Links open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
