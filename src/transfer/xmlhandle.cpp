#include "xmlhandle.h"

#include "model/runtimefiles.h"
#include "model/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <functional>
#include <cstring>
#include <memory>

namespace {

const char *const Comment = " Dies ist eine automatisch erstellte Datei - Bitte nicht aendern ";
const char *const SchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr qint64 ChunkSize = 64 * 1024;

// What a libxml2 error means, in German. Its own text is English and is not
// shown: a schema fault names its element and, where known, the rule broken.
QString ProblemOf(const xmlError &error)
{
    switch (error.code) {
    case XML_ERR_ENTITY_LOOP: return QStringLiteral("Die Datei enthält sich selbst enthaltende Entitäten");
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
        return QStringLiteral("Die Datei enthält Zeichen, die nicht zu ihrer Kodierung passen");
    case XML_ERR_UNSUPPORTED_ENCODING: return QStringLiteral("Die Kodierung der Datei wird nicht unterstützt");
    case XML_ERR_DOCUMENT_EMPTY: return QStringLiteral("Die Datei ist leer");
    default: break;
    }
    switch (error.domain) {
    case XML_FROM_SCHEMASV: return QStringLiteral("Die Datei entspricht nicht dem XML-Schema");
    case XML_FROM_SCHEMASP: return QStringLiteral("Das XML-Schema ist fehlerhaft");
    case XML_FROM_IO: return QStringLiteral("Die Datei kann nicht gelesen werden");
    default: return QStringLiteral("Die Datei ist kein fehlerfreies XML");
    }
}

// The rule a schema fault breaks, in German; empty where libxml2 gives no
// code of its own for it.
QString SchemaRuleOf(const xmlError &error)
{
    switch (error.code) {
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3: // a union type, such as TavoInteger
    case XML_SCHEMAV_CVC_TYPE_3_1_1:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_PATTERN_VALID:
    case XML_SCHEMAV_CVC_ENUMERATION_VALID: return QStringLiteral("der Wert ist hier nicht zulässig");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2: return QStringLiteral("ein Attribut ist hier nicht erlaubt");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4: return QStringLiteral("ein vorgeschriebenes Attribut fehlt");
    case XML_SCHEMAV_ELEMENT_CONTENT:
        // One code for both faults of the content; only the text tells them apart.
        return error.message && std::strstr(error.message, "Missing child")
            ? QStringLiteral("vorgeschriebene Unterelemente fehlen")
            : QStringLiteral("das Element ist an dieser Stelle nicht erlaubt");
    default: return {};
    }
}

// "(Element „GridRow“: der Wert ist hier nicht zulässig)" for a schema fault.
QString SchemaDetailOf(const xmlError &error)
{
    if (error.domain != XML_FROM_SCHEMASV)
        return {};
    const auto *node = static_cast<const xmlNode *>(error.node);
    QString where;
    if (node && node->type == XML_ELEMENT_NODE && node->name) {
        where = QStringLiteral("Element „%1“").arg(QString::fromUtf8(reinterpret_cast<const char *>(node->name)));
    } else if (error.message && std::strncmp(error.message, "Element '", 9) == 0) {
        // A file validated while it streams has no node to name; the
        // element's name then stands quoted at the start of the text.
        const char *name = error.message + 9;
        if (const char *end = std::strchr(name, '\''))
            where = QStringLiteral("Element „%1“").arg(QString::fromUtf8(name, end - name));
    }
    const QString rule = SchemaRuleOf(error);
    if (where.isEmpty() && rule.isEmpty())
        return {};
    return QStringLiteral(" (%1)").arg(where.isEmpty() ? rule
                                       : rule.isEmpty() ? where
                                                        : where + QStringLiteral(": ") + rule);
}

// Collects libxml2's structured errors as German lines with line numbers,
// each once.
struct TErrorSink {
    QStringList *Lines;
    static void Collect(void *context, xmlErrorPtr error)
    {
        auto *sink = static_cast<TErrorSink *>(context);
        if (!error || error->level == XML_ERR_WARNING || sink->Lines->size() >= 20)
            return;
        const QString problem = ProblemOf(*error) + SchemaDetailOf(*error);
        const QString line = error->line > 0 ? QStringLiteral("Zeile %1: %2").arg(error->line).arg(problem) : problem;
        // The parser repeats some faults (an entity loop) for every place
        // they reach; each schema fault stands at its own place.
        const QString &key = error->domain == XML_FROM_SCHEMASV ? line : problem;
        if (sink->Seen.contains(key))
            return;
        sink->Seen.insert(key);
        sink->Lines->append(line);
    }
    QSet<QString> Seen = {};
};

// Installs the sink for the parser's errors while it lives.
class TParserErrors {
public:
    explicit TParserErrors(TErrorSink *sink) { xmlSetStructuredErrorFunc(sink, &TErrorSink::Collect); }
    ~TParserErrors() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
};

struct TSchemaDeleter {
    void operator()(xmlSchemaParserCtxtPtr p) const { xmlSchemaFreeParserCtxt(p); }
    void operator()(xmlSchemaPtr p) const { xmlSchemaFree(p); }
    void operator()(xmlSchemaValidCtxtPtr p) const { xmlSchemaFreeValidCtxt(p); }
    void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
    void operator()(xmlTextReaderPtr p) const { xmlFreeTextReader(p); }
};

const int ReadOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// While a schema is parsed, what it reads (itself, its imports and
// includes) comes only from files inside its own folder, never from the
// network: a schema is trusted no further than the folder it lies in.
class TLocalSchemaFiles {
public:
    explicit TLocalSchemaFiles(const QString &schemaPath)
        : Previous(xmlGetExternalEntityLoader())
    {
        Folder = QFileInfo(schemaPath).absoluteDir().canonicalPath();
        xmlSetExternalEntityLoader(&Load);
    }
    ~TLocalSchemaFiles()
    {
        xmlSetExternalEntityLoader(Previous);
        Folder.clear();
    }
    TLocalSchemaFiles(const TLocalSchemaFiles &) = delete;
    TLocalSchemaFiles &operator=(const TLocalSchemaFiles &) = delete;

private:
    static xmlParserInputPtr Load(const char *url, const char *, xmlParserCtxtPtr context)
    {
        QString path = url ? QString::fromUtf8(url) : QString();
        if (path.startsWith(QLatin1String("file://")))
            path = path.mid(7);
        const QString file = path.contains(QLatin1String("://")) ? QString() : QFileInfo(path).canonicalFilePath();
        if (Folder.isEmpty() || file.isEmpty() || !file.startsWith(Folder + QLatin1Char('/')))
            return nullptr;
        return xmlNewInputFromFile(context, QFile::encodeName(file).constData());
    }
    static inline QString Folder;
    xmlExternalEntityLoader Previous;
};

// The schema `schemaPath`, parsed; none with the reasons in `errors`.
std::unique_ptr<xmlSchema, TSchemaDeleter> LoadSchema(const QString &schemaPath, QStringList *errors)
{
    if (!QFileInfo(schemaPath).isFile()) {
        errors->append(QStringLiteral("Das XML-Schema %1 fehlt.").arg(QDir::toNativeSeparators(schemaPath)));
        return nullptr;
    }
    QStringList schemaErrors;
    TErrorSink schemaSink{&schemaErrors};
    std::unique_ptr<xmlSchema, TSchemaDeleter> schema;
    {
        TParserErrors guard(&schemaSink);
        const TLocalSchemaFiles local(schemaPath);
        std::unique_ptr<xmlSchemaParserCtxt, TSchemaDeleter> parser(
            xmlSchemaNewParserCtxt(QFile::encodeName(schemaPath).constData()));
        if (parser) {
            xmlSchemaSetParserStructuredErrors(parser.get(), &TErrorSink::Collect, &schemaSink);
            schema.reset(xmlSchemaParse(parser.get()));
        }
    }
    if (!schema) {
        errors->append(QStringLiteral("Das XML-Schema %1 ist fehlerhaft.").arg(QDir::toNativeSeparators(schemaPath)));
        for (const QString &line : std::as_const(schemaErrors))
            errors->append(line);
    }
    return schema;
}

// The line of the reader's current node: where its start tag stands. Beyond
// the lines a node can note, the parser's line stands in for it.
long CurrentLine(xmlTextReaderPtr reader)
{
    const xmlNode *node = xmlTextReaderCurrentNode(reader);
    if (node && node->line > 0 && node->line < 65535)
        return node->line;
    return xmlTextReaderGetParserLineNumber(reader);
}

// The faults of a document that is not well-formed, as a parse of the whole
// document reports them: the reader stops at the first, and so would tell
// less (an empty file would not even be called empty). The parse builds no
// elements, so it costs little memory whatever the file's size.
QStringList ParseFaults(const std::function<xmlDocPtr(xmlParserCtxtPtr)> &parse)
{
    QStringList faults;
    TErrorSink sink{&faults};
    TParserErrors guard(&sink);
    std::unique_ptr<xmlParserCtxt, TSchemaDeleter> context(xmlNewParserCtxt());
    if (!context)
        return faults;
    xmlSAXHandler *sax = context->sax;
    sax->startElementNs = nullptr;
    sax->endElementNs = nullptr;
    sax->startElement = nullptr;
    sax->endElement = nullptr;
    sax->characters = nullptr;
    sax->ignorableWhitespace = nullptr;
    sax->cdataBlock = nullptr;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    if (xmlDocPtr doc = parse(context.get()))
        xmlFreeDoc(doc);
    else if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    return faults;
}

// Reads through `reader`, validating against `schemaPath` (when `validate`) and
// handing the nodes to `events`; `errors` gets what went wrong, in the order
// a parse followed by a check would give it: faults of the XML itself first
// and alone, then the DTD, then the schema's own faults, then the file's.
using TReaderPtr = std::unique_ptr<xmlTextReader, TSchemaDeleter>;

bool Stream(TReaderPtr &&readerOwned, bool validate, const QString &schemaPath, TXmlEvents &events,
            QStringList *errors, const std::function<void(QStringList *)> &reparse)
{
    QStringList schemaErrors;
    QStringList validity;
    TErrorSink validitySink{&validity};
    std::unique_ptr<xmlSchema, TSchemaDeleter> schema;
    std::unique_ptr<xmlSchemaValidCtxt, TSchemaDeleter> validator;
    if (validate) {
        schema = LoadSchema(schemaPath, &schemaErrors);
        if (schema)
            validator.reset(xmlSchemaNewValidCtxt(schema.get()));
        if (validator) {
            xmlSchemaSetValidStructuredErrors(validator.get(), &TErrorSink::Collect, &validitySink);
            if (xmlTextReaderSchemaValidateCtxt(readerOwned.get(), validator.get(), 0) != 0)
                validator.reset();
        }
    }
    // The reader goes first: it still speaks to the validator when freed.
    const TReaderPtr owned = std::move(readerOwned);
    xmlTextReaderPtr reader = owned.get();
    TErrorSink sink{errors};
    TParserErrors guard(&sink);
    // A document with a DTD is refused; it is still read to its end so that
    // a fault of the XML itself is what gets reported.
    bool dtd = false;
    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_DOCUMENT_TYPE)
            dtd = true;
        if (dtd)
            continue;
        switch (type) {
        case XML_READER_TYPE_ELEMENT:
            events.StartElement(reinterpret_cast<const char *>(xmlTextReaderConstName(reader)), CurrentLine(reader));
            if (xmlTextReaderIsEmptyElement(reader) == 1)
                events.EndElement();
            break;
        case XML_READER_TYPE_END_ELEMENT: events.EndElement(); break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            events.OtherNode(reinterpret_cast<const char *>(xmlTextReaderConstValue(reader)));
            break;
        case XML_READER_TYPE_COMMENT:
        case XML_READER_TYPE_PROCESSING_INSTRUCTION: events.OtherNode(nullptr); break;
        default: break;
        }
    }
    if (status != 0) {
        errors->clear();
        if (reparse)
            reparse(errors);
        if (errors->isEmpty())
            errors->append(QStringLiteral("Die Datei ist kein XML."));
        return false;
    }
    if (dtd) {
        errors->append(QStringLiteral("Die Datei enthält eine DTD."));
        return false;
    }
    if (!validate)
        return true;
    if (!validator) {
        *errors += schemaErrors;
        return false;
    }
    *errors += validity;
    if (xmlSchemaIsValid(validator.get()) == 1 && validity.isEmpty())
        return true;
    if (errors->isEmpty())
        errors->append(QStringLiteral("Die Datei entspricht nicht dem XML-Schema."));
    return false;
}

// Checks what can be checked before reading: the file is there, not too
// large and can be opened.
bool OpenChecked(QFile &file, QStringList *errors)
{
    const QFileInfo info(file.fileName());
    if (!info.isFile()) {
        errors->append(
            QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(file.fileName())));
        return false;
    }
    if (info.size() > TOVXML_Handle::MaxFileSize) {
        errors->append(
            QStringLiteral("Die Datei ist größer als %1 MB.").arg(TOVXML_Handle::MaxFileSize / (1024 * 1024)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(file.fileName())));
        return false;
    }
    return true;
}

int ReadFromFile(void *context, char *buffer, int size)
{
    const qint64 read = static_cast<QFile *>(context)->read(buffer, size);
    return read < 0 ? -1 : static_cast<int>(read);
}

int CloseNothing(void *)
{
    return 0;
}

// Reads a whole file without a document: the model-less events of a check.
class TNoEvents : public TXmlEvents {
public:
    void StartElement(const char *, long) override {}
    void EndElement() override {}
    void OtherNode(const char *) override {}
};

bool StreamOpenFile(QFile &file, bool validate, const QString &schemaPath, TXmlEvents &events, QStringList *errors)
{
    const QByteArray url = QFile::encodeName(file.fileName());
    TReaderPtr reader(xmlReaderForIO(&ReadFromFile, &CloseNothing, &file, url.constData(), nullptr, ReadOptions));
    if (!reader) {
        errors->append(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(file.fileName())));
        return false;
    }
    return Stream(std::move(reader), validate, schemaPath, events, errors, [&](QStringList *faults) {
        if (file.seek(0))
            *faults = ParseFaults([&](xmlParserCtxtPtr context) {
                return xmlCtxtReadIO(context, &ReadFromFile, &CloseNothing, &file, url.constData(), nullptr,
                                     ReadOptions);
            });
    });
}

} // namespace

bool TOVXML_Handle::StreamFile(const QString &path, const QString &schemaPath, TXmlEvents &events)
{
    FreeDocument();
    Errors.clear();
    QFile file(path);
    return OpenChecked(file, &Errors) && StreamOpenFile(file, !schemaPath.isEmpty(), schemaPath, events, &Errors);
}

bool TOVXML_Handle::StreamBytes(const QByteArray &bytes, const QString &name, const QString &schemaPath,
                                TXmlEvents &events)
{
    FreeDocument();
    Errors.clear();
    if (bytes.size() > MaxFileSize) {
        Errors.append(QStringLiteral("Die Datei ist größer als %1 MB.").arg(MaxFileSize / (1024 * 1024)));
        return false;
    }
    const QByteArray url = QFile::encodeName(name);
    const auto reparse = [&](QStringList *faults) {
        *faults = ParseFaults([&](xmlParserCtxtPtr context) {
            return xmlCtxtReadMemory(context, bytes.constData(), static_cast<int>(bytes.size()), url.constData(),
                                     nullptr, ReadOptions);
        });
    };
    TReaderPtr reader(
        xmlReaderForMemory(bytes.constData(), static_cast<int>(bytes.size()), url.constData(), nullptr, ReadOptions));
    if (!reader) {
        reparse(&Errors);
        if (Errors.isEmpty())
            Errors.append(QStringLiteral("Die Datei ist kein XML."));
        return false;
    }
    return Stream(std::move(reader), !schemaPath.isEmpty(), schemaPath, events, &Errors, reparse);
}

TOVXML_Handle::TOVXML_Handle(){LIBXML_TEST_VERSION}

TOVXML_Handle::~TOVXML_Handle()
{
    FreeDocument();
}

void TOVXML_Handle::FreeDocument()
{
    if (Doc)
        xmlFreeDoc(Doc);
    Doc = nullptr;
}

QByteArray TOVXML_Handle::HeaderText()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!--") + Comment + "-->\n<Header xmlns:xsi=\""
        + SchemaInstance + "\" xsi:noNamespaceSchemaLocation=\"tavoform.xsd\">\n</Header>\n";
}

bool TOVXML_Handle::CreateFile()
{
    FreeDocument();
    Errors.clear();
    const QByteArray header = HeaderText();
    Doc = xmlReadMemory(header.constData(), static_cast<int>(header.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!Doc) {
        Errors.append(QStringLiteral("Das leere Dokument kann nicht angelegt werden."));
        return false;
    }
    // The serialiser indents on its own; the line break of the empty root
    // would stand as a text node of its own before the first block.
    xmlNodePtr root = xmlDocGetRootElement(Doc);
    for (xmlNodePtr child = root->children; child;) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    return true;
}

xmlNodePtr TOVXML_Handle::StructureBlock(int number)
{
    xmlNodePtr root = Doc ? xmlDocGetRootElement(Doc) : nullptr;
    if (!root)
        return nullptr;
    const QByteArray name = "STRUCTUREDATEN_" + QByteArray::number(number);
    for (xmlNodePtr child = root->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char *>(child->name))
            return child;
    return xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar *>(name.constData()), nullptr);
}

bool TOVXML_Handle::WriteChunk(QIODevice &out, const char *data, qint64 size)
{
    return out.write(data, size) == size;
}

bool TOVXML_Handle::SaveFile(const QString &folder, const QString &path)
{
    Errors.clear();
    TargetUnwritable = false;
    if (!Doc)
        return false;
    TargetUnwritable = true;
    if (!QDir().mkpath(folder)) {
        Errors.append(
            QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    if (QFileInfo(path).isDir()) {
        Errors.append(QStringLiteral("%1 ist ein Ordner.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    TSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Errors.append(QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                          .arg(QDir::toNativeSeparators(path), file.errorString().simplified()));
        return false;
    }
    TargetUnwritable = false;
    // The document goes to the file as libxml2 serialises it, gathered into
    // pieces of ChunkSize: a station-year file is never held twice in memory.
    struct TSink {
        TOVXML_Handle *Handle;
        QIODevice *Out;
        QByteArray Piece;
        qint64 Written = 0;
        bool TooLarge = false;
        bool Failed = false;

        bool Flush()
        {
            if (Piece.isEmpty())
                return true;
            Failed = !Handle->WriteChunk(*Out, Piece.constData(), Piece.size());
            Piece.clear();
            return !Failed;
        }
    } sink{this, &file, QByteArray(), 0, false, false};
    sink.Piece.reserve(ChunkSize);
    const auto write = [](void *context, const char *data, int length) -> int {
        auto *to = static_cast<TSink *>(context);
        to->Written += length;
        if (to->Written > MaxFileSize) {
            to->TooLarge = true;
            return -1;
        }
        to->Piece.append(data, length);
        if (to->Piece.size() >= ChunkSize && !to->Flush())
            return -1;
        return length;
    };
    // A write that fails is told by the messages below, not by libxml2's
    // own line on stderr.
    QStringList libraryErrors;
    TErrorSink librarySink{&libraryErrors};
    TParserErrors guard(&librarySink);
    // ISO-8859-1 output: libxml2 writes every character outside it as a
    // character reference.
    xmlSaveCtxtPtr save = xmlSaveToIO(write, nullptr, &sink, "ISO-8859-1", XML_SAVE_FORMAT);
    if (!save) {
        file.cancelWriting();
        Errors.append(QStringLiteral("Das Dokument kann nicht in ISO-8859-1 geschrieben werden."));
        return false;
    }
    const bool serialised = xmlSaveDoc(save, Doc) >= 0;
    const bool closed = xmlSaveClose(save) >= 0;
    if (sink.TooLarge) {
        file.cancelWriting();
        Errors.append(
            QStringLiteral("Der Datensatz ergäbe eine Datei von mehr als %1 MB, die nicht mehr gelesen werden könnte.")
                .arg(MaxFileSize / (1024 * 1024)));
        return false;
    }
    if (!serialised || !closed || sink.Failed || !sink.Flush()) {
        const QString reason = file.error() == QFileDevice::NoError
            ? QString()
            : QStringLiteral(" (%1)").arg(file.errorString().simplified());
        file.cancelWriting();
        Errors.append(QStringLiteral("Die Datei %1 konnte nicht vollständig geschrieben werden%2.")
                          .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    if (!file.CommitWhole()) {
        Errors.append(QStringLiteral("Die Datei %1 konnte nicht vollständig geschrieben werden (%2).")
                          .arg(QDir::toNativeSeparators(path), file.errorString().simplified()));
        return false;
    }
    return true;
}

QString ProgramSchemaPath()
{
    return QDir(TRuntimeFiles::Folder()).filePath(QStringLiteral("tavoform.xsd"));
}

bool IsEarlierProgramSchema(const QString &path)
{
    // SHA-256 of the editions of the bundled schema that carried the same
    // version comment; saves placed them beside transfer files.
    static const QSet<QByteArray> editions{
        QByteArrayLiteral("710e0ac6ff1f38b441f95117f1d6bf3fa78bb61121417a6bf2244e91b6d4a76c"),
        QByteArrayLiteral("12e7fac5000bd9901d6f7e8ac4411c2a35c2617357d990a6f2172b78e35f240f"),
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return false;
    return editions.contains(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

QString SchemaBesideNote(const QString &folder)
{
    QFile beside(QDir(folder).filePath(QStringLiteral("tavoform.xsd")));
    QFile own(ProgramSchemaPath());
    if (!beside.exists() || QFileInfo(beside).canonicalFilePath() == QFileInfo(own).canonicalFilePath())
        return {};
    if (beside.open(QIODevice::ReadOnly) && own.open(QIODevice::ReadOnly)
        && beside.size() == own.size() && beside.readAll() == own.readAll())
        return {};
    if (IsEarlierProgramSchema(beside.fileName()))
        return {};
    return QStringLiteral("tavoform.xsd neben der Datei weicht ab; geprüft wurde gegen das Schema des Programms.");
}

bool ValidateTransferFile(const QString &path, const QString &schemaPath, QStringList *errors)
{
    QFile file(path);
    TNoEvents none;
    return OpenChecked(file, errors) && StreamOpenFile(file, true, schemaPath, none, errors);
}
