// Feeds arbitrary bytes to the EPS banner's text side: the input up to the
// first zero byte is the banner, the rest the poster's PostScript; the same
// bytes are also tried as an output name for Ghostscript.
#include "print/epstext.h"
#include "print/ghostscript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray eps = split < 0 ? bytes : bytes.left(split);
    const QByteArray postScript = split < 0 ? QByteArray() : bytes.mid(split + 1);

    const TEpsBoundingBox box = EpsBoundingBox(eps);
    if (box.Valid
        && !(box.Width() > 0 && box.Height() > 0 && box.Width() <= TEpsBoundingBox::MaxSide
             && box.Height() <= TEpsBoundingBox::MaxSide))
        std::abort();

    TEpsPlacement placement;
    placement.SheetHeight = 1380;
    placement.EpsTop = 96.5;
    placement.EpsLeft = 38;
    placement.EpsScale1 = 7.5;
    placement.EpsScale2 = -7.5;
    if (box.Valid)
        for (double v : BannerMatrix(placement, box))
            if (!std::isfinite(v))
                std::abort();

    // One banner per page setup, whatever the case of the marker.
    const QByteArray merged = MergeBanner(postScript, eps, placement);
    if (merged.count("% ORVANO EPS IMPORT START") < postScript.toLower().count("%%endpagesetup"))
        std::abort();
    if (merged.size() < postScript.size())
        std::abort();

    // A name for Ghostscript has every "%" doubled and nothing else changed,
    // so no page number or format is read into it. (Only the program's own
    // temporary paths reach Ghostscript; a name is never refused.)
    const QString name = QString::fromUtf8(bytes);
    const QString out = GhostscriptOutputFile(name);
    if (out.count(QLatin1Char('%')) != 2 * name.count(QLatin1Char('%')))
        std::abort();
    QString back = out;
    back.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (back != name)
        std::abort();
    return 0;
}
