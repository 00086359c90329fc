#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

class QIODevice;

// The XML document of one transfer-file read or write on libxml2, with the
// steps both share: the empty file's text, parsing with schema validation,
// the structure block and the atomic save.
class TOVXML_Handle {
public:
    TOVXML_Handle();
    virtual ~TOVXML_Handle();
    TOVXML_Handle(const TOVXML_Handle &) = delete;
    TOVXML_Handle &operator=(const TOVXML_Handle &) = delete;

    // Files larger than this are refused before parsing, and no save writes
    // one: the document in memory takes several times the file's size. A train
    // takes about 4 KB, so the limit leaves room for well over 100,000 trains.
    static constexpr qint64 MaxFileSize = 512 * 1024 * 1024;

    // The text of a new, empty file: declaration, comment, the root element
    // with its schema attributes, each line ended by a line feed.
    static QByteArray HeaderText();

    // What went wrong in the last step, one line per fault, German, with the
    // line number where libxml2 knows it ("Zeile 12: ...").
    QStringList Errors;

protected:
    // Parses `path` (without network access and without a DTD) and validates
    // it against the schema `schemaPath`. False with Errors filled when the
    // file is missing, too large, not well-formed or not valid.
    bool LoadFile(const QString &path, const QString &schemaPath);
    // The same for a file already in memory; `name` goes into the messages.
    bool LoadBytes(const QByteArray &bytes, const QString &name, const QString &schemaPath);
    // Starts a new document holding the header's root element only.
    bool CreateFile();
    // The element "STRUCTUREDATEN_<number>" of the root, created as the
    // root's last child when missing.
    xmlNodePtr StructureBlock(int number);
    // Creates the folder with all missing parents, serialises the document
    // in ISO-8859-1 and replaces `path` only when everything was written. A
    // document larger than MaxFileSize is not written: it could not be read.
    bool SaveFile(const QString &folder, const QString &path);
    // Writes one piece of the serialised document; a test overrides it to
    // fail part-way.
    virtual bool WriteChunk(QIODevice &out, const char *data, qint64 size);

    xmlDocPtr Doc = nullptr;
    // Set by SaveFile when the target could not even be opened (folder
    // missing or not writable, a folder in its place).
    bool TargetUnwritable = false;

private:
    void FreeDocument();
};

// The schema every transfer file is checked against: the program's own.
// A schema beside a file is never used for the check: one that lets
// anything pass would switch the check off.
QString ProgramSchemaPath();
// Whether the file is an earlier edition of the program's own schema with
// the same version; a copy beside an older file is then no stranger's.
bool IsEarlierProgramSchema(const QString &path);
// The note for a "tavoform.xsd" in `folder` that differs from the
// program's; empty when there is none, it is the same or an earlier edition.
QString SchemaBesideNote(const QString &folder);

// Validates the transfer file `path` against `schemaPath` without building a
// data set; the errors, with their line numbers, go to `errors`.
bool ValidateTransferFile(const QString &path, const QString &schemaPath, QStringList *errors);
