# SPDX-License-Identifier: MIT
# Where an install puts the program: the binary, its default background and
# its help file share one folder, because the program reads them beside
# itself; the PATH gets a relative link to it.
include_guard(DIRECTORY)
include(GNUInstallDirs)

set(KESTRAPAD_PROGRAM_DIR "lib/kestrapad" CACHE STRING "Folder (under the prefix) of the program, its pictures and its help")
set(KESTRAPAD_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/kestrapad")
file(RELATIVE_PATH KESTRAPAD_LINK_TARGET "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${KESTRAPAD_PROGRAM_DIR}/kestrapad")
