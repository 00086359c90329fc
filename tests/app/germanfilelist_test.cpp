/*
 * Checks that a file dialog set up with `UseGermanFileList` uses Qt's own dialog, and that it
 * shows file sizes and modification times in German form even when the environment's locale
 * differs. Two files with known sizes and one shared timestamp are listed through the dialog's
 * proxy model. The test waits for the background file system model to fill in, then restores the
 * locale and removes the translators.
 */
#include "app/forms/germanfilelist.h"
#include "app/translation.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Sizes and dates of the file dialog in German, whatever locale the
// environment gives (the tests run under LANG=C as a plain desktop would).
TEST(GermanFileList, FileDialogShowsSizesAndDatesInGerman)
{
    // The default locale is saved here so it can be put back at the end.
    const QLocale before;
    ASSERT_TRUE(UseGermanLanguage(*QCoreApplication::instance()));
    QTemporaryDir dir;
    WriteFile(dir, QStringLiteral("leer.xml"), {});
    // One empty file and one of 5000 bytes. 5000 / 1024 ≈ 4.88, which appears as "4,88 KiB" with a
    // German decimal comma.
    WriteFile(dir, QStringLiteral("gross.xml"), QByteArray(5000, 'x'));
    const QDateTime stamp(QDate(2026, 12, 13), QTime(9, 5));
    for (const char *name : {"leer.xml", "gross.xml"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // The file has to be open for `setFileTime` to work. Giving both files the same time fixes
        // the date column.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), dir.path());
    UseGermanFileList(dialog);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    auto *list = qobject_cast<TGermanFileList *>(dialog.proxyModel());
    ASSERT_NE(list, nullptr);
    auto *files = qobject_cast<QFileSystemModel *>(list->sourceModel());
    ASSERT_NE(files, nullptr);
    // Asking for the folder's index starts the background listing.
    files->index(dir.path());
    // The file system model lists a folder in the background and adds its
    // rows and their details in batches: wait until both files show both.
    const auto shownNow = [&] {
        QMap<QString, QStringList> shown;
        const QModelIndex root = list->mapFromSource(files->index(dir.path()));
        for (int row = 0; row < list->rowCount(root); ++row) {
            const QModelIndex name = list->index(row, 0, root);
            // Column 1 holds the size and column 3 the modification time.
            shown[name.data().toString()] = {name.siblingAtColumn(1).data().toString(),
                                             name.siblingAtColumn(3).data().toString()};
        }
        return shown;
    };
    const auto complete = [](const QMap<QString, QStringList> &shown) {
        for (const char *name : {"leer.xml", "gross.xml"}) {
            const QStringList columns = shown.value(QString::fromLatin1(name));
            if (columns.size() != 2 || columns[0].isEmpty() || columns[1].isEmpty())
                return false;
        }
        return true;
    };
    QMap<QString, QStringList> shown = shownNow();
    // Events are processed between polls so the model's batches arrive. The deadline is 10
    // seconds.
    for (QDeadlineTimer deadline(10000); !complete(shown) && !deadline.hasExpired(); shown = shownNow()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_EQ(shown.value(QStringLiteral("leer.xml")), QStringList({"0 Bytes", "13.12.26 09:05"}));
    // The time is shown as two-digit day.month.year, then hours:minutes.
    EXPECT_EQ(shown.value(QStringLiteral("gross.xml")), QStringList({"4,88 KiB", "13.12.26 09:05"}));

    QLocale::setDefault(before);
    // These are the translators installed on the application by `UseGermanLanguage`.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
}

} // namespace
