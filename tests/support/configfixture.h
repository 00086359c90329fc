#pragma once

#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A copy of the bundled configuration in a temporary folder, with a TOVMain
// on it. Edits go through byte replacement so a test states exactly what it
// changes.
class TConfigFixture {
public:
    TConfigFixture() { Reset(); }

    void Reset()
    {
        Path =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Main = std::make_unique<TOVMain>(Path);
        Main->GetVersion();
    }
    // Replaces the line "key=..." (first occurrence) by "key=value".
    void SetLine(const QByteArray &key, const QByteArray &value)
    {
        QByteArray bytes = ReadFileBytes(Path);
        const qsizetype at = bytes.indexOf("\n" + key + "=");
        ASSERT_GE(at, 0) << key.constData();
        const qsizetype end = bytes.indexOf("\r\n", at + 1);
        bytes.replace(at + 1, end - at - 1, key + "=" + value);
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), bytes);
    }
    void RemoveLine(const QByteArray &key)
    {
        QByteArray bytes = ReadFileBytes(Path);
        const qsizetype at = bytes.indexOf("\n" + key + "=");
        ASSERT_GE(at, 0) << key.constData();
        const qsizetype end = bytes.indexOf("\r\n", at + 1);
        bytes.remove(at + 1, end - at + 1);
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), bytes);
    }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TOVMain> Main;
    TScriptedDialogs Boxes;
};
