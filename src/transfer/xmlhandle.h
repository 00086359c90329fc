#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

class QIODevice;

// What a streamed reading reports, node by node in document order, while
// libxml2 checks the file against the schema.
class TXmlEvents {
public:
    virtual ~TXmlEvents() = default;
    // An element begins; `line` is where its start tag stands. An empty
    // element is followed by its EndElement at once. `name` is interned: one
    // pointer for one name while the reading lasts.
    virtual void StartElement(const char *name, long line) = 0;
    virtual void EndElement() = 0;
    // A node inside the current element that is not an element: `text` is
    // the text of text, CDATA and white space, null for a comment or a
    // processing instruction.
    virtual void OtherNode(const char *text) = 0;
};

// One transfer-file read or write on libxml2: reading streams the file node
// by node with schema validation while reading, so no document of the whole
// file is ever built; writing builds the document, with the empty file's
// text, the structure block and the atomic save.
class TOVXML_Handle {
public:
    TOVXML_Handle();
    virtual ~TOVXML_Handle();
    TOVXML_Handle(const TOVXML_Handle &) = delete;
    TOVXML_Handle &operator=(const TOVXML_Handle &) = delete;

    // Files larger than this are refused before reading, and no save writes
    // one: the data set built from it takes a multiple of the file's size. A
    // train takes about 4 KB, so the limit leaves room for well over 100,000
    // trains.
    static constexpr qint64 MaxFileSize = 512 * 1024 * 1024;

    // The text of a new, empty file: declaration, comment, the root element
    // with its schema attributes, each line ended by a line feed.
    static QByteArray HeaderText();

    // What went wrong in the last step, one line per fault, German, with the
    // line number where libxml2 knows it ("Zeile 12: ...").
    QStringList Errors;

protected:
    // Reads `path` node by node (without network access and without a DTD),
    // validating it against the schema `schemaPath` as it goes (none when
    // empty), and hands every node to `events`. False with Errors filled
    // when the file is missing, too large, not well-formed or not valid;
    // what `events` saw of such a file must then be thrown away.
    bool StreamFile(const QString &path, const QString &schemaPath, TXmlEvents &events);
    // The same for a file already in memory; `name` goes into the messages.
    bool StreamBytes(const QByteArray &bytes, const QString &name, const QString &schemaPath, TXmlEvents &events);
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
