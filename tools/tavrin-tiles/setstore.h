// SPDX-License-Identifier: MIT
// The sets that tavrin-tiles --play makes from the player's photos, one folder each.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

// A folder of sets named after what they show, so that one photo makes one set however often it
// is played. A set appears whole or not at all, and one found broken is made again. Only the newest
// sets stay: making one deletes the oldest beyond their number, passing over any a game is playing
// in. Every run that makes or deletes a set holds the store's lock, so runs at the same time cannot
// undo each other's work.
class SetStore
{
    Q_DECLARE_TR_FUNCTIONS(SetStore)

public:
    // How many sets stay, the one just made or played included.
    static constexpr int kept = 32;

    explicit SetStore(const QString &root);
    ~SetStore();

    SetStore(const SetStore &) = delete;
    SetStore &operator=(const SetStore &) = delete;

    struct Placed
    {
        QString folder; // the set's folder, or empty when there is none
        QString error;  // what went wrong, or the empty text
    };

    // The set of these pieces: the one made before, which counts as the newest from now on, or
    // one made now. The store stays locked until its end, so that no other run deletes the set
    // before a game has started in it.
    Placed place(const QList<QImage> &pieces);

    // The folder name of the set of these pieces: it follows from their pixels alone.
    static QString nameOf(const QList<QImage> &pieces);
    // True when the set's sixteen pictures are all there and the game reads each whole.
    static bool isWhole(const QString &folder);

private:
    QString lock();
    void clearLeftovers() const;
    void prune(const QString &made) const;
    // Deletes the set unless a game plays in it; true when it is gone.
    bool remove(const QString &name) const;

    QString m_root;
    std::unique_ptr<QLockFile> m_lock;
};
