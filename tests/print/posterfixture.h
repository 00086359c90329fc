#pragma once

#include "config/configreal.h"
#include "config/configuration.h"
#include "config/pictofont.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "print/printform.h"
#include "printformprobe.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A copy of the bundled configuration read as at start-up, and a data set
// with one track "Gleis 1" whose trains the tests fill.
class PosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As at start: the condensed stand-ins for the corporate faces, so
        // that the tests measure what the print measures, whatever ran before.
        RegisterPictogramFont(QDir(QStringLiteral(TAVOLEX_RUNTIME_DIR)).filePath(QStringLiteral("fonts")));
        IniPath =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Reload();
    }
    // Reads the configuration file again into a new TOVMain with an empty track.
    void Reload()
    {
        Main = std::make_unique<TOVMain>(IniPath);
        ASSERT_TRUE(LoadConfiguration(*Main));
        auto track = std::make_unique<TOVTrack>();
        track->SetHeader(
            QStringLiteral("Wagenreihungsplan;Jahresfahrplan 2027;Karlsruhe Hbf;gültig vom 13.12.2026;Stand"),
            QStringLiteral(";;;;;;A;;;;B"), QStringLiteral("Gleis 1"));
        Track = Main->DataSet.AddTrack(std::move(track));
        Boxes.Boxes.clear();
    }
    // Replaces the line "key=..." of the configuration file.
    void SetIni(const QByteArray &key, const QByteArray &value)
    {
        QByteArray bytes = ReadFileBytes(IniPath);
        const qsizetype at = bytes.indexOf("\n" + key + "=");
        ASSERT_GE(at, 0) << key.constData();
        const qsizetype end = bytes.indexOf("\r\n", at + 1);
        bytes.replace(at + 1, end - at - 1, key + "=" + value);
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), bytes);
    }
    TOVTrain *AddTrain(const QString &time, const QString &type, const QString &no)
    {
        auto train = std::make_unique<TOVTrain>();
        train->Time = time;
        train->Type = type;
        train->No = no;
        train->Dest = QStringLiteral("Basel SBB");
        train->SetWidths(Main->WidthsForType(type));
        return Track->Trains.Append(std::move(train));
    }
    void AddTrains(int count)
    {
        for (int i = 0; i < count; ++i)
            AddTrain(QStringLiteral("%1.%2")
                         .arg(6 + i / 4, 2, 10, QLatin1Char('0'))
                         .arg(i % 4 * 15, 2, 10, QLatin1Char('0')),
                     QStringLiteral("ICE"), QString::number(500 + i));
    }
    std::unique_ptr<TPrintForm> Form(const TPrintOptions &options = {})
    {
        auto form = std::make_unique<TPrintForm>(*Main);
        form->SetOptions(options);
        form->SetTrack(Track);
        return form;
    }
    TDisplayList Print(const TPrintOptions &options = {}) { return Form(options)->Execute(); }
    // A layout value of section REPORTSETTINGS as the configuration file holds it.
    double Setting(const char *key) const
    {
        double value = 0;
        EXPECT_TRUE(ParseConfigReal(
            Main->IniFile().ReadString(QStringLiteral("REPORTSETTINGS"), QString::fromLatin1(key), QStringLiteral("0")),
            &value))
            << key;
        return value;
    }

public:
    static QList<TDisplayItem> Named(const TDisplaySheet &sheet, const QString &name)
    {
        QList<TDisplayItem> found;
        for (const TDisplayItem &item : sheet.Items)
            if (item.Name == name)
                found.append(item);
        return found;
    }
    // Pool labels of the train rows: unnamed texts on the train band.
    static QList<TDisplayItem> PoolTexts(const TDisplaySheet &sheet)
    {
        QList<TDisplayItem> found;
        for (const TDisplayItem &item : sheet.Items)
            if (item.Name.isEmpty() && item.Band == QLatin1String("qrTrainSubDetail")
                && item.Kind == TDisplayItem::TKind::Text)
                found.append(item);
        return found;
    }

protected:
    QTemporaryDir Dir;
    QString IniPath;
    std::unique_ptr<TOVMain> Main;
    TOVTrack *Track = nullptr;
    TScriptedDialogs Boxes;
};

// Report pixels of the running poster (250 %) in millimetres.
inline double PxToMm(int px)
{
    return px / 9.45;
}
