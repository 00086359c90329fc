/*
 * Carries out the view menu's commands on the tabbed track grids: sorting trains and tabs,
 * renaming, locating, deleting and decorating tracks, and changing row height and the fixed
 * columns and rows. Each command finds its track through the active tab's caption, which must
 * equal the track's No for the lookup in the data set to work. Commands that change how trains are
 * shown end by asking the presenter to rebuild the track's grid. The fixed column and row counts
 * live in Main and are applied to the grid only after that rebuild.
 */
#include "viewcommands.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "pagecontrol.h"

#include "model/ovmain.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace {

const QString NoTrackMessage = QStringLiteral("Fehler beim Ermitteln des Gleises.");

// Gives the train's number for sorting, or none when the trimmed No is empty, contains a slash or
// does not parse as a whole number.
std::optional<qint64> TrainNumber(const TOVTrain &train)
{
    const QString no = TrimText(train.No);
    if (no.isEmpty() || no.contains(QLatin1Char('/')))
        return std::nullopt;
    bool ok = false;
    const qint64 value = no.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

TViewCommands::TViewCommands(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, TGridSelection &selection)
    : Main(main), Presenter(presenter), Pages(pages), Sel(selection)
{
}

void TViewCommands::SortTrains(TOwnedList<TOVTrain> &trains, TTrainOrder order)
{
    // The owned list is emptied into a vector so the standard sorts can work on it, and the trains
    // are appended back in their new order at the end.
    std::vector<std::unique_ptr<TOVTrain>> all;
    while (!trains.IsEmpty())
        all.push_back(trains.Take(0));
    if (order == TTrainOrder::Time) {
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
            return a->Time.compare(b->Time, Qt::CaseInsensitive) < 0;
        });
    } else {
        // A train without a usable number compares equal to every other; such
        // a key is no ordering a sort may rely on, so those trains keep their
        // places and the numbered trains are sorted into the remaining ones.
        std::vector<size_t> places;
        std::vector<std::unique_ptr<TOVTrain>> numbered;
        // Example: numbers 5, "3/4", 2 and an empty No give places 0 and 2; the sorted 2 and 5 go
        // back there, which yields 2, "3/4", 5, empty.
        for (size_t i = 0; i < all.size(); ++i)
            if (TrainNumber(*all[i])) {
                places.push_back(i);
                numbered.push_back(std::move(all[i]));
            }
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto &a, const auto &b) { return *TrainNumber(*a) < *TrainNumber(*b); });
        for (size_t i = 0; i < places.size(); ++i)
            all[places[i]] = std::move(numbered[i]);
    }
    for (auto &train : all)
        trains.Append(std::move(train));
}

bool TViewCommands::AskTrackName(QString &caption)
{
    // When the caption contains the catch-all name, its first five characters are dropped;
    // otherwise the first six, the length of "Gleis ".
    const QString shortened = caption.contains(TOVDataSet::CatchAllTrackName) ? caption.mid(5) : caption.mid(6);
    QString value = shortened;
    // Asks until the trimmed input is non-empty or the user cancels. After an empty entry the
    // dialog opens again with what was typed.
    for (;;) {
        if (!Dialogs().InputQuery(QStringLiteral("Gleis umbenennen"), QStringLiteral("Gleis:"), value))
            return false;
        const QString name = value.trimmed();
        if (!name.isEmpty()) {
            caption = QStringLiteral("Gleis ") + name;
            return true;
        }
        Dialogs().Information({QStringLiteral("Das Eingabefeld darf nicht leer sein!")});
    }
}

TFileDialogOptions TViewCommands::BannerDialogOptions(const QString &pictureFolder)
{
    TFileDialogOptions options;
    options.InitialDir = pictureFolder;
    options.FileName = QStringLiteral("*.*");
    options.DefaultExt = QStringLiteral("bmp;jpg;jpeg");
    // The filter text holds description and pattern pairs separated by "|".
    options.Filter =
        QStringLiteral("Zulässige Grafikformate (*.bmp , *.jpg , *.jpeg)|*.bmp; *.jpg; *.jpeg|Alle Dateien (*.*)|*.*");
    return options;
}

QString TViewCommands::ActiveCaption() const
{
    const int page = Pages.ActivePage();
    // Empty when no tab is active, so the track lookup finds nothing.
    return page >= 0 ? Pages.Caption(page) : QString();
}

TOVTrack *TViewCommands::ActiveTrack() const
{
    return Pages.ActivePage() >= 0 ? Main.DataSet.TrackByName(ActiveCaption()) : nullptr;
}

TGridModel *TViewCommands::ActiveGrid() const
{
    return TOVDataToGrid::ActiveGrid(Pages);
}

TOVTrack *TViewCommands::ActiveTrackOrError() const
{
    TOVTrack *track = ActiveTrack();
    if (!track)
        Dialogs().Error({NoTrackMessage});
    return track;
}

bool TViewCommands::SortActiveTrack(TTrainOrder order)
{
    if (Pages.ActivePage() < 0)
        return false;
    TOVTrack *track = ActiveTrackOrError();
    if (!track)
        return false;
    SortTrains(track->Trains, order);
    // The sorted track is shown without its always-visible columns and rows;
    // the toggles and the row-height commands bring them back.
    if (!Presenter.RebuildTrack(*track))
        return false;
    if (TGridModel *grid = TOVDataToGrid::GridOf(*track)) {
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
    }
    return true;
}

bool TViewCommands::SortTracks()
{
    const int count = Pages.PageCount();
    if (count == 0)
        return false;
    try {
        // A bubble sort over the tab captions with one pass per tab. Neighbours with equal sort
        // numbers are never swapped, so they keep their order.
        for (int pass = 0; pass < count; ++pass) {
            for (int i = 0; i + 1 < count; ++i) {
                const QString left = Pages.Caption(i);
                const QString right = Pages.Caption(i + 1);
                if (TrackSortNumber(right) >= TrackSortNumber(left))
                    continue;
                // The tracks of the two tabs trade their places in the data
                // set, so saving and printing follow the order of the tabs.
                TOwnedList<TOVTrack> &tracks = Main.DataSet.Tracks();
                const int a = tracks.IndexOf(Main.DataSet.TrackByName(left));
                const int b = tracks.IndexOf(Main.DataSet.TrackByName(right));
                if (a >= 0 && b >= 0 && a != b) {
                    // Moving high to low pushes the old low entry to low+1, and the second move
                    // carries it to high. Example: a=2, b=5 swaps the entries at 2 and 5.
                    const int low = std::min(a, b), high = std::max(a, b);
                    tracks.Move(high, low);
                    tracks.Move(low + 1, high);
                }
                // The active tab stays active at its new place.
                Pages.MovePage(i + 1, i);
            }
        }
        return true;
    } catch (const std::exception &) {
        Dialogs().Error({QStringLiteral("Fehler beim Sortieren der Gleise!")});
        return false;
    }
}

bool TViewCommands::RenameTrack()
{
    const int page = Pages.ActivePage();
    if (page < 0)
        return false;
    const QString caption = Pages.Caption(page);
    // The train store and showcase pages cannot be renamed.
    if (caption == TOVDataSet::TrainStoreName || caption == TOVDataSet::ShowcasePageName)
        return false;
    QString name = caption;
    for (;;) {
        // A set TrackNamePrompt replaces the dialog. The prompt gets the full caption and must
        // return the full new caption.
        const bool named = TrackNamePrompt ? TrackNamePrompt(name) : AskTrackName(name);
        if (!named || name == caption)
            return false;
        // A name that is already taken is reported, and the prompt asks again starting from that
        // name.
        if (!Main.DataSet.TrackByName(name))
            break;
        Dialogs().Information({QStringLiteral("Ein Gleis mit dieser Bezeichnung ist schon vorhanden!")});
    }
    // The track's No gets the same text as the tab caption, so later lookups by caption still find
    // it.
    if (TOVTrack *track = Main.DataSet.TrackByName(caption))
        track->No = name;
    Pages.SetCaption(page, name);
    return true;
}

bool TViewCommands::SetStandort()
{
    TOVTrack *track = ActiveTrackOrError();
    if (!track)
        return false;
    QString sections;
    // Collects the section letters of the track's Reference, for example "A, B, C", for the error
    // message.
    for (const QChar c : std::as_const(track->Reference))
        if (c.isLetter())
            sections += (sections.isEmpty() ? QString() : QStringLiteral(", ")) + c;
    QString value = track->Standort;
    for (;;) {
        if (!Dialogs().InputQuery(QStringLiteral("Standort des Plakats"),
                                  QStringLiteral("Abschnitt, wahlweise mit Abstand in mm (z. B. C oder C+12,5); "
                                                 "leer: kein Standort:"),
                                  value))
            return false;
        QString location;
        // Blank input leaves the location empty, which clears the track's Standort.
        if (!value.trimmed().isEmpty()) {
            location = TOVTrack::StandortOf(value);
            if (location.isEmpty()) {
                Dialogs().Error({QStringLiteral("'%1' ist kein Standort. Bitte einen Abschnittsbuchstaben eingeben, "
                                                "wahlweise mit Abstand in mm, z. B. C oder C+12,5.")
                                     .arg(value.trimmed())});
                continue;
            }
            // The first character of the parsed location is the section letter, and it must appear
            // in the track's Reference.
            if (!track->Reference.contains(location.front())) {
                Dialogs().Error({QStringLiteral("Abschnitt %1 gibt es auf %2 nicht. Abschnitte: %3.")
                                     .arg(location.front(), track->No,
                                          sections.isEmpty() ? QStringLiteral("keine") : sections)});
                continue;
            }
        }
        // An unchanged location returns false, so callers see that nothing changed.
        if (location == track->Standort)
            return false;
        track->Standort = location;
        return true;
    }
}

bool TViewCommands::DeleteTrack()
{
    const int page = Pages.ActivePage();
    if (page < 0)
        return false;
    const QString caption = Pages.Caption(page);
    if (caption == TOVDataSet::TrainStoreName || caption == TOVDataSet::ShowcasePageName)
        return false;
    TOVTrack *track = ActiveTrackOrError();
    if (!track)
        return false;
    // Only an empty track is deleted; the trains are never moved away here.
    if (!track->Trains.IsEmpty()) {
        Dialogs().Information({QStringLiteral("Das Gleis kann nicht gelöscht werden, "),
                               QStringLiteral("da sich darauf noch Züge befinden !")});
        return false;
    }
    // The track is removed from the data set first, while the page index still refers to its tab.
    // Page 0 then becomes active.
    Main.DataSet.DeleteTrack(track);
    Pages.DeletePage(page);
    Pages.SetActivePage(0);
    return true;
}

bool TViewCommands::InsertBlankLine()
{
    if (Pages.ActivePage() < 0)
        return false;
    TOVTrack *track = ActiveTrackOrError();
    TGridModel *grid = ActiveGrid();
    if (!track || !grid)
        return false;
    // Rows 0 and 1 never yield a train here. The empty train goes right after the train of the
    // last selected row.
    if (TOVTrain *train = Sel.SelRowTo > 1 ? grid->Train(0, Sel.SelRowTo) : nullptr) {
        const int at = track->Trains.IndexOf(train);
        if (at >= 0)
            track->Trains.Insert(at + 1, std::make_unique<TOVTrain>());
    }
    // The track is rebuilt even when nothing was inserted.
    return Presenter.RebuildTrack(*track);
}

bool TViewCommands::MarkTrainEnd(int alignment)
{
    TGridModel *grid = ActiveGrid();
    TOVTrain *train = grid && Sel.SelRowFrom > 1 ? grid->Train(0, Sel.SelRowFrom) : nullptr;
    if (!train)
        return false;
    // Only the train's TrainAlignment is stored; nothing is redrawn here.
    train->TrainAlignment = alignment;
    return true;
}

bool TViewCommands::MirrorWaggon()
{
    TGridModel *grid = ActiveGrid();
    if (!grid)
        return false;
    // Accepts only a one-row selection whose first and last columns show the same text; anything
    // else gets a message.
    if (Sel.SelRowFrom != Sel.SelRowTo
        || grid->CellText(Sel.SelColTo, Sel.SelRowFrom) != grid->CellText(Sel.SelColFrom, Sel.SelRowFrom)) {
        Dialogs().Information({QStringLiteral("Bitte wählen Sie zum \"Wagen drehen\" nur einen Wagen aus !")});
        return false;
    }
    // The flip works on the current cell, not on the selection's bounds.
    return Presenter.FlipOrientation(Sel.SelectedRow, Sel.SelectedCol, nullptr, &Pages);
}

bool TViewCommands::SetBannerToTrack()
{
    if (Pages.ActivePage() < 0)
        return false;
    TOVTrack *track = ActiveTrackOrError();
    if (!track)
        return false;
    // The file dialog starts in the configured picture folder; an empty result means it was
    // cancelled.
    const QString file = Dialogs().OpenFile(BannerDialogOptions(Main.Settings.Picturepath));
    if (file.isEmpty())
        return false;
    track->SetBanner(file);
    return true;
}

bool TViewCommands::ToggleTrainInfoColumns()
{
    // Switches between no fixed train columns and five. The zero-step height change then rebuilds
    // the grid and applies the new count.
    Main.TrainInfoColumns = Main.TrainInfoColumns == 0 ? 5 : 0;
    return ChangeRowHeight(0);
}

bool TViewCommands::ToggleStationRows()
{
    // Switches between no fixed station rows and two, applied the same way.
    Main.StationRows = Main.StationRows == 0 ? 2 : 0;
    return ChangeRowHeight(0);
}

bool TViewCommands::ChangeRowHeight(int step)
{
    if (Pages.ActivePage() < 0)
        return false;
    TOVTrack *track = ActiveTrackOrError();
    if (!track)
        return false;
    // Rows never shrink to nothing: below one pixel a row could not be found again.
    Presenter.RowHeight = std::max(MinRowHeight, Presenter.RowHeight + step);
    if (!Presenter.RebuildTrack(*track))
        return false;
    TGridModel *grid = TOVDataToGrid::GridOf(*track);
    if (!grid)
        return false;
    // A fixed count is set only when the grid has at least that many columns or rows. A smaller
    // grid keeps the fixed count the rebuild gave it.
    if (grid->ColCount() >= Main.TrainInfoColumns)
        grid->SetFixedCols(Main.TrainInfoColumns);
    if (grid->RowCount() >= Main.StationRows)
        grid->SetFixedRows(Main.StationRows);
    return true;
}

bool TViewCommands::LargeImages() const
{
    // Large images start at LargeImagesRowHeight and include that exact height.
    return Presenter.RowHeight >= LargeImagesRowHeight;
}
