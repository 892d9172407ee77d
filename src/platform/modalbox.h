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
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void allowGrowth();
};
