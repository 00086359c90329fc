/*
 * Carries out the track commands on the data set and the grid. Trains move between tracks and are
 * sorted by time. Objects are cut, copied, pasted, mirrored, inserted or deleted inside one train,
 * and length markers are placed against fixed widths. Most operations first resolve the active
 * track with FindTrack and the row's train with FindTrain, which show their own error dialog, then
 * change the model and redraw that train. The object clipboard in Main is shared by cut, copy,
 * paste and mirror, and most operations turn exceptions into a failing return value.
 */
#include "trackoperations.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "pagecontrol.h"

#include "model/dialogs.h"
#include "model/ovmain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString TrackError = QStringLiteral("Fehler beim Ermitteln des Gleises.");
const QString TrainError = QStringLiteral("Fehler beim Ermitteln des Zugs.");
const QString DeletedTrains = QStringLiteral("gelöschte Züge");

// Poster widths of the remark and direction columns in screen pixels.
constexpr double W1 = 211.68021168;
constexpr double W2 = 396.9003969;
constexpr double W3 = 608.58060858;

// Sums the lengths of the first `count` objects. A count beyond the list stops at its end, and 0
// gives 0.
int SumOfLengths(const TOVTrain &train, int count)
{
    int sum = 0;
    for (int i = 0; i < count && i < train.Waggons.Count(); ++i)
        sum += train.Waggons[i]->Length;
    return sum;
}

// Heads and arrows point the other way once a stretch is reversed.
QString MirroredCode(const QString &type)
{
    // Each pair maps both ways; codes outside the table come back unchanged.
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("v"), QStringLiteral("t")},
        {QStringLiteral("q"), QStringLiteral("r")},
        {QStringLiteral("&lt;"), QStringLiteral(">")},
        {QStringLiteral("Ä"), QStringLiteral("Ü")},
    };
    for (const auto &pair : pairs) {
        if (type == pair.first)
            return pair.second;
        if (type == pair.second)
            return pair.first;
    }
    return type;
}

// Takes an object out of its train; the train no longer points at it.
std::unique_ptr<TOVWaggon> TakeObject(TOVTrain &train, const TOVWaggon *object)
{
    // Clearing CurrentWaggon first keeps the train from pointing at an object the caller now owns
    // or destroys.
    if (train.CurrentWaggon == object)
        train.CurrentWaggon = nullptr;
    return train.Waggons.Take(object);
}

// Keeps the user's object clipboard aside while an operation works with its
// own and puts it back however the operation ends.
class TClipboardAside {
public:
    // The user's clipboard moves into Kept and Main gets a fresh, empty train, so the operation's
    // cut cannot overwrite it.
    explicit TClipboardAside(TOVMain &main) : Main(main), Kept(std::move(main.WaggonClipboard))
    {
        Main.WaggonClipboard = std::make_unique<TOVTrain>();
    }
    // Runs on normal exit and on exception alike, putting the kept clipboard back and dropping the
    // working one.
    ~TClipboardAside() { Main.WaggonClipboard = std::move(Kept); }
    // Copying is deleted because every copy would restore the clipboard again when destroyed.
    TClipboardAside(const TClipboardAside &) = delete;
    TClipboardAside &operator=(const TClipboardAside &) = delete;

private:
    TOVMain &Main;
    std::unique_ptr<TOVTrain> Kept;
};

// The marker stands at the widest text of the track, or further out where
// the editor asks for more room.
int MarkerPosition(int widest, int requested)
{
    // Example: widest 150 with requested 180 gives 180; requested 100 or -1 gives 150.
    return requested == -1 || widest >= requested ? widest : requested;
}

void WarnTextCut(TLengthMarkers &markers)
{
    markers.Pen = TLengthMarkers::Red;
    markers.Warning = TLengthMarkers::TextCut;
    markers.WarningText = QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!");
}

} // namespace

const QString TTrackOperations::RecycleTrackName = QStringLiteral("Gleis gelöschte Züge");
const QString TTrackOperations::DeleteTargetName = QStringLiteral("gelöschte Züge");

TTrackOperations::TTrackOperations(TOVDataToGrid &presenter) : Presenter(presenter), Main(presenter.Main)
{
}

// ---------------------------------------------------------------- lookups

TOVTrain *TTrackOperations::TrainOfRow(const TOVTrack &track, int row)
{
    const TGridModel *grid = TOVDataToGrid::GridOf(track);
    // Rows 0 and 1 never yield a train.
    if (!grid || row < 2)
        return nullptr;
    TOVTrain *train = grid->Train(0, row);
    // A row whose train has left the track refers to nothing.
    return train && track.Trains.IndexOf(train) >= 0 ? train : nullptr;
}

TOVWaggon *TTrackOperations::StartObject(const TOVTrain &train, int col)
{
    // Columns before the train's begin count as its first column.
    col = std::max(col, train.TrainBeginIndex);
    if (TOVWaggon *object = train.WaggonAtColumn(col))
        return object;
    // A column with no object of its own may be the second half of a long object. Example: a
    // length-2 wagon at column 9 is also returned for column 10.
    if (col > train.TrainBeginIndex) {
        TOVWaggon *before = train.WaggonAtColumn(col - 1);
        if (before && before->Length >= 2)
            return before;
    }
    return nullptr;
}

TOVTrack *TTrackOperations::FindTrack(const TPageControl &pages) const
{
    TOVTrack *track = Presenter.ActiveTrack(pages);
    // The error dialog is shown here, so every caller can simply return on null.
    if (!track)
        Dialogs().Error({TrackError});
    return track;
}

TOVTrain *TTrackOperations::FindTrain(const TOVTrack &track, int row) const
{
    TOVTrain *train = TrainOfRow(track, row);
    if (!train)
        Dialogs().Error({TrainError});
    return train;
}

void TTrackOperations::Redraw(const TOVTrack &track, TOVTrain &train)
{
    if (TGridModel *grid = TOVDataToGrid::GridOf(track))
        Presenter.RedrawTrain(*grid, train, train.GridRow);
}

bool TTrackOperations::RowIsSelected(const TGridModel *grid, int row)
{
    try {
        // A null grid counts as not selected. An exception from the grid is reported and also
        // counts as not selected.
        return grid && grid->IsRowSelected(row);
    } catch (const std::exception &) {
        Dialogs().Error({QStringLiteral("Fehler beim Prüfen der aktuellen Zeile!")});
        return false;
    }
}

bool TTrackOperations::IsValidFileText(const QString &text)
{
    static const QString allowed =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZöäüÖÄÜß-_ .()1234568790");
    // Every character must be in the allowed set. An empty text passes, because all_of over an
    // empty range is true.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return allowed.contains(c); });
}

// ---------------------------------------------------------------- trains

bool TTrackOperations::MoveTrainsDirectly(TPageControl &pages, const QList<TTrackEntry> &entries, bool copy)
{
    TOVTrack *source = FindTrack(pages);
    if (!source)
        return false;
    // The callback lets the moving code create a track by name, with the active track's header
    // rows and a new tab.
    return ::MoveTrainsDirectly(Main.DataSet, *source, entries, copy,
                                [this, &pages, source](const QString &name) { return CreateTrack(pages, *source, name); });
}

TOVTrack *TTrackOperations::CreateTrack(TPageControl &pages, const TOVTrack &source, const QString &name)
{
    auto track = std::make_unique<TOVTrack>();
    track->SetHeader(source.Row1, source.Row2, name);
    TGridModel *grid = Presenter.AddTrackTab(pages, name);
    // When no tab can be added, the new track is freed with its unique pointer before the data set
    // sees it, and null is returned.
    if (!grid)
        return nullptr;
    track->Grid = grid;
    return Main.DataSet.AddTrack(std::move(track));
}

bool TTrackOperations::MoveTrains(TPageControl &pages, int firstRow, bool onlySelected, bool redrawNow,
                                  const QString &targetName, bool copy, int lastRow)
{
    try {
        QString name = targetName;
        // The name "0" asks the user. Cancelling either prompt returns true, so the caller treats
        // it as done with nothing moved.
        if (name == QLatin1String("0")) {
            const QString caption = QStringLiteral("Züge verschieben");
            QString answer;
            if (!Dialogs().InputQuery(
                    caption, QStringLiteral("Bitte geben Sie einen Gleisnamen ein:\n('z' für Zugspeicher)"), answer))
                return true;
            // A blank answer asks again until a non-blank name comes or the user cancels.
            while (TrimText(answer).isEmpty())
                if (!Dialogs().InputQuery(
                        caption,
                        QStringLiteral("Gleisname zwingend erforderlich, bitte geben Sie einen Gleisnamen ein:"),
                        answer))
                    return true;
            name = answer;
        } else if (TrimText(name).isEmpty()) {
            return false;
        }
        name = NormalizeTrackName(name);

        TOVTrack *source = FindTrack(pages);
        if (!source)
            return false;
        TOVTrack *target = Main.DataSet.TrackByName(name);
        // An unknown name creates the track together with its tab.
        if (!target)
            target = CreateTrack(pages, *source, name);
        if (!target)
            return false;

        int targetPage = -1;
        int sourcePage = -1;
        // Scanning from the last page and keeping the first hit finds the last page with each
        // caption. Captions are compared trimmed.
        for (int i = pages.PageCount() - 1; i >= 0; --i) {
            const QString caption = TrimText(pages.Caption(i));
            if (targetPage < 0 && caption == TrimText(name))
                targetPage = i;
            if (sourcePage < 0 && caption == TrimText(source->No))
                sourcePage = i;
        }

        // Trains leave for good only when both source and target carry the deleted-trains name;
        // they are then destroyed instead of appended.
        const bool deleteForGood = source->No.contains(DeletedTrains) && name.contains(DeletedTrains);
        bool asked = false;
        std::vector<TOVTrain *> leaving; // moved away or destroyed, with their rows
        std::vector<int> leavingRows;
        TGridModel *sourceGrid = TOVDataToGrid::GridOf(*source);
        for (int row = firstRow; row <= lastRow; ++row) {
            if (onlySelected && !RowIsSelected(sourceGrid, row))
                continue;
            TOVTrain *train = TrainOfRow(*source, row);
            if (!train)
                continue;
            // In delete mode the question comes once, at the first train found. A No stops the
            // scan before any train is collected.
            if (deleteForGood) {
                if (!asked) {
                    asked = true;
                    if (!Dialogs().AskYesNo({QStringLiteral("Wollen Sie den markierten Zug / Züge wirklich löschen?")}))
                        break;
                }
            } else if (copy) {
                // Copies go straight to the target and leave the source untouched. Copy has no
                // effect in delete mode, which is tested first.
                target->Trains.Append(train->CopyWhole());
                continue;
            } else if (target == source) {
                continue; // already there
            }
            leaving.push_back(train);
            leavingRows.push_back(row);
        }

        // Trains are taken out only after the scan, so TrainOfRow still finds every row's train
        // during it. A leaving current train is unset first.
        for (TOVTrain *train : leaving) {
            if (source->CurrentTrain == train)
                source->CurrentTrain = nullptr;
            std::unique_ptr<TOVTrain> taken = source->Trains.Take(train);
            if (!deleteForGood)
                target->Trains.Append(std::move(taken));
        }
        // From the bottom up, so the rows still to remove keep their numbers.
        if (sourceGrid)
            for (size_t i = leavingRows.size(); i-- > 0;)
                sourceGrid->RemoveRows(leavingRows[i], leavingRows[i]);

        // Time order, as text without regard to case; equal times keep their
        // order. The trains stay in the list while it is reordered.
        std::vector<TOVTrain *> order;
        for (TOVTrain *train : target->Trains)
            order.push_back(train);
        // Example: times "08:10", "07:55", "08:10" sort to "07:55" followed by the two "08:10"
        // trains in their former order.
        std::stable_sort(order.begin(), order.end(), [](const TOVTrain *a, const TOVTrain *b) {
            return a->Time.compare(b->Time, Qt::CaseInsensitive) < 0;
        });
        // Each step moves the train that belongs at i from wherever it now stands into place i;
        // the places before i are already in order.
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            target->Trains.Move(target->Trains.IndexOf(order[i]), i);

        if (redrawNow) {
            Presenter.RebuildTrack(*target);
            if (source != target)
                Presenter.RebuildTrack(*source);
            // The target page is activated first and the source page after it, so the source ends
            // up active when both are found.
            if (targetPage >= 0)
                pages.SetActivePage(targetPage);
            if (sourcePage >= 0)
                pages.SetActivePage(sourcePage);
        } else {
            // Without a redraw, both tracks are only marked Dirty for a later rebuild of dirty
            // tracks.
            target->Dirty = true;
            source->Dirty = true;
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TTrackOperations::DeleteEmptyTracks(TPageControl &pages)
{
    try {
        // Pages are walked from the last down, so deleting one does not shift the pages still to
        // visit.
        for (int page = pages.PageCount() - 1; page >= 0; --page) {
            const QString caption = pages.Caption(page);
            if (caption == TOVDataSet::ShowcasePageName || caption == TOVDataSet::TrainStoreName)
                continue;
            TOwnedList<TOVTrack> &tracks = Main.DataSet.Tracks();
            for (int i = 0; i < tracks.Count(); ++i) {
                TOVTrack *track = tracks[i];
                // A track goes only when its name equals the caption, it holds no trains and it is
                // not the train store. Its page goes with it, and the first page becomes active.
                if (track->No != caption || !track->Trains.IsEmpty() || track == Main.DataSet.TrainStore())
                    continue;
                Main.DataSet.DeleteTrack(track);
                pages.DeletePage(page);
                pages.SetActivePage(0);
                break;
            }
        }
        return true;
    } catch (const std::exception &) {
        Dialogs().Error({QStringLiteral("Fehler beim Löschen von leeren Gleisen.")});
        return false;
    }
}

// ---------------------------------------------------------------- objects

bool TTrackOperations::TakeObjects(TPageControl &pages, int row, bool cut, int lastCol, int firstCol)
{
    try {
        if (!Main.WaggonClipboard)
            Main.WaggonClipboard = std::make_unique<TOVTrain>();
        TOVTrain &clipboard = *Main.WaggonClipboard;
        // The clipboard is emptied before any check, so a failed cut or copy leaves it empty.
        clipboard.Waggons.Clear();
        TOVTrack *track = FindTrack(pages);
        if (!track)
            return false;
        TOVTrain *train = FindTrain(*track, row);
        if (!train)
            return false;
        firstCol = std::max(firstCol, train->TrainBeginIndex);
        // A range that ends before the train begins takes nothing and still counts as success.
        if (lastCol < train->TrainBeginIndex)
            return true;
        // Example: a begin of 7 and lengths 2, 2, 1 give an end column of 12, so a range reaching
        // column 13 is refused.
        const int endCol = train->TrainBeginIndex + SumOfLengths(*train, train->Waggons.Count());
        if (lastCol > endCol) {
            Dialogs().Information({QStringLiteral("Es kann nur innerhalb eines Zuges verschoben werden")});
            return false;
        }
        for (int col = firstCol; col <= lastCol; ++col) {
            // Only the first column uses StartObject, so a range that starts on the second half of
            // a long object takes that object too.
            TOVWaggon *object = col == firstCol ? StartObject(*train, col) : train->WaggonAtColumn(col);
            if (!object)
                continue;
            // A cut moves ownership to the clipboard; a copy clones with the clipboard as the new
            // owner. Only a cut changes the train, so only a cut redraws.
            if (cut)
                clipboard.Waggons.Append(TakeObject(*train, object));
            else
                clipboard.Waggons.Append(object->Clone(&clipboard));
        }
        if (cut)
            Redraw(*track, *train);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Clones keep the clipboard's order and get the train as owner, so the same clipboard can be
// pasted again.
void TTrackOperations::InsertClones(TOVTrain &train, int index, const TOVTrain &clipboard)
{
    for (const TOVWaggon *object : clipboard.Waggons)
        train.Waggons.Insert(index++, object->Clone(&train));
}

bool TTrackOperations::PasteObjects(TPageControl &pages, int row, int col)
{
    try {
        TOVTrack *track = FindTrack(pages);
        if (!track)
            return false;
        TOVTrain *train = FindTrain(*track, row);
        if (!train)
            return false;
        const TOVWaggon *start = StartObject(*train, col);
        // The clones go before the object at the column, or at the end when the column lies past
        // the last object.
        const int index = start ? train->Waggons.IndexOf(start) : train->Waggons.Count();
        if (Main.WaggonClipboard)
            InsertClones(*train, index, *Main.WaggonClipboard);
        Redraw(*track, *train);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TTrackOperations::MirrorObjects(TPageControl &pages, int row, int lastCol, int firstCol)
{
    try {
        TClipboardAside aside(Main);
        // The stretch goes back where it was cut, also when its first column
        // was the second half of a long object.
        int index = -1;
        // The index is taken before the cut, since the cut removes the objects it would be found
        // from.
        if (TOVTrack *track = Presenter.ActiveTrack(pages))
            if (TOVTrain *train = TrainOfRow(*track, row))
                if (const TOVWaggon *start = StartObject(*train, firstCol))
                    index = train->Waggons.IndexOf(start);
        if (!TakeObjects(pages, row, true, lastCol, firstCol))
            return false;
        TOVTrain &cut = *Main.WaggonClipboard;
        if (cut.Waggons.IsEmpty())
            return true;
        TOVTrack *track = Presenter.ActiveTrack(pages);
        TOVTrain *train = track ? TrainOfRow(*track, row) : nullptr;
        if (!train || index < 0)
            return false;
        TOVTrain reversed;
        // Taking from the end of the cut builds the stretch back to front. Example: A, B, C return
        // as C, B, A at the index where A stood. Wagons keep their type; other objects get the
        // mirrored code.
        while (!cut.Waggons.IsEmpty()) {
            std::unique_ptr<TOVWaggon> object = cut.Waggons.Take(cut.Waggons.Count() - 1);
            if (!object->IsWaggon)
                object->Type = MirroredCode(object->Type);
            reversed.Waggons.Append(std::move(object));
        }
        InsertClones(*train, index, reversed);
        Redraw(*track, *train);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TTrackOperations::DeleteObjects(TPageControl &pages, int row, int lastCol, int firstCol)
{
    try {
        TOVTrack *track = Presenter.ActiveTrack(pages);
        if (!track)
            return;
        // Only the first train whose GridRow equals the row is changed and redrawn; with no match
        // nothing happens.
        for (TOVTrain *train : track->Trains) {
            if (train->GridRow != row)
                continue;
            // Objects are taken from the end, so removals do not shift those still to be checked.
            // The returned ownership is dropped, which destroys them.
            for (int i = train->Waggons.Count() - 1; i >= 0; --i) {
                const int col = train->Waggons[i]->GridCol;
                if (col >= firstCol && col <= lastCol)
                    TakeObject(*train, train->Waggons[i]);
            }
            Redraw(*track, *train);
            return;
        }
    } catch (const std::exception &) {
    }
}

bool TTrackOperations::InsertObject(TPageControl &pages, int row, int kind, bool head, int col,
                                    const TCellEditor &editor)
{
    try {
        TOVTrack *track = FindTrack(pages);
        if (!track)
            return false;
        TOVTrain *train = FindTrain(*track, row);
        if (!train)
            return false;
        const TOVWaggon *start = StartObject(*train, col);
        // The new object goes before the object at the column. When that object is the train's
        // last, or there is none, it is appended instead.
        int index = start ? train->Waggons.IndexOf(start) : train->Waggons.Count();
        if (start && start == train->Waggons.Last())
            index = train->Waggons.Count();

        auto object = std::make_unique<TOVWaggon>(train);
        // Objects start two columns long; the arrows (head with kind 1 for left, kind 2 for right)
        // take one. A head of kind 0 becomes an "s" symbol and anything without head a wagon; both
        // are marked new. Only kind 0 opens the editor.
        object->Length = 2;
        if (head && kind == 1) {
            object->Type = QStringLiteral("&lt;");
            object->Length = 1;
        } else if (head && kind == 2) {
            object->Type = QStringLiteral(">");
            object->Length = 1;
        } else if (head) {
            object->Type = QStringLiteral("s");
            object->IsNew = true;
        } else {
            object->IsWaggon = true;
            object->IsNew = true;
        }
        TOVWaggon *inserted = train->Waggons.Insert(index, std::move(object));
        Redraw(*track, *train);

        if (kind == 0 && editor) {
            // The editor opens on the new object itself, also when it was
            // appended behind the clicked one.
            const bool confirmed = editor(row, inserted->GridCol);
            const int at = train->Waggons.IndexOf(inserted);
            // A cancelled editor removes the object only while it is still in the train and still
            // marked new.
            if (!confirmed && at >= 0 && inserted->IsNew) {
                TakeObject(*train, inserted);
                Redraw(*track, *train);
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

int TTrackOperations::AlignTrain(TPageControl &pages, int row, const QString &letter, int col)
{
    try {
        const QString line = Presenter.SectionLine(pages);
        TOVTrack *track = FindTrack(pages);
        if (!track)
            return 0;
        TOVTrain *train = FindTrain(*track, row);
        if (!train)
            return 0;
        col = std::max(col, train->TrainBeginIndex);
        const QString wanted = TrimText(letter);
        if (wanted.isEmpty())
            return 0;
        // Position p of the section line stands for column p + 5.
        const int d = line.indexOf(wanted.left(1).toUpper()) + 1;
        // d is one past the letter's index in the section line, so a letter in the first position
        // gives d == 1 and is refused.
        if (d == 1) {
            Dialogs().Error({QStringLiteral("Objekt kann nicht ausgerichtet werden")});
            return 0;
        }
        const TOVWaggon *start = StartObject(*train, col);
        if (!start) {
            Dialogs().Error({QStringLiteral("Fehler beim Ermitteln des Objekts.")});
            return 0;
        }
        // `before` is the length of the train in front of the start object. The begin is then
        // placed so that this object lands under the letter.
        const int before = SumOfLengths(*train, train->Waggons.IndexOf(start));
        if (before > d - 1) {
            if (Dialogs().AskYesNo({QStringLiteral("Ausrichten ist nicht möglich, da Zug "),
                                    QStringLiteral("außerhalb des zulässigen Bereichs!"),
                                    QStringLiteral("Möchten Sie den Zug an den Anfang setzen?")})) {
                // Yes puts the train's begin at column 7. No leaves it where it was, and that
                // begin is still returned.
                train->TrainBeginIndex = 7;
                Redraw(*track, *train);
            }
        } else {
            // Example: the letter at index 4 gives d = 5; with 3 columns before the start object
            // the begin becomes 5 - 1 + 7 - 3 = 8.
            train->TrainBeginIndex = d - 1 + 7 - before;
            Redraw(*track, *train);
        }
        Redraw(*track, *train);
        return train->TrainBeginIndex;
    } catch (const std::exception &) {
        return 0;
    }
}

int TTrackOperations::SetDestinationOfRange(TPageControl &pages, int row, int lastCol, int firstCol,
                                            const TRangeDestinationDialog &dialog)
{
    try {
        // A missing dialog or a blank answer ends without change and returns 0.
        const QString destination = dialog ? dialog() : QString();
        if (TrimText(destination).isEmpty())
            return 0;
        TOVTrack *track = FindTrack(pages);
        if (!track)
            return 0;
        TOVTrain *train = FindTrain(*track, row);
        if (!train)
            return 0;
        firstCol = std::max(firstCol, train->TrainBeginIndex);
        // Objects are chosen by their stored GridCol, from firstCol to lastCol inclusive.
        for (TOVWaggon *object : train->Waggons)
            if (object->GridCol >= firstCol && object->GridCol <= lastCol)
                object->DiffDest = destination;
        Redraw(*track, *train);
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

int TTrackOperations::EditWagonRange(TPageControl &pages, int row, int lastCol, int firstCol, TWagonRangeDialog *dialog)
{
    // Without a dialog nothing is opened and 0 is returned.
    if (!dialog) {
        Dialogs().Error({QStringLiteral("Fehler beim Erstellen der Maske.")});
        return 0;
    }
    int result = 0;
    try {
        TOVTrack *track = FindTrack(pages);
        TOVTrain *train = track ? FindTrain(*track, row) : nullptr;
        if (train) {
            firstCol = std::max(firstCol, train->TrainBeginIndex);
            const TOVWaggon *start = StartObject(*train, firstCol);
            // The dialog opens only when the range starts on a wagon; otherwise 0 comes back
            // without a message.
            if (start && start->IsWaggon) {
                QString preset;
                // The preset is the first non-empty destination at or right of firstCol, which may
                // lie beyond lastCol.
                for (const TOVWaggon *object : train->Waggons)
                    if (object->GridCol >= firstCol && !object->DiffDest.isEmpty()) {
                        preset = object->DiffDest;
                        break;
                    }
                dialog->SetDestination(preset);
                // The width variants are those for the start wagon's length, with its current
                // width preselected.
                const QList<TOVDiffWaggonWidth> variants = WidthVariants(Main.Settings, start->Length);
                dialog->SetWidthVariants(variants, IndexOfWidth(variants, start->DiffWidthIndex));
                dialog->SetSeveralWagonsMode(true);
                if (dialog->Execute()) {
                    const QString destination = dialog->Destination();
                    const std::optional<TOVDiffWaggonWidth> width = dialog->ChosenWidth();
                    for (TOVWaggon *object : train->Waggons) {
                        if (object->GridCol < firstCol || object->GridCol > lastCol)
                            continue;
                        object->DiffDest = destination;
                        // Without a chosen width only the destination changes. A chosen width goes
                        // into ShortWidth for one-column objects and into LongWidth for all
                        // others.
                        if (!width)
                            continue;
                        object->DiffWidthIndex = width->Index;
                        if (object->Length == 1)
                            object->ShortWidth = width->Width;
                        else
                            object->LongWidth = width->Width;
                    }
                    Redraw(*track, *train);
                    result = 1;
                }
            }
        }
    } catch (const std::exception &) {
        result = 0;
    }
    // Several-wagons mode is switched off on every path past the null check, including after an
    // exception.
    dialog->SetSeveralWagonsMode(false);
    return result;
}

// ---------------------------------------------------------------- markers

std::optional<TLengthMarkers> TTrackOperations::SetAnnoMarkers(const TPageControl &pages, int fieldLeft, int requested)
{
    TOVTrack *track = Presenter.ActiveTrack(pages);
    if (!track) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen der Längenmarkierungen (OV-0053)!")});
        return std::nullopt;
    }
    const int position = MarkerPosition(track->MaxAnnoWidth, requested);
    // The chosen position is stored on the track as well as returned in the markers.
    track->AnnoWidthMark = position;
    TLengthMarkers markers;
    // Example: fieldLeft 10 gives an inner limit of 221 and an outer limit of 406. A marker at 10
    // + 300 = 310 turns yellow; one at 410 turns red.
    markers.InnerLimit = static_cast<int>(std::trunc(fieldLeft + W1));
    markers.OuterLimit = static_cast<int>(std::trunc(fieldLeft + W2));
    markers.Marker = fieldLeft + position;
    if (markers.OuterLimit < markers.Marker) {
        WarnTextCut(markers);
    } else if (markers.InnerLimit < markers.Marker) {
        markers.Pen = TLengthMarkers::Yellow;
        markers.Warning = TLengthMarkers::DirectionNarrowed;
        markers.WarningText = QStringLiteral("!!! Spalte \"Richtung\" wird verkleinert. Bitte prüfen !!!");
    }
    return markers;
}

std::optional<TLengthMarkers> TTrackOperations::SetDestMarkers(const TPageControl &pages, int fieldLeft, int requested)
{
    TOVTrack *track = Presenter.ActiveTrack(pages);
    if (!track) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen der Längenmarkierungen (OV-0054)!")});
        return std::nullopt;
    }
    const int position = MarkerPosition(track->MaxDestWidth, requested);
    track->DestWidthMark = position;
    // The outer limit follows the remark width: above W2 it shrinks to W1, above W1 it is W3 minus
    // the remark width, and otherwise it stays W2. Example: a remark width of 300 gives 608.58 -
    // 300 = 308.58, so with fieldLeft 0 the limit is 308.
    double limit = W2;
    if (track->MaxAnnoWidth > W2)
        limit = W1;
    else if (track->MaxAnnoWidth > W1)
        limit = W3 - track->MaxAnnoWidth;
    TLengthMarkers markers;
    markers.OuterLimit = static_cast<int>(std::trunc(fieldLeft + limit));
    markers.Marker = fieldLeft + position;
    // Destination markers have no yellow stage; only passing the outer limit warns.
    if (markers.OuterLimit < markers.Marker)
        WarnTextCut(markers);
    return markers;
}
