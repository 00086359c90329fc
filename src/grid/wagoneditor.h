#pragma once

#include "model/diffwaggonwidth.h"
#include "model/ovmain.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Everything the wagon dialog shows and decides, without the window: the
// values of its controls, the two symbol lists with the rules that keep them
// printable, and the hint texts. The dialog mirrors this state.
class TWagonEditor {
public:
    // `priorities`: the print priorities of the symbol letters; `settings`
    // gives the width texts the hints compare with.
    TWagonEditor(const QList<TPictoPrio> &priorities, const TSettings &settings);

    // Running-day lists: "<Keine Angabe>", "Montag" ... "Sonntag"; "bis", "und".
    static const QStringList &WeekdayTexts();
    static const QStringList &AndOrTexts();
    static QString Caption(const QString &version);

    // Control values. A symbol list entry is a letter; a null letter stands
    // for an unknown letter of the data (shown with an empty text).
    QString DestStation;
    QString WagonNr;
    int ClassIndex = -1; // into WaggonClasses(), -1 none
    QList<TOVDiffWaggonWidth> Widths;
    int WidthIndex = -1;
    QList<QChar> Upper; // lbWagonItems
    QList<QChar> Lower; // lbRegioItems
    bool NotDaily = false;
    int From = 0, AndOr = 0, To = 0;
    // -1: no selection (several-wagons mode)
    bool LowerActive = false;
    bool WagonNrEnabled = true;
    bool SeveralWagons = false;
    QString MessageOut, MessageOut2, MessageOut3, MessageOut4;

    bool Regional() const;
    // The lower-half list and its labels are shown (regional classes).
    bool LowerShown() const { return Regional() && !SeveralWagons; }
    QString WidthText() const;

    // cbWaggonClass changed: presets, regional handling, hints.
    void ChooseClass(int index);
    // Double click or space on lbAllItems; false when nothing was added.
    bool AddSymbol(QChar letter);
    // Double click or space on an entry of a symbol list.
    void RemoveSymbol(bool lower, int index);
    void SetActiveList(bool lower) { LowerActive = lower && LowerShown(); }
    void SetWagonNr(const QString &text);
    void SetWidthIndex(int index);
    // Leaving eDestStation: a known station code or name becomes the station
    // name. `lookup` answers the name, or "0" when it knows none.
    void LeaveDestStation(const std::function<QString(const QString &)> &lookup);
    // On show: regional controls for the loaded class, upper list active.
    void Show();
    void UpdateHints();
    // "&Abbrechen".
    void Cancel();
    // Closing in any way.
    void Close()
    {
        Upper.clear();
        Lower.clear();
    }
    void SetSeveralWagonsMode(bool several);

    // The message that refuses "&Ok", empty when the values can be stored.
    QString CheckForStore() const;

    // Letters sorted by ascending print priority; equal ones keep their order.
    static QString SortByPriority(const QString &letters, const QList<TPictoPrio> &priorities);
    // The class list entry for a wagon's Type (first code found), else
    // "weitere Wagenkategorien".
    static int ClassIndexOfType(const QString &type);
    // The symbol a class brings with it, a null letter when none.
    static QChar PresetSymbol(int classIndex);

    static const QString RegioMessage;
    static const QString WeekdayOrderMessage;

private:
    void SortList(QList<QChar> &list) const;
    const QList<TPictoPrio> &Priorities;
    const TSettings &Settings;
};
