#include "xmlhandle.h"

#include "model/runtimefiles.h"
#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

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
    if (node && node->type == XML_ELEMENT_NODE && node->name)
        where = QStringLiteral("Element „%1“").arg(QString::fromUtf8(reinterpret_cast<const char *>(node->name)));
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
};

// Parses bytes into a document; none with the errors on failure.
xmlDocPtr Parse(const QByteArray &bytes, const QString &name, QStringList *errors)
{
    TErrorSink sink{errors};
    TParserErrors guard(&sink);
    std::unique_ptr<xmlParserCtxt, TSchemaDeleter> context(xmlNewParserCtxt());
    if (!context)
        return nullptr;
    // No network, no DTD loading, no entity substitution: the file is data.
    xmlDocPtr doc =
        xmlCtxtReadMemory(context.get(), bytes.constData(), static_cast<int>(bytes.size()),
                          QFile::encodeName(name).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_BIG_LINES);
    if (doc && doc->intSubset) {
        errors->append(QStringLiteral("Die Datei enthält eine DTD."));
        xmlFreeDoc(doc);
        return nullptr;
    }
    if (!doc && errors->isEmpty())
        errors->append(QStringLiteral("Die Datei ist kein XML."));
    return doc;
}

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

bool Validate(xmlDocPtr doc, const QString &schemaPath, QStringList *errors)
{
    if (!QFileInfo(schemaPath).isFile()) {
        errors->append(QStringLiteral("Das XML-Schema %1 fehlt.").arg(QDir::toNativeSeparators(schemaPath)));
        return false;
    }
    TErrorSink sink{errors};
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
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, TSchemaDeleter> validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        return false;
    xmlSchemaSetValidStructuredErrors(validator.get(), &TErrorSink::Collect, &sink);
    const int result = xmlSchemaValidateDoc(validator.get(), doc);
    if (result != 0 && errors->isEmpty())
        errors->append(QStringLiteral("Die Datei entspricht nicht dem XML-Schema."));
    return result == 0;
}

bool ReadWhole(const QString &path, QByteArray *bytes, QStringList *errors)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        errors->append(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (info.size() > TOVXML_Handle::MaxFileSize) {
        errors->append(
            QStringLiteral("Die Datei ist größer als %1 MB.").arg(TOVXML_Handle::MaxFileSize / (1024 * 1024)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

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

bool TOVXML_Handle::LoadFile(const QString &path, const QString &schemaPath)
{
    QByteArray bytes;
    Errors.clear();
    if (!ReadWhole(path, &bytes, &Errors))
        return false;
    return LoadBytes(bytes, path, schemaPath);
}

bool TOVXML_Handle::LoadBytes(const QByteArray &bytes, const QString &name, const QString &schemaPath)
{
    FreeDocument();
    Errors.clear();
    if (bytes.size() > MaxFileSize) {
        Errors.append(QStringLiteral("Die Datei ist größer als %1 MB.").arg(MaxFileSize / (1024 * 1024)));
        return false;
    }
    Doc = Parse(bytes, name, &Errors);
    if (!Doc)
        return false;
    if (!schemaPath.isEmpty() && !Validate(Doc, schemaPath, &Errors)) {
        FreeDocument();
        return false;
    }
    return true;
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
    xmlChar *text = nullptr;
    int size = 0;
    // ISO-8859-1 output: libxml2 writes every character outside it as a
    // character reference.
    xmlDocDumpFormatMemoryEnc(Doc, &text, &size, "ISO-8859-1", 1);
    if (!text) {
        Errors.append(QStringLiteral("Das Dokument kann nicht in ISO-8859-1 geschrieben werden."));
        return false;
    }
    const std::unique_ptr<xmlChar, decltype(xmlFree)> owned(text, xmlFree);
    if (size > MaxFileSize) {
        Errors.append(
            QStringLiteral("Der Datensatz ergäbe eine Datei von mehr als %1 MB, die nicht mehr gelesen werden könnte.")
                .arg(MaxFileSize / (1024 * 1024)));
        return false;
    }
    TSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Errors.append(QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                          .arg(QDir::toNativeSeparators(path), file.errorString().simplified()));
        return false;
    }
    TargetUnwritable = false;
    const char *data = reinterpret_cast<const char *>(text);
    for (qint64 done = 0; done < size;) {
        const qint64 piece = std::min<qint64>(ChunkSize, size - done);
        if (!WriteChunk(file, data + done, piece)) {
            const QString reason = file.error() == QFileDevice::NoError
                ? QString()
                : QStringLiteral(" (%1)").arg(file.errorString().simplified());
            file.cancelWriting();
            Errors.append(QStringLiteral("Die Datei %1 konnte nicht vollständig geschrieben werden%2.")
                              .arg(QDir::toNativeSeparators(path), reason));
            return false;
        }
        done += piece;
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

QString SchemaBesideNote(const QString &folder)
{
    QFile beside(QDir(folder).filePath(QStringLiteral("tavoform.xsd")));
    QFile own(ProgramSchemaPath());
    if (!beside.exists() || QFileInfo(beside).canonicalFilePath() == QFileInfo(own).canonicalFilePath())
        return {};
    if (beside.open(QIODevice::ReadOnly) && own.open(QIODevice::ReadOnly)
        && beside.size() == own.size() && beside.readAll() == own.readAll())
        return {};
    return QStringLiteral("tavoform.xsd neben der Datei weicht ab; geprüft wurde gegen das Schema des Programms.");
}

bool ValidateTransferFile(const QString &path, const QString &schemaPath, QStringList *errors)
{
    QByteArray bytes;
    if (!ReadWhole(path, &bytes, errors))
        return false;
    xmlDocPtr doc = Parse(bytes, path, errors);
    if (!doc)
        return false;
    const bool valid = Validate(doc, schemaPath, errors);
    xmlFreeDoc(doc);
    return valid;
}
