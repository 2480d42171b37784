/*
 * Reads and writes a field's binary value through its dataset, which keeps the bytes apart from
 * the record buffer. Every access goes through Bytes() and SetBytes(). Files, streams, strings and
 * variants are all turned into a QByteArray and handed to SetBytes(). The virtual
 * BytesToText()/TextToBytes() pair decides how AsString maps to bytes, so TMemoField switches to
 * UTF-8 by overriding only that pair and the variant and text getters.
 */
#include "platform/db/BlobField.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

namespace nuv {

// --- TBlobField --------------------------------------------------------------

TBlobField::TBlobField(TComponentCore* owner) : TField(owner) {
    // Subclass constructors run after this one and replace ftBlob with their own type.
    SetDataType(ftBlob);
}

QByteArray TBlobField::Bytes() const {
    // Without a dataset the value reads as a null array, so GetIsNull() is true and BlobSize() is
    // 0.
    return DataSet() ? DataSet()->GetBlobData(this) : QByteArray();
}

void TBlobField::SetBytes(const QByteArray& bytes) {
    // Raises before anything is written or modified_ is touched.
    if (!DataSet()) throw EDatabaseError(SFieldNoDataSet, DisplayName());
    // Null and empty are one value; storing it as a null array keeps that so.
    DataSet()->SetBlobData(this, bytes.isEmpty() ? QByteArray() : bytes);
    // Set even when the new bytes equal the old ones; only SetModified() clears it.
    modified_ = true;
}

void TBlobField::LoadFromFile(const QString& fileName) {
    TMemoryStream content;
    // The whole file is read into memory first, so a read failure raises here before SetBytes()
    // and leaves the value as it was.
    content.LoadFromFile(fileName);
    SetBytes(content.Bytes());
}

void TBlobField::LoadFromStream(TStream* stream) {
    if (!stream) throw EStreamError(SNoBlobStream, DisplayName());
    TMemoryStream content;
    content.LoadFromStream(stream);
    SetBytes(content.Bytes());
}

void TBlobField::SaveToFile(const QString& fileName) {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

void TBlobField::SaveToStream(TStream* stream) {
    if (!stream) throw EStreamError(SNoBlobStream, DisplayName());
    const QByteArray bytes = Bytes();
    // A Null value writes zero bytes, so SaveToFile then leaves an empty file.
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

QString TBlobField::BytesToText(const QByteArray& bytes) const {
    // Each byte becomes the character of the same code, so 0xE9 gives U+00E9 and TextToBytes()
    // returns it unchanged.
    return QString::fromLatin1(bytes);
}

QByteArray TBlobField::TextToBytes(const QString& text) const {
    // Characters past Latin-1 would silently become '?'.
    for (QChar c : text)
        if (c.unicode() > 0xFF) throw EConvertError(SInvalidFieldValue, DisplayName());
    // After the check every character fits one byte: U+00E9 passes, while U+20AC raises
    // EConvertError.
    return text.toLatin1();
}

QString TBlobField::GetAsString() {
    return BytesToText(Bytes());
}

void TBlobField::SetAsStringValue(const QString& value) {
    SetBytes(TextToBytes(value));
}

QVariant TBlobField::GetAsVariant() {
    const QByteArray bytes = Bytes();
    // An empty value gives an invalid QVariant, which reads as Null.
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

void TBlobField::SetAsVariantValue(const QVariant& value) {
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        SetBytes(value.toByteArray());
        return;
    case QMetaType::QString:
        // Strings go through TextToBytes(), so a TMemoField stores them as UTF-8.
        SetAsStringValue(value.toString());
        return;
    default:
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

void TBlobField::GetText(QString& text, bool) {
    const QString word = TypeWord();
    // The displayText flag is not used here. With TypeWord() "Memo" this yields "(Memo)" for Null
    // and "(MEMO)" otherwise.
    text = QLatin1Char('(') + (GetIsNull() ? word : word.toUpper()) + QLatin1Char(')');
}

// --- TMemoField --------------------------------------------------------------

TMemoField::TMemoField(TComponentCore* owner) : TBlobField(owner) {
    SetDataType(ftMemo);
}

QString TMemoField::BytesToText(const QByteArray& bytes) const {
    return QString::fromUtf8(bytes);
}

QByteArray TMemoField::TextToBytes(const QString& text) const {
    return text.toUtf8();
}

QVariant TMemoField::GetAsVariant() {
    const QByteArray bytes = Bytes();
    // Unlike the base class, the variant holds a QString decoded from UTF-8 and not the raw bytes.
    return bytes.isEmpty() ? QVariant() : QVariant(BytesToText(bytes));
}

void TMemoField::GetText(QString& text, bool displayText) {
    // The display text keeps the "(Memo)" form, while the edit text is the whole text.
    if (displayText)
        TBlobField::GetText(text, true);
    else
        text = GetAsString();
}

// --- TGraphicField -----------------------------------------------------------

TGraphicField::TGraphicField(TComponentCore* owner) : TBlobField(owner) {
    SetDataType(ftGraphic);
}

} // namespace nuv
