// SPDX-License-Identifier: MIT
// tavrin-tiles' messages: Italian text reaches a Windows console as the characters themselves,
// and a file or a pipe as UTF-8.
#include "consoletext.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

const QString italian = QStringLiteral("Perché è già qui: 140 × 140 pixel, più o meno.\n");

} // namespace

class TestConsoleText : public QObject
{
    Q_OBJECT

private slots:
    void fileGetsUtf8();
#ifdef Q_OS_WIN
    void consoleShowsTheCharacters();
#endif
};

void TestConsoleText::fileGetsUtf8()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    std::FILE *stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    QVERIFY(stream);
    QVERIFY(ConsoleText::write(stream, italian));
    std::fclose(stream);
    QCOMPARE(file.readAll(), italian.toUtf8());
}

#ifdef Q_OS_WIN
namespace {

// A console of the test's own while it lives, freed however the test ends.
class OwnConsole
{
public:
    OwnConsole()
    {
        FreeConsole();
        m_made = AllocConsole();
    }
    ~OwnConsole()
    {
        if (m_made)
            FreeConsole();
    }
    bool made() const { return m_made; }

private:
    bool m_made = false;
};

} // namespace

// The console's screen is read back as the characters it shows: what a player in cmd or
// PowerShell sees, whatever the console's code page.
void TestConsoleText::consoleShowsTheCharacters()
{
    const OwnConsole console;
    QVERIFY(console.made());
    // The code page that Italian Windows gives a console, in which UTF-8 bytes would be mojibake.
    SetConsoleOutputCP(850);
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(screen != INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO before;
    QVERIFY(GetConsoleScreenBufferInfo(screen, &before));
    // The stream owns the screen's handle from here on.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> stream(
        _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_TEXT), "w"), &std::fclose);
    QVERIFY(stream);

    QVERIFY(ConsoleText::write(stream.get(), italian));

    const QString line = italian.chopped(1);
    std::wstring shown(size_t(line.size()), L' ');
    DWORD read = 0;
    QVERIFY(ReadConsoleOutputCharacterW(screen, shown.data(), DWORD(shown.size()),
                                        before.dwCursorPosition, &read));
    QCOMPARE(QString::fromWCharArray(shown.data(), int(read)), line);
    CONSOLE_SCREEN_BUFFER_INFO after;
    QVERIFY(GetConsoleScreenBufferInfo(screen, &after));
    QCOMPARE(after.dwCursorPosition.Y, SHORT(before.dwCursorPosition.Y + 1));
}
#endif

QTEST_GUILESS_MAIN(TestConsoleText)
#include "tst_consoletext.moc"
