# `cmake --install` lays the game out as desktops and packagers expect: the executable in
# bin/, the content in share/quillmoth/content (which the executable finds from bin/), the
# desktop entry, the icon painted from the game's art, and the AppStream metadata.
set(QM_APP_ID org.quillmoth.Quillmoth)
set(QM_ICON "${CMAKE_BINARY_DIR}/${QM_APP_ID}.png")
add_custom_command(OUTPUT "${QM_ICON}" COMMAND quillmoth --write-icon "${QM_ICON}" DEPENDS quillmoth
                   COMMENT "Painting the desktop icon" VERBATIM)
add_custom_target(quillmoth_icon ALL DEPENDS "${QM_ICON}")

install(TARGETS quillmoth RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY content/ DESTINATION "${QM_INSTALL_CONTENT}")
install(FILES "app/desktop/${QM_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "app/desktop/${QM_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${QM_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
