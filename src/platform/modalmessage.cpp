// SPDX-License-Identifier: MIT
// The program's modal message.
#include "platform/modalmessage.h"

#include "platform/modalbox.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace ModalMessage {

namespace {

// The title bars of the common window managers: Windows puts the icon left of the caption and
// three 46-pixel buttons right of it; GNOME and KDE centre the caption in the whole bar, so with
// all three of their narrower buttons on one side the caption needs as much room on the other.
// Room for the caption between two rows of three such buttons covers them all, openbox too.
constexpr int captionButtonWidth = 36;
constexpr int captionButtonCount = 3;
constexpr int titleBarMargin = 8;
// Window managers often draw their captions bold and a little larger than the text of a window.
constexpr int titleFontGrowthPercent = 125;

// The width a window needs for its caption to read whole in those title bars.
int captionWidth(const QString &caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text = metrics.horizontalAdvance(caption) * titleFontGrowthPercent / 100;
    return text + 2 * (captionButtonCount * captionButtonWidth + titleBarMargin);
}

} // namespace

void show(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    // Qt breaks lines at LF alone; a CR left behind would draw as a stray mark on some platforms.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    const QString caption = QCoreApplication::applicationName();
    ModalBox box(icon, caption, shown, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    // QMessageBox sizes itself to its text and allows the caption only a few pixels beside it, so
    // a short message leaves the title bar too narrow for "tavrin". A row of its own holding an
    // empty item of the caption's width keeps the box at least that wide whenever it sizes itself.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    Q_ASSERT(grid);
    grid->addItem(new QSpacerItem(captionWidth(caption), 0, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
    box.exec();
}

} // namespace ModalMessage
