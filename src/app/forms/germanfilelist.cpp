/*
 * Reformats the size and date texts of Qt's file dialog list with a default QLocale, which follows
 * the program's default locale; every other column or role, and any source that is not a
 * QFileSystemModel, passes through unchanged.
 */
#include "germanfilelist.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
} // namespace

QVariant TGermanFileList::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale german;
    if (index.column() == DateColumn) {
        const QDateTime modified = files->lastModified(source);
        // An invalid date shows as empty text.
        return modified.isValid() ? german.toString(modified, QLocale::ShortFormat) : QString();
    }
    // Folders have no size in the list, as in Qt's own.
    if (files->isDir(source))
        return QIdentityProxyModel::data(index, role);
    return german.formattedDataSize(files->size(source));
}

void UseGermanFileList(QFileDialog &dialog)
{
    // Qt uses the proxy model only in its own, non-native dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy and frees it.
    dialog.setProxyModel(new TGermanFileList(&dialog));
}
