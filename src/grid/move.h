#pragma once

#include "model/ownedlist.h"
#include "model/waggon.h"

#include <QString>

#include <functional>

class TGridModel;
class TOVDataToGrid;
class TOVTrack;
class TOVTrain;
class TPageControl;
struct TGridSelection;

// Pushes the selected objects of one or several trains one column left or
// right, or whole trains one row up or down. A horizontal move shifts the
// picked objects inside their train, or the whole train when the selection
// reaches its end (or spans several rows); the selection follows the moved
// objects so the command can be repeated.
class TOVMove {
public:
    enum TDirection { Right = 0, Left = 1, Up = 2, Down = 3 };
    // Kinds of ShowMoveMessage.
    enum TMessage { BorderRefusal = 1, BadSelection = 3 };

    explicit TOVMove(TOVDataToGrid &presenter);

    TGridModel *Grid = nullptr;
    TOVTrack *Track = nullptr;
    TOVTrain *Train = nullptr;
    int FirstIndex = -1;
    int LastIndex = -1;
    TOwnedList<TOVWaggon> Picked;
    bool Warned = false;

    // Moves the objects of the selection by `step` in `direction` and updates
    // the selection. False when a train at the border refused (the trains
    // already moved stay moved, the selection is kept) or the move failed.
    bool MoveMarked(TGridModel &grid, TOVTrack &track, int step, int direction, int &selColFrom, int &selColTo,
                    int &selRowFrom, int &selRowTo);
    // BorderRefusal (once per move) or BadSelection.
    void ShowMoveMessage(int kind);

    TOVDataToGrid &Presenter;

private:
    bool WholeTrainMoves(int direction, bool severalRows) const;
    void ClearMarks();
};

// The process's move engine, made on first use for `presenter` and made anew
// when asked for another presenter (tests run several).
TOVMove &OVMove(TOVDataToGrid &presenter);

// The main window's one-step commands (move left, right, train up, down):
// the selection checks with their messages, then one move on the active track.
// True when the objects moved.
bool MoveObjectsCommand(TOVMove &move, TPageControl &pages, TGridSelection &selection, int direction);

// Asks for the number of columns to move; the text names the direction
// ("nach links", "nach rechts"). 0 when cancelled.
using TShiftCountPrompt = std::function<int(const QString &directionText)>;

// The several-positions commands: asks for a count and moves that many times,
// stopping at the first refusal. Returns the number of moves made.
int MoveObjectsMultipleCommand(TOVMove &move, TPageControl &pages, TGridSelection &selection, int direction,
                               const TShiftCountPrompt &askCount);
