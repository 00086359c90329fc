#pragma once

#include "config/configuration.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The bundled configuration and station list in a temporary folder, a
// TOVMain on them and a presenter with the bundled grid pictures.
class TGridFixture : public ::testing::Test {
protected:
    TGridFixture()
    {
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Main = std::make_unique<TOVMain>(Dir.filePath(QStringLiteral("Kantorix.ini")));
        Main->GetVersion();
        LoadConfiguration(*Main);
        Presenter = std::make_unique<TOVDataToGrid>(*Main, ResourcePath(QStringLiteral("Graphics")));
    }

    QColor Colour(const char *key) const
    {
        const TColor c = Main->Settings.Color(QLatin1String(key));
        return QColor(RedOf(c), GreenOf(c), BlueOf(c));
    }
    QColor SecondColour(const char *key) const
    {
        const TColor c = Main->Settings.SecondColor(QLatin1String(key));
        return QColor(RedOf(c), GreenOf(c), BlueOf(c));
    }

    // Adds a track with a tab and a grid to the data set.
    TOVTrack *AddTrack(const QString &name)
    {
        auto track = std::make_unique<TOVTrack>();
        track->SetHeader(QStringLiteral("Kopf;Jahr;Karlsruhe Hbf;"), QString(), name);
        TOVTrack *added = Main->DataSet.AddTrack(std::move(track));
        return added;
    }
    static TOVTrain *AddTrain(TOVTrack &track) { return track.Trains.Append(std::make_unique<TOVTrain>()); }
    // "W..." for a wagon of the class after the W, anything else an object code.
    static void AddObjects(TOVTrain &train, const QStringList &codes)
    {
        for (const QString &code : codes) {
            auto object = std::make_unique<TOVWaggon>(&train);
            object->IsWaggon = code.startsWith(QLatin1Char('W'));
            object->Type = object->IsWaggon ? code.mid(1) : code;
            train.Waggons.Append(std::move(object));
        }
    }

    QTemporaryDir Dir;
    TScriptedDialogs Boxes;
    std::unique_ptr<TOVMain> Main;
    std::unique_ptr<TOVDataToGrid> Presenter;
    TModelPageControl Pages;
};
