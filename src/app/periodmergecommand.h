#pragma once

#include "model/periodmerge.h"

#include <QColor>
#include <QString>
#include <QStringList>

class TOVDataToGrid;
class TOVMain;
class TPageControl;

// The command "Neue Rohdaten übernehmen…" without its window: asks for the
// new export and, optionally, the export the open work was made from, carries
// the work over to the new trains (MergePeriod), redraws the tracks with the
// changed, new and conflicting trains marked in their head cells, and shows
// the summary with the offer to save the reprint list. The window runs it as
// one step of the undo history.
class TPeriodMergeCommand {
public:
    TPeriodMergeCommand(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages);

    // The head-cell colours of the marks.
    static QColor MarkColor(TMergeMark mark);
    // The status-bar text that explains the colours.
    static const QString MarksExplained;

    // The whole command with its questions. True when the data set changed.
    bool Execute();
    // From the chosen files on; `basePath` empty merges without a base.
    bool MergeFiles(const QString &newPath, const QString &basePath);

    // Removes the marks and redraws the tracks; false when there were none.
    bool ClearMarks();
    bool HasMarks() const;
    // Forgets the marks without redrawing (before the history replaces the
    // trains they point at); true when there were any.
    bool ForgetMarks();

    // Draws every track anew, with the marks there are.
    void RedrawTracks();

    // The lines of the last summary box.
    QStringList SummaryLines() const { return Summary; }

private:
    TOVMain &Main;
    TOVDataToGrid &Presenter;
    TPageControl &Pages;
    QStringList Summary;
};
