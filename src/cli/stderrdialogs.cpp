/*
 * Implements the command-line dialogs: every message becomes a single stderr line, questions
 * return the default button, and input and file prompts return nothing.
 */
#include "stderrdialogs.h"

#include <cstdio>

TMsgButton TStderrDialogs::Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons)
{
    // One message, one line on stderr, whatever line breaks a text carries.
    QStringList shown;
    // Each text line is simplified and blank ones are dropped, so "a\nb" and "" print as "a b".
    for (const QString &line : lines)
        if (const QString one = line.simplified(); !one.isEmpty())
            shown.append(one);
    const QString text = MsgKindName(kind) + QStringLiteral(": ") + shown.join(QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    // The question is answered with its default button without waiting for anyone.
    return DefaultButton(buttons);
}

bool TStderrDialogs::InputQuery(const QString &caption, const QString &prompt, QString &)
{
    // The prompt is printed so the log shows it was asked; false leaves `value` unchanged and
    // reads as cancelled.
    std::fprintf(stderr, "Eingabe: %s\n", (caption + QStringLiteral(" ") + prompt).toUtf8().constData());
    return false;
}

QString TStderrDialogs::OpenFile(const TFileDialogOptions &)
{
    // An empty path reads as "no file chosen".
    return {};
}

QString TStderrDialogs::SaveFile(const TFileDialogOptions &)
{
    return {};
}
