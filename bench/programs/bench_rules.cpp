// SPDX-License-Identifier: MIT
// What a player's click costs: a new game's shuffle, one counted move, and one click delivered
// through the window system, all on the real window. Run it through bench/rules.
#include "messageanswerer.h"
#include "picturefolder.h"
#include "platform/application.h"
#include "platform/clockrandom.h"
#include "platform/tilebutton.h"
#include "ui/tavrin.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

class BenchRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newGame();
    void countedMove();
    void clickThroughTheEventSystem();

private:
    // Every click moves a tile: the tile beside the gap goes in, then back out of the new gap.
    void findTwoCellsToAlternate();
    TileButton *tile(int index) const { return m_tiles[index]; }
    int moveCount() const;

    std::unique_ptr<PictureFolder> m_pictures;
    ClockRandom m_random;
    std::unique_ptr<Tavrin> m_window;
    // Should a move happen to solve the board, the message is closed and the run goes on.
    std::unique_ptr<MessageAnswerer> m_answerer;
    std::array<TileButton *, 16> m_tiles{};
    int m_next = 0;
    int m_other = 0;
};

namespace {

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform cannot pass a window's size hints on, and says so each time they
// change; that is the platform's limit, not the program's, so that one line is dropped.
void dropSizeHintNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(u"does not support propagateSizeHints"))
        return;
    testLogHandler(type, context, message);
}

} // namespace

void BenchRules::initTestCase()
{
    // Qt Test installs its own handler as it starts, so the filter goes in front of it here.
    testLogHandler = qInstallMessageHandler(dropSizeHintNotices);
}

void BenchRules::cleanupTestCase()
{
    qInstallMessageHandler(testLogHandler);
}

void BenchRules::init()
{
    m_pictures = std::make_unique<PictureFolder>();
    m_window = std::make_unique<Tavrin>(m_random);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_answerer = std::make_unique<MessageAnswerer>();
    for (int i = 0; i < 16; ++i)
        m_tiles[i] = m_window->findChild<TileButton *>(QStringLiteral("b(%1)").arg(i));
    findTwoCellsToAlternate();
}

void BenchRules::cleanup()
{
    m_answerer.reset();
    m_window.reset();
    m_pictures.reset();
}

void BenchRules::findTwoCellsToAlternate()
{
    for (int i = 0; i < 16; ++i) {
        if (tile(i)->tag().isEmpty()) {
            m_other = i;
            m_next = i % 4 == 0 ? i + 1 : i - 1;
        }
    }
}

int BenchRules::moveCount() const
{
    return m_window->findChild<QLineEdit *>(QStringLiteral("TotMosse"))->text().toInt();
}

void BenchRules::newGame()
{
    // Restart is NewGame(4) with its 1001 attempts, and the focus moved to the counter.
    QAction *restart = m_window->findChild<QAction *>(QStringLiteral("Inizio"));
    QBENCHMARK
    {
        restart->trigger();
    }
}

void BenchRules::countedMove()
{
    QBENCHMARK
    {
        tile(m_next)->click();
        std::swap(m_next, m_other);
    }
    QVERIFY(moveCount() > 0);
}

void BenchRules::clickThroughTheEventSystem()
{
    QWindow *handle = m_window->windowHandle();
    QBENCHMARK
    {
        TileButton *button = tile(m_next);
        QTest::mouseClick(handle, Qt::LeftButton, {},
                          button->mapTo(m_window.get(), button->rect().center()));
        std::swap(m_next, m_other);
    }
    QVERIFY(moveCount() > 0);
}

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    BenchRules bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_rules.moc"
