// SPDX-License-Identifier: MIT
// The main window: the board of sixteen tile buttons, the move counter and the two menu commands.
// It builds the layout, loads the pictures, and hands every event to the rules.
#pragma once

#include "game/game.h"
#include "game/gamedisplay.h"
#include "ui/buttoncell.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class CountBox;
class FittedLabel;
class RandomSource;
class TileButton;

class Tavrin : public QMainWindow, private GameDisplay
{
    Q_OBJECT

public:
    // Loads the sixteen pictures from the current folder and shuffles the first game; a picture
    // that cannot be loaded raises a RuntimeError, and the window is never shown.
    explicit Tavrin(RandomSource &random, QWidget *parent = nullptr);
    ~Tavrin() override;

protected:
    bool event(QEvent *event) override;

private:
    // Lets a window test reach the rules behind the window, to put the count next to its limit.
    friend class WindowTestAccess;

    void buildLayout();
    void shareTilePalette();
    void load();
    void describeTiles();

    void showAbout();
    void restart();
    void tileClicked(qint16 index);

    void showMoveCount(const QString &text) override;
    void showMessage(const QString &text) override;

    std::array<TileButton *, Game::cellCount> b{};
    CountBox *TotMosse = nullptr;
    FittedLabel *Label1 = nullptr;
    QAction *Inizio = nullptr;
    QAction *About = nullptr;

    std::array<ButtonCell, Game::cellCount> m_cells;
    std::unique_ptr<Game> m_game;
};
