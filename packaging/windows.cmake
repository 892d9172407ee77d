# SPDX-License-Identifier: MIT
# Installing Tavrin on Windows: the game, tavrin-tiles and tavrin-photo with the Qt libraries and
# plugins they load and the MinGW runtime beside them, the default pictures, and the zip and the
# installer.

set(TAVRIN_VENDOR Tavrin)
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE TAVRIN_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# Each program carries its icon, its version and a manifest, which Explorer, the taskbar and the
# file's properties show.
set(TAVRIN_WINDOWS_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/windows/tavrin.manifest)
function(tavrin_windows_resources target description)
    set(TAVRIN_PROGRAM ${target})
    set(TAVRIN_PROGRAM_DESCRIPTION ${description})
    set(resources ${CMAKE_BINARY_DIR}/windows-resources/${target}.rc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/program.rc.in ${resources} @ONLY)
    target_sources(${target} PRIVATE ${resources})
    set_source_files_properties(${resources} TARGET_DIRECTORY ${target} PROPERTIES
        OBJECT_DEPENDS "${TAVRIN_ICONS_DIR}/tavrin.ico;${TAVRIN_WINDOWS_MANIFEST}")
    add_dependencies(${target} default-pictures)
endfunction()
tavrin_windows_resources(tavrin "Tavrin, il gioco del quindici con le figure")
tavrin_windows_resources(tavrin-tiles "tavrin-tiles, le tessere di Tavrin da una foto")
tavrin_windows_resources(tavrin-photo "Tavrin con una tua foto")

# Explorer, a shortcut and the Start menu all start the game in its own folder, the folder it
# reads its pictures from.
install(TARGETS tavrin tavrin-tiles tavrin-photo RUNTIME DESTINATION .)
install(DIRECTORY ${TAVRIN_TILES_DIR}/ DESTINATION . FILES_MATCHING PATTERN "*.jpg")
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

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
set(CPACK_PACKAGE_VENDOR ${TAVRIN_VENDOR})
set(CPACK_PACKAGE_FILE_NAME tavrin-${PROJECT_VERSION}-win64)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/cpack-options.cmake)

# The setup is the project's own script, NSIS.template.in, which CPack fills with the files to
# install and remove.
set(CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows ${CMAKE_MODULE_PATH})
set(CPACK_TAVRIN_ICON ${TAVRIN_ICONS_DIR}/tavrin.ico)
set(CPACK_TAVRIN_SIDE_BITMAP ${TAVRIN_INSTALLER_ART_DIR}/side.bmp)
set(CPACK_TAVRIN_HEADER_BITMAP ${TAVRIN_INSTALLER_ART_DIR}/header.bmp)
set(CPACK_TAVRIN_COPYRIGHT ${TAVRIN_COPYRIGHT})

include(CPack)
