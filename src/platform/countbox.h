// SPDX-License-Identifier: MIT
// A one-line box that shows a count, in the largest font up to its own at which a count of that
// many digits fits it whole: short counts read at the window's size, long ones shrink to fit.
#pragma once

#include "platform/countfonts.h"

#include <QLineEdit>

#include <optional>

class CountBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit CountBox(const QString &count, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCount();
    QSize textRoom() const;

    QFont m_font;
    std::optional<CountFonts> m_fonts;
};
