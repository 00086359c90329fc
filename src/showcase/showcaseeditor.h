#pragma once

#include "model/showcase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The edits of the showcase dialog's row editor as texts and item indexes.
struct TShowcaseEditorFields {
    QString TrackNumber;
    QString FullHeight, FullWidth, VisibleHeight, VisibleWidth;
    QString Number;
    int Vitrine = 0;  // "Einzelvitrine [1]" ...
    int Language = 0; // "DE", "DE/EN", "DE/FR", "DE/EN/FR"
    int Material = 0; // 0 "hinterleuchtet (BLF)", 1 "Banner"
    int Order = 0;    // 0 "Ja", 1 "Nein"
    bool CompleteTrack = false;
};

// The header of the showcase dialog: station, validity period and occasion.
struct TShowcaseHeaderFields {
    QString Station, From, To;
    // Selected occasion item; -1 while an occasion the dialog does not offer
    // is shown, which storing then keeps.
    int Occasion = 0;
};

// The decisions of the showcase dialog without its window: the row editor,
// the header check and store, deleting and resetting rows. The dialog shows
// the fields and the rows, paints `RedField` and focuses `FocusField`.
class TShowcaseEditor {
public:
    enum class TField {
        None,
        StationName,
        From,
        To,
        TrackNumber,
        FullHeight,
        FullWidth,
        VisibleHeight,
        VisibleWidth,
        Number
    };

    static const QStringList LanguageItems;

    explicit TShowcaseEditor(std::unique_ptr<TOVShowCase> &order) : Order(order) { }

    TOVShowCase *OrderRecord() const { return Order.get(); }

    TShowcaseEditorFields Fields;
    TShowcaseHeaderFields Header;
    TOVShowCaseRows *Current = nullptr;
    bool CollectivePage = false;
    TField RedField = TField::None;

    // "&Neu": empty edits, first items, no current row.
    void Clear();
    // A grid row was chosen: shows the row in the editor, or clears it.
    void Select(TOVShowCaseRows *row);
    // Header fields from the order, as the dialog shows them when opened.
    void LoadHeader(const std::function<QString(const QString &)> &lookupStation);
    // Sorts the rows; they are then shown in this order.
    void SortRows();
    // "&Übernehmen": creates or overwrites a row from the editor. False with a
    // message when a value is missing or no number; the rows are then unchanged.
    bool Apply();
    // "&Löschen" of the current row after the question.
    bool Delete();
    // "Best. zurück setzen".
    void ResetOrders();
    // OK step: checks and stores the header; false with a message.
    bool StoreHeader();
    // Leaving a number field: returns what the field keeps.
    static QString FilterNumber(const QString &text);

    // Tracks that go onto the collective poster, in row order.
    QStringList CollectiveTrackList() const;

private:
    bool ReadEditor(TOVShowCaseRows &values);

    std::unique_ptr<TOVShowCase> &Order;
};
