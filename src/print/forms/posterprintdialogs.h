#pragma once

class QWidget;
class TOVMain;
class TOVTrack;

// "Grafik &drucken": the poster of `track` on a printer the user chooses in
// the printer dialog. False when cancelled or nothing was printed.
bool PrintPosterOnPrinter(QWidget *parent, TOVMain &main, TOVTrack &track);
// "Druckvorschau": the same sheets in the print preview, from where they can
// be printed.
void ShowPosterPreview(QWidget *parent, TOVMain &main, TOVTrack &track);
