#pragma once

#include "formchangedatetime.h"
#include "formeditwagon.h"
#include "formtrackrename.h"
#include "formtrainhead.h"
#include "formzoom.h"
#include "formzuggattungzugnr.h"

#include "grid/dialogexchange.h"

#include <memory>

class TOVDataToGrid;
class TOVMain;
class TPageControl;

// The editing dialogs of the track grids, created once for the program run
// with the window as their parent. The rename dialog and the zoom window are
// created on first use.
class TGridDialogs {
public:
    TGridDialogs(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, QWidget *window);

    TDialogExchange Exchange;
    TFormEditWagon *EditWagon;
    TFormChangeDateTime *ChangeDateTime;
    TFormZuggattung_ZugNr *ZuggattungZugNr;
    TFormTrainHead *TrainHead;

    TFormTrackRename &TrackRename();
    // Created on first use; none before.
    TFormZoom &Zoom();
    TFormZoom *ZoomIfCreated() const { return ZoomWindow; }

private:
    QWidget *Window;
    TFormTrackRename *Rename = nullptr;
    TFormZoom *ZoomWindow = nullptr;
};
