# Installing Tavrin on Windows: the game and tavrin-tiles with the Qt libraries and plugins they
# load and the MinGW runtime beside them, the default pictures, and the zip and the installer.

install(TARGETS tavrin tavrin-tiles RUNTIME DESTINATION .)
install(DIRECTORY ${TAVRIN_TILES_DIR}/ DESTINATION tiles FILES_MATCHING PATTERN "*.jpg")
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows/Tavrin.cmd DESTINATION .)

# A program finds its DLLs beside it and Qt's plugins in the folders beside it named after their
# kind. Qt's own build keeps its symbols, so the copies here are stripped.
set(runtime_dir ${CMAKE_BINARY_DIR}/windows-runtime)
set(runtime_files)
function(tavrin_runtime_file source folder name)
    set(stripped ${runtime_dir}/${folder}/${name})
    add_custom_command(
        OUTPUT ${stripped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/${folder}
        COMMAND ${CMAKE_STRIP} -o ${stripped} ${source}
        DEPENDS ${source}
        VERBATIM)
    set(runtime_files ${runtime_files} ${stripped} PARENT_SCOPE)
    install(FILES ${stripped} DESTINATION ${folder})
endfunction()

foreach(module Core Gui Widgets)
    tavrin_runtime_file($<TARGET_FILE:Qt6::${module}> . Qt6${module}.dll)
endforeach()
tavrin_runtime_file($<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> platforms qwindows.dll)
tavrin_runtime_file($<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> styles qwindowsvistastyle.dll)
# tavrin-tiles reads the player's photo and writes the tiles as JPEG through Qt.
tavrin_runtime_file($<TARGET_FILE:Qt6::QJpegPlugin> imageformats qjpeg.dll)
foreach(name libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${source}" OR NOT EXISTS "${source}")
        message(FATAL_ERROR "The MinGW runtime's ${name} is not where the compiler says")
    endif()
    tavrin_runtime_file(${source} . ${name})
endforeach()
add_custom_target(windows-runtime ALL DEPENDS ${runtime_files})

# Qt's own words in Italian, which the game looks for in a folder beside it. Qt for Windows is
# built from the Debian source of the Qt the build machine has, so Debian's translation of that
# Qt fits it.
find_file(TAVRIN_QT_ITALIAN qtbase_it.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVRIN_QT_ITALIAN)
    message(FATAL_ERROR "Qt's Italian words, qtbase_it.qm, are missing: install "
                        "qt6-translations-l10n or set TAVRIN_QT_ITALIAN to the file")
endif()
install(FILES ${TAVRIN_QT_ITALIAN} DESTINATION translations)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VENDOR Tavrin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavrin, il gioco del quindici con le figure")
set(CPACK_PACKAGE_FILE_NAME tavrin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavrin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavrin)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/cpack-options.cmake)

set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Tavrin)
set(CPACK_NSIS_DISPLAY_NAME Tavrin)
set(CPACK_NSIS_MUI_ICON ${TAVRIN_ICONS_DIR}/tavrin.ico)
set(CPACK_NSIS_MUI_UNIICON ${TAVRIN_ICONS_DIR}/tavrin.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME tavrin.exe)
# Without these the installer would show NSIS's stock pictures. The header picture serves the
# uninstaller's pages too.
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${TAVRIN_INSTALLER_ART_DIR}/side.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${TAVRIN_INSTALLER_ART_DIR}/side.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${TAVRIN_INSTALLER_ART_DIR}/header.bmp)
# The game reads its pictures from the folder it starts in, so its shortcut starts it in the
# pictures' folder: NSIS gives a shortcut the output folder of the moment as its working folder.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath '$INSTDIR\\\\tiles'
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Tavrin.lnk' '$INSTDIR\\\\tavrin.exe'
  SetOutPath '$INSTDIR'")
# The uninstaller removes the program's own key; the vendor's key above it goes too, once empty.
# These lines run after that key is gone.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Tavrin.lnk'
  DeleteRegKey /ifempty SHCTX 'Software\\\\Tavrin'")

include(CPack)
