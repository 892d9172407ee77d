// SPDX-License-Identifier: MIT
// A display that writes down what the rules showed, in order.
#pragma once

#include "game/gamedisplay.h"

#include <QStringList>

class RecordingDisplay final : public GameDisplay
{
public:
    void showMoveCount(const QString &text) override
    {
        count = text;
        events.append(QStringLiteral("count ") + text);
    }
    void showMessage(const QString &text) override
    {
        events.append(QStringLiteral("message ") + text);
    }

    // Filters the shared event list, so messages keep the order they were shown in and counts drop
    // out.
    QStringList messages() const
    {
        QStringList shown;
        for (const QString &event : events) {
            // The prefix, space included, is 8 characters long, which is what mid(8) cuts off;
            // change both together.
            if (event.startsWith(QStringLiteral("message ")))
                shown.append(event.mid(8));
        }
        return shown;
    }

    QString count;
    QStringList events;
};
