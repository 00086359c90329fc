// A real printer queue: the poster goes through QPrinter to a CUPS queue of
// the cups-pdf driver, on a CUPS daemon of its own with a private
// configuration and socket, and comes out as a PDF with its text and sheet size.
#include "posterfixture.h"

#include "print/posterprint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Skipping happens in the test when any of these three files is absent, so the test only runs
// where the daemon, the cups-pdf backend and its driver sit at these paths.
const QString CupsDaemon = QStringLiteral("/usr/sbin/cupsd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// The same name is used for lpadmin's -p and for QPrinter::setPrinterName.
const QString Queue = QStringLiteral("TavolexPDF");

// A CUPS daemon on a socket in a private folder; stopped with the object.
class TPrivateCups {
public:
    // The body runs before the members are destroyed, so the daemon is stopped before Dir removes
    // its folder. It gets SIGTERM first and 10 s to end, then a kill. The last wait collects it
    // either way.
    ~TPrivateCups()
    {
        if (Daemon.state() != QProcess::NotRunning) {
            Daemon.terminate();
            if (!Daemon.waitForFinished(10000))
                Daemon.kill();
            Daemon.waitForFinished(5000);
        }
    }

    // Empty when running, else why not.
    QString Start()
    {
        // QTemporaryDir removes this folder with the object, along with the spool and logs inside
        // it.
        const QString root = Dir.path();
        // The filters run as the lp user and must reach the folders.
        QFile::setPermissions(root,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // These are the folders named in cups-files.conf below; cupsd expects them to exist.
        for (const char *sub : {"etc", "spool", "tmp", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(Dir.filePath(QStringLiteral("tmp"))).constData(), 01777);
        // cupsd listens on this Unix socket path instead of a network port, so the test's daemon
        // does not clash with a system one.
        Socket = Dir.filePath(QStringLiteral("cups.sock"));
        // Every writable place lives under the private folder. ServerBin and DataDir point at the
        // installed CUPS, so the system's filters and backends are still found.
        const QByteArray files = QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                                "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                                                "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                                "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                                "User lp\nGroup lp\nSystemGroup root\n")
                                     .arg(root)
                                     .toUtf8();
        // Only the socket, no web interface and no browsing. No authentication is required, so
        // lpadmin below can add the queue without credentials.
        const QByteArray daemon = QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                                 "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                 "  </Limit>\n</Policy>\n")
                                      .arg(Socket)
                                      .toUtf8();
        WriteFile(Dir, QStringLiteral("etc/cups-files.conf"), files);
        WriteFile(Dir, QStringLiteral("etc/cupsd.conf"), daemon);
        // Merged channels let readAll carry the daemon's error output into the message returned
        // when the socket never appears.
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground so QProcess tracks the real daemon. -c and -s pass the
        // two files written above.
        Daemon.start(CupsDaemon,
                     {QStringLiteral("-f"), QStringLiteral("-c"), Dir.filePath(QStringLiteral("etc/cupsd.conf")),
                      QStringLiteral("-s"), Dir.filePath(QStringLiteral("etc/cups-files.conf"))});
        if (!Daemon.waitForStarted(10000))
            return QStringLiteral("cupsd did not start");
        QElapsedTimer clock;
        clock.start();
        // Polls every 100 ms for up to 15 s. It stops early if the daemon exits, since the socket
        // will then never come.
        while (!QFileInfo::exists(Socket) && Daemon.state() == QProcess::Running && clock.elapsed() < 15000)
            QThread::msleep(100);
        if (!QFileInfo::exists(Socket))
            return QStringLiteral("cupsd did not open its socket: ") + QString::fromLocal8Bit(Daemon.readAll())
                + QString::fromLocal8Bit(ReadFileBytes(Dir.filePath(QStringLiteral("log/error_log"))));
        // pdftocairo keeps the poster's text searchable on its way through PostScript.
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        // -E enables the queue and lets it accept jobs. -v sends jobs to the cups-pdf backend, and
        // -P gives the driver file.
        admin.start(QStringLiteral("lpadmin"),
                    {QStringLiteral("-h"), Socket, QStringLiteral("-p"), Queue, QStringLiteral("-E"),
                     QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), CupsPdfDriver,
                     QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")});
        // Either a 30 s timeout or a nonzero exit ends the start. The tool's own output becomes
        // the reason.
        if (!admin.waitForFinished(30000) || admin.exitCode() != 0)
            return QStringLiteral("lpadmin could not add the queue: ") + QString::fromLocal8Bit(admin.readAll());
        // An empty string is the success value the test checks with isEmpty.
        return {};
    }

    QString Log() const { return QString::fromLocal8Bit(ReadFileBytes(Dir.filePath(QStringLiteral("log/error_log")))); }

    QTemporaryDir Dir;
    QString Socket;
    QProcess Daemon;
};

// Makes this process's CUPS client talk to `socket`, also when the library
// has already read its server setting.
void UseCupsServer(const QString &socket)
{
    // The variable covers a libcups that has not read its setting yet.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // RTLD_NOLOAD returns a handle only if libcups is already loaded. In that case cupsSetServer
    // changes the server it may already have cached. dlclose only drops the reference this dlopen
    // added.
    if (void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
        using TSetServer = void (*)(const char *);
        if (auto setServer = reinterpret_cast<TSetServer>(dlsym(cups, "cupsSetServer")))
            setServer(QFile::encodeName(socket).constData());
        dlclose(cups);
    }
}

// Waits up to 60 s and returns only standard output. A program that fails to start gives an empty
// array, which the callers' checks then reject.
QByteArray RunProgramOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Where cups-pdf puts the file of the job `title`: the user's PDF folder,
// or the anonymous spool of the package's configuration.
QString WaitForQueueOutput(const QString &title, int milliseconds)
{
    // Both folders are shared with other jobs, so files are matched by the job title's prefix.
    const QStringList folders{QDir::home().filePath(QStringLiteral("PDF")),
                              QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
    QElapsedTimer clock;
    clock.start();
    // Rescans every 250 ms until the deadline. An empty string means no file appeared in time.
    while (clock.elapsed() < milliseconds) {
        for (const QString &folder : folders)
            for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (file.fileName().startsWith(title) && file.size() > 0) {
                    // cups-pdf writes the file in place: wait until it stops growing.
                    qint64 size = -1;
                    // size starts at -1, so the loop always runs once. It ends when two reads 500
                    // ms apart give the same size.
                    while (size != QFileInfo(file.filePath()).size()) {
                        size = QFileInfo(file.filePath()).size();
                        QThread::msleep(500);
                    }
                    return file.filePath();
                }
        QThread::msleep(250);
    }
    return {};
}

TEST_F(PosterTest, ThePosterPrintsThroughACupsPdfQueue)
{
    // Any missing piece skips the test instead of failing it.
    for (const QString &needed : {CupsDaemon, CupsPdfBackend, CupsPdfDriver})
        if (!QFileInfo::exists(needed))
            GTEST_SKIP() << "not installed: " << needed.toStdString();
    for (const char *tool : {"lpadmin", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "not installed: " << tool;
    // cupsd starts the cups-pdf backend with root rights only when it runs as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a CUPS daemon of its own needs root rights here";
    // Declared before the printer and the waits, so the daemon outlives every use and stops when
    // the test returns, also on an early ASSERT.
    TPrivateCups cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Must come after Start, once the socket exists, and before the QPrinter is made, so Qt's
    // print support sees the private queue.
    UseCupsServer(cups.Socket);

    AddTrains(7);
    TPrintOptions options;
    options.SheetWidth = 594_mm;
    options.SheetHeight = 841_mm;
    const TDisplayList sheets = Print(options);
    // One sheet, so the output PDF has a single page whose size can be read from pdfinfo's "Page
    // size" line.
    ASSERT_EQ(sheets.Sheets.size(), 1);

    // Twelve hex digits of a fresh UUID make the title unique. Old files in the shared cups-pdf
    // folders then cannot match the prefix search.
    const QString title = QStringLiteral("tavolex-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(Queue);
        ASSERT_TRUE(printer.isValid()) << "the queue is not visible to Qt's print support";
        printer.setOutputFormat(QPrinter::NativeFormat);
        // Full page means no printer margins, so the sheet's size is what reaches the PDF.
        printer.setFullPage(true);
        printer.setDocName(title);
        // ExactMatch keeps the custom 594 x 841 mm size instead of letting Qt snap it to a nearby
        // standard size.
        printer.setPageSize(
            QPageSize(QSizeF(594, 841), QPageSize::Millimeter, QStringLiteral("Plakat"), QPageSize::ExactMatch));
        ASSERT_TRUE(PrintSheets(sheets, printer));
    }
    // Up to 90 s for the daemon to run the filters and the backend. The daemon's log is printed if
    // nothing comes.
    const QString output = WaitForQueueOutput(title, 90000);
    ASSERT_FALSE(output.isEmpty()) << "the queue produced no PDF\n" << cups.Log().toStdString();
    const QByteArray info = RunProgramOutput(QStringLiteral("pdfinfo"), {output});
    const QByteArray text = RunProgramOutput(QStringLiteral("pdftotext"), {output, QStringLiteral("-")});
    // Removed at once because the file lies outside the private folder and would otherwise stay
    // behind.
    QFile::remove(output);

    // 594 x 841 mm are 1683.8 x 2383.9 points.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(QString::fromUtf8(info));
    ASSERT_TRUE(size.hasMatch()) << info.constData();
    // 594 mm × 72 / 25.4 = 1683.78 pt. The 2 pt tolerance allows for the rounding of the filters
    // and of pdfinfo.
    EXPECT_NEAR(size.captured(1).toDouble(), 594 * 72 / 25.4, 2);
    EXPECT_NEAR(size.captured(2).toDouble(), 841 * 72 / 25.4, 2);
    EXPECT_TRUE(text.contains("Wagenreihungsplan")) << text.constData();
    EXPECT_TRUE(text.contains("Gleis 1"));
    EXPECT_TRUE(text.contains("06:00"));
    EXPECT_TRUE(text.contains("506"));
}

} // namespace
