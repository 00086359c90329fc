/*
 * Checks a PDF with qpdf against a set of PDF/X-3:2003 preflight rules and yields an empty string
 * when all hold, else one German message naming the first broken rule and where it broke.
 * CheckPdfX3 runs the checks in a fixed order: version marks, document info, output intent, RGB,
 * transparency, page boxes, fonts. It stops at the first failure, so a later rule is examined only
 * when every earlier one passed. The page checks share one page list gathered up front. RGB in
 * page content is first sought with the lightweight TRgbScan, and the page is re-parsed with
 * qpdf's TRgbOperators only when that scan does not succeed.
 */
#include "pdfxcheck.h"

#include "contentscanner.h"

// qpdf's smart pointers as std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Every check returns through this, so a message always carries the rule name and a detail, and an
// empty QString means the rule held.
QString Failed(const QString &rule, const QString &detail)
{
    return QStringLiteral("PDF/X-Prüfung nicht bestanden, Regel „%1“: %2").arg(rule, detail);
}

QString Name(const std::string &name)
{
    return QString::fromStdString(name);
}

// Indices are zero-based but shown one-based: index 0 gives "Seite 1".
QString Page(int index)
{
    return QStringLiteral("Seite %1").arg(index + 1);
}

// A missing or malformed box becomes a default-constructed Rectangle instead of throwing, so the
// containment tests below still run.
QPDFObjectHandle::Rectangle Box(QPDFObjectHandle box)
{
    return box.isRectangle() ? box.getArrayAsRectangle() : QPDFObjectHandle::Rectangle();
}

bool Contains(const QPDFObjectHandle::Rectangle &outer, const QPDFObjectHandle::Rectangle &inner)
{
    // Absorbs rounding in written coordinates: a trim urx of 595.005 still lies inside a media urx
    // of 595, since 595.005 <= 595.01.
    const double slack = 0.01;
    return inner.llx >= outer.llx - slack && inner.lly >= outer.lly - slack && inner.urx <= outer.urx + slack
        && inner.ury <= outer.ury + slack;
}

// Finds the RGB colour operators of a content stream.
class TRgbOperators : public QPDFObjectHandle::ParserCallbacks {
public:
    // Non-operators are remembered so that a following cs/CS can test the operand before it. Last
    // is not cleared at operators. rg/RG count on their own, while cs/CS count only when that
    // remembered object is the name /DeviceRGB.
    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            Last = object;
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "rg" || op == "RG" || ((op == "cs" || op == "CS") && Last.isName() && Last.getName() == "/DeviceRGB"))
            Found = true;
    }
    // Required by the callback interface; nothing is needed at the end of the stream.
    void handleEOF() override { }
    bool Found = false;

private:
    QPDFObjectHandle Last;
};

// The same for a page's content, without building an object for every
// token (see TContentScanner).
class TRgbScan : public TContentScanner {
public:
    bool Found = false;

protected:
    void Operator(std::string_view data, std::size_t offset, std::size_t length,
                  const std::vector<TContentOperand> &operands) override
    {
        // The last operand read, as the parser's callbacks see it: it may
        // stand before an earlier operator.
        if (!operands.empty()) {
            Last = operands.back();
            LastIsName = Last.Kind == TContentOperand::TKind::Name;
        }
        // A view into the page data, so no string is built per operator.
        const std::string_view op = data.substr(offset, length);
        if (op == "rg" || op == "RG"
            || ((op == "cs" || op == "CS") && LastIsName && TContentScanner::NameOf(data, Last) == "/DeviceRGB"))
            Found = true;
    }

private:
    TContentOperand Last;
    bool LastIsName = false;
};

// Concatenates the page's content streams into one string through Pl_String and scans it. When
// Scan reports false, the page is parsed again with qpdf's own parser, which pipes the contents a
// second time.
bool PaintsInRgb(QPDFPageObjectHelper &page)
{
    std::string data;
    Pl_String buffer("contents", nullptr, data);
    page.pipeContents(&buffer);
    TRgbScan scan;
    if (scan.Scan(data))
        return scan.Found;
    TRgbOperators operators;
    page.parseContents(&operators);
    return operators.Found;
}

// The header version must equal "1.4" exactly, so a file written as 1.5 fails here.
// GTS_PDFXVersion must be the string "PDF/X-3:2003". A non-dictionary Info gives a null handle,
// which is not a string and fails.
QString CheckVersion(QPDF &pdf, QPDFObjectHandle info)
{
    const QString rule = QStringLiteral("Version");
    if (Name(pdf.getPDFVersion()) != PdfX3HeaderVersion)
        return Failed(rule,
                      QStringLiteral("Die Datei ist PDF %1, PDF/X-3:2003 verlangt PDF %2.")
                          .arg(Name(pdf.getPDFVersion()), PdfX3HeaderVersion));
    QPDFObjectHandle version = info.isDictionary() ? info.getKey("/GTS_PDFXVersion") : QPDFObjectHandle();
    if (!version.isString() || Name(version.getUTF8Value()) != PdfX3Version)
        return Failed(rule, QStringLiteral("GTS_PDFXVersion ist nicht „%1“.").arg(PdfX3Version));
    // Reached only with a dictionary Info, since any other Info already failed the version test
    // above.
    if (info.hasKey("/GTS_PDFXConformance"))
        return Failed(rule, QStringLiteral("GTS_PDFXConformance gehört nur zu PDF/X-1a."));
    return {};
}

// Relies on CheckVersion having run first, which guarantees that Info is a dictionary. The dates
// are only required to be strings; their content is not parsed. The trailer ID must be an array of
// exactly two items.
QString CheckInfo(QPDF &pdf, QPDFObjectHandle info)
{
    const QString rule = QStringLiteral("Dokumentinfo");
    QPDFObjectHandle title = info.getKey("/Title");
    if (!title.isString() || title.getUTF8Value().empty())
        return Failed(rule, QStringLiteral("Der Titel fehlt."));
    QPDFObjectHandle trapped = info.getKey("/Trapped");
    if (!trapped.isName() || (trapped.getName() != "/True" && trapped.getName() != "/False"))
        return Failed(rule, QStringLiteral("Trapped ist weder True noch False."));
    if (!info.getKey("/CreationDate").isString() || !info.getKey("/ModDate").isString())
        return Failed(rule, QStringLiteral("Erstellungs- oder Änderungsdatum fehlt."));
    QPDFObjectHandle id = pdf.getTrailer().getKey("/ID");
    if (!id.isArray() || id.getArrayNItems() != 2)
        return Failed(rule, QStringLiteral("Die Datei-ID fehlt."));
    return {};
}

// Only intents whose /S is /GTS_PDFX are counted, and others are ignored. Zero or two of them fail
// alike, reporting e.g. "Es gibt 0 PDF/X-Ausgabebedingungen statt einer."
QString CheckOutputIntent(QPDF &pdf)
{
    const QString rule = QStringLiteral("Ausgabebedingung");
    QPDFObjectHandle intents = pdf.getRoot().getKey("/OutputIntents");
    QPDFObjectHandle pdfx;
    int count = 0;
    if (intents.isArray())
        for (QPDFObjectHandle intent : intents.getArrayAsVector())
            if (intent.isDictionary() && intent.getKey("/S").isName() && intent.getKey("/S").getName() == "/GTS_PDFX") {
                pdfx = intent;
                ++count;
            }
    if (count != 1)
        return Failed(rule, QStringLiteral("Es gibt %1 PDF/X-Ausgabebedingungen statt einer.").arg(count));
    QPDFObjectHandle identifier = pdfx.getKey("/OutputConditionIdentifier");
    if (!identifier.isString() || identifier.getUTF8Value().empty())
        return Failed(rule, QStringLiteral("OutputConditionIdentifier fehlt."));
    QPDFObjectHandle profile = pdfx.getKey("/DestOutputProfile");
    if (profile.isStream()) {
        // An ICC profile header is 128 bytes and holds the data colour space signature at bytes 16
        // to 19, so the size test keeps the read within the header. The signature and /N 4 must
        // both hold.
        const std::shared_ptr<Buffer> data = profile.getStreamData(qpdf_dl_generalized);
        const bool cmyk =
            data->getSize() > 128 && std::string(reinterpret_cast<const char *>(data->getBuffer()) + 16, 4) == "CMYK";
        QPDFObjectHandle n = profile.getDict().getKey("/N");
        if (!cmyk || !n.isInteger() || n.getIntValue() != 4)
            return Failed(rule, QStringLiteral("Das Ausgabeprofil ist kein CMYK-Profil."));
    } else if (!pdfx.getKey("/RegistryName").isString()) {
        return Failed(rule, QStringLiteral("Ohne eingebettetes Profil muss die Bedingung registriert sein."));
    }
    return {};
}

// RGB in the resources of a page or form, and in the forms it draws
// (placed banners), `depth` forms deep at most.
QString RgbIn(QPDFObjectHandle resources, const QString &where, int depth)
{
    // Recursion into forms stops past depth 8 and reports nothing found there, so a form that
    // draws itself cannot recurse without end.
    if (!resources.isDictionary() || depth > 8)
        return {};
    QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
    if (spaces.isDictionary())
        for (const std::string &name : spaces.getKeys())
            if (MentionsRgb(spaces.getKey(name)))
                return QStringLiteral("%1 erklärt den Farbraum %2 in RGB.").arg(where, Name(name));
    QPDFObjectHandle objects = resources.getKey("/XObject");
    if (!objects.isDictionary())
        return {};
    for (const std::string &name : objects.getKeys()) {
        QPDFObjectHandle object = objects.getKey(name);
        if (!object.isStream())
            continue;
        QPDFObjectHandle subtype = object.getDict().getKey("/Subtype");
        // Images are judged only by their declared /ColorSpace, and forms by their content
        // operators and then their own resources. `where` stays the page's name, so a finding deep
        // in nested forms still names the page.
        if (subtype.isName() && subtype.getName() == "/Image" && MentionsRgb(object.getDict().getKey("/ColorSpace")))
            return QStringLiteral("Bild %1 auf %2 ist in RGB.").arg(Name(name), where);
        if (subtype.isName() && subtype.getName() == "/Form") {
            TRgbOperators operators;
            QPDFObjectHandle::parseContentStream(object, &operators);
            if (operators.Found)
                return QStringLiteral("Form %1 auf %2 malt in RGB.").arg(Name(name), where);
            if (QString found = RgbIn(object.getDict().getKey("/Resources"), where, depth + 1); !found.isEmpty())
                return found;
        }
    }
    return {};
}

// Resources are tested before the content of each page, and the first finding on the lowest page
// wins. getAttribute also finds /Resources inherited from the page tree.
QString CheckRgb(std::vector<QPDFPageObjectHelper> &pages)
{
    const QString rule = QStringLiteral("Keine RGB-Farben");
    for (int i = 0; i < int(pages.size()); ++i) {
        if (QString found = RgbIn(pages[i].getAttribute("/Resources", false), Page(i), 0); !found.isEmpty())
            return Failed(rule, found);
        if (PaintsInRgb(pages[i]))
            return Failed(rule, QStringLiteral("%1 malt in RGB.").arg(Page(i)));
    }
    return {};
}

// A page fails when its group is a transparency group. It also fails when an ExtGState of its own
// resources has a /CA or /ca other than exactly 1.0 (e.g. /ca 0.5), an /SMask other than /None, or
// a blend mode other than Normal or Compatible. An image with a soft mask also fails the page.
QString CheckTransparency(std::vector<QPDFPageObjectHelper> &pages)
{
    const QString rule = QStringLiteral("Keine Transparenz");
    for (int i = 0; i < int(pages.size()); ++i) {
        QPDFObjectHandle group = pages[i].getObjectHandle().getKey("/Group");
        if (group.isDictionary() && group.getKey("/S").isName() && group.getKey("/S").getName() == "/Transparency")
            return Failed(rule, QStringLiteral("%1 ist eine Transparenzgruppe.").arg(Page(i)));
        QPDFObjectHandle resources = pages[i].getAttribute("/Resources", false);
        QPDFObjectHandle states = resources.isDictionary() ? resources.getKey("/ExtGState") : QPDFObjectHandle();
        if (states.isDictionary())
            for (const std::string &name : states.getKeys()) {
                QPDFObjectHandle state = states.getKey(name);
                bool opaque = true;
                for (const char *alpha : {"/CA", "/ca"})
                    if (state.hasKey(alpha))
                        opaque &= state.getKey(alpha).isNumber() && state.getKey(alpha).getNumericValue() == 1.0;
                QPDFObjectHandle mask = state.getKey("/SMask");
                opaque &= !state.hasKey("/SMask") || (mask.isName() && mask.getName() == "/None");
                QPDFObjectHandle blend = state.getKey("/BM");
                opaque &= !state.hasKey("/BM")
                    || (blend.isName() && (blend.getName() == "/Normal" || blend.getName() == "/Compatible"));
                if (!opaque)
                    return Failed(rule,
                                  QStringLiteral("Grafikzustand %1 auf %2 ist transparent.").arg(Name(name), Page(i)));
            }
        for (auto &[name, image] : pages[i].getImages())
            if (image.getDict().hasKey("/SMask"))
                return Failed(rule, QStringLiteral("Bild %1 auf %2 hat eine Maske.").arg(Name(name), Page(i)));
    }
    return {};
}

// MediaBox may be inherited, but TrimBox must sit on the page object itself. The trim box must lie
// in the media box. A bleed box is optional, but when present it must enclose the trim box and lie
// within the media box.
QString CheckBoxes(std::vector<QPDFPageObjectHelper> &pages)
{
    const QString rule = QStringLiteral("Seitenrahmen");
    for (int i = 0; i < int(pages.size()); ++i) {
        QPDFObjectHandle page = pages[i].getObjectHandle();
        const auto media = Box(pages[i].getAttribute("/MediaBox", false));
        if (!page.getKey("/TrimBox").isRectangle())
            return Failed(rule, QStringLiteral("%1 hat keinen Endformatrahmen (TrimBox).").arg(Page(i)));
        const auto trim = Box(page.getKey("/TrimBox"));
        if (!Contains(media, trim))
            return Failed(rule, QStringLiteral("Der Endformatrahmen von %1 ragt über das Medium.").arg(Page(i)));
        if (page.hasKey("/BleedBox")) {
            const auto bleed = Box(page.getKey("/BleedBox"));
            if (!Contains(bleed, trim) || !Contains(media, bleed))
                return Failed(rule,
                              QStringLiteral("Der Anschnittrahmen von %1 umschließt das Endformat nicht oder "
                                             "ragt über das Medium.")
                                  .arg(Page(i)));
        }
    }
    return {};
}

// Type3 fonts count as embedded. A Type0 font counts only with exactly one descendant that counts
// itself. Any other font needs a descriptor holding a FontFile, FontFile2 or FontFile3 stream, so
// a font without a descriptor fails.
bool Embedded(QPDFObjectHandle font)
{
    QPDFObjectHandle subtype = font.getKey("/Subtype");
    if (subtype.isName() && subtype.getName() == "/Type3")
        return true; // drawn by its own procedures
    if (subtype.isName() && subtype.getName() == "/Type0") {
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        return descendants.isArray() && descendants.getArrayNItems() == 1 && Embedded(descendants.getArrayItem(0));
    }
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary()
        && (descriptor.getKey("/FontFile").isStream() || descriptor.getKey("/FontFile2").isStream()
            || descriptor.getKey("/FontFile3").isStream());
}

// Only fonts named in the page's resources are checked; fonts used inside forms are not visited.
QString CheckFonts(std::vector<QPDFPageObjectHelper> &pages)
{
    const QString rule = QStringLiteral("Schriften eingebettet");
    for (int i = 0; i < int(pages.size()); ++i) {
        QPDFObjectHandle resources = pages[i].getAttribute("/Resources", false);
        QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle();
        if (fonts.isDictionary())
            for (const std::string &name : fonts.getKeys())
                if (!Embedded(fonts.getKey(name)))
                    return Failed(rule,
                                  QStringLiteral("Schrift %1 auf %2 ist nicht eingebettet.").arg(Name(name), Page(i)));
    }
    return {};
}

} // namespace

// Recurses through arrays, so [/Indexed /DeviceRGB 255 ...] counts. In [/ICCBased stream], the
// stream is neither a name nor an array, so an ICC space never counts even with three components.
bool MentionsRgb(QPDFObjectHandle space)
{
    if (space.isName())
        return space.getName() == "/DeviceRGB";
    if (space.isArray())
        for (QPDFObjectHandle item : space.getArrayAsVector())
            if (MentionsRgb(item))
                return true;
    return false;
}

// Info and the page list are fetched once and passed to the checks that need them. The order of
// the calls below sets which broken rule is reported when several are.
QString CheckPdfX3(QPDF &pdf)
{
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (QString failed = CheckVersion(pdf, info); !failed.isEmpty())
        return failed;
    if (QString failed = CheckInfo(pdf, info); !failed.isEmpty())
        return failed;
    if (QString failed = CheckOutputIntent(pdf); !failed.isEmpty())
        return failed;
    if (QString failed = CheckRgb(pages); !failed.isEmpty())
        return failed;
    if (QString failed = CheckTransparency(pages); !failed.isEmpty())
        return failed;
    if (QString failed = CheckBoxes(pages); !failed.isEmpty())
        return failed;
    return CheckFonts(pages);
}

QString CheckPdfX3(const QString &path)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        return CheckPdfX3(pdf);
    } catch (const std::exception &e) {
        // Any std::exception, from opening the file or from checking it, is reported under the
        // version rule with the library's message decoded as local 8-bit text.
        return Failed(QStringLiteral("Version"), QString::fromLocal8Bit(e.what()));
    }
}
