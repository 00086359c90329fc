#pragma once

#include "model/gridselection.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class TGridModel;
class TOVTrack;

// Which commands the cell pop-up and the tab pop-up offer for a clicked cell
// or tab, and which editor a cell opens. Commands are named by their action
// names ("DeleteTrain", "CopyCellText", ...).
namespace CommandState {

// The shown entries of the cell pop-up in menu order. The cut, copy and paste
// entries are named by the object commands; when the cell-text commands are
// bound to them, they follow the enabling of "CutCellText" and so on. The two
// end-marking entries ("MarkLeftEnd", "MarkRightEnd") are not among them: they
// sit in the submenu after "AdjustTrain", which is enabled as a whole.
const QStringList &CellPopupCommands();
// The eight entries that act on whole trains.
const QStringList &TrainCommands();

struct TCellMenuState {
    // Commands whose pop-up entries are enabled; all others are disabled.
    QSet<QString> Enabled;
    // Set when the click decided what the cut, copy and paste entries carry:
    // true for the cell-text commands, false for the object commands.
    std::optional<bool> TextCommandsBound;
    // Set when the click decided the submenu "Zugausrichtung für Druck":
    // whether it is enabled, and which end carries the check mark.
    std::optional<bool> AlignmentMenuEnabled;
    bool LeftEndChecked = true;
};

// A left or middle click without Ctrl on (col, row) of `grid`, with the
// selection as the click left it.
TCellMenuState CellClicked(const TGridModel &grid, int col, int row, const TGridSelection &sel);
// A right click with Ctrl: only the train entries.
TCellMenuState TrainEntriesOnly();

struct TTabMenuState {
    bool RenameEnabled = false;
    bool DeleteEnabled = false;
};
// The tab pop-up for the tab `caption`; `track` is the track of that tab.
TTabMenuState TabPopup(const QString &caption, const TOVTrack *track);
// Whether the track entries of the main menu are offered on tab `caption`.
bool TrackEntriesEnabled(const QString &caption);

enum class TCellEditor {
    None,
    Time,           // column 1
    TrainNumber,    // column 2
    Remarks,        // columns 3 and 4
    Destination,    // columns 5 and 6
    LocoSymbol,     // an object cell showing a head symbol
    Waggon,         // any other object cell with a text
    ShowcaseFormat, // showcase page, rows after 12
    OrderNumber,    // showcase page, rows up to 7
};
struct TCellEditorTarget {
    TCellEditor Editor = TCellEditor::None;
    int Col = 0; // for objects the first column of a long object
    int Row = 0;
};
// The editor that a double click, Enter or "Objekt b&earbeiten" opens for
// (col, row) of the grid on tab `caption`. Track rows without a train open
// nothing.
TCellEditorTarget CellEditor(const QString &caption, const TGridModel &grid, int col, int row);

} // namespace CommandState
