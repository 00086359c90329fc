#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The file list of Qt's file dialog with sizes and dates in the program's
// German locale. Qt formats both columns with the system locale, which a plain
// LANG=C gives as "0 bytes" and "13 Dec 2026"; the default locale the program
// sets does not reach them.
class TGermanFileList : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Makes `dialog` Qt's own file dialog (not the desktop's, which follows LANG)
// with the German file list.
void UseGermanFileList(QFileDialog &dialog);
