#include "cmykpdf.h"

// qpdf's smart pointers as std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4

#include "contentscanner.h"
#include "pdfxcheck.h"
#include "report/reportpainter.h"

#include "model/inifile.h"
#include "model/ovmain.h"
#include "model/savefile.h"
#include "model/runfolder.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const QString ColorSection = QStringLiteral("CMYK_RGB_COLORS");

bool ParseCmyk(const QString &text, TCmyk *cmyk)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0 || v[i] > 100)
            return false;
    }
    *cmyk = TCmyk{v[0], v[1], v[2], v[3]};
    return true;
}

std::string Number(double value)
{
    return QString::number(value, 'g', 4).toStdString();
}

// An ink share of `percent` as the content states it; a page sets hundreds
// of colours, so the whole percentages are written once.
std::string Share(int percent)
{
    static const std::vector<std::string> shares = [] {
        std::vector<std::string> all;
        for (int i = 0; i <= 100; ++i)
            all.push_back(Number(i / 100.0));
        return all;
    }();
    return percent >= 0 && percent <= 100 ? shares[percent] : Number(percent / 100.0);
}

std::string CmykOperator(const TCmyk &c, bool stroke)
{
    return Share(c.C) + ' ' + Share(c.M) + ' ' + Share(c.Y) + ' ' + Share(c.K) + (stroke ? " K" : " k");
}

int Channel(double value)
{
    return std::clamp(static_cast<int>(std::lround(value * 255)), 0, 255);
}

enum class TSpace { Gray, Rgb, Other };

// Rewrites one content stream. Everything but the colour operators is
// copied byte for byte.
class TColorRewriter : public QPDFObjectHandle::ParserCallbacks {
public:
    // `keys` (none for forms, which the poster's painting did not draw)
    // gives the inks of the painted stand-ins.
    TColorRewriter(const std::string &data, QPDFObjectHandle resources, const TCmykPalette &palette,
                   const TInkKeys *keys, std::set<TColor> &unconfigured, std::set<std::string> &spacesInUse)
        : Data(data), Resources(resources), Palette(palette), Keys(keys), Unconfigured(unconfigured),
          SpacesInUse(spacesInUse)
    {
    }

    // The graphics state that sets overprint for fill and stroke as given.
    static std::string OverprintState(bool fill, bool stroke)
    {
        return std::string("/TvxOP") + (fill ? '1' : '0') + (stroke ? '1' : '0');
    }

    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override
    {
        if (!object.isOperator()) {
            if (Operands.empty())
                OperandsStart = offset;
            Operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        std::string replacement;
        const bool rewrite = Rewrite(op, &replacement);
        if (rewrite) {
            const size_t start = Operands.empty() ? offset : OperandsStart;
            Out.append(Data, Copied, start - Copied);
            Out += replacement;
            Copied = offset + length;
        }
        Operands.clear();
    }

    void handleEOF() override { Out.append(Data, Copied, std::string::npos); }

    std::string Out;

private:
    // The state the colour operators depend on, saved by q and restored by Q.
    struct TState {
        TSpace Fill = TSpace::Gray, Stroke = TSpace::Gray;
        bool FillOverprints = false, StrokeOverprints = false;
    };

    TSpace SpaceOf(QPDFObjectHandle name)
    {
        if (!name.isName())
            return TSpace::Other;
        QPDFObjectHandle space = name;
        QPDFObjectHandle spaces = Resources.isDictionary() ? Resources.getKey("/ColorSpace") : QPDFObjectHandle();
        if (spaces.isDictionary() && spaces.hasKey(name.getName()))
            space = spaces.getKey(name.getName());
        if (space.isName() && space.getName() == "/DeviceRGB")
            return TSpace::Rgb;
        if (space.isName() && space.getName() == "/DeviceGray")
            return TSpace::Gray;
        return TSpace::Other;
    }

    bool Numbers(size_t count, double *values)
    {
        if (Operands.size() != count)
            return false;
        for (size_t i = 0; i < count; ++i) {
            if (!Operands[i].isNumber())
                return false;
            values[i] = Operands[i].getNumericValue();
        }
        return true;
    }

    TCmyk CmykOf(double r, double g, double b)
    {
        TColor rgb = RgbColor(Channel(r), Channel(g), Channel(b));
        TInk ink;
        if (Keys && Keys->Find(rgb, &ink)) {
            if (ink.Cmyk)
                return *ink.Cmyk;
            rgb = ink.Screen;
        }
        TCmyk cmyk;
        if (!Palette.Lookup(rgb, &cmyk)) {
            Unconfigured.insert(rgb);
            cmyk = Palette.Convert(rgb);
        }
        return cmyk;
    }

    bool Rewrite(const std::string &op, std::string *out)
    {
        if (op == "q") {
            Saved.push_back(State);
            return false;
        }
        if (op == "Q") {
            if (!Saved.empty()) {
                State = Saved.back();
                Saved.pop_back();
            }
            return false;
        }
        // Pictures and forms start from knocking out, so that overprint is
        // never carried into what they paint.
        if (op == "Do" && Operands.size() == 1 && (State.FillOverprints || State.StrokeOverprints)) {
            State.FillOverprints = State.StrokeOverprints = false;
            *out = OverprintState(false, false) + " gs " + Operands[0].unparse() + " Do";
            return true;
        }
        const bool stroke = op == "CS" || op == "SC" || op == "SCN" || op == "RG" || op == "G";
        TSpace &space = stroke ? State.Stroke : State.Fill;
        double v[3];
        if (op == "cs" || op == "CS") {
            space = Operands.size() == 1 ? SpaceOf(Operands[0]) : TSpace::Other;
            if (space == TSpace::Other) {
                if (Operands.size() == 1 && Operands[0].isName())
                    SpacesInUse.insert(Operands[0].getName());
                return false;
            }
            // k and K choose DeviceCMYK themselves: the space is dropped.
            out->clear();
            return true;
        }
        if (op == "rg" || op == "RG"
            || ((op == "sc" || op == "scn" || op == "SC" || op == "SCN") && space == TSpace::Rgb)) {
            if (!Numbers(3, v))
                return false;
            *out = Colour(CmykOf(v[0], v[1], v[2]), stroke);
            return true;
        }
        if (op == "g" || op == "G"
            || ((op == "sc" || op == "scn" || op == "SC" || op == "SCN") && space == TSpace::Gray)) {
            if (!Numbers(1, v))
                return false;
            *out = Colour(CmykOf(v[0], v[0], v[0]), stroke);
            return true;
        }
        return false;
    }

    // The colour operator, and the overprint state when it changes: full
    // black alone overprints so that misregistration never shows a white halo
    // around it; every other colour knocks out.
    std::string Colour(const TCmyk &cmyk, bool stroke)
    {
        std::string result = CmykOperator(cmyk, stroke);
        const bool overprints = cmyk.IsSolidBlack();
        bool &current = stroke ? State.StrokeOverprints : State.FillOverprints;
        if (overprints != current) {
            current = overprints;
            result += ' ' + OverprintState(State.FillOverprints, State.StrokeOverprints) + " gs";
        }
        return result;
    }

    const std::string &Data;
    QPDFObjectHandle Resources;
    const TCmykPalette &Palette;
    const TInkKeys *Keys;
    std::set<TColor> &Unconfigured;
    std::set<std::string> &SpacesInUse;
    std::vector<QPDFObjectHandle> Operands;
    size_t OperandsStart = 0;
    size_t Copied = 0;
    TState State;
    std::vector<TState> Saved;
};

// The page's content streams one after the other, as a page is drawn.
std::string ContentsOf(QPDFObjectHandle contents)
{
    std::string data;
    Pl_String buffer("contents", nullptr, data);
    std::string description;
    contents.pipeContentStreams(&buffer, "page contents", description);
    return data;
}

// The operators of a content stream that the colour rewriter follows.
enum class TFollowed {
    Colours, // everything the rewriter looks at
    Spaces   // only the choice of colour spaces
};

bool IsFollowed(std::string_view op, TFollowed followed)
{
    if (op == "cs" || op == "CS")
        return true;
    if (followed == TFollowed::Spaces)
        return false;
    switch (op.size()) {
    case 1: return op[0] == 'q' || op[0] == 'Q' || op[0] == 'g' || op[0] == 'G';
    case 2: return op == "Do" || op == "rg" || op == "RG" || op == "sc" || op == "SC";
    case 3: return op == "scn" || op == "SCN";
    default: return false;
    }
}

// The followed operators of a content stream with their operands, found
// without building an object for every token.
class TFollowedOperators : public TContentScanner {
public:
    explicit TFollowedOperators(TFollowed followed) : Followed(followed) { }

    struct TOperator {
        std::size_t Offset, Length, FirstOperand, Operands;
    };
    std::vector<TOperator> Operators;
    std::vector<TContentOperand> Operands;

protected:
    void Operator(std::string_view, std::size_t offset, std::size_t length,
                  const std::vector<TContentOperand> &operands) override;

private:
    TFollowed Followed;
};

void TFollowedOperators::Operator(std::string_view data, std::size_t offset, std::size_t length,
                                  const std::vector<TContentOperand> &operands)
{
    if (!IsFollowed(data.substr(offset, length), Followed))
        return;
    Operators.push_back(TOperator{offset, length, Operands.size(), operands.size()});
    Operands.insert(Operands.end(), operands.begin(), operands.end());
}

// The objects a full parse would hand over for the operands and operators
// of one content stream. A page repeats the same few numbers, names and
// operators thousands of times; each is made once, as the callbacks only
// read them.
class TContentObjects {
public:
    explicit TContentObjects(const std::string &data) : Data(data) { }

    QPDFObjectHandle Operand(const TContentOperand &operand)
    {
        const std::string_view text(Data.data() + operand.Offset, operand.Length);
        auto [it, added] = Made.try_emplace(text);
        if (added)
            it->second = Make(text, operand);
        return it->second;
    }

    QPDFObjectHandle Operator(std::size_t offset, std::size_t length)
    {
        // Operators are keywords; a cached name or number never has their text.
        const std::string_view text(Data.data() + offset, length);
        auto [it, added] = Made.try_emplace(text);
        if (added)
            it->second = QPDFObjectHandle::newOperator(std::string(text));
        return it->second;
    }

private:
    QPDFObjectHandle Make(std::string_view text, const TContentOperand &operand) const
    {
        switch (operand.Kind) {
        case TContentOperand::TKind::Integer: return QPDFObjectHandle::newInteger(std::stoll(std::string(text)));
        case TContentOperand::TKind::Real: return QPDFObjectHandle::newReal(std::string(text));
        case TContentOperand::TKind::Name: return QPDFObjectHandle::newName(TContentScanner::NameOf(Data, operand));
        case TContentOperand::TKind::Other: break;
        }
        return QPDFObjectHandle::parse(std::string(text));
    }

    const std::string &Data;
    std::unordered_map<std::string_view, QPDFObjectHandle> Made;
};

// Hands the followed operators of `data` to `callbacks` as a full parse
// would hand them, the others left out (the rewriter copies what it does
// not rewrite). Content the quick walk does not follow goes through the
// full parser.
void ParseContent(QPDF &pdf, const std::string &data, QPDFObjectHandle::ParserCallbacks &callbacks,
                  TFollowed followed)
{
    TFollowedOperators found(followed);
    if (!found.Scan(data)) {
        QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&pdf, data), &callbacks);
        return;
    }
    TContentObjects objects(data);
    for (const TFollowedOperators::TOperator &op : found.Operators) {
        for (std::size_t i = op.FirstOperand; i < op.FirstOperand + op.Operands; ++i) {
            const TContentOperand &operand = found.Operands[i];
            callbacks.handleObject(objects.Operand(operand), operand.Offset, operand.Length);
        }
        callbacks.handleObject(objects.Operator(op.Offset, op.Length), op.Offset, op.Length);
    }
    callbacks.handleEOF();
}

// A picture has no configured colours: its pixels are converted.
void ConvertImage(QPDFObjectHandle image, const TCmykPalette &palette)
{
    QPDFObjectHandle dict = image.getDict();
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    QPDFObjectHandle bits = dict.getKey("/BitsPerComponent");
    if (!space.isName() || space.getName() != "/DeviceRGB" || !bits.isInteger() || bits.getIntValue() != 8)
        return;
    std::shared_ptr<Buffer> data = image.getStreamData(qpdf_dl_all);
    const size_t pixels = data->getSize() / 3;
    std::string cmyk(pixels * 4, '\0');
    const unsigned char *rgb = data->getBuffer();
    for (size_t i = 0; i < pixels; ++i) {
        const TCmyk c = palette.Convert(RgbColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
        cmyk[4 * i] = static_cast<char>(std::lround(c.C * 2.55));
        cmyk[4 * i + 1] = static_cast<char>(std::lround(c.M * 2.55));
        cmyk[4 * i + 2] = static_cast<char>(std::lround(c.Y * 2.55));
        cmyk[4 * i + 3] = static_cast<char>(std::lround(c.K * 2.55));
    }
    image.replaceStreamData(cmyk, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceCMYK"));
    dict.removeKey("/Decode");
}

QPDFObjectHandle String(const QString &text)
{
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

} // namespace

TCmykPalette TCmykPalette::FromConfiguration(const TIniFile &ini)
{
    TCmykPalette palette;
    if (ini.ReadString(ColorSection, QStringLiteral("ColorType"), QString()) != QLatin1String("CMYK"))
        return palette;
    for (const QString &key : ini.ReadSection(ColorSection)) {
        if (key.compare(QLatin1String("ColorType"), Qt::CaseInsensitive) == 0)
            continue;
        const QString value = ini.ReadString(ColorSection, key, QString());
        const QStringList halves = value.split(QLatin1Char('/'));
        for (int i = 0; i < std::min<qsizetype>(halves.size(), 2); ++i) {
            TCmyk cmyk;
            if (!ParseCmyk(halves[i], &cmyk))
                continue;
            const TColor screen = TOVMain::LoadColor(ini, key, i == 0 ? 1 : 2);
            palette.Add(screen, cmyk);
            palette.Keys.insert(key.toCaseFolded() + (i == 0 ? QString() : QStringLiteral("/2")), TInk(screen, cmyk));
        }
    }
    return palette;
}

void TCmykPalette::Add(TColor rgb, const TCmyk &cmyk)
{
    if (!Entries.contains(rgb))
        Entries.insert(rgb, cmyk);
}

TInk TCmykPalette::Ink(const QString &key, TColor screen, bool second) const
{
    const QString folded = key.toCaseFolded();
    // A key of one value gives it as its second value too.
    auto found = second ? Keys.constFind(folded + QStringLiteral("/2")) : Keys.constEnd();
    if (found == Keys.constEnd())
        found = Keys.constFind(folded);
    if (found == Keys.constEnd() || found->Screen != screen)
        return TInk(screen);
    return *found;
}

bool TCmykPalette::Lookup(TColor rgb, TCmyk *cmyk) const
{
    if (rgb == RgbColor(0, 0, 0)) {
        *cmyk = TCmyk{0, 0, 0, 100};
        return true;
    }
    if (rgb == RgbColor(255, 255, 255)) {
        *cmyk = TCmyk{};
        return true;
    }
    const auto it = Entries.constFind(rgb);
    if (it == Entries.constEnd())
        return false;
    *cmyk = *it;
    return true;
}

TCmyk TCmykPalette::Convert(TColor rgb) const
{
    // Greys stay on the black plate alone: four inks for a grey line would
    // only show misregistration.
    const bool grey = RedOf(rgb) == GreenOf(rgb) && GreenOf(rgb) == BlueOf(rgb);
    if (grey || !Profile || !Profile->IsValid())
        return Converted(rgb);
    return Profile->PrintColor(rgb);
}

TCmyk TCmykPalette::Converted(TColor rgb)
{
    const double r = RedOf(rgb) / 255.0, g = GreenOf(rgb) / 255.0, b = BlueOf(rgb) / 255.0;
    const double k = 1 - std::max({r, g, b});
    if (k >= 1)
        return TCmyk{0, 0, 0, 100};
    auto percent = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 100)), 0, 100); };
    return TCmyk{percent((1 - r - k) / (1 - k)), percent((1 - g - k) / (1 - k)), percent((1 - b - k) / (1 - k)),
                 percent(k)};
}

TPrintShopSettings TPrintShopSettings::FromConfiguration(const TIniFile &ini)
{
    TPrintShopSettings settings;
    settings.Palette = TCmykPalette::FromConfiguration(ini);
    settings.Condition = PrintConditionFor(ini);
    settings.Palette.SetProfile(std::make_shared<const TCmykScreen>(settings.Condition.Profile));
    settings.BleedMm = PrintBleedMm(ini);
    return settings;
}

TInkColors TPrintShopSettings::Painting() const
{
    return [keys = Keys](const TInk &ink) { return keys->KeyOf(ink); };
}

namespace {

// The four overprint states the rewritten content switches between.
void AddOverprintStates(QPDFObjectHandle resources)
{
    QPDFObjectHandle states = resources.getKey("/ExtGState");
    if (!states.isDictionary()) {
        states = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/ExtGState", states);
    }
    for (const bool fill : {false, true})
        for (const bool stroke : {false, true}) {
            QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
            state.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
            state.replaceKey("/op", QPDFObjectHandle::newBool(fill));
            state.replaceKey("/OP", QPDFObjectHandle::newBool(stroke));
            // Zero components leave the colour below as it is.
            state.replaceKey("/OPM", QPDFObjectHandle::newInteger(1));
            states.replaceKey(TColorRewriter::OverprintState(fill, stroke), state);
        }
}

// Whether DropUnusedRgbSpaces drops a colour space that no content uses.
bool Drops(QPDFObjectHandle space)
{
    return MentionsRgb(space) || (space.isName() && space.getName() == "/DeviceGray");
}

// Rewrites content streams with their resources: the pictures and forms
// they draw (a placed banner is a form) are converted too, each once.
class TResourceRewriter {
public:
    TResourceRewriter(QPDF &pdf, const TCmykPalette &palette, const TInkKeys &keys, std::set<TColor> &unconfigured)
        : Pdf(pdf), Palette(palette), Keys(keys), Unconfigured(unconfigured)
    {
    }

    // The content of a form a page draws, with its resources.
    std::string FormContent(const std::string &data, QPDFObjectHandle resources, int depth)
    {
        // Stand-in colours are painted on the pages only; a placed form
        // (the banner) keeps its own colours.
        std::string out = Rewritten(data, resources, TFollowed::Colours, false);
        ConvertResources(resources, depth);
        return out;
    }

    // What a page needs before its content is rewritten: the overprint
    // states, its pictures and forms converted. The content itself is
    // rewritten as the file is written (see Rewritten), so that no page's
    // rewritten content waits in memory; which colour spaces it keeps is
    // found before (see NoteSpaces).
    void Prepare(QPDFObjectHandle resources) { ConvertResources(resources, 0); }

    // Notes the colour spaces of `resources` a page's content uses that the
    // rewritten content still needs. Once every page is prepared.
    void NoteSpaces(const std::string &data, QPDFObjectHandle resources)
    {
        if (MayKeepSpace(data, resources))
            Rewritten(data, resources, TFollowed::Spaces, true);
    }

    std::string Rewritten(const std::string &data, QPDFObjectHandle resources, TFollowed followed, bool page)
    {
        TColorRewriter rewriter(data, resources, Palette, page ? &Keys : nullptr, Unconfigured, SpacesInUse);
        ParseContent(Pdf, data, rewriter, followed);
        return std::move(rewriter.Out);
    }

    std::set<std::string> SpacesInUse;
    std::vector<QPDFObjectHandle> AllResources;

private:
    // Whether the content may choose a space that DropUnusedRgbSpaces would
    // otherwise drop somewhere: only a name that is not DeviceRGB or
    // DeviceGray here is noted as in use (see TColorRewriter::SpaceOf), and
    // only names of RGB or grey spaces are dropped. Most pages name none of
    // them, and looking for the names costs far less than reading the
    // content; an escaped name (#xx) is always read.
    bool MayKeepSpace(const std::string &data, QPDFObjectHandle resources)
    {
        if (!Droppable) {
            Droppable.emplace();
            for (QPDFObjectHandle &seen : AllResources) {
                QPDFObjectHandle spaces = seen.getKey("/ColorSpace");
                if (spaces.isDictionary())
                    for (const std::string &name : spaces.getKeys())
                        if (Drops(spaces.getKey(name)))
                            Droppable->insert(name);
            }
        }
        if (data.find('#') != std::string::npos)
            return true;
        QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
        for (const std::string &name : *Droppable) {
            QPDFObjectHandle space = spaces.isDictionary() && spaces.hasKey(name) ? spaces.getKey(name)
                                                                                 : QPDFObjectHandle::newName(name);
            const bool device =
                space.isName() && (space.getName() == "/DeviceRGB" || space.getName() == "/DeviceGray");
            if (!device && data.find(name) != std::string::npos)
                return true;
        }
        return false;
    }

    void ConvertResources(QPDFObjectHandle resources, int depth)
    {
        AddOverprintStates(resources);
        AllResources.push_back(resources);
        QPDFObjectHandle objects = resources.getKey("/XObject");
        if (objects.isDictionary() && depth < 8)
            for (const std::string &name : objects.getKeys()) {
                QPDFObjectHandle object = objects.getKey(name);
                if (!object.isStream() || !Done.insert(object.getObjGen()).second)
                    continue;
                QPDFObjectHandle subtype = object.getDict().getKey("/Subtype");
                if (subtype.isName() && subtype.getName() == "/Image")
                    ConvertImage(object, Palette);
                if (subtype.isName() && subtype.getName() == "/Form")
                    Form(object, depth + 1);
            }
    }

    void Form(QPDFObjectHandle form, int depth)
    {
        std::shared_ptr<Buffer> data = form.getStreamData(qpdf_dl_generalized);
        QPDFObjectHandle resources = form.getDict().getKey("/Resources");
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            form.getDict().replaceKey("/Resources", resources);
        }
        const std::string content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        form.replaceStreamData(FormContent(content, resources, depth), QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
    }

    QPDF &Pdf;
    const TCmykPalette &Palette;
    const TInkKeys &Keys;
    std::set<TColor> &Unconfigured;
    std::set<QPDFObjGen> Done;
    std::optional<std::set<std::string>> Droppable;
};

// Drops the device colour spaces that no content uses any more: the
// rewritten content sets its colours with k and K alone.
void DropUnusedRgbSpaces(QPDFObjectHandle resources, const std::set<std::string> &inUse)
{
    QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
    if (!spaces.isDictionary())
        return;
    for (const std::string &name : spaces.getKeys())
        if (!inUse.count(name) && Drops(spaces.getKey(name)))
            spaces.removeKey(name);
    if (spaces.getKeys().empty())
        resources.removeKey("/ColorSpace");
}

QPDFObjectHandle Rectangle(double x0, double y0, double x1, double y1)
{
    return QPDFObjectHandle::newArray(
        std::vector<QPDFObjectHandle>{QPDFObjectHandle::newReal(x0, 3), QPDFObjectHandle::newReal(y0, 3),
                                      QPDFObjectHandle::newReal(x1, 3), QPDFObjectHandle::newReal(y1, 3)});
}

// The page as cut is its trim box; with bleed the medium grows around it.
void SetBoxes(QPDFPageObjectHelper &page, double bleedMm)
{
    QPDFObjectHandle::Rectangle media = page.getAttribute("/MediaBox", false).getArrayAsRectangle();
    QPDFObjectHandle object = page.getObjectHandle();
    object.replaceKey("/TrimBox", Rectangle(media.llx, media.lly, media.urx, media.ury));
    object.removeKey("/CropBox");
    if (bleedMm > 0) {
        const double bleed = bleedMm * 72 / 25.4;
        for (const char *box : {"/MediaBox", "/BleedBox"})
            object.replaceKey(box,
                              Rectangle(media.llx - bleed, media.lly - bleed, media.urx + bleed, media.ury + bleed));
    }
}

void SetOutputIntent(QPDF &pdf, const TPrintCondition &condition)
{
    QPDFObjectHandle profile = QPDFObjectHandle::newStream(&pdf, condition.Profile.toStdString());
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(4));
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
    intent.replaceKey("/OutputConditionIdentifier", String(condition.Identifier));
    intent.replaceKey("/OutputCondition", String(condition.Info));
    intent.replaceKey("/Info", String(condition.Info));
    if (!condition.RegistryName.isEmpty())
        intent.replaceKey("/RegistryName", String(condition.RegistryName));
    intent.replaceKey("/DestOutputProfile", profile);
    QPDFObjectHandle intents = QPDFObjectHandle::newArray();
    intents.appendItem(pdf.makeIndirectObject(intent));
    pdf.getRoot().replaceKey("/OutputIntents", intents);
}

void SetInfo(QPDF &pdf, const QString &title)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"));
    if (!info.hasKey("/CreationDate"))
        info.replaceKey("/CreationDate", String(now));
    info.replaceKey("/ModDate", String(now));
    info.replaceKey("/Title", String(title.isEmpty() ? QStringLiteral("Wagenreihungsplan") : title));
    info.replaceKey("/Trapped", QPDFObjectHandle::newName("/False"));
    info.replaceKey("/GTS_PDFXVersion", String(PdfX3Version));
    // The conformance level belongs to PDF/X-1a alone.
    info.removeKey("/GTS_PDFXConformance");
    // Metadata written for the screen file would contradict the marks above;
    // PDF/X-3 needs none.
    pdf.getRoot().removeKey("/Metadata");
}

} // namespace

TCmykOutcome ConvertPdfToCmyk(const QString &rgbPdf, const QString &cmykPdf, const TPrintShopSettings &settings,
                              const QString &title)
{
    TCmykOutcome outcome;
    if (!settings.Condition.IsValid()) {
        outcome.Error = settings.Condition.Error.isEmpty() ? QStringLiteral("kein CMYK-Farbprofil gefunden")
                                                           : settings.Condition.Error;
        return outcome;
    }
    std::set<TColor> unconfigured;
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(rgbPdf).constData());
        TResourceRewriter rewriter(pdf, settings.Palette, *settings.Keys, unconfigured);
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> pages; // content, spaces
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            const QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
            rewriter.Prepare(resources);
            // The page's content is read and rewritten again as the writer
            // takes it, one page at a time, with the colour spaces as they
            // were before the unused ones are dropped below.
            QPDFObjectHandle spaces = resources.shallowCopy();
            if (spaces.getKey("/ColorSpace").isDictionary())
                spaces.replaceKey("/ColorSpace", spaces.getKey("/ColorSpace").shallowCopy());
            QPDFObjectHandle rewritten = QPDFObjectHandle::newStream(&pdf);
            rewritten.replaceStreamData(
                [&rewriter, contents, spaces](Pipeline *out) {
                    const std::string data =
                        rewriter.Rewritten(ContentsOf(contents), spaces, TFollowed::Colours, true);
                    out->write(reinterpret_cast<const unsigned char *>(data.data()), data.size());
                    out->finish();
                },
                QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            page.getObjectHandle().replaceKey("/Contents", rewritten);
            SetBoxes(page, settings.BleedMm);
            pages.push_back({contents, spaces});
        }
        for (const auto &[contents, spaces] : pages)
            rewriter.NoteSpaces(ContentsOf(contents), spaces);
        // Resources may be shared between pages: dropped once every page is known.
        for (QPDFObjectHandle &resources : rewriter.AllResources)
            DropUnusedRgbSpaces(resources, rewriter.SpacesInUse);
        SetOutputIntent(pdf, settings.Condition);
        SetInfo(pdf, title);

        // Written to a file of its own and checked as written before it
        // replaces the target, so that neither the file nor its check
        // holds more than a page in memory.
        QTemporaryDir spool(RunFolderTemplate());
        const QString written = spool.filePath(QStringLiteral("druckerei.pdf"));
        if (!spool.isValid()) {
            outcome.Error = QStringLiteral("kein Ordner für Zwischendateien");
            return outcome;
        }
        QPDFWriter writer(pdf, QFile::encodeName(written).constData());
        writer.forcePDFVersion(PdfX3HeaderVersion.toStdString());
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.setStaticID(false);
        writer.write();
        if (const QString failed = CheckPdfX3(written); !failed.isEmpty()) {
            outcome.Error = failed;
            return outcome;
        }
        // Into place only when whole: a full disk keeps the previous file.
        QFile source(written);
        TSaveFile file(cmykPdf);
        if (!source.open(QIODevice::ReadOnly)) {
            outcome.Error = source.errorString();
            return outcome;
        }
        if (!file.open(QIODevice::WriteOnly)) {
            outcome.Error = file.errorString();
            return outcome;
        }
        while (!source.atEnd()) {
            const QByteArray piece = source.read(1 << 20);
            if (piece.isEmpty() || file.write(piece) != piece.size()) {
                outcome.Error = piece.isEmpty() ? source.errorString() : file.errorString();
                file.cancelWriting();
                return outcome;
            }
        }
        if (!file.CommitWhole()) {
            outcome.Error = file.errorString();
            return outcome;
        }
    } catch (const std::exception &e) {
        outcome.Error = QString::fromLocal8Bit(e.what());
        return outcome;
    }
    outcome.Ok = true;
    outcome.Unconfigured = QList<TColor>(unconfigured.begin(), unconfigured.end());
    return outcome;
}

TCmykOutcome WriteCmykPdf(const TDisplayList &list, const QString &path, const TPrintShopSettings &settings,
                          const QString &title)
{
    QTemporaryDir spool(RunFolderTemplate());
    const QString rgb = spool.filePath(QStringLiteral("rgb.pdf"));
    if (!spool.isValid() || !WritePdf(list, rgb, nullptr, settings.Painting())) {
        TCmykOutcome outcome;
        outcome.Error = QStringLiteral("PDF nicht geschrieben");
        return outcome;
    }
    return ConvertPdfToCmyk(rgb, path, settings, title);
}
