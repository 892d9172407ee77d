// SPDX-License-Identifier: MIT
// What the X server shows the player.
#include "xscreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace XScreen {

namespace {

enum class Ending { Any, Success };

// A look at the screen takes well under a second; one that takes longer than this is said, so
// that a failing wait shows whether the screen never showed what it waited for or the looks came
// too slowly to see it.
constexpr qint64 slowLook = 5000;

// What the program wrote; a program that does not finish, or that fails where it must succeed,
// ends the test.
QByteArray run(const QString &program, const QStringList &arguments, Ending ending = Ending::Any)
{
    QElapsedTimer took;
    took.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not run to its end", qPrintable(program));
    if (took.elapsed() > slowLook)
        qWarning("%s took %lld ms", qPrintable(program), took.elapsed());
    if (ending == Ending::Success && process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
               process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// The hexadecimal form the X tools take after -id: 20971527 becomes "0x1400007".
QString windowId(WId window)
{
    return QStringLiteral("0x%1").arg(quint64(window), 0, 16);
}

// Picks out signed decimal numbers in order, so "4, 4, 24, 5" gives four entries and text without
// digits an empty list.
QList<int> numbers(const QString &text)
{
    QList<int> found;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        found.append(match.captured().toInt());
    return found;
}

// Takes the first case-sensitive match of the label followed directly by a colon. A missing field
// gives -1, which a coordinate may also be.
int xwininfoField(const QString &output, const QString &field)
{
    const QRegularExpression line(QRegularExpression::escape(field) +
                                  QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = line.match(output);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Compares red, green and blue separately and ignores alpha: 192 against 232 passes, 192 against
// 233 does not.
bool near(QRgb a, QRgb b)
{
    constexpr int tolerance = 40;
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

bool isManagedDesktop()
{
    // Only on the xcb platform is a WId an X window id that xprop and xwininfo can look up.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return false;
    const QString output = QString::fromUtf8(
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}));
    return output.contains(QStringLiteral("window id"));
}

QString property(WId window, const QString &name)
{
    const QString output = QString::fromUtf8(
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(window), name}));
    // Cuts at the first "=", so any later one stays in the value. Strings keep the quotes xprop
    // prints, which is why callers compare with "\"tavrin\"".
    const qsizetype equals = output.indexOf(u'=');
    if (equals < 0)
        return {};
    return output.mid(equals + 1).trimmed();
}

QRect geometry(WId window)
{
    const QString output = QString::fromUtf8(
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(window)}));
    return {xwininfoField(output, QStringLiteral("Absolute upper-left X")),
            xwininfoField(output, QStringLiteral("Absolute upper-left Y")),
            xwininfoField(output, QStringLiteral("Width")),
            xwininfoField(output, QStringLiteral("Height"))};
}

QMargins frameExtents(WId window)
{
    const QList<int> extents = numbers(property(window, QStringLiteral("_NET_FRAME_EXTENTS")));
    if (extents.size() != 4)
        return {};
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // "4, 4, 24, 5" must give a top of 24.
    return {extents[0], extents[2], extents[1], extents[3]};
}

WId activeWindow()
{
    const QString output = QString::fromUtf8(run(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    const QRegularExpressionMatch match = id.match(output);
    // 0 stands for no active window and so matches no real one.
    return match.hasMatch() ? WId(match.captured().toULongLong(nullptr, 16)) : 0;
}

QList<WId> windowsOf(qint64 process)
{
    const QString clients = QString::fromUtf8(run(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")}));
    QList<WId> found;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch &match : id.globalMatch(clients)) {
        const WId window = WId(match.captured().toULongLong(nullptr, 16));
        // A window without the property yields an empty list and is left out.
        if (numbers(property(window, QStringLiteral("_NET_WM_PID"))) == QList<int>{int(process)})
            found.append(window);
    }
    return found;
}

QRect onScreen(const QWidget *widget, const QRect &part)
{
    const QWidget *window = widget->window();
    const QPoint client = geometry(window->winId()).topLeft();
    // With the client area at (100, 50) and the widget at (10, 20) inside it, the part's own (0,
    // 0) lands on (110, 70).
    return part.translated(client + widget->mapTo(window, QPoint(0, 0)));
}

QImage grab(const QRect &area)
{
    // ImageMagick's geometry form: 300 by 30 pixels at (10, 20) is "300x30+10+20".
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(area.x())
                             .arg(area.y());
    QImage image = QImage::fromData(
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                       QStringLiteral("-crop"), crop, QStringLiteral("png:-")}));
    // Output that does not decode stays a null image here. Otherwise the fixed format leaves no
    // transparency to compare.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage titleBar(WId window)
{
    const QRect client = geometry(window);
    const QMargins frame = frameExtents(window);
    // No frame yet means a null image, which lets polling callers try again.
    if (frame.top() <= 0)
        return {};
    // A client area 300 wide at (104, 74) in a frame of 4 left, 24 top and 4 right gives a strip
    // of 308 by 24 at (100, 50).
    return grab(QRect(client.left() - frame.left(), client.top() - frame.top(),
                      client.width() + frame.left() + frame.right(), frame.top()));
}

QImage captionPixels(const QImage &withCaption, const QImage &withoutCaption)
{
    // Pictures of different sizes cannot be compared pixel by pixel; this also catches one null
    // picture.
    if (withCaption.size() != withoutCaption.size())
        return {};
    // Starts null, so the first differing pixel becomes the whole rectangle and later ones stretch
    // it.
    QRect changed;
    for (int y = 0; y < withCaption.height(); ++y) {
        for (int x = 0; x < withCaption.width(); ++x) {
            if (!near(withCaption.pixel(x, y), withoutCaption.pixel(x, y)))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed.isEmpty() ? QImage() : withCaption.copy(changed);
}

namespace {

// The pixels a place is first tried at: those unlike the part's commonest colour, its face,
// spread over it, then a few spread over the whole part. An even grid alone is not enough: a box
// whose face is the grey of the screen around it has its grid all on that grey, which matched at
// thousands of places, each then compared far into the box before failing; one look at a screen
// where the box was not took two minutes in the sanitizer build on a busy core.
QList<QPoint> probesOf(const QImage &part)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x)
            ++counts[part.pixel(x, y)];
    }
    const QRgb face = std::max_element(counts.cbegin(), counts.cend()).key();
    QList<QPoint> unlike;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (!near(part.pixel(x, y), face))
                unlike.append(QPoint(x, y));
        }
    }
    constexpr int probesAcross = 8;
    constexpr int probeCount = probesAcross * probesAcross;
    QList<QPoint> probes;
    for (int i = 0; i < probeCount && !unlike.isEmpty(); ++i)
        probes.append(unlike.at((unlike.size() - 1) * i / (probeCount - 1)));
    for (int row = 0; row < probesAcross; ++row) {
        for (int column = 0; column < probesAcross; ++column)
            probes.append(QPoint((part.width() - 1) * column / (probesAcross - 1),
                                 (part.height() - 1) * row / (probesAcross - 1)));
    }
    return probes;
}

} // namespace

std::optional<QPoint> find(const QImage &picture, const QImage &part)
{
    if (part.isNull())
        return std::nullopt;
    // A place matches only where every pixel does; it is compared whole only where all the
    // probes match, which at most places one of the first few does not.
    const QList<QPoint> probes = probesOf(part);
    const auto sameAt = [&](int left, int top, int x, int y) {
        return near(picture.pixel(left + x, top + y), part.pixel(x, y));
    };
    for (int top = 0; top + part.height() <= picture.height(); ++top) {
        for (int left = 0; left + part.width() <= picture.width(); ++left) {
            bool same = std::all_of(probes.cbegin(), probes.cend(), [&](const QPoint &probe) {
                return sameAt(left, top, probe.x(), probe.y());
            });
            for (int y = 0; same && y < part.height(); ++y) {
                for (int x = 0; same && x < part.width(); ++x)
                    same = sameAt(left, top, x, y);
            }
            if (same)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

bool contains(const QImage &picture, const QImage &part)
{
    return find(picture, part).has_value();
}

void xdotool(const QStringList &arguments)
{
    // xdotool gives up at an X error between a key's press and its release, say when the key
    // closes its window, and leaves the key held on the server, whose autorepeat then presses it
    // into every window shown after: a box that Return closes closes as soon as it maps. Such a
    // run is the test's fault, said at once rather than seen as a lost window later.
    run(QStringLiteral("xdotool"), arguments, Ending::Success);
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    // A look at the screen runs programs and searches its pixels, which on a loaded machine
    // takes seconds: a wait gives up only once its time has passed and it has looked often
    // enough to see a change come and settle, however slowly each look comes.
    constexpr int fewestLooks = 10;
    QDeadlineTimer deadline(milliseconds);
    QElapsedTimer took;
    for (int looks = 1;; ++looks) {
        took.start();
        const bool seen = condition();
        if (took.elapsed() > slowLook)
            qWarning("a look at the screen took %lld ms", took.elapsed());
        if (seen)
            return true;
        if (deadline.hasExpired() && looks >= fewestLooks)
            return false;
        QTest::qWait(50);
    }
}

} // namespace XScreen
