#pragma once

#include "platform/db/Field.h"

#include <QByteArray>

namespace nuv {

class TStream;

// Binary data of any length, kept by the dataset beside the record buffer.
// An empty value is Null. Value is a QByteArray; AsString gives the bytes as
// Latin-1 characters (one per byte, so they come back unchanged). The
// display and edit text is "(Blob)" for Null, "(BLOB)" otherwise.
class TBlobField : public TField {
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified STORED false)

public:
    Q_INVOKABLE explicit TBlobField(TComponentCore* owner = nullptr);

    // The bytes of the active record (a null QByteArray for Null).
    QByteArray Bytes() const;
    // Writes bytes (empty: Null) into the active record.
    void SetBytes(const QByteArray& bytes);
    int BlobSize() const { return int(Bytes().size()); }
    // Set when a value was written through this field.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Replace the value with a file's or a whole stream's content (from its
    // start). Raise EStreamError when the file cannot be read; the value is
    // then unchanged.
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(TStream* stream);
    // Write the value to a new file (raises EStreamError when it cannot be
    // created) or at the stream's position.
    void SaveToFile(const QString& fileName);
    void SaveToStream(TStream* stream);

protected:
    // The word of the display text ("Blob", "Memo", "Graphic").
    virtual QString TypeWord() const { return QStringLiteral("Blob"); }
    // Text and bytes as AsString sees them.
    virtual QString BytesToText(const QByteArray& bytes) const;
    virtual QByteArray TextToBytes(const QString& text) const;

    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    void GetText(QString& text, bool displayText) override;
    bool GetIsNull() override { return Bytes().isEmpty(); }

private:
    bool modified_ = false;
};

// Text of any length, stored as UTF-8. Value and AsString are the text; the
// display text is "(Memo)" or "(MEMO)", the edit text the text itself.
class TMemoField : public TBlobField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TMemoField(TComponentCore* owner = nullptr);

protected:
    QString TypeWord() const override { return QStringLiteral("Memo"); }
    QString BytesToText(const QByteArray& bytes) const override;
    QByteArray TextToBytes(const QString& text) const override;
    QVariant GetAsVariant() override;
    void GetText(QString& text, bool displayText) override;
};

// A picture in the bytes of an image file format.
class TGraphicField : public TBlobField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGraphicField(TComponentCore* owner = nullptr);

protected:
    QString TypeWord() const override { return QStringLiteral("Graphic"); }
};

} // namespace nuv
