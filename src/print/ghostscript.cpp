#include "ghostscript.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

using TNewInstance = int (*)(void **instance, void *callerHandle);
using TInitWithArgs = int (*)(void *instance, int argc, char **argv);
using TExit = int (*)(void *instance);
using TDeleteInstance = void (*)(void *instance);
using TSetArgEncoding = int (*)(void *instance, int encoding);
using TStdIn = int (*)(void *, char *, int);
using TStdOut = int (*)(void *, const char *, int);
using TSetStdio = int (*)(void *instance, TStdIn in, TStdOut out, TStdOut err);

constexpr int ArgEncodingUtf8 = 1;
// What init returns when the arguments ended the interpreter on purpose
// (-dBATCH ends it after the last file).
constexpr int QuitCode = -101;

std::mutex &GhostscriptLock()
{
    static std::mutex lock;
    return lock;
}

// The interpreter's chatter on standard output is of no use to a window
// program or to the command line's own output; its errors stay visible.
int SwallowOutput(void *, const char *, int length)
{
    return length;
}
int ErrorsToStderr(void *, const char *text, int length)
{
    return static_cast<int>(std::fwrite(text, 1, static_cast<size_t>(length), stderr));
}
int NoInput(void *, char *, int)
{
    return 0;
}

class TLibrary {
public:
    explicit TLibrary(const QString &path) : Handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~TLibrary()
    {
        if (Handle)
            dlclose(Handle);
    }
    TLibrary(const TLibrary &) = delete;
    TLibrary &operator=(const TLibrary &) = delete;
    explicit operator bool() const { return Handle != nullptr; }
    template<typename T>
    T Symbol(const char *name) const
    {
        return reinterpret_cast<T>(dlsym(Handle, name));
    }

private:
    void *Handle;
};

} // namespace

QStringList DefaultGhostscriptNames()
{
    return {QStringLiteral("libgs.so.10"), QStringLiteral("libgs.so")};
}

QString FindGhostscript(const QStringList &candidates)
{
    for (const QString &name : candidates)
        if (TLibrary(name))
            return name;
    return QStringLiteral("0");
}

TGhostscriptRun RunGhostscript(const QString &library, const QStringList &args)
{
    TGhostscriptRun run;
    std::lock_guard<std::mutex> guard(GhostscriptLock());
    TLibrary lib(library);
    if (!lib)
        return run;
    const auto newInstance = lib.Symbol<TNewInstance>("gsapi_new_instance");
    const auto initWithArgs = lib.Symbol<TInitWithArgs>("gsapi_init_with_args");
    const auto exitInstance = lib.Symbol<TExit>("gsapi_exit");
    const auto deleteInstance = lib.Symbol<TDeleteInstance>("gsapi_delete_instance");
    if (!newInstance || !initWithArgs || !exitInstance || !deleteInstance)
        return run;
    run.Loaded = true;

    std::vector<QByteArray> storage;
    storage.reserve(args.size());
    std::vector<char *> argv;
    for (const QString &arg : args) {
        storage.push_back(arg.toUtf8());
        argv.push_back(storage.back().data());
    }
    argv.push_back(nullptr);

    void *instance = nullptr;
    run.Code = newInstance(&instance, nullptr);
    if (run.Code != 0)
        return run;
    if (const auto setEncoding = lib.Symbol<TSetArgEncoding>("gsapi_set_arg_encoding"))
        setEncoding(instance, ArgEncodingUtf8);
    if (const auto setStdio = lib.Symbol<TSetStdio>("gsapi_set_stdio"))
        setStdio(instance, NoInput, SwallowOutput, ErrorsToStderr);
    run.Code = initWithArgs(instance, static_cast<int>(args.size()), argv.data());
    if (run.Code == QuitCode)
        run.Code = 0;
    if (run.Code == 0)
        run.Code = exitInstance(instance);
    else
        exitInstance(instance);
    deleteInstance(instance);
    return run;
}

bool PdfToPostScript(const QString &library, const QString &pdfFile, const QString &postScriptFile, double widthPt,
                     double heightPt)
{
    QFile::remove(postScriptFile);
    const TGhostscriptRun run = RunGhostscript(
        library, {QStringLiteral("ps2write"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=ps2write"),
                  QStringLiteral("-sOutputFile=") + postScriptFile, QStringLiteral("-f"), pdfFile});
    if (!run.Ok() || QFileInfo(postScriptFile).size() == 0) {
        QFile::remove(postScriptFile);
        return false;
    }
    // ps2write sizes a page only when the page ends.
    QFile file(postScriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        QFile::remove(postScriptFile);
        return false;
    }
    QByteArray text = file.readAll();
    file.close();
    const QByteArray marker = "%%BeginPageSetup\n";
    const QByteArray pageSize = "<< /PageSize [" + QByteArray::number(widthPt, 'f', 2) + ' ' +
                                QByteArray::number(heightPt, 'f', 2) + "] >> setpagedevice\n";
    text.replace(marker, marker + pageSize);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        file.close();
        QFile::remove(postScriptFile);
        return false;
    }
    return true;
}
