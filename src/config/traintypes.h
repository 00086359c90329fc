#pragma once

#include "model/ownedlist.h"
#include "model/settings.h"

#include <QString>
#include <QStringList>

class TIniFile;
class TOVMain;
class TOVTrack;

// Builds TrainTypes from section "TRAINTYPES": the entries in reverse file
// order, each with its file position as Index. False when a width in
// "AlternateTrainDisplay" is not a number (the start-up reading then stops).
bool LoadTrainTypes(TOVMain &main);

// The type part of a "type number" text: without blanks around it, digits and
// "/" removed ("IC 2023" -> "IC", "ICE/TGV 9" -> "ICETGV").
QString TrainTypeName(const QString &text);
// The digits of the text, in order.
QString TrainNumber(const QString &text);

// Colour of a train type: key "CMYK_TRAINTYPE_" + TrainTypeName(name), first colour.
QString TrainTypeColorKey(const QString &name);
TColor TrainTypeColor(const TIniFile &ini, const QString &name);
TColor TrainTypeColor(const TOVMain &main, const QString &name);

// Status-bar text counting the trains of the track shown in the active tab by
// the types listed in "SYMBOLS_TRAINTYPES"; unlisted non-empty types count as "??".
QString TrainTypeStatistics(const TIniFile &ini, const TOwnedList<TOVTrack> &tracks, const QString &activeCaption);

// The train types as stored in the configuration file. Reads see the file as it
// is now; every write goes to the file at once. Failures show their error box.
class TTrainTypeStore {
public:
    explicit TTrainTypeStore(TIniFile &ini) : Ini(ini) { }

    // The keys of "SYMBOLS_TRAINTYPES" in file order.
    bool ReadTrainTypeList(QStringList &list) const;
    QString ReadPriority(const QString &shortName) const;
    QString ReadLongName(const QString &shortName) const;
    // Looked up under the filtered name (TrainTypeName).
    QString ReadColorText(const QString &shortName) const;

    bool WritePriority(const QString &shortName, int priority);
    bool WriteLongName(const QString &shortName, const QString &longName);
    // Stored under the unfiltered short name.
    bool WriteColorText(const QString &shortName, const QString &colorText);
    // Removes the priority, the long name and the colour of the type.
    bool DeleteTrainType(const QString &shortName);
    // True when the file's colours are RGB values ("ColorType=RGB"), else CMYK.
    bool ColorsAreRgb() const;

private:
    TIniFile &Ini;
};
