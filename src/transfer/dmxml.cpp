/*
 * Checks whether a schema file carries the program's version. The file is read into memory and
 * parsed by libxml2 with network access, errors and warnings turned off. The first comment child
 * of the root is then compared with Main.Version, which is fetched on demand.
 */
#include "dmxml.h"

#include "model/dialogs.h"
#include "model/ovmain.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/tree.h>

Tdm_XML::Tdm_XML(TOVMain &main) : Main(main)
{
}

bool Tdm_XML::SchemaMatchesVersion(const QString &schemaPath)
{
    if (!QFileInfo(schemaPath).isFile()) {
        Dialogs().Error({QStringLiteral("Es wurde keine passendes XML-Schema gefunden. tavoform.xsd  befindet nicht im "
                                        "richtigen Verzeichnis !")});
        return false;
    }
    QFile file(schemaPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return false;
    // Fetches the version only while it is still empty, so the comparison works even if GetVersion
    // was not called beforehand.
    if (Main.Version.isEmpty())
        Main.GetVersion();
    bool matches = true;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    for (xmlNodePtr child = root ? root->children : nullptr; child; child = child->next) {
        if (child->type != XML_COMMENT_NODE)
            continue;
        const QString mark = QString::fromUtf8(reinterpret_cast<const char *>(child->content)).trimmed();
        matches = !mark.isEmpty() && mark == Main.Version.trimmed();
        // Only the first comment counts; later comments are never looked at.
        break;
    }
    // Reached on every path after a successful parse, so the document is freed whether or not it
    // matched.
    xmlFreeDoc(doc);
    return matches;
}
