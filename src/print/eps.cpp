/*
 * Runs the EPS banner route of TOVEPS. Convert makes a private temporary folder, makes the
 * poster's PostScript with pdftops and, when asked, merges the banner text into it. It then has
 * Ghostscript render the EPS to a one-page PDF and places that page with qpdf as a form on every
 * page of the poster. Every result file is written through WriteWhole. Failure holds a reason when
 * there is one; some errors show a dialog instead, and others return false without a reason.
 * Convert also redirects and restores the PostScriptFile and MergedFile members, so they name the
 * caller's targets again after each call.
 */
#include "eps.h"

#include "model/savefile.h"

#include "ghostscript.h"

#include "model/dialogs.h"
#include "model/runfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

const QString OpenFailedMessage =
    QStringLiteral("EPS und/oder PostScript Datei konnten nicht geöffnet werden - Bitte Pfadangaben prüfen!");

// False when the file cannot be opened or a read error occurs; `bytes` may then hold part of the
// file.
bool ReadAll(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Six numbers, each with four decimals and a trailing space, ready for "cm"; for example {1, 0, 0,
// -1, 10, 20} gives "1.0000 0.0000 0.0000 -1.0000 10.0000 20.0000 ".
std::string Matrix(const std::array<double, 6> &m)
{
    QByteArray text;
    for (double v : m)
        text += QByteArray::number(v, 'f', 4) + ' ';
    return text.toStdString();
}

} // namespace

bool WriteWhole(const QString &path, const QByteArray &bytes)
{
    TSaveFile file(path);
    // A short write returns false before CommitWhole, so the target is not replaced.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.CommitWhole();
}

TOVEPS::TOVEPS(const QString &epsFile, const QString &pdfFile, const QString &ghostscript, const QString &mergedFile,
               const QString &postScriptFile, const TEpsPlacement &placement)
    : EpsFile(epsFile), PostScriptFile(postScriptFile), MergedFile(mergedFile), PdfFile(pdfFile),
      Ghostscript(ghostscript), Placement(placement)
{
}

bool TOVEPS::ReadEps(const QString &path, QByteArray *eps)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // The size is checked before reading and again after it, since the file can change in between.
    // Only this first case sets Failure; the other refusals leave it as it was.
    if (info.size() > MaxEpsBytes) {
        Failure = QStringLiteral("Die EPS-Datei ist größer als %1 MB.").arg(MaxEpsBytes / (1024 * 1024));
        return false;
    }
    if (!ReadAll(path, eps) || eps->size() > MaxEpsBytes || !LooksLikePostScript(*eps))
        return false;
    return true;
}

bool TOVEPS::Convert(const QString &posterPdf, const QString &pdfPoster)
{
    Failure.clear();
    // The folder and everything made in it are removed when `work` goes out of scope, so kept
    // files are copied out of it before then.
    QTemporaryDir work(RunFolderTemplate());
    if (!work.isValid())
        return false;
    // PostScript files that are kept are results of their own: they are
    // made in the private folder and written only beside a finished PDF,
    // so a run that fails leaves every output as it was. Otherwise they are
    // the route's intermediate files and stay for a look when the PDF fails.
    const QString keptPostScript = PostScriptFile, keptMerged = MergedFile;
    if (KeepPostScript) {
        if (!PostScriptFile.isEmpty())
            PostScriptFile = work.filePath(QStringLiteral("kept.ps"));
        if (!MergedFile.isEmpty())
            MergedFile = work.filePath(QStringLiteral("kept_EPS.ps"));
    }
    // When no PostScript file is asked for, pdftops is not run at all.
    const bool made = (PostScriptFile.isEmpty() && MergedFile.isEmpty()) || WritePostScript(posterPdf, work.path());
    // The paths made in the private folder are remembered before the members get the caller's
    // targets back.
    const QString madePostScript = PostScriptFile, madeMerged = MergedFile;
    PostScriptFile = keptPostScript;
    MergedFile = keptMerged;
    // The banner goes on `pdfPoster` when given, else on the poster PDF the PostScript was made
    // from.
    if (!made || !ConvertToPdf(pdfPoster.isEmpty() ? posterPdf : pdfPoster, PdfFile, Ghostscript))
        return false;
    if (!KeepPostScript) {
        for (const QString &path : {MergedFile, PostScriptFile})
            if (!path.isEmpty())
                QFile::remove(path);
        return true;
    }
    // Copies each kept file from the private folder to its target; an empty target is skipped.
    // When one copy fails, any copied before it stay written.
    for (const auto &[from, target] : {std::pair(madePostScript, PostScriptFile), std::pair(madeMerged, MergedFile)}) {
        QByteArray bytes;
        if (target.isEmpty())
            continue;
        if (!ReadAll(from, &bytes) || !WriteWhole(target, bytes)) {
            Failure = QStringLiteral("Die PostScript-Datei %1 konnte nicht geschrieben werden.").arg(target);
            return false;
        }
    }
    return true;
}

bool TOVEPS::WritePostScript(const QString &posterPdf, const QString &privateDir)
{
    // The poster's PostScript comes from poppler's converter, which needs no
    // Ghostscript: without one the PostScript files are still there.
    const QString postScript = QDir(privateDir).filePath(QStringLiteral("poster.ps"));
    TToolOptions options;
    options.TimeoutSeconds = TimeoutSeconds;
    options.PrivateDir = privateDir;
    options.Limits = Limits;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftops"));
    // -level3 asks for level 3 PostScript, and "-paper match" gives each page the size of its PDF
    // page.
    const TToolRun run = RunTool(
        tool, {QStringLiteral("-level3"), QStringLiteral("-paper"), QStringLiteral("match"), posterPdf, postScript},
        options);
    if (!run.Ok()) {
        Failure = ToolFailureText(run, QStringLiteral("pdftops"), TimeoutSeconds);
        return false;
    }
    QByteArray bytes;
    if (!ReadAll(postScript, &bytes) || bytes.isEmpty())
        return false;
    if (!PostScriptFile.isEmpty() && !WriteWhole(PostScriptFile, bytes)) {
        Dialogs().Error({OpenFailedMessage});
        return false;
    }
    // The merge reads the private poster.ps, not the copy written to PostScriptFile.
    return MergedFile.isEmpty() || MergeEps(EpsFile, postScript, MergedFile);
}

bool TOVEPS::MergeEps(const QString &epsFile, const QString &postScriptFile, const QString &mergedFile)
{
    if (!QFileInfo::exists(postScriptFile) || !QFileInfo::exists(epsFile))
        return false;
    QByteArray postScript, eps;
    if (!ReadEps(epsFile, &eps))
        return false;
    if (!ReadAll(postScriptFile, &postScript)) {
        Dialogs().Error({OpenFailedMessage});
        return false;
    }
    if (!WriteWhole(mergedFile, MergeBanner(postScript, eps, Placement))) {
        Dialogs().Error({OpenFailedMessage});
        return false;
    }
    return true;
}

bool TOVEPS::ConvertToPdf(const QString &posterPdf, const QString &pdfFile, const QString &ghostscript)
{
    // A result of "0" counts as no Ghostscript found and ends the route, as does an empty target.
    const QString program = FindGhostscript(ghostscript, SearchPath);
    if (program == QLatin1String("0") || pdfFile.isEmpty())
        return false;
    QByteArray eps;
    if (!ReadEps(EpsFile, &eps))
        return false;
    // The box sets both the page size and the shift of the rendered page, so a header without a
    // usable box stops here.
    const TEpsBoundingBox box = EpsBoundingBox(eps);
    if (!box.Valid) {
        Failure = QStringLiteral("Die EPS-Datei nennt keine gültige BoundingBox.");
        return false;
    }
    // Ghostscript sees only the private folder: a copy of the banner, its
    // own temporary folder and the page it writes.
    QTemporaryDir work(RunFolderTemplate());
    if (!work.isValid())
        return false;
    const QString epsCopy = work.filePath(QStringLiteral("banner.eps"));
    const QString bannerPdf = work.filePath(QStringLiteral("banner.pdf"));
    if (!WriteWhole(epsCopy, eps))
        return false;
    // A new UUID for each run; it is printed only after the real showpage and is passed to RunTool
    // as EndMarker.
    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Embeds all fonts and gives the page the box's size. The translation by minus Llx and Lly
    // moves the box's lower-left corner to the origin. The EPS's own showpage is made empty, so
    // only the systemdict showpage in the last -c ends the page.
    const QString setup =
        QStringLiteral("<< /NeverEmbed [ ] /EmbedAllFonts true >> setdistillerparams "
                       "<< /PageSize [%1 %2] >> setpagedevice %3 %4 translate /showpage { } def")
            .arg(EpsNumber(box.Width(), 4), EpsNumber(box.Height(), 4), EpsNumber(-box.Llx, 4), EpsNumber(-box.Lly, 4));
    TToolOptions options;
    options.TimeoutSeconds = TimeoutSeconds;
    options.PrivateDir = work.path();
    options.Limits = Limits;
    options.EndMarker = marker;
    const TToolRun run =
        RunTool(program,
                GhostscriptBaseArguments()
                    + QStringList{QStringLiteral("-sDEVICE=pdfwrite"),
                                  QStringLiteral("-sOutputFile=") + GhostscriptOutputFile(bannerPdf),
                                  QStringLiteral("-c"), setup, QStringLiteral("-f"), epsCopy, QStringLiteral("-c"),
                                  QStringLiteral("systemdict /showpage get exec (%1) print flush").arg(marker)},
                options);
    if (!run.Ok()) {
        Failure = ToolFailureText(run, QStringLiteral("Ghostscript"), TimeoutSeconds);
        return false;
    }
    return PlaceBanner(posterPdf, bannerPdf, box, pdfFile);
}

bool TOVEPS::PlaceBanner(const QString &posterPdf, const QString &bannerPdf, const TEpsBoundingBox &box,
                         const QString &pdfFile)
{
    QByteArray result;
    try {
        // A file qpdf had to repair is refused: what it guessed is not what
        // was written. The warnings are kept from the terminal, not ignored.
        QPDF poster;
        // Warnings are kept out of the output but still counted, and anyWarnings turns any repair
        // into a refusal.
        poster.setSuppressWarnings(true);
        poster.processFile(QFile::encodeName(posterPdf).constData());
        if (poster.anyWarnings())
            throw std::runtime_error("die PDF-Datei des Plakats ist beschädigt");
        QPDF banner;
        banner.setSuppressWarnings(true);
        banner.processFile(QFile::encodeName(bannerPdf).constData());
        if (banner.anyWarnings())
            throw std::runtime_error("die PDF-Seite des Banners ist beschädigt");
        const std::vector<QPDFPageObjectHelper> bannerPages = QPDFPageDocumentHelper(banner).getAllPages();
        if (bannerPages.empty())
            throw std::runtime_error("banner without page");
        // The first banner page becomes a form XObject that is copied into the poster once; every
        // page refers to that same object.
        QPDFObjectHandle form =
            poster.copyForeignObject(QPDFPageObjectHelper(bannerPages.front()).getFormXObjectForPage());
        // Drawn first, like the merged text does at the end of the page
        // setup; the poster's own drawing keeps its state untouched.
        const std::string draw = "q " + Matrix(BannerMatrix(Placement, box)) + "cm ";
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(poster).getAllPages()) {
            // With true, a page that inherits or shares its resources gets a copy of its own
            // before it is changed.
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            QPDFObjectHandle xobjects = resources.getKey("/XObject");
            // A shallow copy gives each page its own XObject dictionary, so a name added here does
            // not appear on other pages that shared the old one.
            xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            int suffix = 0;
            // Picks a name not yet used in the page's resources, adding a number when the plain
            // name is taken.
            const std::string name = resources.getUniqueResourceName("/TavolexBanner", suffix);
            xobjects.replaceKey(name, form);
            // The new stream goes before the page's existing content, and q ... Q keeps the
            // banner's matrix from reaching the poster's drawing.
            page.addPageContents(QPDFObjectHandle::newStream(&poster, draw + name + " Do Q\n"), true);
        }
        QPDFWriter writer(poster);
        // The file is built in memory first, so the target is only touched through WriteWhole once
        // qpdf has finished.
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        result =
            QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
    } catch (const std::exception &error) {
        // The qpdf or runtime error text is appended so that the reason reaches the user.
        Failure = QStringLiteral("Das EPS-Bild konnte nicht in die PDF-Datei eingesetzt werden: %1")
                      .arg(QString::fromLocal8Bit(error.what()));
        return false;
    }
    if (!WriteWhole(pdfFile, result)) {
        Failure = QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(pdfFile);
        return false;
    }
    return true;
}
