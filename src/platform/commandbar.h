// SPDX-License-Identifier: MIT
// A menu bar of commands that run at once, with no menus under them, chosen from the keyboard
// either way a player of Windows does: Alt held with the access key, or Alt tapped and released,
// then the access key (or the arrows to a command and Enter).
#pragma once

#include <QMenuBar>

class CommandBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit CommandBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    QAction *commandFor(const QKeyEvent &event) const;
};
