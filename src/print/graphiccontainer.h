#pragma once

#include "cmykpdf.h"
#include "report/reportcontrols.h"

#include "model/settings.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class TOVWaggon;

// The drawing of one wagon or locomotive symbol, or of the legend: shapes and
// labels positioned from the drawing's own top left corner (the object's left
// edge in its row). The poster moves them onto its bands for the run and back
// off; the container keeps owning them.
//
// Built from an object, it draws the object with the layout values and
// colours of the configuration as read last: class colour in one or two
// halves with the class text, the wagon number in its pictogram, regional
// and double-deck marks, the weekday restriction, up to four amenity symbols
// with their red overlays, and a destination of its own.
class TOVGraphicContainer {
public:
    TOVGraphicContainer() = default;
    // Builds the drawing of `object`; failures show their message box and
    // leave the pieces created so far. `inks` gives the configured process
    // colours the drawn colours carry.
    TOVGraphicContainer(const TOVWaggon &object, const TSettings &settings, const TCmykPalette &inks = {});
    TOVGraphicContainer(const TOVGraphicContainer &) = delete;
    TOVGraphicContainer &operator=(const TOVGraphicContainer &) = delete;

    template <typename T>
    T *Add(const QString &name = {})
    {
        Items.push_back(std::make_unique<T>(name));
        return static_cast<T *>(Items.back().get());
    }
    void Adopt(std::unique_ptr<TReportControl> control) { Items.push_back(std::move(control)); }
    const std::vector<std::unique_ptr<TReportControl>> &Controls() const { return Items; }

    // How a wagon class is drawn: its body colour (two halves for a
    // two-colour class), the fill of an upper deck, and the white class text.
    // Rows and legend both take it from here, so a swatch shows what a
    // wagon shows.
    struct TClassLook {
        QChar Code; // the class the type was taken for; "d" for anything else
        TInk Color1;
        TInk Color2;
        bool TwoColor = false;
        QString Text;
        QString Key() const { return QString(Code) + QStringLiteral(".Kl"); }
    };
    static TClassLook LookOf(const QString &type, const TSettings &settings, const TCmykPalette &inks = {});
    // The class key of the drawn wagon ("2.Kl"); empty when no body is drawn.
    const QString &ClassKey() const { return DrawnClass; }
    // Letters of the wagon's symbol cells that stand at one of its four
    // places but are no pictogram, in order of appearance, each once: their
    // places stay empty.
    const QString &NotPictograms() const { return Unpictured; }

    // Piece names, so that a reader of the display list finds each part.
    static const QString BodyName, ClassTextName, NumberBoxName, NumberIconName, NumberName, RegioFillName,
        RegioMarkName, DoubleDeckName, SymbolBoxName, SymbolName, OverlayBoxName, OverlayName, RestrictionName,
        DestinationName, LocoBoxName, LocoName;

private:
    enum class TRow { Plain, RegioTop, RegioBottom };

    double V(const QString &key) const;
    TInk Color(const QString &key) const;
    TInk SecondColor(const QString &key) const;
    TClassLook ClassLook() const;
    QString Family() const;
    TMm Step() const;
    TMm BodyWidth(double width) const;
    TInk TextOn(const TInk &text, TColor ground) const;
    double PlacePitch(const QString &family, int pos, const QString &prefix) const;

    bool BuildDrawing();
    void BuildLoco();
    void BuildWaggon();
    void BuildBody(const TClassLook &look);
    void BuildNumber();
    void BuildRegioMarks(const TClassLook &look);
    void BuildSymbols(const TClassLook &look);
    bool Placeable(QChar letter, int place);
    void BuildDoubleDeck(bool symbolPlaced);
    void PlaceSymbol(QChar symbol, int place, TColor reference, const QString &caption = {});
    void PlaceRegioSymbol(QChar symbol, int place, TRow row);
    TReportLabel *Pictogram(QChar symbol, int place, double boxLeft, double boxTop, double left, double top,
                            double room, TReportShape **background);
    TColor GroundAt(const QPointF &point) const;
    void FitSymbol(TReportLabel *label, double room);
    void KeepClearOfNumberIcon(TReportLabel *label);
    void AddOverlay(QChar symbol, TReportShape *background, TReportLabel *label, int place, TRow row);
    void BuildDestination();

    TReportShape *Rect(const QString &name, const TInk &color, double left, double top, double width, double height);
    TReportLabel *Text(const QString &name, const QString &caption, const QString &family, double size,
                       const TInk &color, double left, double top);

    const TOVWaggon *Object = nullptr;
    QMap<QString, double> Layout;
    QMap<QString, TColor> Colors, SecondColors;
    TCmykPalette Inks;
    bool AutoContrast = true;
    QString DrawnClass;
    QString Unpictured;
    std::vector<std::unique_ptr<TReportControl>> Items;
};
