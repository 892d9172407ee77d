// SPDX-License-Identifier: MIT
// The real main window, opened on a folder of test pictures with a fixed shuffle, and the ways a
// player reaches it: clicks and keys through the window system, as the platform delivers them.
#pragma once

#include "picturefolder.h"
#include "sequencerandom.h"
#include "ui/tavrin.h"

#include <QKeySequence>
#include <QString>

#include <memory>

class QAction;
class QLineEdit;
class TileButton;

class WindowFixture
{
public:
    // Opens the window; the shuffle draws the given values, then then for ever after.
    explicit WindowFixture(QList<double> shuffle = {}, double then = 0.0);

    TileButton *b(int index) const;
    QLineEdit *counter() const;
    QAction *action(const QString &name) const;
    QString board() const;

    // A click on a widget of the window, or on a menu command, delivered by the window system.
    void click(QWidget *widget) const;
    void click(int tile) const;
    void choose(const QString &command) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    PictureFolder pictures;
    SequenceRandom random;
    std::unique_ptr<Tavrin> window;
};
