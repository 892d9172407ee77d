// SPDX-License-Identifier: MIT
// The main window.
#include "ui/tavrin.h"

#include "pictures/picturereader.h"
#include "pictures/pictureset.h"
#include "platform/application.h"
#include "platform/commandbar.h"
#include "platform/countbox.h"
#include "platform/fittedlabel.h"
#include "platform/modalmessage.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "platform/tilebutton.h"
#include "windowiconpixels.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>

#include <algorithm>

namespace {

// The layout is drawn in twips, 15 to a pixel at 96 dots per inch.
constexpr int pixels(int twips)
{
    return twips / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

constexpr QSize clientSize{pixels(3630), pixels(3930)};
constexpr QRect counterRect = twipsRect(2160, 3240, 495, 285);
constexpr QRect labelRect = twipsRect(840, 3270, 1335, 255);

// What a player who started the game where none of its pictures is can do about it: the usual
// cause is a shortcut or a terminal that starts it in another folder.
QString remedyForNoPictures()
{
#ifdef Q_OS_WIN
    return Tavrin::tr("Avvia Tavrin dal menu Start o dalla sua cartella, dove stanno le figure da "
                      "0.jpg a 15.jpg.");
#else
    return Tavrin::tr("Avvia Tavrin dal menu dei giochi, o da una cartella che contenga le figure "
                      "da 0.jpg a 15.jpg.");
#endif
}

bool noneExists(const QStringList &fileNames)
{
    return std::none_of(fileNames.cbegin(), fileNames.cend(),
                        [](const QString &name) { return QFileInfo::exists(name); });
}

QRect tileRect(int index)
{
    const int row = index / Game::side;
    const int column = index % Game::side;
    return twipsRect(600 + 600 * column, 480 + 600 * row, 615, 615);
}

const QColor windowGrey(0xC0, 0xC0, 0xC0);
const QColor labelBlue(0x00, 0x00, 0xC0);

} // namespace

Tavrin::Tavrin(RandomSource &random, QWidget *parent)
    : QMainWindow(parent)
{
    buildLayout();
    std::array<Cell *, Game::cellCount> cells;
    for (int i = 0; i < Game::cellCount; ++i) {
        m_cells[i] = ButtonCell(b[i]);
        // The board starts solved: 1 to 15 in order, the gap last.
        m_cells[i].setLabel(i < Game::cellCount - 1 ? Text::decimalText(i + 1) : QString());
        cells[i] = &m_cells[i];
    }
    GameDisplay &display = *this;
    m_game = std::make_unique<Game>(cells, display, random);

    load();
    TotMosse->setFocus();
}

Tavrin::~Tavrin() = default;

void Tavrin::buildLayout()
{
    setObjectName(QStringLiteral("Tavrin"));
    setWindowTitle(QStringLiteral("Tavrin"));
    // Pixmaps rather than file names: a file name makes QIcon look for icon-engine plugins. The
    // pixels are the program's own, so no PNG is decoded at start-up.
    QIcon icon;
    for (const WindowIconPixels::Image &image : WindowIconPixels::images) {
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels),
                                                 image.side, image.side, QImage::Format_ARGB32)));
    }
    setWindowIcon(icon);

    // The client area has no layout manager: the controls keep their places whatever the size.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette grey = client->palette();
    grey.setColor(QPalette::Window, windowGrey);
    client->setPalette(grey);
    client->setAutoFillBackground(true);

    for (int i = 0; i < Game::cellCount; ++i) {
        b[i] = new TileButton(client);
        b[i]->setObjectName(QStringLiteral("b(%1)").arg(i));
        b[i]->setGeometry(tileRect(i));
    }
    shareTilePalette();

    TotMosse = new CountBox(QStringLiteral("0"), client);
    TotMosse->setObjectName(QStringLiteral("TotMosse"));
    TotMosse->setGeometry(counterRect);
    // The program writes the count; a typed count would be a false one.
    TotMosse->setReadOnly(true);
    TotMosse->setAccessibleName(tr("Mosse effettuate"));

    // The default font of some desktops is too large for the fixed layout; the label shrinks its
    // text there rather than cut it off. The counter fits its own font to the count it shows.
    Label1 = new FittedLabel(tr("Mosse effettuate"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(labelRect);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, labelBlue);
    Label1->setPalette(blue);
    // The counter box overlaps the label's last pixel and is drawn over it.
    Label1->stackUnder(TotMosse);

    setTabOrder(TotMosse, b[0]);
    for (int i = 1; i < Game::cellCount; ++i)
        setTabOrder(b[i - 1], b[i]);

    setMenuBar(new CommandBar(this));
    Inizio = menuBar()->addAction(tr("&Ricomincia"));
    Inizio->setObjectName(QStringLiteral("Inizio"));
    About = menuBar()->addAction(tr("&?"));
    About->setObjectName(QStringLiteral("About"));

    connect(Inizio, &QAction::triggered, this,
            [this] { Application::runHandler([this] { restart(); }); });
    connect(About, &QAction::triggered, this,
            [this] { Application::runHandler([this] { showAbout(); }); });
    for (int i = 0; i < Game::cellCount; ++i) {
        connect(b[i], &QPushButton::clicked, this,
                [this, i] { Application::runHandler([this, i] { tileClicked(qint16(i)); }); });
    }

    setCentralWidget(client);
    // The window's layout gives the bar its height for the window's width, which the Windows
    // styles make a pixel taller than the bar's size hint.
    resize(clientSize.width(), clientSize.height() + menuBar()->heightForWidth(clientSize.width()));
}

void Tavrin::shareTilePalette()
{
    // The style keeps a button's bevel under its palette's identity. A child that inherits a set
    // palette is given a copy of its own, so sixteen inheriting tiles would draw sixteen bevels;
    // a palette that sets every colour is kept as it is, so the tiles given one share it. It is
    // the very palette a tile inherits, so they look as they would.
    b[0]->setPalette(QPalette());
    QPalette shared = b[0]->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorGroup = QPalette::ColorGroup(group);
            const auto colorRole = QPalette::ColorRole(role);
            shared.setBrush(colorGroup, colorRole, shared.brush(colorGroup, colorRole));
        }
    }
    for (TileButton *tile : b)
        tile->setPalette(shared);
}

bool Tavrin::event(QEvent *event)
{
    // A new desktop palette reaches every widget that inherits one, but not the tiles, which
    // hold a copy; they take theirs again once the others have theirs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        QMetaObject::invokeMethod(this, &Tavrin::shareTilePalette, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void Tavrin::load()
{
    // The pictures reach their buttons once every file is read; the first failure ends it.
    QStringList fileNames;
    for (int i = 0; i < Game::cellCount; ++i)
        fileNames.append(Text::decimalText(i) + QStringLiteral(".jpg"));
    const PictureSet::Result pictures =
        PictureSet::read(fileNames, PictureRequest::centre(PictureReader::keptSide));
    if (pictures.refused >= 0) {
        QString report = PictureReader::refusal(fileNames[pictures.refused], pictures.problem);
        if (noneExists(fileNames))
            report += QStringLiteral("\n\n") + remedyForNoPictures();
        throw RuntimeError(report);
    }
    for (int i = 0; i < Game::cellCount; ++i)
        b[i]->setPicture(QPixmap::fromImage(pictures.images[i]));
    m_game->startUp();
    describeTiles();
}

void Tavrin::describeTiles()
{
    for (ButtonCell &cell : m_cells)
        cell.describe();
}

void Tavrin::showAbout()
{
    const QString credit = tr("Tavrin, il gioco delle quindici tessere");
    const QString address = QStringLiteral("tavrin@example.org");
    ModalMessage::show(this, QStringLiteral("       ") + credit + QStringLiteral("\r\n") + address);
}

void Tavrin::restart()
{
    m_game->restart();
    describeTiles();
    TotMosse->setFocus();
}

void Tavrin::tileClicked(qint16 index)
{
    m_game->MoveTile(index);
    describeTiles();
}

void Tavrin::showMoveCount(const QString &text)
{
    TotMosse->setText(text);
}

void Tavrin::showMessage(const QString &text)
{
    // The rules are still at work, but a screen reader may read the board while the box is up.
    describeTiles();
    ModalMessage::show(this, text);
}
