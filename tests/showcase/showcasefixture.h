/*
 * Shared setup for the showcase tests: every test gets a fresh order with a station name and an
 * occasion, dialogs that record each message box and answer from a queue, a builder for rows with
 * fixed sizes, and the list of tracks in row order.
 */
#pragma once

#include "model/scripteddialogs.h"
#include "model/showcase.h"
#include "testsupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A readable test name from a case label ("Gl. 5" -> "Gl_5").
inline std::string CaseName(const QString &label)
{
    // Keeps ASCII letters and digits and turns every other character into '_'; an empty label
    // becomes "empty", since gtest refuses empty test names.
    std::string name;
    for (const QChar c : label)
        name += c.isLetterOrNumber() && c.unicode() < 128 ? static_cast<char>(c.unicode()) : '_';
    return name.empty() ? std::string("empty") : name;
}

inline TOVShowCaseRows Row(const QString &gleis, int count = 1)
{
    // Count defaults to 1, the row is ordered, and material and language are fixed, so tests only
    // change what they are about.
    TOVShowCaseRows row;
    row.Gleis = gleis;
    row.PaperFormat_Height = 1189;
    row.PaperFormat_Width = 841;
    row.ShownPaperFormat_Height = 1150;
    row.ShownPaperFormat_Width = 800;
    row.ShowCaseType = 1;
    row.CountKantorix = count;
    row.Material = QStringLiteral("BLF");
    row.Order = true;
    row.Language = QStringLiteral("DE");
    return row;
}

class TShowcaseFixture : public ::testing::Test {
protected:
    TShowcaseFixture()
    {
        Order = std::make_unique<TOVShowCase>();
        Order->StationName = QStringLiteral("Karlsruhe Hbf");
        Order->OrderOccasion = QStringLiteral("Fahrplanwechsel");
    }
    QStringList Tracks() const
    {
        QStringList tracks;
        for (const TOVShowCaseRows *row : Order->Rows)
            tracks << row->Gleis;
        return tracks;
    }

    TScriptedDialogs Boxes;
    std::unique_ptr<TOVShowCase> Order;
};
