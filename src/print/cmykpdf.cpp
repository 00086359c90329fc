#include "cmykpdf.h"

// qpdf's smart pointers as std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4

#include "report/reportpainter.h"

#include "model/inifile.h"
#include "model/ovmain.h"
#include "model/runtimefiles.h"
#include "model/savefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

const QString ColorSection = QStringLiteral("CMYK_RGB_COLORS");
const QString ProfileName = QStringLiteral("cmyk.icc");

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

std::string CmykOperator(const TCmyk &c, bool stroke)
{
    return Number(c.C / 100.0) + ' ' + Number(c.M / 100.0) + ' ' + Number(c.Y / 100.0) + ' ' + Number(c.K / 100.0)
        + (stroke ? " K" : " k");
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
    TColorRewriter(const std::string &data, QPDFObjectHandle resources, const TCmykPalette &palette,
                   std::set<TColor> &unconfigured)
        : Data(data), Resources(resources), Palette(palette), Unconfigured(unconfigured)
    {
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
        const TColor rgb = RgbColor(Channel(r), Channel(g), Channel(b));
        TCmyk cmyk;
        if (!Palette.Lookup(rgb, &cmyk)) {
            Unconfigured.insert(rgb);
            cmyk = TCmykPalette::Converted(rgb);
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
        const bool stroke = op == "CS" || op == "SC" || op == "SCN" || op == "RG" || op == "G";
        TSpace &space = stroke ? State.Stroke : State.Fill;
        double v[3];
        if (op == "cs" || op == "CS") {
            space = Operands.size() == 1 ? SpaceOf(Operands[0]) : TSpace::Other;
            // k and K choose DeviceCMYK themselves: the space is dropped.
            out->clear();
            return space != TSpace::Other;
        }
        if (op == "rg" || op == "RG"
            || ((op == "sc" || op == "scn" || op == "SC" || op == "SCN") && space == TSpace::Rgb)) {
            if (!Numbers(3, v))
                return false;
            *out = CmykOperator(CmykOf(v[0], v[1], v[2]), stroke);
            return true;
        }
        if (op == "g" || op == "G"
            || ((op == "sc" || op == "scn" || op == "SC" || op == "SCN") && space == TSpace::Gray)) {
            if (!Numbers(1, v))
                return false;
            *out = CmykOperator(CmykOf(v[0], v[0], v[0]), stroke);
            return true;
        }
        return false;
    }

    const std::string &Data;
    QPDFObjectHandle Resources;
    const TCmykPalette &Palette;
    std::set<TColor> &Unconfigured;
    std::vector<QPDFObjectHandle> Operands;
    size_t OperandsStart = 0;
    size_t Copied = 0;
    TState State;
    std::vector<TState> Saved;
};

std::string ContentsOf(QPDFPageObjectHelper &page)
{
    Pl_Buffer buffer("contents");
    page.pipeContents(&buffer);
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
}

// A picture has no configured colours: its pixels get full grey removal.
void ConvertImage(QPDFObjectHandle image)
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
        const TCmyk c = TCmykPalette::Converted(RgbColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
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
            if (ParseCmyk(halves[i], &cmyk))
                palette.Add(TOVMain::LoadColor(ini, key, i == 0 ? 1 : 2), cmyk);
        }
    }
    return palette;
}

void TCmykPalette::Add(TColor rgb, const TCmyk &cmyk)
{
    if (!Entries.contains(rgb))
        Entries.insert(rgb, cmyk);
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

QByteArray CmykOutputProfile()
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(ProfileName);
    candidates << QDir(TRuntimeFiles::Folder()).filePath(ProfileName);
#ifdef TAVOLEX_CMYK_PROFILE
    candidates << QStringLiteral(TAVOLEX_CMYK_PROFILE);
#endif
    for (const QString &path : std::as_const(candidates)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            // An ICC profile names its colour space at byte 16.
            if (data.size() > 128 && data.mid(16, 4) == "CMYK")
                return data;
        }
    }
    return {};
}

TCmykOutcome ConvertPdfToCmyk(const QString &rgbPdf, const QString &cmykPdf, const TCmykPalette &palette,
                              const QByteArray &iccProfile, const QString &title)
{
    TCmykOutcome outcome;
    if (iccProfile.isEmpty()) {
        outcome.Error = QStringLiteral("kein CMYK-Farbprofil gefunden");
        return outcome;
    }
    std::set<TColor> unconfigured;
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(rgbPdf).constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            const std::string data = ContentsOf(page);
            const QPDFObjectHandle resources = page.getAttribute("/Resources", false);
            TColorRewriter rewriter(data, resources, palette, unconfigured);
            QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&pdf, data), &rewriter);
            page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, rewriter.Out));
            for (auto &[name, image] : page.getImages())
                ConvertImage(image);
            // A print shop's preflight wants the trim box on every page.
            QPDFObjectHandle box = page.getAttribute("/MediaBox", false);
            page.getObjectHandle().replaceKey("/TrimBox", box.shallowCopy());
        }

        QPDFObjectHandle profile = QPDFObjectHandle::newStream(&pdf, iccProfile.toStdString());
        profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(4));
        QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
        intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
        intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
        intent.replaceKey("/OutputConditionIdentifier", String(QStringLiteral("Custom")));
        intent.replaceKey("/OutputCondition", String(QStringLiteral("CMYK-Offsetdruck")));
        intent.replaceKey("/Info", String(QStringLiteral("CMYK-Offsetdruck")));
        intent.replaceKey("/DestOutputProfile", profile);
        QPDFObjectHandle intents = QPDFObjectHandle::newArray();
        intents.appendItem(pdf.makeIndirectObject(intent));
        pdf.getRoot().replaceKey("/OutputIntents", intents);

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
        info.replaceKey("/GTS_PDFXVersion", String(QStringLiteral("PDF/X-3:2002")));
        info.replaceKey("/GTS_PDFXConformance", String(QStringLiteral("PDF/X-3:2002")));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setMinimumPDFVersion("1.4");
        writer.setStaticID(false);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // Into place only when whole: a full disk keeps the previous file.
        TSaveFile file(cmykPdf);
        const auto size = static_cast<qint64>(buffer->getSize());
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(buffer->getBuffer()), size) != size || !file.CommitWhole()) {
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

TCmykOutcome WriteCmykPdf(const TDisplayList &list, const QString &path, const TCmykPalette &palette,
                          const QString &title)
{
    QTemporaryDir spool;
    const QString rgb = spool.filePath(QStringLiteral("rgb.pdf"));
    if (!spool.isValid() || !WritePdf(list, rgb)) {
        TCmykOutcome outcome;
        outcome.Error = QStringLiteral("PDF nicht geschrieben");
        return outcome;
    }
    return ConvertPdfToCmyk(rgb, path, palette, CmykOutputProfile(), title);
}
