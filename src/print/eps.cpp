#include "eps.h"

#include "model/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cfenv>
#include <cmath>

namespace {

const QString PageSetupEnd = QStringLiteral("%%EndPageSetup");

// Every CR LF, CR or LF ends a line.
QStringList SplitLines(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

bool ReadLatin1(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromLatin1(file.readAll());
    return true;
}

// PostScript, and so an EPS, starts with "%!"; anything else would end in
// an error page that the conversion reports as success.
bool LooksLikePostScript(const QString &text)
{
    return text.startsWith(QLatin1String("%!"));
}

} // namespace

QString EpsNumber(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * factor) / factor;
    std::fesetround(previous);
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString text = QString::number(rounded, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

TOVEPS::TOVEPS(const QString &epsFile, const QString &pdfFile, const QString &libraryFile, const QString &mergedFile,
               const QString &postScriptFile, const TEpsPlacement &placement)
    : EpsFile(epsFile), PostScriptFile(postScriptFile), MergedFile(mergedFile), PdfFile(pdfFile),
      LibraryFile(libraryFile), Placement(placement)
{
}

bool TOVEPS::Convert()
{
    if (!MergeEps(EpsFile, PostScriptFile, MergedFile) || !ConvertToPdf(MergedFile, PdfFile, LibraryFile))
        return false;
    if (QFileInfo::exists(MergedFile))
        QFile::remove(MergedFile);
    if (QFileInfo::exists(PostScriptFile))
        QFile::remove(PostScriptFile);
    return true;
}

QString TOVEPS::BannerText(const QStringList &epsLines) const
{
    const TEpsPlacement &p = Placement;
    // The print scale as a factor: a banner scale of 50 at 100 % is 0.5.
    const double sx = p.EpsScale1 * 0.01 * (p.Scale / 100);
    const double sy = p.EpsScale2 * 0.01 * (p.Scale / 100);
    const double ty = p.SheetHeight * 0.001 * p.EpsTop;
    const double tx = p.PageLeftMargin + p.EpsLeft;
    QString eps;
    for (const QString &line : epsLines)
        eps += line + QStringLiteral("\r\n");
    return PageSetupEnd + QStringLiteral(" \n\n") + QStringLiteral("\n %% ORVANO EPS IMPORT START \n") +
           QStringLiteral(" gsave \n") + QStringLiteral(" 72 2.54 div dup scale \n") + QStringLiteral(" 0 0 moveto \n") +
           QStringLiteral(" ") + EpsNumber(tx, 2) + QStringLiteral(" ") + EpsNumber(ty, 4) + QStringLiteral(" translate \n") +
           QStringLiteral(" ") + EpsNumber(sx, 2) + QStringLiteral(" ") + EpsNumber(sy, 2) + QStringLiteral(" ") +
           QStringLiteral("scale \n") + QStringLiteral(" 180 rotate \n") + QStringLiteral(" -1 1 scale \n") +
           QStringLiteral(" /showpage { } def \n") + QStringLiteral(" %%EPS \n") + QStringLiteral(" \n") + eps +
           QStringLiteral("\n") + QStringLiteral("\n %% EPS \n") + QStringLiteral(" grestore \n") +
           QStringLiteral(" showpage \n") + QStringLiteral(" %%EOF \n") + QStringLiteral(" %% ORVANO EPS IMPORT ENDE \n");
}

bool TOVEPS::MergeEps(const QString &epsFile, const QString &postScriptFile, const QString &mergedFile)
{
    if (!QFileInfo::exists(postScriptFile) || !QFileInfo::exists(epsFile))
        return false;
    QString postScript, eps;
    QFile merged(mergedFile);
    if (!ReadLatin1(postScriptFile, &postScript) || !ReadLatin1(epsFile, &eps)) {
        Dialogs().Error({QStringLiteral(
            "ERROR: EPS und/oder PostScript Datei konnten nicht geöffnet werden - Bitte Pfadangaben prüfen!")});
        return false;
    }
    if (!LooksLikePostScript(eps))
        return false;
    if (!merged.open(QIODevice::WriteOnly)) {
        Dialogs().Error({QStringLiteral(
            "ERROR: EPS und/oder PostScript Datei konnten nicht geöffnet werden - Bitte Pfadangaben prüfen!")});
        return false;
    }
    // The banner's own lines end with CR LF. The PostScript text keeps its
    // bytes: its page contents are streams of counted length, and a changed
    // line end inside one would break the page.
    const QString banner = SplitLines(BannerText(SplitLines(eps))).join(QStringLiteral("\r\n"));
    QString result;
    result.reserve(postScript.size() + banner.size() * 4);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = postScript.indexOf(PageSetupEnd, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        result += QStringView(postScript).mid(from, at - from);
        result += banner;
        from = at + PageSetupEnd.size();
    }
    result += QStringView(postScript).mid(from);
    const QByteArray bytes = result.toLatin1();
    if (merged.write(bytes) != bytes.size() || !merged.flush()) {
        merged.close();
        merged.remove();
        Dialogs().Error({QStringLiteral(
            "ERROR: EPS und/oder PostScript Datei konnten nicht geöffnet werden - Bitte Pfadangaben prüfen!")});
        return false;
    }
    return true;
}

bool TOVEPS::ConvertToPdf(const QString &mergedFile, const QString &pdfFile, const QString &libraryFile)
{
    QString library = libraryFile;
    if (library.trimmed().isEmpty() || library == QLatin1String("0") || !QFileInfo::exists(library))
        library = FindGhostscript(LibraryCandidates);
    if (library == QLatin1String("0"))
        return false;
    if (pdfFile.size() > MaxPdfPathLength || pdfFile.isEmpty())
        return false;
    // A failed run must not leave a PDF behind that looks finished.
    QFile::remove(pdfFile);
    const TGhostscriptRun run = RunGhostscript(
        library, {QStringLiteral("ps2pdf"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + pdfFile,
                  QStringLiteral("-c"), QStringLiteral("/.setpdfwrite where { pop .setpdfwrite } if"),
                  QStringLiteral("-f"), mergedFile});
    if (!run.Ok() || QFileInfo(pdfFile).size() == 0) {
        QFile::remove(pdfFile);
        return false;
    }
    return true;
}
