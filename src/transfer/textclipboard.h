#pragma once

#include <functional>

class TOVMain;
class TOVTrack;
class TOVTrain;

// The text clipboard of the poster's text columns: the name-and-remarks
// column (3) and the destination column (5). Both keep a copy of the train
// head in TOVMain::TextClipboard, so a copy in one column replaces a copy
// made in the other, and pasting needs the column that was copied from.
// Other columns do nothing.
class TTextClipboard {
public:
    static constexpr int RemarksColumn = 3;
    static constexpr int DestinationColumn = 5;

    // Shows a changed train in its grid row again.
    using TRedraw = std::function<void(TOVTrain &train, int row)>;

    TTextClipboard(TOVMain &main, TRedraw redraw);

    // Each returns false only when the operation failed; a row without a
    // train or a column without texts leaves everything as it was.
    bool Copy(TOVTrack *track, int col, int row);
    bool Cut(TOVTrack *track, int col, int row);
    bool Paste(TOVTrack *track, int col, int row);

private:
    static bool TextColumn(int col) { return col == RemarksColumn || col == DestinationColumn; }
    // The texts of column `col` (name and remarks, or destinations) of
    // `source` into `target`.
    static void SetColumnTexts(TOVTrain &target, const TOVTrain &source, int col);
    TOVMain &Main;
    TRedraw Redraw;
};
