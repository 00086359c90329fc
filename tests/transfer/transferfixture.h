#pragma once

#include "config/configuration.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/dataset.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "testsupport.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The bundled configuration in a temporary folder with a TOVMain on it, the
// bundled schema as the program's master copy in "program/", and helpers to
// write and read transfer files.
class TTransferFixture : public ::testing::Test {
protected:
    TTransferFixture()
    {
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Main = std::make_unique<TOVMain>(Dir.filePath(QStringLiteral("Kantorix.ini")));
        Main->GetVersion();
        LoadConfiguration(*Main);
        Main->Settings.Backuppath = Dir.filePath(QStringLiteral("backup")) + QLatin1Char('/');
        MasterSchema = WriteFile(Dir, QStringLiteral("program/tavoform.xsd"), ReadFileBytes(SchemaPath()));
    }

    static QString SchemaPath() { return ResourcePath(QStringLiteral("tavoform.xsd")); }

    double Setting(const char *key) const { return Main->Settings.Real(QLatin1String(key)); }

    // A transfer file from the body of STRUCTUREDATEN_0, in `folder` beside a
    // copy of the schema.
    QString WriteTransfer(const QByteArray &body, const QString &name = QStringLiteral("data/t.xml"),
                          const QByteArray &version = "2.0.0.0")
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                          "<Header xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:noNamespaceSchemaLocation=\"tavoform.xsd\"><STRUCTUREDATEN_0>";
        if (!version.isNull())
            text += "<Version>" + version + "</Version>";
        text += body + "</STRUCTUREDATEN_0></Header>\n";
        const QString path = WriteFile(Dir, name, text);
        WriteFile(Dir, QFileInfo(name).path() + QStringLiteral("/tavoform.xsd"), ReadFileBytes(SchemaPath()));
        return path;
    }

    // Reads `path` into a new reader; the caller checks Read's result.
    std::unique_ptr<TOVXML_Data> Reader(const QString &path)
    {
        return std::make_unique<TOVXML_Data>(*Main, path, QFileInfo(path).absolutePath());
    }

    // A WAGGON element with the given extra values before TrainLimit.
    static QByteArray Waggon(const QByteArray &head, const QByteArray &tail = "<DiffWidthIndex>0</DiffWidthIndex>",
                             const QByteArray &limit = "<From>0</From><AndOr/><To>0</To><Placeholder/>"
                                                       "<UseLimitation>false</UseLimitation>")
    {
        return "<WAGGON>" + head + "<TrainLimit>" + limit + "</TrainLimit>" + tail + "</WAGGON>";
    }
    static QByteArray Track(const QByteArray &trains, const QByteArray &name = "Gleis 1")
    {
        return "<TRACK><Row1>Kopf;2024;Karlsruhe Hbf;</Row1><Row2/><No>" + name
            + "</No><Annotation/><Reference> A   B</Reference>" + trains + "</TRACK>";
    }

    QTemporaryDir Dir;
    TScriptedDialogs Boxes;
    std::unique_ptr<TOVMain> Main;
    QString MasterSchema;
};
