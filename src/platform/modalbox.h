// SPDX-License-Identifier: MIT
// The window of the program's modal message: a QMessageBox that, on Wayland, takes whatever size
// the compositor gives it.
#pragma once

#include <QMessageBox>

class ModalBox : public QMessageBox
{
    Q_OBJECT

public:
    ModalBox(Icon icon, const QString &title, const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Set on Wayland once QMessageBox has sized the box as it showed; from then on the box's size
    // is the compositor's to give and a layout request never fixes it again.
    bool m_sizeLeftToCompositor = false;
};
