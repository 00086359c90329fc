#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TIniFile;

// The printing condition the print shop file is made for: its output intent
// names the condition and embeds the CMYK profile.
struct TPrintCondition {
    QString Identifier;   // OutputConditionIdentifier
    QString Info;         // what the condition is, in words
    QString RegistryName; // where the identifier is registered; empty for a private one
    QByteArray Profile;   // the ICC profile, CMYK output
    QString Error;        // German: why there is no profile
    bool IsValid() const { return Error.isEmpty() && !Profile.isEmpty(); }
};

// The profile file built with the program for FOGRA39.
inline const QString Fogra39ProfileName = QStringLiteral("fogra39.icc");

// The condition of the print shop file, the first that applies:
// - "cmyk.icc" beside the program (or in its runtime folder): that profile,
//   named "Custom" with the profile's description;
// - `[PREFERENCE] PrintCondition` "identifier;profile file" (the file
//   relative to the configuration's folder): that identifier and profile;
// - FOGRA39 (coated sheet-fed offset), with the profile built with the program.
TPrintCondition PrintConditionFor(const TIniFile &ini);
// The same with the folders to look in given (the program's first).
TPrintCondition PrintConditionFor(const TIniFile &ini, const QStringList &programFolders);

// `[PREFERENCE] BleedMm`: the bleed around each page of the print shop file
// (mm, 0 to 20; 0 when missing or not a number).
double PrintBleedMm(const TIniFile &ini);
