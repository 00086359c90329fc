/*
 * Implements the TDialogs interface with Qt widgets: message boxes with German button texts, a
 * text input box, open and save file dialogs, and the wait cursor. Every dialog is parented on the
 * widget held in Parent. Both file dialogs go through AskFile, which turns the pipe-separated
 * filter into Qt's form and starts in InitialDir, or at InitialDir joined with FileName when that
 * name is no wildcard. SaveFile then appends DefaultExt when the chosen name has no suffix.
 * Message maps the requested button flags to Qt standard buttons and maps the pressed one back.
 */
#include "qtdialogs.h"

#include "germanfilelist.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "CSV-Datei (*.csv)|*.csv" -> "CSV-Datei (*.csv)"; the patterns are part of
// each description already.
QString QtFilter(const QString &filter)
{
    // The filter alternates description and pattern, so the loop takes pairs and drops a trailing
    // element that has no partner; "Text|*.txt" becomes "Text (*.txt)", while "CSV-Datei
    // (*.csv)|*.csv" is kept as it is because its description already holds a '('.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList descriptions;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        descriptions.append(parts[i].contains(QLatin1Char('('))
                                ? parts[i]
                                : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    // Qt separates the filters with ";;".
    return descriptions.join(QStringLiteral(";;"));
}

QString StartPath(const TFileDialogOptions &o)
{
    // A name with '*' such as "*.csv" is a pattern, not a file to preselect, so the dialog opens
    // in the folder alone.
    if (o.FileName.isEmpty() || o.FileName.contains(QLatin1Char('*')))
        return o.InitialDir;
    return QDir(o.InitialDir).filePath(o.FileName);
}

// Qt's file dialog with German sizes and dates; empty when cancelled.
QString AskFile(QWidget *parent, const TFileDialogOptions &o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, o.Title, StartPath(o), QtFilter(o.Filter));
    UseGermanFileList(dialog);
    dialog.setAcceptMode(mode);
    // Open accepts only an existing file; save accepts any name, so a new file can be typed.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Cancelling, or accepting with nothing selected, gives the empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WithDefaultExt(QString path, const QString &ext)
{
    // "plan" with ext "CSV" becomes "plan.csv"; "plan.txt" stays as it is. An empty path from a
    // cancelled dialog stays empty, so the caller still sees the cancel.
    if (!path.isEmpty() && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ext.toLower();
    return path;
}

} // namespace

TMsgButton TQtDialogs::Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Tavolex");
    switch (kind) {
    case TMsgKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Fehler");
        break;
    case TMsgKind::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warnung");
        break;
    case TMsgKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("Information");
        break;
    case TMsgKind::Question:
        icon = QMessageBox::Question;
        title = QStringLiteral("Bestätigen");
        break;
    }
    // NoButton, so the box holds only the buttons added from the table below.
    QMessageBox box(icon, title, lines.join(QLatin1Char('\n')), QMessageBox::NoButton, Parent);
    const struct {
        TMsgButton ours;
        QMessageBox::StandardButton qt;
        const char *text;
    } map[] = {
        {mbSave, QMessageBox::Save, "&Speichern"},
        {mbDiscard, QMessageBox::Discard, "&Verwerfen"},
        {mbYes, QMessageBox::Yes, "&Ja"},
        {mbNo, QMessageBox::No, "&Nein"},
        {mbOK, QMessageBox::Ok, "OK"},
        {mbCancel, QMessageBox::Cancel, "Abbrechen"},
        {mbAbort, QMessageBox::Abort, "&Abbrechen"},
        {mbRetry, QMessageBox::Retry, "&Wiederholen"},
        {mbIgnore, QMessageBox::Ignore, "&Ignorieren"},
    };
    const TMsgButton preferred = DefaultButton(buttons);
    // Each flag that is set adds its Qt standard button with a German text, where '&' marks the
    // shortcut letter. The button that DefaultButton picks for the set becomes the default button.
    for (const auto &m : map)
        if (buttons & m.ours) {
            QPushButton *button = box.addButton(m.qt);
            button->setText(QString::fromUtf8(m.text));
            if (m.ours == preferred)
                box.setDefaultButton(button);
        }
    // When no flag matched, an OK button is added so the box can still be closed.
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    // Escape answers Cancel only when Cancel was offered.
    if (buttons & mbCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // Forces an arrow over the box, so a wait cursor set before it does not show while the user
    // must answer; restored right after.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    QApplication::restoreOverrideCursor();
    // exec returns the pressed StandardButton, which is mapped back through the same table.
    for (const auto &m : map)
        if (result == m.qt)
            return m.ours;
    // A result found in no table entry falls back to Cancel, else No, else the set's default
    // button.
    return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : DefaultButton(buttons);
}

bool TQtDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    // The current value is the initial text. It is overwritten only when the box is accepted.
    const QString text = QInputDialog::getText(Parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString TQtDialogs::OpenFile(const TFileDialogOptions &o)
{
    return AskFile(Parent, o, QFileDialog::AcceptOpen);
}

QString TQtDialogs::SaveFile(const TFileDialogOptions &o)
{
    // Only a saved file gets the default extension.
    return WithDefaultExt(AskFile(Parent, o, QFileDialog::AcceptSave), o.DefaultExt);
}

void TQtDialogs::SetWaitCursor(bool busy)
{
    // Override cursors stack in QApplication, so each call with true needs one call with false.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
