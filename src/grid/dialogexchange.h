#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class TOVDataToGrid;
class TOVMain;
class TOVTrack;
class TOVTrain;
class TOVWaggon;
class TPageControl;
class TWagonEditor;

// The eight type and number fields of a train, rows 1 to 4.
struct TTrainNumberFields {
    QString Type[4];
    QString No[4];
};

// Loading the editing dialogs from the train of a grid cell (mode Load) and
// storing them back (mode Store), which redraws the train's row. The train is
// the one of the active tab's track whose GridRow is the row; a row without a
// train loads and stores nothing.
class TDialogExchange {
public:
    enum TMode { Store = 1, Load = 2 };

    TDialogExchange(TOVMain &main, TOVDataToGrid &presenter) : Main(main), Presenter(presenter) { }

    // Returns the train's Type; empty when there is no such object.
    QString ExchangeWaggonDialog(int mode, const TPageControl &pages, TWagonEditor &dialog, int row, int col);
    // `listIndex`: the entry of the locomotive list (-1 none).
    bool ExchangeLocoDialog(int mode, const TPageControl &pages, int &listIndex, int row, int col);
    // False when an exception ended the walk.
    bool ExchangeTimeDialog(int mode, const TPageControl &pages, QString &time, int row);
    bool ExchangeTrainNumberDialog(int mode, const TPageControl &pages, TTrainNumberFields &fields, int row);

    TOVTrain *TrainOfRow(const TPageControl &pages, int row) const;
    TOVWaggon *ObjectAt(const TPageControl &pages, int row, int col, TOVTrain **train = nullptr) const;

private:
    void Redraw(const TPageControl &pages, TOVTrain &train);
    // Puts `train` where its time places it among the others of a track in
    // time order; false where it stays (its place fits, or the track has an
    // order of the user's own).
    static bool MoveToItsTime(TOVTrack &track, TOVTrain &train);
    TOVMain &Main;
    TOVDataToGrid &Presenter;
};

// Time field of the time dialog: "H.MM" or "HH.MM" with a blank for an empty
// position.
namespace TimeField {
// The text after leaving the field: hour 24 becomes 00, a one-digit hour gets
// its 0. False (text unchanged) when hour or minutes are no number, the hour
// is above 24 or the minutes above 59.
bool Normalize(QString &text);
// The message shown when Normalize fails.
QString ConversionMessage(const QString &text);
} // namespace TimeField

// The refusal of the type and number dialog's "&Ok", empty when it may store:
// the first number must be given, and every row with a type needs a number.
QString CheckTrainNumbers(const TTrainNumberFields &fields);

// Rename dialog: the name offered for a track caption ("Gleis 12" -> "12"),
// and the caption of a confirmed entry (empty when the entry is blank).
namespace TrackRename {
QString Offered(const QString &caption);
QString Accepted(const QString &entry);
inline const QString EmptyMessage = QStringLiteral("Das Eingabefeld darf nicht leer sein!");
} // namespace TrackRename

// Zoom window.
namespace ZoomRules {
// Slider position 1..5 to the factor 3.5 .. 1.5; any other 2.5.
double FactorOfPosition(int position);
// Every "Npt" size of the markup times the factor, cut toward zero.
QString ScaleFontSizes(const QString &text, double factor);
// "Vergrösserung:  x2,5" with the locale's decimal separator.
QString FactorText(double factor);
// "Zelle: col+1/row-1", or "Zelle: -/-" for -1.
QString CellCoordText(int col, int row);
} // namespace ZoomRules

// Track-range dialog.
namespace TrackRange {
QStringList Entries(int layout);
// The preview for the chosen entry and letters; empty for no entry.
QString Preview(int layout, int entry, const QString &first, const QString &second);
} // namespace TrackRange

class TGridModel;
namespace ZoomRules {
// The cell the mouse shows: the left cell of a merged cell when that shows
// the same text.
QPoint MouseCell(const TGridModel &grid, int col, int row);
// Shows the source cell magnified in the one cell (0, 0) of `zoom`.
void CopyCell(const TGridModel &source, int col, int row, double factor, TGridModel &zoom);
} // namespace ZoomRules
