// SPDX-License-Identifier: MIT
// tavrin-tiles --play: a photo becomes a set of its own, and the game starts on it.
#pragma once

#include <QCoreApplication>
#include <QString>

class PlayCommand
{
    Q_DECLARE_TR_FUNCTIONS(PlayCommand)

public:
    // The game to start, and the folder that holds the sets made from photos: empty when the
    // system names no data folder, which every photo is refused for.
    PlayCommand(const QString &game, const QString &setsFolder);

    // Plays the photo, or the one the player chooses in a dialog when it is empty. 0 once the game
    // has started, or when the player chose no photo; 1 after a message box has said, in the
    // game's words and naming the photo, why it cannot be played. What fails leaves nothing
    // written.
    int run(const QString &photo) const;

    // The command as the player's desktop starts it, once the application stands: the
    // application bears the game's name, whose data folder holds the sets, and the game is the
    // one this program belongs to.
    static PlayCommand forPlayer();

    // tavrin-tiles --play [IMMAGINE] from its command line: the application, in the game's words
    // and Qt's own Italian ones, then forPlayer().run(). A photo whose name is not UTF-8 is refused
    // in a box, as one that cannot be played; a wrong usage, which only a terminal gives, is told
    // there, with the exit status 2.
    static int runCommandLine(int argc, char *argv[]);

private:
    QString play(const QString &photo) const;
    // Says why the photo cannot be played, on the terminal and in a box; 1.
    static int refuse(const QString &photo, const QString &problem);

    QString m_game;
    QString m_setsFolder;
};
