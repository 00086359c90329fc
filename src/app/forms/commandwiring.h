#pragma once

#include "grid/trackoperations.h"
#include "transfer/transfercommands.h"

class TMainForm;

// Connects the main window's commands to the work of the other parts of the
// program: transfer files, the poster, the track and train operations and the
// move engine. Lives as long as the window; commands whose dialogs do not
// exist yet stay unconnected, so the window does not offer them.
class TCommandWiring {
public:
    explicit TCommandWiring(TMainForm &window);

    TTransferCommands &Transfer() { return TransferCommands; }

private:
    void ConnectTransfer();
    void ConnectPrint();
    void ConnectOperations();
    void ConnectShowcase();

    TMainForm &Window;
    TTrackOperations Ops;
    TTransferCommands TransferCommands;
};
