/*
 * Turns the loaded data set into grid pages. Each track gets one tab with the header in row 0, the
 * section row with the track reference from column 7 in row 1, and one row per train from row 2.
 * Train head cells in columns 0 to 6 are built as font markup, and objects go to the GridCol their
 * layout gives them, with colour and picture. BuildAllTabs builds every tab once, RebuildTrack and
 * RebuildDirtyTracks rebuild whole tracks, and RedrawTrain rewrites one row. The edit handlers
 * copy cell text back into trains and tracks. While writing, the presenter stores GridRow and
 * GridCol in the model objects, so later look-ups such as FlipOrientation find the waggon of a
 * cell.
 */
#include "datatogrid.h"

#include "pagecontrol.h"

#include "model/dataset.h"
#include "model/dialogs.h"
#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "model/runtimefiles.h"
#include "model/textpool.h"
#include "model/progress.h"
#include "model/track.h"
#include "model/train.h"
#include "model/vocabulary.h"
#include "model/waggon.h"

#include <QDir>

#include <algorithm>
#include <exception>

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString FontEnd = QStringLiteral("</font>");
const QString Arial7 = QStringLiteral("<font face=\"Arial\" size=\"7pt\">");
const QString Arial8 = QStringLiteral("<font face=\"Arial\" size=\"8pt\">");
const QString Arial10 = QStringLiteral("<font face=\"Arial\" size=\"10pt\">");
const QString Picto7 = QStringLiteral("<font face=\"Vireo\" size=\"7pt\">");
const QString Picto15 = QStringLiteral("<font face=\"Vireo\" size=\"15pt\">");

constexpr int ObjectColWidth = 50;
constexpr int TypesColWidth = 65;
constexpr int EmptyTrackEntryWidth = 30;
// Only the first 50 columns get the section formatting and the object width; columns beyond that
// keep their defaults.
constexpr int FormattedColumns = 50;
constexpr int SectionFontSize = 11;
constexpr int DestinationPointSize = 8;

// Objects that take one column and never make their neighbour long.
QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Cells written past the last column make the grid wider rather than get lost.
void EnsureColumns(TGridModel &grid, int count)
{
    // The grid only ever grows here, never shrinks.
    if (grid.ColCount() < count)
        grid.SetColCount(count);
}

void EnsureRows(TGridModel &grid, int count)
{
    if (grid.RowCount() < count)
        grid.SetRowCount(count);
}

// The ";"-terminated fields of a header; text after the last ";" is no field.
QStringList HeaderFields(const QString &text)
{
    // split keeps the text after the last ";" as a final element, and removing it drops that
    // element. "a;b;c" and "a;b;" both give [a, b], and an empty text gives no fields.
    QStringList fields = text.split(QLatin1Char(';'));
    fields.removeLast();
    return fields;
}

} // namespace

const QString TOVDataToGrid::ShowcaseCaption = QStringLiteral("Vitrinenangabe");

TOVDataToGrid::TOVDataToGrid(TOVMain &main, const QString &graphicsDir) : ShowCase(main.DataSet.ShowCase), Main(main)
{
    // An empty folder name falls back to the Graphics folder of the runtime files.
    LoadPictures(graphicsDir.isEmpty() ? DefaultGraphicsDir() : graphicsDir);
}

QString TOVDataToGrid::DefaultGraphicsDir()
{
    return QDir(TRuntimeFiles::Folder()).filePath(QStringLiteral("Graphics"));
}

QString TOVDataToGrid::PictureFileName(TGridPicture picture)
{
    static const char *const names[GridPictureCount] = {
        "Yellow_Green_100x50px.bmp", "Green_Yellow_100x50px.bmp", "Red_Yellow_100x50px.bmp",
        "Yellow_Red_100x50px.bmp",   "Grey_Green_100x50px.bmp",   "Green_Grey_100x50px.bmp",
        "Red_Green_100x50px.bmp",    "Green_Red_100x50px.bmp",    "Yellow_Green_Regio_100x50px.bmp"};
    // The table is indexed by the enum value, so its order must follow TGridPicture.
    return QLatin1String(names[static_cast<int>(picture)]);
}

bool TOVDataToGrid::LoadPictures(const QString &graphicsDir)
{
    // Loading is all or nothing. The images go into a local array, and the first missing or
    // unreadable file drops every picture, including ones loaded earlier, and shows the error.
    std::array<TCellPictureRef, GridPictureCount> loaded;
    for (int i = 0; i < GridPictureCount; ++i) {
        const auto which = static_cast<TGridPicture>(i);
        const QString name = PictureFileName(which);
        QImage image(QDir(graphicsDir).filePath(name));
        if (image.isNull()) {
            Pictures = {};
            HavePictures = false;
            Dialogs().Error({QStringLiteral("Fehler beim Laden der Waggon-Bitmaps !")});
            return false;
        }
        // The name is stored without its size suffix, so "Yellow_Green_100x50px.bmp" becomes
        // "Yellow_Green". The Regio picture gets margin 0 and all the others get 1.
        const int margin = which == TGridPicture::RegioYellowGreen ? 0 : 1;
        loaded[i] = std::make_shared<const TCellPicture>(
            TCellPicture{name.section(QStringLiteral("_100x50px"), 0, 0), image, margin});
    }
    Pictures = loaded;
    HavePictures = true;
    return true;
}

TCellPictureRef TOVDataToGrid::Picture(TGridPicture picture) const
{
    return Pictures[static_cast<int>(picture)];
}

QColor TOVDataToGrid::Colour(const QString &key) const
{
    return ToQColor(Main.Settings.Color(key));
}

QColor TOVDataToGrid::SecondColour(const QString &key) const
{
    return ToQColor(Main.Settings.SecondColor(key));
}

TGridModel *TOVDataToGrid::GridOf(const TOVTrack &track)
{
    return qobject_cast<TGridModel *>(track.Grid);
}

TGridModel *TOVDataToGrid::ActiveGrid(const TPageControl &pages)
{
    return pages.Grid(pages.ActivePage());
}

TOVTrack *TOVDataToGrid::ActiveTrack(const TPageControl &pages) const
{
    const int active = pages.ActivePage();
    // With no active page the result is null. The showcase and other tabs that have no track of
    // that name also give null.
    return active < 0 ? nullptr : Main.DataSet.TrackByName(pages.Caption(active));
}

// ---------------------------------------------------------------- tabs

int TOVDataToGrid::TrainCount() const
{
    // The total number of trains over all tracks sets the length of the build's progress step.
    int trains = 0;
    for (const TOVTrack *track : Main.DataSet.Tracks())
        trains += track->Trains.Count();
    return trains;
}

bool TOVDataToGrid::BuildAllTabs(TPageControl &pages, int source)
{
    // A new data set has no change marks.
    HeadMarks.clear();
    // The data set is already in place: building its grids cannot be undone
    // by a cancel, so the step only shows how far it is.
    TProgressStep progress(QStringLiteral("Gleise werden aufgebaut …"), TrainCount(), false);
    const TProgressScope scope(*this, progress);
    try {
        TGridModel *lastGrid = nullptr;
        for (TOVTrack *track : Main.DataSet.Tracks()) {
            // Only for source 1, and only for the catch-all track, is a new showcase made from the
            // third header field. A lookup that returns "0", or a missing lookup, leaves the
            // station name empty.
            if (source == 1 && TrimText(track->No).compare(TOVDataSet::CatchAllTrackName, Qt::CaseInsensitive) == 0) {
                // A header with fewer than three fields has no station; the
                // import still shows its trains.
                QString station = HeaderFields(track->Row1).value(2);
                const QString found = LookupStation ? LookupStation(station) : QStringLiteral("0");
                if (found == QLatin1String("0"))
                    station.clear();
                ShowCase = std::make_unique<TOVShowCase>();
                ShowCase->StationName = station;
            }
            // If a tab cannot be added, the build stops with false; tabs already built stay in
            // place.
            TGridModel *grid = AddTrackTab(pages, track->No);
            if (!grid)
                return false;
            const TGridUpdate update(*grid);
            // Grid must be set before the section and train rows are written, because those
            // functions find the grid through GridOf.
            track->Grid = grid;
            WriteHeaderRow(0, *grid, track->Row1);
            // This adds row 1 for the section row.
            grid->AddRow();
            grid->SetColWidth(0, EmptyTrackEntryWidth);
            WriteSectionRow(*track);
            WriteTrainRows(*track);
            lastGrid = grid;
        }
        AddTrackTab(pages, ShowcaseCaption);
        // Only the last track's grid gets cell (0, 0) selected.
        if (lastGrid)
            lastGrid->SelectCell(0, 0);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TGridModel *TOVDataToGrid::AddTrackTab(TPageControl &pages, const QString &caption)
{
    try {
        TGridModel *grid = pages.AddPage();
        // Tracks first, then the showcase page, the train store always last.
        int at = pages.IndexOfCaption(ShowcaseCaption);
        if (at >= 0)
            pages.MovePage(at, pages.PageCount() - 1);
        at = pages.IndexOfCaption(TOVDataSet::TrainStoreName);
        if (at >= 0)
            pages.MovePage(at, pages.PageCount() - 1);
        const int page = pages.IndexOfGrid(grid);
        pages.SetCaption(page, caption);
        if (caption == TOVDataSet::TrainStoreName)
            pages.SetPageColor(page, QColor(Qt::red));
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(GridColumns);
        grid->SetRowCount(1);
        if (caption == ShowcaseCaption) {
            FillShowcaseSheet(*grid);
            // The showcase tab is filled at once and its grid is then hidden.
            grid->SetVisible(false);
        }
        return grid;
    } catch (const std::exception &) {
        return nullptr;
    }
}

void TOVDataToGrid::ClearTabs(TPageControl &pages)
{
    // Grid pointers are cleared before each page is removed, so no track still points at that
    // page's grid. Pages are removed from the last to the first.
    for (int i = pages.PageCount() - 1; i >= 0; --i) {
        const TGridModel *grid = pages.Grid(i);
        for (TOVTrack *track : Main.DataSet.Tracks())
            if (track->Grid == grid)
                track->Grid = nullptr;
        pages.DeletePage(i);
    }
}

bool TOVDataToGrid::RefreshShowcaseSheet(TPageControl &pages)
{
    const int page = pages.IndexOfCaption(ShowcaseCaption);
    TGridModel *grid = page >= 0 ? pages.Grid(page) : nullptr;
    // Returns false when no showcase tab exists.
    if (!grid)
        return false;
    FillShowcaseSheet(*grid);
    return true;
}

void TOVDataToGrid::FillShowcaseSheet(TGridModel &grid)
{
    // The sheet has a fixed size of 30 by 10. Its column heads sit in row 12, the row after which
    // CellEditor opens the format editor.
    grid.SetRowCount(30);
    grid.SetColCount(10);
    const QColor label(0, 0, 255);
    const auto put = [&](int col, int row, const QString &text, bool isLabel) {
        grid.SetCellText(col, row, text);
        if (isLabel)
            grid.SetBackground(col, row, label);
    };
    put(0, 0, QStringLiteral("Vitrinenangabe"), true);
    put(0, 2, QStringLiteral("Bahnhof:"), true);
    // With no showcase, the station cell is blank.
    put(1, 2, ShowCase ? ShowCase->StationName : QString(), false);
    put(0, 4, QStringLiteral("Gültig von:"), true);
    put(0, 5, QStringLiteral("Gültig bis:"), true);
    const QStringList heads = {
        QStringLiteral("Gleis"),    QStringLiteral("Papierformat"), QStringLiteral("Sichtbares Format"),
        QStringLiteral("Vitrine"),  QStringLiteral("Anzahl"),       QStringLiteral("Material"),
        QStringLiteral("Bestellen")};
    for (int i = 0; i < heads.size(); ++i)
        put(i, 12, heads[i], true);
}

// ---------------------------------------------------------------- rows

bool TOVDataToGrid::WriteHeaderRow(int row, TGridModel &grid, const QString &text)
{
    try {
        EnsureRows(grid, row + 1);
        int col = 0;
        QString field;
        // The last character is never examined, so a final field without a
        // following ";" is dropped.
        for (int i = 0; i + 1 < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch != QLatin1Char(';')) {
                field += ch;
                continue;
            }
            const QString value = TrimText(field);
            if (!value.isEmpty()) {
                EnsureColumns(grid, col + 1);
                grid.SetCellText(col++, row, value);
            }
            EnsureColumns(grid, col + 1);
            grid.SetCellText(col++, row, QString());
            field.clear();
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Row 1 gets a grey background and a bold 11-point font up to column 49, and header cell (1, 0) is
// greyed as well.
void TOVDataToGrid::FormatSectionRow(TGridModel &grid)
{
    const QColor grey = Colour(QStringLiteral("CMYK_GREY"));
    for (int col = 0; col < FormattedColumns && col < grid.ColCount(); ++col) {
        grid.SetBackground(col, 1, grey);
        grid.SetFont(col, 1, SectionFontSize, true);
    }
    grid.SetBackground(1, 0, grey);
}

bool TOVDataToGrid::WriteSectionRow(TOVTrack &track)
{
    try {
        TGridModel *grid = GridOf(track);
        if (!grid)
            return false;
        EnsureRows(*grid, 2);
        FormatSectionRow(*grid);
        // All section cells from column 7 on are editable; SectionRowEdited reads them back.
        for (int col = 7; col < grid->ColCount(); ++col)
            grid->SetEditable(col, 1, true);
        // Character p of the reference, counting from 1, goes into column p + 6, so the first
        // character lands in column 7. Blanks leave their cell untouched, so "AB C" fills columns
        // 7, 8 and 10.
        for (int p = 1; p <= track.Reference.size(); ++p) {
            const QChar ch = track.Reference.at(p - 1);
            if (ch == QLatin1Char(' '))
                continue;
            EnsureColumns(*grid, p + 7);
            grid->SetCellText(p + 6, 1, QString(ch));
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TOVDataToGrid::WriteTrainHead(TGridModel &grid, TOVTrain &train, int row, bool nameAlwaysMarkup)
{
    const QColor grey = Colour(QStringLiteral("CMYK_GREY"));
    grid.SetTrain(0, row, &train);
    grid.SetEditable(0, row, true);
    // The entry column shows the train's mark until the direct move uses it
    // or the user empties the cell; every redraw and undo brings it back.
    const QString mark = TrimText(train.ImportMark);
    // A blank mark or "0" shows an empty cell; any other mark is shown untrimmed.
    grid.SetCellText(0, row, mark.isEmpty() || mark == QLatin1String("0") ? QString() : train.ImportMark);
    // GridRow is kept in the train so that commands can find its row later.
    train.GridRow = row;
    // The row-height commands set the base; from the default height on a row
    // grows to show every line of its destination, the bold final one
    // included. Rows made smaller than that are a deliberate compact view.
    const QString destination = TTextPool::Shared(DestinationMarkup(train));
    // For example, a RowHeight below the default is used as is. From the default height on, the
    // row takes the larger of RowHeight and the height of the destination markup at 8 points.
    grid.SetRowHeight(row,
                      RowHeight < DefaultRowHeight
                          ? RowHeight
                          : std::max(RowHeight, MarkupHeight(destination, DestinationPointSize)));
    grid.SetCellText(1, row, TTextPool::Shared(TimeMarkup(train)));
    grid.SetBackground(1, row, grey);
    grid.SetCellText(2, row, TTextPool::Shared(TypesMarkup(train)));
    // The full build always uses the name markup. A redraw puts the plain annotation in the cell
    // when the name is blank.
    if (nameAlwaysMarkup || !TrimText(train.Name).isEmpty())
        grid.SetCellText(3, row, TTextPool::Shared(NameMarkup(train)));
    else
        grid.SetCellText(3, row, train.Anno);
    // The name cell spans columns 3 and 4, and the destination spans columns 5 and 6.
    grid.MergeCells(3, row, 2, 1);
    grid.SetCellText(5, row, destination);
    grid.MergeCells(5, row, 2, 1);
    // The head-mark colour of this train, if it has one, colours the entry, types, name and
    // destination cells. When there is no mark, nullopt is passed to those cells.
    const auto marked = HeadMarks.constFind(&train);
    const std::optional<QColor> headColor =
        marked == HeadMarks.cend() ? std::nullopt : std::optional<QColor>(marked.value());
    for (const int col : {0, 2, 3, 5})
        grid.SetBackground(col, row, headColor);
}

bool TOVDataToGrid::WriteTrainRows(TOVTrack &track)
{
    TGridModel *grid = GridOf(track);
    if (!grid)
        return false;
    const TGridUpdate update(*grid);
    // The cell markup recurs from train to train.
    const TTextPool sharedTexts;
    // All earlier train rows are dropped before the rows are recounted.
    grid->DeleteRowsFrom(2);
    // One row per train, all at once: a station's thousands of trains one by one
    // would grow the rows again and again.
    grid->SetRowCount(2 + track.Trains.Count());
    for (int i = 0; i < track.Trains.Count(); ++i) {
        TOVTrain *train = track.Trains[i];
        const int row = 2 + i;
        try {
            // The formatting and widths run again for each train, so the columns that earlier
            // trains' objects added also get them.
            FormatSectionRow(*grid);
            for (int col = 0; col < FormattedColumns && col < grid->ColCount(); ++col)
                grid->SetColWidth(col, ObjectColWidth);
            grid->SetColWidth(2, TypesColWidth);
            WriteTrainHead(*grid, *train, row, true);
            // Passing an offset of 2 and index i puts the train's objects on row 2 + i, the same
            // row as its head.
            WriteTrainObjects(2, i, *train, *grid);
        } catch (const std::exception &) {
            // The other trains are still written.
        }
        // The progress advances for every train, including ones whose writing threw, whenever a
        // progress step is active.
        if (BuildProgress)
            BuildProgress->Advance(++BuildDone);
    }
    return true;
}

void TOVDataToGrid::ColourWaggonCell(TGridModel &grid, int col, int row, const TOVWaggon &wagon)
{
    const TWaggonCellStyle style = WaggonStyle(wagon);
    grid.SetBackground(col, row, style.Background);
    // Styles without a picture clear the cell's picture.
    grid.SetPicture(col, row, style.Picture ? Picture(*style.Picture) : nullptr);
}

void TOVDataToGrid::WriteTrainObjects(int rowOffset, int trainIndex, TOVTrain &train, TGridModel &grid)
{
    const int row = rowOffset + trainIndex;
    EnsureRows(grid, row + 1);
    // The layout assigns GridCol to every object before the objects are placed.
    LayOutTrainObjects(train);
    for (TOVWaggon *object : train.Waggons) {
        const int col = object->GridCol;
        object->GridRow = row;
        // Making room for col + 2 columns ensures that the second cell of a long object exists
        // before the merge.
        EnsureColumns(grid, col + 2);
        grid.SetColWidth(col, ObjectColWidth);
        if (object->Length == 2) {
            grid.MergeCells(col, row, 2, 1);
            grid.SetColWidth(col + 1, ObjectColWidth);
        }
        if (object->IsWaggon)
            ColourWaggonCell(grid, col, row, *object);
        grid.SetCellText(col, row, TTextPool::Shared(ObjectMarkup(*object)));
    }
}

bool TOVDataToGrid::RedrawTrain(TGridModel &grid, TOVTrain &train, int row)
{
    try {
        // A time of "." is cleared in the train itself, not only in the display.
        if (TrimText(train.Time) == QLatin1String("."))
            train.Time.clear();
        EnsureRows(grid, row + 1);
        grid.ClearRow(row);
        WriteTrainHead(grid, train, row, false);
        // An offset of 0 with the row as index writes the objects on the same row as the head.
        WriteTrainObjects(0, row, train, grid);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TOVDataToGrid::RedrawRemarks(TGridModel &grid, TOVTrain &train, int col, int row)
{
    if (!RedrawTrain(grid, train, row))
        return false;
    const QPoint base = grid.BaseCell(col, row);
    // The base cell of the clicked cell, the name cell when column 3 or 4 was clicked, always gets
    // the name markup, even when the redraw just wrote the plain annotation there.
    grid.SetCellText(base.x(), base.y(), NameMarkup(train));
    return true;
}

bool TOVDataToGrid::RebuildTrack(TOVTrack &track)
{
    TProgressStep progress(QStringLiteral("Gleis wird neu aufgebaut …"), track.Trains.Count(), false);
    const TProgressScope scope(*this, progress);
    try {
        TGridModel *grid = GridOf(track);
        if (!grid)
            throw std::runtime_error("Das Gleis hat kein Gitter.");
        const TGridUpdate update(*grid);
        // Setting the row count to 0 and then 1 drops all the old content before the header is
        // written again.
        grid->SetRowCount(0);
        grid->SetRowCount(1);
        grid->SetColCount(GridColumns);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        WriteHeaderRow(0, *grid, track.Row1);
        grid->AddRow();
        grid->SetColWidth(0, EmptyTrackEntryWidth);
        WriteSectionRow(track);
        WriteTrainRows(track);
        ApplyFixedLines(*grid);
        return true;
    } catch (const std::exception &e) {
        Dialogs().Error({QStringLiteral("Fehler beim Aktualisieren eines Gleises (OV-1398)!"),
                         QStringLiteral("Meldung: ") + QString::fromLocal8Bit(e.what())});
        return false;
    }
}

void TOVDataToGrid::ApplyFixedLines(TGridModel &grid) const
{
    // Fixed columns and rows are set only when the grid is at least TrainInfoColumns wide;
    // otherwise they stay at the 0 set above.
    if (grid.ColCount() >= Main.TrainInfoColumns) {
        grid.SetFixedCols(Main.TrainInfoColumns);
        grid.SetFixedRows(Main.StationRows);
    }
}

bool TOVDataToGrid::RebuildDirtyTracks(TPageControl &pages)
{
    const int before = pages.ActivePage();
    int lastRebuilt = -1;
    for (TOVTrack *track : Main.DataSet.Tracks()) {
        if (!track->Dirty)
            continue;
        // Dirty is cleared before the rebuild. A failed rebuild returns at once, so later dirty
        // tracks stay dirty and the page that was active before is not restored.
        track->Dirty = false;
        if (!RebuildTrack(*track))
            return false;
        lastRebuilt = pages.IndexOfGrid(GridOf(*track));
    }
    // The last rebuilt page is made active first, and then the page that was active before is
    // restored.
    if (lastRebuilt >= 0)
        pages.SetActivePage(lastRebuilt);
    pages.SetActivePage(before);
    return true;
}

QString TOVDataToGrid::SectionLine(const TPageControl &pages) const
{
    const TGridModel *grid = ActiveGrid(pages);
    if (!grid)
        return QString();
    QString line;
    // Columns from 6 on are read, and each blank cell counts as one space.
    for (int col = 6; col <= grid->ColCount(); ++col) {
        const QString text = TrimText(grid->CellText(col, 1));
        line += text.isEmpty() ? QStringLiteral(" ") : text;
    }
    return line;
}

bool TOVDataToGrid::EntryEdited(TGridModel &grid, int row)
{
    TOVTrain *train = row > 1 ? grid.Train(0, row) : nullptr;
    if (!train)
        return false;
    // The entry cell's text, as typed, becomes the train's ImportMark.
    train->ImportMark = grid.CellText(0, row);
    return true;
}

bool TOVDataToGrid::SectionRowEdited(TPageControl &pages, int col, int row)
{
    if (row != 1)
        return false;
    TGridModel *grid = ActiveGrid(pages);
    TOVTrack *track = ActiveTrack(pages);
    if (!grid || !track || col < 7)
        return false;
    QString reference;
    // The whole reference is rebuilt from column 7 on, so its length follows the column count.
    // Each cell is cut to its first character in upper case, with an empty cell counting as a
    // space. A cell such as "ab" is rewritten to "A".
    for (int c = 7; c <= grid->ColCount(); ++c) {
        QString text = grid->CellText(c, 1);
        if (text.isEmpty())
            text = QStringLiteral(" ");
        text = text.toUpper().left(1);
        reference += text;
        if (!grid->CellText(c, 1).isEmpty() && grid->CellText(c, 1) != text)
            grid->SetCellText(c, 1, text);
    }
    track->Reference = reference;
    return true;
}

// ---------------------------------------------------------------- markup

QString TOVDataToGrid::CellMarkup(int kind, bool isWaggon, const QStringList &texts)
{
    // The texts are the user's: "<" or "&" in them must show as typed, not
    // open a tag of the markup.
    const auto esc = [](const QString &text) { return text.toHtmlEscaped(); };
    // Each text is trimmed and escaped; missing entries give empty texts.
    const auto t = [&texts, &esc](int i) { return esc(TrimText(texts.value(i))); };
    switch (kind) {
    case mkTime: return Arial10 + t(0) + FontEnd + Crlf;
    case mkTypes: {
        // The first pair shows a bold type before its number, and the other three pairs follow on
        // their own lines. For example, "ICE" and "571" give "<b>ICE</b>&nbsp;571".
        QString s = Arial8 + QStringLiteral("<b>") + t(0) + QStringLiteral("</b>&nbsp;") + t(1) + FontEnd + Crlf;
        for (int i = 2; i < 8; i += 2)
            s += Arial8 + t(i) + QStringLiteral("&nbsp;") + t(i + 1) + FontEnd + Crlf;
        return s;
    }
    case mkName: {
        QString s = Arial8 + t(0) + FontEnd + Crlf;
        // The added "\n" closes the last annotation line. Each line, including its "\n", gets its
        // own font span.
        const QString anno = t(1) + QLatin1Char('\n');
        int start = 0;
        for (int at = anno.indexOf(QLatin1Char('\n')); at >= 0; at = anno.indexOf(QLatin1Char('\n'), start)) {
            s += Arial8 + anno.mid(start, at - start + 1) + FontEnd + Crlf;
            start = at + 1;
        }
        return s;
    }
    case mkDestination: {
        const QString dest = esc(texts.value(0));
        QStringList vias = texts.mid(1);
        for (QString &via : vias)
            via = esc(via);
        QString viaText;
        for (const QString &via : std::as_const(vias))
            viaText += via + Crlf;
        viaText = TrimText(viaText);
        // A destination with an inner blank is split at the first blank into two bold lines: "Köln
        // Hbf" shows "Köln" and then "Hbf". A blank only at the end leaves it as one line.
        const int blank = dest.indexOf(QLatin1Char(' '));
        if (blank >= 0 && blank != dest.size() - 1)
            return Arial8 + viaText + FontEnd + Crlf + QStringLiteral("<b>") + Arial8 + TrimText(dest.left(blank))
                + FontEnd + QStringLiteral("</b>") + Crlf + QStringLiteral("<b>") + Arial8 + dest.mid(blank + 1)
                + FontEnd + QStringLiteral("</b>") + Crlf;
        if (!dest.isEmpty())
            return Arial8 + viaText + FontEnd + Crlf + QStringLiteral("<b>") + Arial8 + TrimText(dest) + FontEnd
                + QStringLiteral("</b>") + Crlf;
        // With no destination, the vias are shown in pairs, two to a line: "A B\r\nC D\r\n". An
        // odd last via stays on the line without a break.
        QString pairs;
        for (int i = 0; i < vias.size(); i += 2) {
            pairs += TrimText(vias[i]) + QLatin1Char(' ');
            if (i + 1 < vias.size())
                pairs += TrimText(vias[i + 1]) + Crlf;
        }
        return Arial8 + pairs + FontEnd + Crlf;
    }
    case mkObject:
        if (isWaggon)
            return Arial7 + t(0) + FontEnd + QStringLiteral("&nbsp;") + Arial7 + esc(texts.value(1)) + FontEnd + Crlf
                + Picto7 + t(2) + t(3) + FontEnd + Crlf + Arial7 + t(4) + FontEnd + Crlf;
        // Object codes are the program's own, the left mark already as "&lt;".
        return Picto15 + TrimText(texts.value(0)) + FontEnd + Crlf;
    default: return QString();
    }
}

QString TOVDataToGrid::TimeMarkup(const TOVTrain &train)
{
    return CellMarkup(mkTime, false, {train.Time});
}

QString TOVDataToGrid::TypesMarkup(const TOVTrain &train)
{
    return CellMarkup(mkTypes, false,
                      {train.Type, train.No, train.Type2, train.No2, train.Type3, train.No3, train.Type4, train.No4});
}

QString TOVDataToGrid::NameMarkup(const TOVTrain &train)
{
    return CellMarkup(mkName, false, {train.Name, train.Anno});
}

QString TOVDataToGrid::DestinationMarkup(const TOVTrain &train)
{
    return CellMarkup(mkDestination, false, QStringList{train.Dest} + train.DestVia);
}

QString TOVDataToGrid::ObjectMarkup(const TOVWaggon &object)
{
    if (object.IsWaggon)
        return CellMarkup(mkObject, true,
                          {object.DiffDest, RestrictionText(object), object.Symbols, object.SymbolsRegio, object.No});
    return CellMarkup(mkObject, false, {object.Type});
}

QString TOVDataToGrid::RestrictionText(const TOVWaggon &wagon)
{
    // "0" stands for no station here. The restriction shows the first two letters of each end, for
    // example "Ha", then AndOr, then "Be".
    if (!wagon.UseLimitation)
        return QString();
    const QString from = wagon.FromName();
    if (from == QLatin1String("0"))
        return QString();
    QString text = from.left(2) + QLatin1Char(' ');
    const QString to = wagon.ToName();
    if (to != QLatin1String("0"))
        text += wagon.AndOr + QLatin1Char(' ') + to.left(2);
    return text;
}

// ---------------------------------------------------------------- colours

TWaggonCellStyle TOVDataToGrid::WaggonStyle(const TOVWaggon &wagon) const
{
    const auto key = [](const char *suffix) { return QStringLiteral("CMYK_WAGGONCLASS_") + QLatin1String(suffix); };
    // For two-colour classes, alignment 2 swaps the colour and the picture, for example class 3
    // turns from YellowGreen on colour 1 to GreenYellow on colour 2. Class i in alignment 2 gets
    // neither a background nor a picture. Unknown classes are grey.
    const bool second = wagon.WaggonAlign == 2;
    const QChar cls = WaggonColorClass(wagon.Type);
    switch (cls.toLatin1()) {
    case '1': return {Colour(key("1")), std::nullopt};
    case '2': return {Colour(key("2")), std::nullopt};
    case '3':
        return second ? TWaggonCellStyle{Colour(key("2")), TGridPicture::GreenYellow}
                      : TWaggonCellStyle{Colour(key("1")), TGridPicture::YellowGreen};
    case '4':
        return second ? TWaggonCellStyle{Colour(key("b")), TGridPicture::RedYellow}
                      : TWaggonCellStyle{Colour(key("1")), TGridPicture::YellowRed};
    case '5': return {Colour(key("5")), std::nullopt};
    case '6':
        return second ? TWaggonCellStyle{Colour(key("8")), TGridPicture::GreyGreen}
                      : TWaggonCellStyle{Colour(key("2")), TGridPicture::GreenGrey};
    case '7':
        return second ? TWaggonCellStyle{SecondColour(key("7")), TGridPicture::RedGreen}
                      : TWaggonCellStyle{Colour(key("7")), TGridPicture::GreenRed};
    case '8': return {Colour(key("8")), std::nullopt};
    case '9': return {Colour(key("9")), std::nullopt};
    case 'a': return {Colour(QStringLiteral("CMYK_GREY")), std::nullopt};
    case 'b': return {Colour(key("b")), std::nullopt};
    case 'c': return {Colour(key("c")), std::nullopt};
    case 'd': return {Colour(QStringLiteral("CMYK_ORANGE")), std::nullopt};
    case 'e': return {Colour(key("e")), std::nullopt};
    case 'g': return {Colour(key("g")), std::nullopt};
    case 'h': return {Colour(key("h")), std::nullopt};
    case 'i':
        if (second)
            return {std::nullopt, std::nullopt};
        return {Colour(key("i")), TGridPicture::RegioYellowGreen};
    default: return {Colour(QStringLiteral("CMYK_GREY")), std::nullopt};
    }
}

bool TOVDataToGrid::FlipOrientation(int row, int col, TGridModel *grid, TPageControl *pages)
{
    // An explicit grid wins over the active page. Without a track from the pages, the track whose
    // Grid is the target is used.
    TGridModel *target = grid ? grid : (pages ? ActiveGrid(*pages) : nullptr);
    if (!target)
        return false;
    // The second cell of a long wagon stands for the wagon's first cell.
    col = target->BaseCell(col, row).x();
    TOVTrack *track = pages ? ActiveTrack(*pages) : nullptr;
    if (!track)
        for (TOVTrack *candidate : Main.DataSet.Tracks())
            if (candidate->Grid == target)
                track = candidate;
    if (!track)
        return false;
    bool flipped = false;
    for (TOVTrain *train : track->Trains)
        for (TOVWaggon *object : train->Waggons) {
            if (object->GridRow != row || object->GridCol != col)
                continue;
            const QChar cls = WaggonColorClass(object->Type);
            // Only two-colour classes other than i are toggled. Alignment 1 becomes 2, and any
            // other value becomes 1.
            if (!IsTwoColorClass(cls) || cls == QLatin1Char('i'))
                continue;
            object->WaggonAlign = object->WaggonAlign == 1 ? 2 : 1;
            ColourWaggonCell(*target, col, row, *object);
            flipped = true;
        }
    // Returns whether any object at the cell was flipped.
    return flipped;
}

namespace {
std::unique_ptr<TOVDataToGrid> ProcessPresenter;
}

TOVDataToGrid &DataToGrid()
{
    return DataToGrid(OVMain());
}

TOVDataToGrid &DataToGrid(TOVMain &main)
{
    // A presenter is made on first use and replaced when a different main object is passed; it
    // loads its pictures from the default folder. References from earlier calls must not be kept
    // across such a call, because the old instance is destroyed.
    if (!ProcessPresenter || &ProcessPresenter->Main != &main)
        ProcessPresenter = std::make_unique<TOVDataToGrid>(main);
    return *ProcessPresenter;
}
