// SPDX-License-Identifier: MIT
// A menu bar of commands without menus.
#include "platform/commandbar.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyleOptionMenuItem>

CommandBar::CommandBar(QWidget *parent)
    : QMenuBar(parent)
{}

void CommandBar::keyPressEvent(QKeyEvent *event)
{
    // The bar holds the keyboard focus only between an Alt tap and the key that ends it. There
    // QMenuBar would only highlight a command whose access key is pressed, as if to open its menu,
    // and would run a command on Enter before giving the focus back.
    QAction *command = hasFocus() ? commandFor(*event) : nullptr;
    if (!command) {
        QMenuBar::keyPressEvent(event);
        return;
    }
    // Leave the bar first, as Esc does, so that the command finds the focus where the player left
    // it, and a box it opens gives the focus back there.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QMenuBar::keyPressEvent(&escape);
    event->accept();
    command->trigger();
}

void CommandBar::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    // Styles such as Fusion highlight only a command whose menu is open; a player who tapped Alt
    // is to see which command Enter would run.
    if (hasFocus() && action == activeAction())
        option->state |= QStyle::State_Sunken;
}

QAction *CommandBar::commandFor(const QKeyEvent &event) const
{
    const auto runs = [](const QAction *action) {
        return action && !action->menu() && action->isVisible() && action->isEnabled();
    };
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
                       event.key() == Qt::Key_Space;
    if (enter)
        return runs(activeAction()) ? activeAction() : nullptr;

    // Shift is how many layouts type an access key such as "?"; Ctrl or Meta make another key.
    if (event.text().size() != 1 || event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return nullptr;
    const QKeySequence pressed(
        QKeyCombination(Qt::AltModifier, Qt::Key(event.text().at(0).toUpper().unicode())));
    for (QAction *action : actions()) {
        if (runs(action) && QKeySequence::mnemonic(action->text()) == pressed)
            return action;
    }
    return nullptr;
}
