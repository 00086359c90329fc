#pragma once

#include <QString>

class TOVMain;

// The XML module: the version test of a schema file. The schema's version
// mark is the first comment among the children of its root element.
class Tdm_XML {
public:
    explicit Tdm_XML(TOVMain &main);

    // True when the schema file's version mark equals the program's version
    // (both without surrounding blanks) or the root has no comment child.
    // A missing file shows the error box and gives false; an empty first
    // comment or a file that does not parse gives false.
    bool SchemaMatchesVersion(const QString &schemaPath);

private:
    TOVMain &Main;
};
