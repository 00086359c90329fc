// The main window's command table: every command as an action with its
// caption, hint, key and image, and the menus, pop-ups and tool bar that
// carry them.
#include "mainform.h"

#include "icons.h"

#include "grid/commandstate.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>

#include "grid/forms/gridpagecontrol.h"

namespace {

// One row of the command table; CreateActions turns each row into a QAction owned by the window
// and stored in Commands under Name.
struct TCommandRow {
    // Object name of the action, key of Commands, and the name by which menus, pop-ups, the tool
    // bar and CommandIcon find it; a second row with the same name would replace the first in
    // Commands.
    const char *Name;
    // The menu text, read as UTF-8; an '&' marks the access key and is stripped wherever a plain
    // text is needed.
    const char *Caption;
    // The same text serves as tool tip and as status tip.
    const char *Hint; // null: the caption without its access key
    // Read as Latin-1 and split by QKeySequence::listFromString, so "Ctrl+Z; Alt+Backspace" gives
    // two shortcuts; AddEntry shows only the first beside a copied entry.
    const char *Key; // keys separated by "; ", the first one shown
    // The TMainForm member that does the work; CreateActions copies the pointer into the triggered
    // handler, so the row is not needed afterwards.
    void (TMainForm::*Execute)();
    // The name of the undo step; null: the caption without access key;
    // NoStep: the command runs outside the history.
    const char *StepName = nullptr;
};

// Undo and redo move in the history; "Objekt bearbeiten" opens a cell
// editor, which names its own step.
constexpr const char NoStep[] = "";

// Caption, hint and key of every command.
const TCommandRow CommandTable[] = {
    // The desktop's keys first; Alt+Backspace stays for undo.
    {"Undo", "&Rückgängig", nullptr, "Ctrl+Z; Alt+Backspace", &TMainForm::UndoExecute, NoStep},
    {"Redo", "&Wiederholen", nullptr, "Shift+Ctrl+Z; Ctrl+Y", &TMainForm::RedoExecute, NoStep},
    {"CloseApp", "Be&enden", "Programm beenden", "Ctrl+Q", &TMainForm::CloseAppExecute},
    {"OpenRawData", "Rohdaten &importieren", nullptr, "Ctrl+I", &TMainForm::OpenRawDataExecute},
    // Carries the open work over to a new period's export as one step.
    {"MergeRawData", "Neue Rohdaten übernehmen…", "Neue Rohdaten übernehmen", nullptr,
     &TMainForm::MergeRawDataExecute, "Neue Rohdaten übernehmen"},
    {"ClearChangeMarks", "Änderungsmarken löschen", nullptr, nullptr, &TMainForm::ClearChangeMarksExecute, NoStep},
    {"OpenXMLData", "Transferdaten &öffnen", nullptr, "Ctrl+O", &TMainForm::OpenXMLDataExecute},
    {"SaveXMLData", "Transferdaten &speichern", nullptr, "Ctrl+S", &TMainForm::SaveXMLDataExecute},
    {"SaveXMLDataAs", "Transferdaten speichern &unter…", "Transferdaten unter einem neuen Namen speichern",
     "Shift+Ctrl+S", &TMainForm::SaveXMLDataAsExecute},
    {"Print", "Grafik &drucken", "Grafik drucken (PDF)", "Ctrl+P", &TMainForm::PrintExecute},
    // The sheets of the poster on screen before anything is printed.
    {"PrintPreview", "Druckvorschau", "Druckvorschau des Plakats", "Shift+Ctrl+P", &TMainForm::PrintPreviewExecute},
    // The entry in "&Datei" reads "Zuggattungen bearbeiten"; the hint keeps the command's own caption.
    {"EditTrainTypes", "Zuggattungen bearbeiten", "Zuggatungen bearbeiten", "Shift+Ctrl+G", &TMainForm::EditTrainTypesExecute,
     "Zuggattungen bearbeiten"},
    {"CutMarkedObjects", "Objekt(e) / Text &ausschneiden", nullptr, "Ctrl+X", &TMainForm::CutMarkedObjectsExecute,
     "Objekte ausschneiden"},
    {"CopyMarkedObjects", "Objekt(e) / Text &kopieren", nullptr, "Ctrl+C", &TMainForm::CopyMarkedObjectsExecute},
    {"PasteObjects", "Aus Zwischenablage einf&ügen", nullptr, "Ctrl+V", &TMainForm::PasteObjectsExecute,
     "Objekte einfügen"},
    {"MirrorObjects", "&Markierte Objekte spiegeln", nullptr, "Ctrl+M", &TMainForm::MirrorObjectsExecute,
     "Objekte spiegeln"},
    {"EditObject", "Objekt b&earbeiten", nullptr, "Ctrl+E", &TMainForm::EditObjectExecute, NoStep},
    {"MoveObjectsLeft", "Objekt(e) links schieben", nullptr, "Ctrl+Left", &TMainForm::MoveObjectsLeftExecute,
     "Objekte verschieben"},
    {"MoveObjectsRight", "Objekt(e) rechts schieben", nullptr, "Ctrl+Right", &TMainForm::MoveObjectsRightExecute,
     "Objekte verschieben"},
    {"MoveObjectsLeftMultiple", "Objekt(e) um mehrere Positionen links schieben", nullptr, "Shift+Ctrl+Left",
     &TMainForm::MoveObjectsLeftMultipleExecute, "Objekte verschieben"},
    {"MoveObjectsRightMultiple", "Objekt(e) um mehrere Positionen rechts schieben", nullptr, "Shift+Ctrl+Right",
     &TMainForm::MoveObjectsRightMultipleExecute, "Objekte verschieben"},
    {"DeleteObject", "Objekt(e) löschen", nullptr, "Del", &TMainForm::DeleteObjectExecute, "Objekte löschen"},
    {"EditMarkedWaggons", "Markierte Wagen bearbeiten", nullptr, "Shift+Ctrl+E", &TMainForm::EditMarkedWaggonsExecute,
     "Wagen bearbeiten"},
    // Its hidden menu entry shows Shift+Ctrl+E, but the key belongs to
    // "Markierte Wagen bearbeiten", which comes first in the menu.
    {"SetDestinationOfRange", "Zielbahnhof für markierte(n) Wagen bearbeiten", nullptr, nullptr,
     &TMainForm::SetDestinationOfRangeExecute, "Zielbahnhof bearbeiten"},
    {"MirrorWaggon", "Wagen drehen", nullptr, "Ctrl+Alt+W", &TMainForm::MirrorWaggonExecute},
    {"DeleteTrain", "Markierten &Zug / Züge löschen", nullptr, "Ctrl+Del", &TMainForm::DeleteTrainExecute,
     "Zug löschen"},
    {"CopyTrain", "Markierten Zug / Züge auf Gleis k&opieren", nullptr, "Ctrl+Alt+C", &TMainForm::CopyTrainExecute,
     "Zug kopieren"},
    {"MoveTrain", "Markierten Zug / Züge auf Gleis &verschieben", nullptr, "Ctrl+Alt+M", &TMainForm::MoveTrainExecute,
     "Zug verschieben"},
    {"CopyTrainDirectly", "Züge direkt auf Gleis kopieren (Eintrag 1.Spalte)", nullptr, "Ctrl+Alt+V",
     &TMainForm::CopyTrainDirectlyExecute, "Züge kopieren"},
    {"MoveTrainDirectly", "Züge direkt auf Gleis verschieben (Eintrag 1.Spalte)", nullptr, "Ctrl+Alt+X",
     &TMainForm::MoveTrainDirectlyExecute, "Züge verschieben"},
    {"MoveTrainUpMultiple", "Markierten Zug/Züge nach oben verschieben", nullptr, "Ctrl+Alt+O",
     &TMainForm::MoveTrainUpMultipleExecute, "Zug verschieben"},
    {"MoveTrainDownMultiple", "Markierten Zug/Züge nach unten verschieben", nullptr, "Ctrl+Alt+U",
     &TMainForm::MoveTrainDownMultipleExecute, "Zug verschieben"},
    {"AdjustTrain", "Zug ausrichten", nullptr, "Ctrl+Alt+A", &TMainForm::AdjustTrainExecute},
    {"MarkLeftEnd", "Linkes Zugende ist relevant", nullptr, "Ctrl+Alt+L", &TMainForm::MarkLeftEndExecute,
     "Zugende festlegen"},
    {"MarkRightEnd", "Rechtes Zugende ist relevant", nullptr, "Ctrl+Alt+R", &TMainForm::MarkRightEndExecute,
     "Zugende festlegen"},
    {"RenameTrack", "Gleis &umbenennen", nullptr, "Shift+Ctrl+R", &TMainForm::RenameTrackExecute},
    {"SetStandort", "Stan&dort des Plakats…", "Wo das Plakat des Gleises hängt (Abschnitt und Abstand)", nullptr,
     &TMainForm::SetStandortExecute, "Standort des Plakats festlegen"},
    {"DeleteTrack", "Gleis &löschen", nullptr, "Shift+Ctrl+Del", &TMainForm::DeleteTrackExecute},
    {"SortTracks", "Gleise &sortieren", nullptr, "F4", &TMainForm::SortTracksExecute},
    {"InsertTrain", "&Triebkopf/Lok einfügen", nullptr, "Ctrl+Alt+T", &TMainForm::InsertTrainExecute,
     "Triebkopf/Lok einfügen"},
    {"InsertWaggon", "Wa&gen einfügen", nullptr, "Ctrl+Alt+G", &TMainForm::InsertWaggonExecute, "Wagen einfügen"},
    {"InsertArrowLeft", "Richtungspfeil L&INKS", nullptr, "Ctrl+Alt+Left", &TMainForm::InsertArrowLeftExecute,
     "Richtungspfeil einfügen"},
    {"InsertArrowRight", "Richtungspfeil RE&CHTS", nullptr, "Ctrl+Alt+Right", &TMainForm::InsertArrowRightExecute,
     "Richtungspfeil einfügen"},
    {"SetBannerToTrack", "Werbe&banner einfügen", nullptr, "Ctrl+Alt+B", &TMainForm::SetBannerToTrackExecute,
     "Werbebanner einfügen"},
    {"InsertBlankLine", "Leerzeile einfügen", nullptr, "Ctrl+N", &TMainForm::InsertBlankLineExecute},
    {"CopyCellText", "Objekt(e) / Text &kopieren", nullptr, "Ctrl+C", &TMainForm::CopyCellTextExecute},
    {"CutCellText", "Objekt(e) / Text &ausschneiden", nullptr, "Ctrl+X", &TMainForm::CutCellTextExecute,
     "Text ausschneiden"},
    {"PasteCellText", "Aus Zwischenablage einf&ügen", nullptr, "Ctrl+V", &TMainForm::PasteCellTextExecute,
     "Text einfügen"},
    {"SortTrainsByTime", "Züge sortieren nach &Uhrzeit", nullptr, "F2", &TMainForm::SortTrainsByTimeExecute,
     "Züge sortieren"},
    {"SortTrainsByNumber", "Züge sortieren nach Zug&nummer", nullptr, "F3", &TMainForm::SortTrainsByNumberExecute,
     "Züge sortieren"},
    {"ShowTrainInformationAlways", "Zug&info immer anzeigen", nullptr, "F7",
     &TMainForm::ShowTrainInformationAlwaysExecute},
    {"ShowStationsAlways", "&Bähnhöfe immer anzeigen", nullptr, "F8", &TMainForm::ShowStationsAlwaysExecute},
    {"ZoomIn", "Zeilenhöhe +1", nullptr, "F9", &TMainForm::ZoomInExecute},
    {"ZoomOut", "Zeilenhöhe  -1", nullptr, "F10", &TMainForm::ZoomOutExecute},
    {"Zoom", "&Zoom", nullptr, "F11", &TMainForm::ZoomExecute},
    {"OpenShowCase", "Vitrine anzeigen", nullptr, "F12", &TMainForm::OpenShowCaseExecute, "Vitrine bearbeiten"},
    // Track tabs by the keys every tabbed desktop program knows.
    {"NextTrack", "Nächstes &Gleis", nullptr, "Ctrl+PgDown; Ctrl+Tab", &TMainForm::NextTrackExecute, NoStep},
    {"PreviousTrack", "&Voriges Gleis", nullptr, "Ctrl+PgUp; Ctrl+Shift+Backtab; Ctrl+Shift+Tab",
     &TMainForm::PreviousTrackExecute, NoStep},
    {"Support", "An&zeigen", nullptr, "F1", &TMainForm::SupportExecute},
    {"Manual", "&Handbuch", "Handbuch im Browser öffnen", nullptr, &TMainForm::ManualExecute, NoStep},
    {"Info", "Über Tavolex", nullptr, nullptr, &TMainForm::InfoExecute},
};

// A menu shows the text after a tab as the entry's key.
void ShowKey(QAction *entry, const QKeySequence &key)
{
    // An empty sequence adds nothing, so entries of commands without a key keep their plain
    // caption; the native text spells the modifiers the platform's way.
    if (!key.isEmpty())
        entry->setText(entry->text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
}

// Strips every '&' so a caption can serve as hint or step name, e.g. "Gleis &umbenennen" becomes
// "Gleis umbenennen".
QString WithoutAccessKey(const QString &caption)
{
    // QString::remove works in place, hence the copy of the const argument.
    QString text = caption;
    return text.remove(QLatin1Char('&'));
}

// The groups of the tool bar; an empty name separates them.
const char *const ToolBarCommands[] = {
    "CloseApp",
    "",
    "Undo",
    "Redo",
    "",
    "OpenRawData",
    "",
    "OpenXMLData",
    "SaveXMLData",
    "Print",
    "",
    "SortTrainsByTime",
    "SortTrainsByNumber",
    "",
    "CutMarkedObjects",
    "CopyMarkedObjects",
    "PasteObjects",
    "MirrorObjects",
    "",
    "EditObject",
    "MoveObjectsLeft",
    "MoveObjectsRight",
    "MoveObjectsLeftMultiple",
    "MoveObjectsRightMultiple",
    "DeleteObject",
    "EditMarkedWaggons",
    "MirrorWaggon",
    "",
    "DeleteTrain",
    "CopyTrain",
    "MoveTrain",
    "MoveTrainUpMultiple",
    "MoveTrainDownMultiple",
    "AdjustTrain",
    "",
    "RenameTrack",
    "DeleteTrack",
    "SortTracks",
    "",
    "ShowTrainInformationAlways",
    "ShowStationsAlways",
    "",
    "ZoomIn",
    "ZoomOut",
    "Zoom",
    "",
    "OpenShowCase",
};

} // namespace

// Builds the window's actions from CommandTable, then every menu, pop-up and the tool bar; the
// order matters, since the builders look each command up in Commands and AddEntry copies its key
// at that moment.
void TMainForm::CreateActions()
{
    for (const TCommandRow &row : CommandTable) {
        const QString name = QString::fromLatin1(row.Name);
        // Parented to the window, which owns and deletes the action.
        auto *action = new QAction(QString::fromUtf8(row.Caption), this);
        action->setObjectName(name);
        // Without a hint the caption minus its access key is used, e.g. "&Rückgängig" gives
        // "Rückgängig".
        const QString hint = row.Hint ? QString::fromUtf8(row.Hint) : WithoutAccessKey(action->text());
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // The object and cell-text versions of cut, copy and paste both list Ctrl+X, Ctrl+C and
        // Ctrl+V here; BindCutCopyPaste below leaves each key with one set only.
        if (row.Key)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.Key)));
        action->setIcon(CommandIcon(name));
        // Every command first takes what an open cell editor holds.
        if (row.StepName == NoStep) {
            // StepName is compared by address, so only rows that name NoStep itself run without a
            // step; they still commit an open cell editor, which Recorded would otherwise do.
            const auto execute = row.Execute;
            // Connected with the window as context, so the handler goes when the window is
            // destroyed.
            connect(action, &QAction::triggered, this, [this, execute] {
                CommitOpenEditor();
                (this->*execute)();
            });
        } else {
            // Each command is one step of the history.
            const QString step = row.StepName ? QString::fromUtf8(row.StepName) : WithoutAccessKey(action->text());
            // With no step name the caption without access key names the step, e.g. CloseApp runs
            // inside a step "Beenden".
            const auto execute = row.Execute;
            // Recorded commits the editor, opens a TEditStep named step and runs the member while
            // it lives.
            connect(action, &QAction::triggered, this,
                    [this, step, execute] { Recorded(step, [this, execute] { (this->*execute)(); }); });
        }
        // Keys work whatever menu or tool bar shows the action.
        addAction(action);
        // UpdateCommands walks this map to set visibility and enablement of every command.
        Commands.insert(name, action);
    }
    // These two show a check mark; their executes set it from the model after toggling.
    for (const char *name : {"ShowTrainInformationAlways", "ShowStationsAlways"})
        Command(QLatin1String(name))->setCheckable(true);
    // A QActionGroup is exclusive by default, so checking one train end unchecks the other.
    auto *ends = new QActionGroup(this);
    for (const char *name : {"MarkLeftEnd", "MarkRightEnd"}) {
        Command(QLatin1String(name))->setCheckable(true);
        ends->addAction(Command(QLatin1String(name)));
    }
    // Start state; ApplyCellMenu later sets the check from the clicked train.
    Command(QStringLiteral("MarkLeftEnd"))->setChecked(true);
    // The cell-text commands take the keys only while they are bound.
    BindCutCopyPaste(false);

    // Menus and bars come last because they take the actions from Commands and, for AddEntry
    // copies, read the keys left by BindCutCopyPaste.
    CreateMenus();
    CreateCellPopup();
    CreateTabPopup();
    CreateToolBar();
}

// Adds a copy of a command to menu with the same icon, text and tips, owned by the menu but
// running run instead of the command, so a caller can redirect it. The copy is taken once: later
// changes to the command's text, enablement or visibility do not reach it, which is why
// UpdateCommands and ApplyCellMenu set those on entries themselves.
QAction *TMainForm::AddEntry(QMenu *menu, const QString &command, const QString &objectName,
                             const std::function<void()> &run)
{
    const QAction *source = Command(command);
    auto *entry = new QAction(source->icon(), source->text(), menu);
    entry->setObjectName(objectName);
    entry->setToolTip(source->toolTip());
    entry->setStatusTip(source->statusTip());
    // The key is only shown: it belongs to the command alone, so no key is
    // ever claimed twice.
    ShowKey(entry, source->shortcut());
    // When run triggers another command, that command's own handler adds its history step and
    // editor commit.
    connect(entry, &QAction::triggered, this, run);
    menu->addAction(entry);
    return entry;
}

// Most entries are the commands' own actions, which follow their state and keep their keys; only
// entries that choose at run time or run another command are AddEntry copies, kept in members.
void TMainForm::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("MenuFile"));
    for (const char *name : {"OpenRawData", "MergeRawData", "ClearChangeMarks", "OpenXMLData", "SaveXMLData",
                             "SaveXMLDataAs", "Print", "PrintPreview", "EditTrainTypes"})
        file->addAction(Command(QLatin1String(name)));
    file->addSeparator();
    file->addAction(Command(QStringLiteral("CloseApp")));

    // Kept as a member: UpdateCommands disables the whole menu until data is shown and tidies its
    // separators.
    EditMenu = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    EditMenu->setObjectName(QStringLiteral("MenuEdit"));
    EditMenu->addAction(Command(QStringLiteral("Undo")));
    EditMenu->addAction(Command(QStringLiteral("Redo")));
    EditMenu->addSeparator();
    EditMenu->addAction(Command(QStringLiteral("InsertBlankLine")));
    EditMenu->addSeparator();
    // Cut, copy and paste carry the object or the cell-text commands, as the
    // last click decided.
    const char *const entries[][2] = {
        {"MenuCut", "CutMarkedObjects"}, {"MenuCopy", "CopyMarkedObjects"}, {"MenuPaste", "PasteObjects"}};
    // Index i walks entries, the cell-text names and MenuCutCopyPaste in the same order cut, copy,
    // paste; UpdateCommands relies on that order.
    for (int i = 0; i < 3; ++i) {
        const QString objects = QLatin1String(entries[i][1]);
        const QString texts = QStringList{QStringLiteral("CutCellText"), QStringLiteral("CopyCellText"),
                                          QStringLiteral("PasteCellText")}[i];
        // TextBound is read when the entry is clicked, not when it is built, so the entry follows
        // BindCutCopyPaste without being rebuilt.
        MenuCutCopyPaste.append(AddEntry(EditMenu, objects, QLatin1String(entries[i][0]),
                                         [this, objects, texts] { Command(TextBound ? texts : objects)->trigger(); }));
    }
    EditMenu->addAction(Command(QStringLiteral("MirrorObjects")));
    EditMenu->addSeparator();
    EditMenu->addAction(Command(QStringLiteral("EditObject")));
    // From a menu the one-column moves ask for a count.
    MenuMoveLeft = AddEntry(EditMenu, QStringLiteral("MoveObjectsLeft"), QStringLiteral("MenuMoveObjectsLeft"), [this] {
        Recorded(QStringLiteral("Objekte verschieben"), [this] { MoveObjectsLeftMultipleExecute(); });
    });
    MenuMoveRight =
        AddEntry(EditMenu, QStringLiteral("MoveObjectsRight"), QStringLiteral("MenuMoveObjectsRight"), [this] {
            Recorded(QStringLiteral("Objekte verschieben"), [this] { MoveObjectsRightMultipleExecute(); });
        });
    for (const char *name : {"DeleteObject", "EditMarkedWaggons"})
        EditMenu->addAction(Command(QLatin1String(name)));
    // A copy that shows Shift+Ctrl+E beside its caption without claiming the key; it is kept in no
    // member, so UpdateCommands leaves it hidden.
    QAction *destinations =
        AddEntry(EditMenu, QStringLiteral("SetDestinationOfRange"), QStringLiteral("MenuSetDestinationOfRange"),
                 [this] { Command(QStringLiteral("SetDestinationOfRange"))->trigger(); });
    ShowKey(destinations, QKeySequence(QStringLiteral("Shift+Ctrl+E")));
    destinations->setVisible(false);
    EditMenu->addAction(Command(QStringLiteral("MirrorWaggon")));
    EditMenu->addSeparator();
    // The train commands come in the order CommandState gives them.
    for (const QString &name : CommandState::TrainCommands())
        EditMenu->addAction(Command(name));
    // The submenu holds the window's own checkable actions, so its checks are those of the
    // exclusive group built in CreateActions.
    AlignmentMenu = EditMenu->addMenu(QStringLiteral("Zugausrichtung für Druck"));
    AlignmentMenu->setObjectName(QStringLiteral("MenuAlignment"));
    AlignmentMenu->addAction(Command(QStringLiteral("MarkLeftEnd")));
    AlignmentMenu->addAction(Command(QStringLiteral("MarkRightEnd")));
    EditMenu->addSeparator();
    for (const char *name : {"RenameTrack", "SetStandort", "DeleteTrack", "SortTracks"})
        EditMenu->addAction(Command(QLatin1String(name)));
    EditMenu->addSeparator();
    for (const char *name : {"InsertTrain", "InsertWaggon", "InsertArrowLeft", "InsertArrowRight", "SetBannerToTrack"})
        EditMenu->addAction(Command(QLatin1String(name)));

    ViewMenu = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    ViewMenu->setObjectName(QStringLiteral("MenuView"));
    for (const char *name : {"SortTrainsByTime", "SortTrainsByNumber", "", "ShowTrainInformationAlways",
                             "ShowStationsAlways", "", "ZoomIn", "ZoomOut", "Zoom", "", "OpenShowCase", "",
                             "NextTrack", "PreviousTrack"}) {
        // Tests the first character: an empty name yields a separator.
        if (*name)
            ViewMenu->addAction(Command(QLatin1String(name)));
        else
            ViewMenu->addSeparator();
    }

    QMenu *support = menuBar()->addMenu(QStringLiteral("&Support"));
    support->setObjectName(QStringLiteral("MenuSupport"));
    support->addAction(Command(QStringLiteral("Support")));
    QMenu *info = menuBar()->addMenu(QStringLiteral("&Info"));
    info->setObjectName(QStringLiteral("MenuInfo"));
    info->addAction(Command(QStringLiteral("Manual")));
    info->addAction(Command(QStringLiteral("Info")));
}

// Builds the grid's pop-up from CommandState::CellPopupCommands, every entry an AddEntry copy
// stored in CellEntries under its command name. Copies let the pop-up differ from the menu: cut,
// copy and paste choose their set when clicked, and the one-column moves run the counting moves.
void TMainForm::CreateCellPopup()
{
    CellMenu = new QMenu(this);
    CellMenu->setObjectName(QStringLiteral("CellPopup"));
    // Groups end after these commands; a separator follows each.
    const auto separatorAfter = [](const QString &name) {
        return name == QLatin1String("InsertBlankLine") || name == QLatin1String("MirrorObjects")
            || name == QLatin1String("MirrorWaggon") || name == QLatin1String("SortTracks");
    };
    // A second exclusive group for the pop-up's own train-end copies; ApplyCellMenu checks entries
    // in both groups so they agree.
    auto *ends = new QActionGroup(CellMenu);
    for (const QString &name : CommandState::CellPopupCommands()) {
        // By default the entry triggers the command, so its history step and editor commit apply
        // as they do from the menu.
        std::function<void()> run = [this, name] { Command(name)->trigger(); };
        if (name == QLatin1String("CutMarkedObjects") || name == QLatin1String("CopyMarkedObjects")
            || name == QLatin1String("PasteObjects")) {
            const QString texts = name == QLatin1String("CutMarkedObjects") ? QStringLiteral("CutCellText")
                : name == QLatin1String("CopyMarkedObjects")                ? QStringLiteral("CopyCellText")
                                                                            : QStringLiteral("PasteCellText");
            run = [this, name, texts] { Command(TextBound ? texts : name)->trigger(); };
        } else if (name == QLatin1String("MoveObjectsLeft")) {
            // The counting move is triggered as a command, so it gets the step "Objekte
            // verschieben" from its row.
            run = [this] { Command(QStringLiteral("MoveObjectsLeftMultiple"))->trigger(); };
        } else if (name == QLatin1String("MoveObjectsRight")) {
            run = [this] { Command(QStringLiteral("MoveObjectsRightMultiple"))->trigger(); };
        }
        // Object names take a "Popup" prefix, e.g. "PopupAdjustTrain", which keeps them apart from
        // the commands' own names.
        CellEntries.insert(name, AddEntry(CellMenu, name, QStringLiteral("Popup") + name, run));
        // The alignment submenu follows AdjustTrain directly.
        if (name == QLatin1String("AdjustTrain")) {
            CellAlignmentMenu = CellMenu->addMenu(QStringLiteral("Zugausrichtung für Druck"));
            CellAlignmentMenu->setObjectName(QStringLiteral("PopupAlignment"));
            for (const QString &end : {QStringLiteral("MarkLeftEnd"), QStringLiteral("MarkRightEnd")}) {
                QAction *entry = AddEntry(CellAlignmentMenu, end, QStringLiteral("Popup") + end,
                                          [this, end] { Command(end)->trigger(); });
                // AddEntry copies are not checkable; without this and the group they would show no
                // mark.
                entry->setCheckable(true);
                ends->addAction(entry);
                CellEntries.insert(end, entry);
            }
            // Starts on the left end, as the window's command does.
            CellEntries.value(QStringLiteral("MarkLeftEnd"))->setChecked(true);
        }
        // AdjustTrain's separator comes after its submenu, so the alignment items stay grouped
        // with it.
        if (separatorAfter(name) || name == QLatin1String("AdjustTrain"))
            CellMenu->addSeparator();
    }
}

// Builds the tab bar's pop-up with the four track commands as copies in TabEntries;
// PrepareTabPopup sets their enablement each time the pop-up opens.
void TMainForm::CreateTabPopup()
{
    TabMenu = new QMenu(this);
    TabMenu->setObjectName(QStringLiteral("TabPopup"));
    for (const QString &name :
         {QStringLiteral("RenameTrack"), QStringLiteral("SetStandort"), QStringLiteral("DeleteTrack"),
          QStringLiteral("SortTracks")})
        TabEntries.insert(
            name, AddEntry(TabMenu, name, QStringLiteral("Tab") + name, [this, name] { Command(name)->trigger(); }));
    // Right clicks on the tab bar then emit customContextMenuRequested instead of a context menu
    // event.
    Pages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Pages->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click chooses the tab it hits; the entries act on the active tab.
        const int tab = Pages->tabBar()->tabAt(pos);
        // A click beside all tabs gives -1 and leaves the active tab; a changed index reaches
        // PageChanged through currentChanged.
        if (tab >= 0 && tab != Pages->currentIndex())
            Pages->setCurrentIndex(tab);
        // Enablement is computed for the tab just made active, before the pop-up shows.
        PrepareTabPopup();
        TabMenu->popup(Pages->tabBar()->mapToGlobal(pos));
    });
}

// Fills the fixed tool bar from ToolBarCommands, an empty name giving a separator, and sizes it
// small.
void TMainForm::CreateToolBar()
{
    Tools = addToolBar(QStringLiteral("Werkzeuge"));
    Tools->setObjectName(QStringLiteral("ToolBar"));
    Tools->setMovable(false);
    for (const char *name : ToolBarCommands) {
        if (*name)
            Tools->addAction(Command(QLatin1String(name)));
        else
            Tools->addSeparator();
    }
    // Follows the loop because the button sizes are set on the widgets Qt creates for the actions
    // just added.
    SetToolBarImages(false);
}
