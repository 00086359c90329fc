#pragma once

#include "report/reportcontrols.h"

#include "model/settings.h"

#include <QList>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TOVGraphicContainer;
class TOVMain;
class TPrintedColors;
class TOVTrack;

// Width of a text in screen pixels, as the legend measures it for wrapping.
using TLegendMeasure = std::function<int(const QString &text, const TReportFont &font)>;

// One entry of the legend: a key (train type, class, symbol letter or
// running day) with its graphics and its texts wrapped into lines.
class TOVLegendeContainerLegendItem {
public:
    enum TKind { TrainType = 1, WaggonClass = 2, Symbol = 3, RunningDay = 4 };
    TOVLegendeContainerLegendItem(const QString &key, int language, int kind);

    QString Key;
    QString TextKey; // key of the texts in the language sections
    int Kind;
    int Language;
    TReportFont KeyFont;
    QString Texts[3]; // German, English, French
    int Lines = 0;
    // Positions relative to the entry, in building pixels.
    std::vector<std::unique_ptr<TReportControl>> Graphics;
    std::vector<std::unique_ptr<TReportLabel>> TextLabels;
};

// The legend of one track: the train types, wagon classes and pictograms
// that occur on it, each group sorted by its print priority and laid out in
// columns, then the running days; in German, with English and French beside
// it as chosen. Positions are building pixels relative to the legend band.
class TOVLegendeContainer {
public:
    // language: 1 German, 2 German/English, 3 German/French, 4 all three.
    // A column that would reach beyond `width` (mm from the band's left;
    // 0: no limit) starts a new row of columns below the ones placed.
    TOVLegendeContainer(const TOVMain &main, const TOVTrack &track, int language, TLegendMeasure measure = {},
                        TMm width = TMm());

    // Captions of the legend band's fixed labels for the chosen language.
    struct TBandCaptions {
        QString HeaderMultiLang = QStringLiteral(" ");
        QString StandortTextEng = QStringLiteral(" ");
        QString StandortTextFra = QStringLiteral(" ");
        QString Slash1 = QStringLiteral(" ");
        QString Slash2 = QStringLiteral(" ");
    };

    int Language;
    // What the rows draw: the train types as printed, the class keys of the
    // wagon bodies ("2.Kl"), the pictogram letters on the wagons.
    QStringList TrainTypeNames, ClassCodes, SymbolLetters;
    // Marks drawn on wagons beside their class: the wagon-number pictogram,
    // the double-deck bar, the regional bar under a wagon of another class,
    // and the colours of upper decks of other classes.
    bool NumberSeen = false, DoubleDeckBarSeen = false, RegioMarkSeen = false;
    QList<TInk> UpperDeckColors;
    // Keys left out for want of a text, as "Symbol 'x' hat keinen Legendentext".
    QStringList MissingTexts;
    std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> TrainTypeItems, ClassItems, SymbolItems, DayItems;
    bool RestrictionSeen = false;
    TBandCaptions Captions;
    // Every placed label and shape in placing order; the report adopts them.
    std::vector<std::unique_ptr<TReportControl>> Output;

    // Reorders a group so that entries fill each column of `quantity` lines.
    static void PackColumns(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items, int quantity);

private:
    void Collect(const TOVTrack &track);
    void BuildEntries();
    void ReadTexts(TOVLegendeContainerLegendItem &item);
    void WrapTexts(TOVLegendeContainerLegendItem &item);
    void AddGraphics(TOVLegendeContainerLegendItem &item, const TInk &typeColor);
    // The entry, or none when the configuration gives it no text.
    std::unique_ptr<TOVLegendeContainerLegendItem> MakeItem(const QString &key, const QString &textKey, int language,
                                                            int kind, const TInk &typeColor = {});
    void Append(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items,
                std::unique_ptr<TOVLegendeContainerLegendItem> item);
    void CollectDrawing(const TOVGraphicContainer &drawing);
    void NewColumn();
    void Layout(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items);
    void Place(TOVLegendeContainerLegendItem &item, int groupSize);
    TReportLabel *OutLabel(const QString &caption, const TReportFont &font, int left, int top);
    void MoveOut(std::unique_ptr<TReportControl> control, int left, int top);
    double V(const char *key) const;

    TInk ReadableOnWhite(const TInk &color) const;
    // A colour of the configuration with the process colour configured for it.
    TInk Ink(const QString &key) const;
    int PlacedBottom() const;

    const TOVMain &Main;
    // Text colours are judged as they print.
    std::shared_ptr<const TPrintedColors> Printed;
    TLegendMeasure Measure;
    int Width = 0;  // building pixels; 0 without limit
    int RowTop = 0; // top of the current row of columns, building pixels
    int X = 0, Y = 0;
    int ColumnLines = 0;
};
