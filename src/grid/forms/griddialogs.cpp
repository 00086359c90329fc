/*
 * Creates the four editing dialogs at once, all sharing one exchange object built over the main
 * form and the presenter. The rename dialog and the zoom window are only made on their first
 * request and are then reused.
 */
#include "griddialogs.h"

TGridDialogs::TGridDialogs(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, QWidget *window)
    : Exchange(main, presenter), EditWagon(new TFormEditWagon(main, Exchange, pages, window)),
      ChangeDateTime(new TFormChangeDateTime(main, Exchange, pages, window)),
      ZuggattungZugNr(new TFormZuggattung_ZugNr(main, Exchange, pages, window)),
      TrainHead(new TFormTrainHead(main, Exchange, pages, window)), Window(window)
{
}

TFormTrackRename &TGridDialogs::TrackRename()
{
    // Parented to the window, so Qt frees it together with the window.
    if (!Rename)
        Rename = new TFormTrackRename(Window);
    return *Rename;
}

TFormZoom &TGridDialogs::Zoom()
{
    if (!ZoomWindow)
        ZoomWindow = new TFormZoom(Window);
    return *ZoomWindow;
}
