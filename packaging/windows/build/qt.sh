# SPDX-License-Identifier: MIT
# Qt for Windows, from the source of Debian's own Qt, built against the three libraries. Sourced by
# scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

qt_version=
qt_prefix=
build_qt() {
    local debian_version
    debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    qt_version=${debian_version%%+*}
    local configure=(
        -release -xplatform win32-g++ -qt-host-path /usr
        -nomake examples -nomake tests
        # zlib, libpng and libjpeg-turbo are the static builds above, which the game links too,
        # so that Qt compiles no copies of its own.
        -system-zlib -system-libpng -system-libjpeg -qt-pcre -qt-freetype
        -no-opengl -no-vulkan -no-dbus -no-icu -no-openssl
        -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
        -no-feature-printsupport -no-feature-tabletevent
        # What the programs and their tests never use is not built, which spares a cold build
        # more than a quarter of its processor time. HarfBuzz, an eighth of it, shapes scripts
        # that the game's Italian words do not need: Qt places their glyphs from the font's own
        # advances and kerning without it. Qt's GIF and ICO plugins: the game reads its pictures
        # with its own decoders, and Qt only writes JPEG tiles for tavrin-tiles. The qdirect2d
        # platform plugin (Qt Gui keeps its Direct 2D parts), rich-text readers and writers, PDF,
        # animated pictures, style sheets, the XML stream, the MIME database, time
        # zones and calendars beyond the Gregorian, and the widgets the programs have no place
        # for.
        -no-harfbuzz -no-gif -no-ico
        -no-feature-direct2d1_1
        -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
        -no-feature-pdf -no-feature-movie -no-feature-sessionmanager
        -no-feature-style-stylesheet -no-feature-xmlstream -no-feature-mimetype
        -no-feature-timezone -no-feature-jalalicalendar -no-feature-islamiccivilcalendar
        -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-commandlineparser
        -no-feature-filesystemwatcher -no-feature-gestures -no-feature-desktopservices
        -no-feature-transposeproxymodel -no-feature-concatenatetablesproxymodel
        -no-feature-identityproxymodel -no-feature-whatsthis -no-feature-undocommand
        -no-feature-systemtrayicon -no-feature-picture -no-feature-image_heuristic_mask
        -no-feature-imageformat_ppm
        -no-feature-graphicsview -no-feature-mdiarea -no-feature-calendarwidget
        -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-wizard
        -no-feature-undoview -no-feature-colordialog -no-feature-fontdialog
        -no-feature-fontcombobox -no-feature-keysequenceedit -no-feature-splashscreen
        -no-feature-columnview -no-feature-treewidget -no-feature-listwidget
        -no-feature-tablewidget -no-feature-commandlinkbutton -no-feature-textbrowser
        -no-feature-toolbox -no-feature-dockwidget -no-feature-statusbar
        -no-feature-progressdialog -no-feature-errormessage -no-feature-syntaxhighlighter
        -no-feature-sizegrip -no-feature-scroller -no-feature-datawidgetmapper
        -no-feature-progressbar -no-feature-effects -no-feature-formlayout
        # Kept though unused, since Qt 6.4 does not build without them: drag and drop (Qt
        # Widgets' event code), QToolBar (Qt Widgets' compatibility code), and the input dialog,
        # spin boxes, tab widgets and table views (the Windows style's code).
    )
    local libraries="$zlib_prefix;$libpng_prefix;$jpeg_prefix"
    local key
    key=$(cache_key "qt6-base=$debian_version" "${configure[@]}" "$libraries")
    qt_prefix=$cache/qt-$qt_version-$key
    if [ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        step "Qt $qt_version for Windows: cached in $qt_prefix"
        return 0
    fi
    local work
    work=$(mktemp -d "$cache/qt-build.XXXXXX")
    step "Fetching the source of qt6-base $debian_version"
    local source
    source=$(fetch_source qt6-base "$debian_version" "$work/source")
    step "Configuring Qt $qt_version for Windows"
    mkdir -p "$work/build"
    (cd "$work/build" && "$source/configure" -prefix "$qt_prefix.partial" "${configure[@]}" \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DTAVRIN_WINDOWS_ROOT="$libraries")
    step "Building Qt $qt_version for Windows with $jobs jobs:" \
        "$(ninja -C "$work/build" -n | grep -c '^\[') steps"
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    publish "$qt_prefix.partial" "$qt_prefix"
    rm -rf "$work"
    step "Qt $qt_version for Windows: built into $qt_prefix"
}
