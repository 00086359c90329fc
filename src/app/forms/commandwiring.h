#pragma once

#include "app/recovery.h"
#include "grid/trackoperations.h"
#include "transfer/transfercommands.h"

#include <QTimer>

#include <memory>

class TFormEditDestStation;
class TFormManyDest;
class TFormRefers;
class TGridDialogs;

class TMainForm;

// Connects the main window's commands to the work of the other parts of the
// program: transfer files, the poster, the track and train operations and the
// move engine. Lives as long as the window; commands whose dialogs do not
// exist yet stay unconnected, so the window does not offer them.
class TCommandWiring {
public:
    explicit TCommandWiring(TMainForm &window);
    ~TCommandWiring();

    TTransferCommands &Transfer() { return TransferCommands; }
    TGridDialogs &GridDialogs() { return *Dialogs; }
    TFormRefers &RemarksDialog() { return *Refers; }
    TFormEditDestStation &DestinationEditor() { return *DestEditor; }
    TFormManyDest &ManyDestinationsDialog() { return *ManyDest; }
    TRecovery &Recovery() { return RecoveryFiles; }

    // At start: offers the copies of unsaved work that runs ended without
    // closing left, newest first, until one is taken. True when one was.
    bool OfferRecovery();
    // Writes the recovery copy now when the data set differs from the saved
    // one and anything changed since the last copy; removes it when the data
    // set is the saved one.
    void WriteRecovery();

private:
    void ConnectTransfer();
    void ConnectPrint();
    void ConnectOperations();
    void ConnectDialogs();
    void ConnectShowcase();
    void ConnectEditors();
    void ConnectRecovery();

    TMainForm &Window;
    TTrackOperations Ops;
    TTransferCommands TransferCommands;
    std::unique_ptr<TGridDialogs> Dialogs;
    std::unique_ptr<TFormRefers> Refers;
    std::unique_ptr<TFormEditDestStation> DestEditor;
    std::unique_ptr<TFormManyDest> ManyDest;
    TRecovery RecoveryFiles;
    QTimer RecoveryTimer;
};
