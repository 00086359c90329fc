/*
 * Rewrites the train numbers of an older layout in place. Type, No and LH may each hold letters,
 * digits and a "first/second" pair. Split breaks each field into those parts, and the parts are
 * then placed into the Type/No slots one to four.
 */
#include "legacytrainnumbers.h"

#include "model/digits.h"

namespace {

// The characters that are neither digits nor "/", without surrounding blanks.
QString Letters(const QString &text)
{
    QString letters;
    for (QChar c : text)
        if (!IsDecimalDigit(c) && c != QLatin1Char('/'))
            letters += c;
    return letters.trimmed();
}

struct TParts {
    QString Letters, Number, Second;
    bool HasSlash = false;
};

TParts Split(const QString &raw)
{
    const QString text = raw.trimmed();
    TParts parts;
    parts.Letters = Letters(text);
    // Number and Second are set only when there is a slash; without one the caller takes the
    // digits of the whole field.
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        parts.HasSlash = true;
        parts.Number = DecimalDigits(text.left(slash).trimmed());
        parts.Second = text.mid(slash + 1).trimmed();
    }
    return parts;
}

} // namespace

void ConvertLegacyTrainNumbers(TTrainNumbers &n)
{
    const QString t = n.Type.trimmed(), no = n.No.trimmed(), lh = n.LH.trimmed();
    const TParts type = Split(t), second = Split(no), third = Split(lh);
    QString a1 = type.Letters, b1 = type.Number, c1 = type.Second;
    QString a2 = second.Letters, b2 = second.Number, c2 = second.Second;
    QString a3 = third.Letters, b3 = third.Number, c3 = third.Second;

    if (!type.HasSlash)
        b1 = DecimalDigits(t);
    // Without a slash, No's digits become the second train's number when No has letters or Type
    // gave a number, otherwise the first train's number.
    if (!second.HasSlash) {
        if (!a2.isEmpty() || !b1.isEmpty())
            b2 = DecimalDigits(no);
        else
            b1 = DecimalDigits(no);
    }
    if (!third.HasSlash) {
        // Once an earlier train exists, LH's digits become the third train's number when LH has
        // letters or the first train already has a second number; otherwise they become that
        // second number.
        if (!a2.isEmpty() || !b1.isEmpty()) {
            if (!a3.isEmpty() || !c1.isEmpty())
                b3 = DecimalDigits(lh);
            else
                c1 = DecimalDigits(lh);
        } else {
            b1 = DecimalDigits(lh);
        }
    }

    // Type and No are taken apart above; what they held is placed again
    // below, so the first slot is free when Type gave no train.
    const bool firstTrain = !a1.isEmpty() || !b1.isEmpty();
    if (firstTrain || !a2.isEmpty() || !b2.isEmpty()) {
        n.Type = a1;
        n.No = b1;
        if (firstTrain && !c1.isEmpty())
            n.No2 = c1;
    }
    if (!a2.isEmpty() || !b2.isEmpty()) {
        // A second train goes to slot three when slot two is taken, to slot one when slot one is
        // empty, and otherwise to slot two when it has letters or slot one has a number.
        if (!n.Type2.isEmpty() || !n.No2.isEmpty()) {
            n.Type3 = a2;
            n.No3 = b2;
            if (!c2.isEmpty())
                n.No4 = c2;
        } else if (n.Type.isEmpty() && n.No.isEmpty()) {
            n.Type = a2;
            n.No = b2;
            if (!c2.isEmpty())
                n.No2 = c2;
        } else if (!a2.isEmpty() || !n.No.isEmpty()) {
            n.Type2 = a2;
            n.No2 = b2;
            if (!c2.isEmpty())
                n.No3 = c2;
        } else {
            // Bare numbers in No belong to the train Type named: "IC" with
            // "2024/2025" is IC 2024/2025.
            n.No = b2;
            if (!c2.isEmpty())
                n.No2 = c2;
        }
    }
    // The third field takes the first of slots two to four whose type and number are both empty;
    // when all three are taken it is left out.
    if (!a3.isEmpty() || !b3.isEmpty()) {
        if (n.Type2.isEmpty() && n.No2.isEmpty()) {
            n.Type2 = a3;
            n.No2 = b3;
            if (!c3.isEmpty())
                n.No3 = c3;
        } else if (n.Type3.isEmpty() && n.No3.isEmpty()) {
            n.Type3 = a3;
            n.No3 = b3;
            if (!c3.isEmpty())
                n.No4 = c3;
        } else if (n.Type4.isEmpty() && n.No4.isEmpty()) {
            n.Type4 = a3;
            n.No4 = b3;
        }
    }
}
