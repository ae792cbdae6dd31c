# The runner alone (-DKORVANE_DESKTOP=OFF): the program and its manual page,
# nothing that needs Qt.

set(KORVANE_DATA_OUT ${CMAKE_BINARY_DIR}/data)
string(TIMESTAMP KORVANE_MAN_DATE "%Y-%m-%d" UTC)
configure_file(data/man/korvane-cli.1.in ${KORVANE_DATA_OUT}/man/korvane-cli.1 @ONLY)
add_custom_command(OUTPUT ${KORVANE_DATA_OUT}/man/korvane-cli.1.gz
  COMMAND gzip -9nkf ${KORVANE_DATA_OUT}/man/korvane-cli.1
  DEPENDS ${KORVANE_DATA_OUT}/man/korvane-cli.1)
add_custom_target(korvane-cli-manual ALL DEPENDS ${KORVANE_DATA_OUT}/man/korvane-cli.1.gz)

install(TARGETS korvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KORVANE_DATA_OUT}/man/korvane-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/rom-folder-readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane/rom RENAME README)
