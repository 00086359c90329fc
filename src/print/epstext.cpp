#include "epstext.h"

#include <QRegularExpression>

#include <cfenv>
#include <cmath>

namespace {

const QByteArray PageSetupEnd = QByteArrayLiteral("%%EndPageSetup");
// The header comments that may hold the box; Ghostscript reads no further.
constexpr qsizetype HeaderBytes = 64 * 1024;

// Every CR LF, CR or LF ends a line.
QStringList SplitLines(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

bool ReadBox(const QByteArray &line, TEpsBoundingBox *box)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return false;
    }
    TEpsBoundingBox b{v[0], v[1], v[2], v[3], false};
    const bool fits = b.Width() > 0 && b.Height() > 0 && b.Width() <= TEpsBoundingBox::MaxSide
        && b.Height() <= TEpsBoundingBox::MaxSide && std::abs(b.Llx) <= 1e6 && std::abs(b.Lly) <= 1e6;
    if (!fits)
        return false;
    b.Valid = true;
    *box = b;
    return true;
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

QString BannerText(const TEpsPlacement &p, const QStringList &epsLines)
{
    // The print scale as a factor: a banner scale of 50 at 100 % is 0.5.
    const double sx = p.EpsScale1 * 0.01 * (p.Scale / 100);
    const double sy = p.EpsScale2 * 0.01 * (p.Scale / 100);
    const double ty = p.SheetHeight * 0.001 * p.EpsTop;
    const double tx = p.PageLeftMargin + p.EpsLeft;
    QString eps;
    for (const QString &line : epsLines)
        eps += line + QStringLiteral("\n");
    // The banner is an included document: everything it defines or leaves
    // on the stacks goes with the restore, its showpage does nothing while
    // it runs (a dictionary of its own, popped again), and the page keeps
    // its own showpage. Units are centimetres, the banner flipped upright.
    return QString::fromLatin1(PageSetupEnd) + QStringLiteral("\n% ORVANO EPS IMPORT START\n")
        + QStringLiteral("/TvxBannerSave save def\n")
        + QStringLiteral("/TvxBannerOperands count 1 sub def /TvxBannerDicts countdictstack def\n")
        + QStringLiteral("20 dict begin /showpage { } def\n") + QStringLiteral("72 2.54 div dup scale 0 0 moveto\n")
        + EpsNumber(tx, 2) + QStringLiteral(" ") + EpsNumber(ty, 4) + QStringLiteral(" translate\n") + EpsNumber(sx, 2)
        + QStringLiteral(" ") + EpsNumber(sy, 2) + QStringLiteral(" scale\n")
        + QStringLiteral("180 rotate -1 1 scale\n")
        + QStringLiteral("0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash "
                         "newpath\n")
        + QStringLiteral("%%BeginDocument: banner.eps\n") + eps + QStringLiteral("%%EndDocument\n")
        + QStringLiteral("count TvxBannerOperands sub { pop } repeat\n")
        + QStringLiteral("countdictstack TvxBannerDicts sub { end } repeat\n")
        + QStringLiteral("TvxBannerSave restore\n") + QStringLiteral("% ORVANO EPS IMPORT ENDE\n");
}

QByteArray MergeBanner(const QByteArray &postScript, const QByteArray &eps, const TEpsPlacement &placement)
{
    const QByteArray banner =
        SplitLines(BannerText(placement, SplitLines(QString::fromLatin1(eps)))).join(QStringLiteral("\r\n")).toLatin1();
    const QByteArray lower = postScript.toLower();
    const QByteArray marker = PageSetupEnd.toLower();
    QByteArray result;
    result.reserve(postScript.size() + banner.size() * 4);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = lower.indexOf(marker, from);
        if (at < 0)
            break;
        result += QByteArrayView(postScript).sliced(from, at - from);
        result += banner;
        from = at + marker.size();
    }
    result += QByteArrayView(postScript).sliced(from);
    return result;
}

bool LooksLikePostScript(const QByteArray &text)
{
    return text.startsWith("%!");
}

TEpsBoundingBox EpsBoundingBox(const QByteArray &eps)
{
    TEpsBoundingBox plain, hiRes;
    const QByteArray head = eps.left(HeaderBytes);
    qsizetype from = 0;
    while (from < head.size()) {
        qsizetype end = from;
        while (end < head.size() && head[end] != '\n' && head[end] != '\r')
            ++end;
        const QByteArray line = head.mid(from, end - from);
        if (line.startsWith("%%HiResBoundingBox:"))
            ReadBox(line.mid(19), &hiRes);
        else if (line.startsWith("%%BoundingBox:"))
            ReadBox(line.mid(14), &plain);
        else if (line.startsWith("%%EndComments"))
            break;
        from = end + 1;
    }
    return hiRes.Valid ? hiRes : plain;
}

std::array<double, 6> BannerMatrix(const TEpsPlacement &p, const TEpsBoundingBox &box)
{
    // The merged text: centimetres (72 / 2.54 points), translate (tx, ty),
    // scale (sx, sy), then 180 degrees and a horizontal mirror, which
    // together flip y. The numbers are rounded as the text writes them.
    const double cm = 72 / 2.54;
    const double sx = EpsNumber(p.EpsScale1 * 0.01 * (p.Scale / 100), 2).toDouble();
    const double sy = EpsNumber(p.EpsScale2 * 0.01 * (p.Scale / 100), 2).toDouble();
    const double ty = EpsNumber(p.SheetHeight * 0.001 * p.EpsTop, 4).toDouble();
    const double tx = EpsNumber(p.PageLeftMargin + p.EpsLeft, 2).toDouble();
    return {cm * sx, 0, 0, -cm * sy, cm * (tx + sx * box.Llx), cm * (ty - sy * box.Lly)};
}
