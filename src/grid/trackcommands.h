#pragma once

#include "trackoperations.h"

class TPageControl;
struct TGridSelection;

// The main window's commands on trains and objects without the window: each
// checks that a tab exists, shows the wait cursor and hands the selection to
// one operation of TTrackOperations.

// Trains of the selected rows to "Gleis gelöschte Züge" (destroyed after a
// question when they are there already).
bool DeleteTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
// Copy or move the selected trains to a track whose name is asked for.
bool CopyTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
bool MoveTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
// Copy or move every train whose entry cell names a track to that track,
// from the last row up; rebuilds the changed tracks once at the end.
bool CopyTrainDirectlyCommand(TTrackOperations &ops, TPageControl &pages);
bool MoveTrainDirectlyCommand(TTrackOperations &ops, TPageControl &pages);

// Objects of the selection (row SelRowFrom, columns SelColFrom..SelColTo).
bool CutMarkedObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
bool CopyMarkedObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
bool PasteObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
// Every row of the selection.
void MirrorObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
void DeleteObjectCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);

// Head symbol or wagon at (SelRowFrom, SelColFrom); `editor` opens the new
// object's dialog, cancelling it takes the object out again.
bool InsertTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection,
                        const TCellEditor &editor);
bool InsertWaggonCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection,
                         const TCellEditor &editor);
// An arrow into every row of the selection at SelColFrom.
void InsertArrowLeftCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
void InsertArrowRightCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);

// Asks for a section letter and aligns the train of every selected row.
void AdjustTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection);
int EditMarkedWaggonsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection,
                             TWagonRangeDialog *dialog);
int SetDestinationOfRangeCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection,
                                 const TRangeDestinationDialog &dialog);
