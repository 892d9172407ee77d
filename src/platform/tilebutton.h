// SPDX-License-Identifier: MIT
// A push button that shows a picture at the picture's own size and carries a hidden tag text.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

class TileButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TileButton(QWidget *parent = nullptr);

    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag);

    // The very picture last set: QPixmap is shared, so no image is copied either way.
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_tag;
    QPixmap m_picture;
};
