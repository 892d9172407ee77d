// SPDX-License-Identifier: MIT
// The desktop's two launchers as the install writes them, field by field: the game from the menu,
// and a photo played from the menu or a file manager's "Open with".
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the build tree's install step once into a temporary folder, parses both installed launcher
// files into maps of key to value, and then checks those maps from two sides. One data-driven test
// compares each expected field's value, and the other compares the complete list of keys, so a
// missing, changed, extra, repeated or misplaced line makes a row fail. The tests read only the
// parsed maps, which initTestCase must fill first; Qt Test runs it before them and skips them if
// it fails.
class TestLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachField_data();
    void eachField();
    void noOtherField_data();
    void noOtherField();

private:
    // Keyed by the launcher's file name, then by field key. QMap keeps its keys sorted, which
    // noOtherField relies on.
    QMap<QString, QMap<QString, QString>> m_fields;
};

namespace {

// The entry's fields by key, in the one group a launcher has; a line out of place or a key given
// twice is kept under its own text, so that it fails the comparison with the fields expected.
// Comments may stand above the group only, where the licence's line is.
QMap<QString, QString> fieldsOf(const QByteArray &entry)
{
    QMap<QString, QString> fields;
    const QList<QByteArray> lines = entry.split('\n');
    qsizetype group = 0;
    // If the entry is nothing but comments, group ends up equal to the number of lines and the
    // loop below does not run, giving an empty map.
    while (group < lines.size() && lines[group].startsWith('#'))
        ++group;
    for (qsizetype i = group; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        // A file ending in a newline splits into one last empty piece, which is no field. An empty
        // line anywhere else goes on and is kept as a stray.
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        const qsizetype equals = line.indexOf(u'=');
        if (i == group && line == QStringLiteral("[Desktop Entry]"))
            continue;
        if (i == group || equals <= 0 || fields.contains(line.left(equals)))
            fields.insert(QStringLiteral("line %1: %2").arg(i + 1).arg(line), QString());
        else
            fields.insert(line.left(equals), line.mid(equals + 1));
    }
    return fields;
}

const QString game = QStringLiteral("tavrin.desktop");
const QString photo = QStringLiteral("tavrin-photo.desktop");

} // namespace

void TestLaunchers::initTestCase()
{
    // Installed as the package installs them, under /usr, into a folder of the test's own.
    static QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcess install;
    // Setting an environment replaces the inherited one whole, so DESTDIR is added to a copy of
    // the system's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), root.path());
    install.setProcessEnvironment(environment);
    // CMake puts DESTDIR in front of the prefix: the files land under usr in the temporary folder,
    // while the prefix itself stays /usr, as the paths expected in Exec and Path have it.
    install.start(QStringLiteral(TAVRIN_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(TAVRIN_BUILD_TREE),
                   QStringLiteral("--prefix"), QStringLiteral("/usr")});
    QVERIFY(install.waitForFinished(-1));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    for (const QString &name : {game, photo}) {
        QFile entry(root.filePath(QStringLiteral("usr/share/applications/") + name));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        m_fields.insert(name, fieldsOf(entry.readAll()));
    }
}

void TestLaunchers::eachField_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QList<std::pair<QString, QString>> gameFields{
        {"Type", "Application"},
        {"Version", "1.0"},
        {"Name", "Tavrin"},
        {"GenericName", "Sliding tile puzzle"},
        {"GenericName[it]", "Gioco del quindici"},
        {"Comment", "Put the fifteen tiles back in order by sliding them into the gap"},
        {"Comment[it]",
         "Rimetti in ordine le quindici tessere facendole scorrere nella casella vuota"},
        {"Keywords", "fifteen;sliding;tiles;puzzle;pictures;"},
        {"Keywords[it]", "quindici;tessere;puzzle;rompicapo;immagini;"},
        {"Exec", "/usr/games/tavrin"},
        {"Path", "/usr/share/tavrin/tiles"},
        {"Icon", "tavrin"},
        {"Terminal", "false"},
        {"StartupNotify", "true"},
        {"Categories", "Game;LogicGame;"}};
    const QList<std::pair<QString, QString>> photoFields{
        {"Type", "Application"},
        {"Version", "1.0"},
        {"Name", "Tavrin with your own photo"},
        {"Name[it]", "Tavrin con una tua foto"},
        {"GenericName", "Sliding tile puzzle of your photo"},
        {"GenericName[it]", "Gioco del quindici con una tua foto"},
        {"Comment", "Cut a photo into fifteen tiles and play Tavrin with them"},
        {"Comment[it]", "Taglia una foto in quindici tessere e gioca a Tavrin con quelle"},
        {"Keywords", "fifteen;sliding;tiles;puzzle;photo;pictures;"},
        {"Keywords[it]", "quindici;tessere;puzzle;rompicapo;foto;immagini;"},
        {"Exec", "/usr/games/tavrin-tiles --play %f"},
        {"MimeType", "image/jpeg;image/png;image/gif;image/bmp;"},
        {"Icon", "tavrin"},
        {"Terminal", "false"},
        {"StartupNotify", "false"},
        {"Categories", "Game;LogicGame;"}};
    for (const auto &[launcher, fields] :
         {std::pair(game, gameFields), std::pair(photo, photoFields)}) {
        // Each row is named after launcher and key, such as "tavrin.desktop Exec", so a failure
        // names its field.
        for (const auto &[key, value] : fields)
            QTest::addRow("%s %s", qPrintable(launcher), qPrintable(key))
                << launcher << key << value;
    }
}

void TestLaunchers::eachField()
{
    QFETCH(QString, launcher);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Checked first because value() gives an empty string for an absent key, which would read as a
    // wrong value.
    QVERIFY2(m_fields[launcher].contains(key), "no such field");
    QCOMPARE(m_fields[launcher].value(key), value);
}

void TestLaunchers::noOtherField_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QStringList>("keys");
    // Listed in QMap's order, by character code, so "Comment" precedes "Comment[it]". A field
    // added to a launcher needs its key here in sorted place, and its value in eachField_data.
    QTest::newRow("the game") << game << QStringList{"Categories", "Comment",     "Comment[it]",
                                                     "Exec",       "GenericName", "GenericName[it]",
                                                     "Icon",       "Keywords",    "Keywords[it]",
                                                     "Name",       "Path",        "StartupNotify",
                                                     "Terminal",   "Type",        "Version"};
    QTest::newRow("the photo") << photo
                               << QStringList{
                                      "Categories",    "Comment",         "Comment[it]", "Exec",
                                      "GenericName",   "GenericName[it]", "Icon",        "Keywords",
                                      "Keywords[it]",  "MimeType",        "Name",        "Name[it]",
                                      "StartupNotify", "Terminal",        "Type",        "Version"};
}

void TestLaunchers::noOtherField()
{
    QFETCH(QString, launcher);
    QFETCH(QStringList, keys);
    // Strays kept by fieldsOf appear here as keys of their own, so this is where they fail.
    QCOMPARE(m_fields[launcher].keys(), keys);
}

QTEST_GUILESS_MAIN(TestLaunchers)
#include "tst_launchers.moc"
