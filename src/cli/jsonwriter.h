#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <vector>

// Writes JSON as it goes, byte for byte as QJsonDocument::toJson(Indented)
// formats the same document, without building one: a station's thirty
// thousand trains would otherwise be held twice, as objects and as text.
// Keys must come in the order QJsonObject keeps them (byte order of their
// UTF-16 code units); the caller writes them so.
class TJsonWriter {
public:
    // Writes to `out`, or only into Text() when `out` is null.
    explicit TJsonWriter(std::FILE *out = nullptr);
    ~TJsonWriter();
    TJsonWriter(const TJsonWriter &) = delete;
    TJsonWriter &operator=(const TJsonWriter &) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value inside an object.
    void Key(const char *key);

    void Value(const QString &text);
    void Value(int number);
    void Value(bool flag);
    void Value(double number);
    void Null();

    template <typename T>
    void Field(const char *key, const T &value)
    {
        Key(key);
        Value(value);
    }

    // What is not yet written out; everything when writing to no file.
    const QByteArray &Text() const { return Buffer; }
    void Flush();

private:
    struct TLevel {
        bool IsArray = false;
        bool Empty = true;
        const char *LastKey = nullptr;
    };
    // Separator and indent before a value (not after a key).
    void BeforeValue();
    void Open(char bracket, bool isArray);
    void Close(char bracket);
    void WriteEscaped(const QString &text);
    void FlushIfFull();

    std::FILE *Out;
    QByteArray Buffer;
    std::vector<TLevel> Levels;
    bool AfterKey = false;
};
