#pragma once

#include "platform/db/Field.h"

namespace nuv {

// Text of at most Size characters (20 unless set): a longer text is refused
// with EDatabaseError naming the field and its size, the old value kept
// (calculated and lookup fields keep its first Size characters instead). The
// empty text is stored as Null, as the desktop tables the system works with
// do.
class TStringField : public TField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TStringField(TComponentCore* owner = nullptr);

    // The text of the active record; false when it is Null.
    bool GetValue(QString& value) const;

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    int GetAsInteger() override;
    void SetAsIntegerValue(int value) override;
    qint64 GetAsLargeInt() override;
    void SetAsLargeIntValue(qint64 value) override;
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    bool GetAsBoolean() override;
    void SetAsBooleanValue(bool value) override;
    QDateTime GetAsDateTime() override;
    void SetAsDateTimeValue(const QDateTime& value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    int DefaultDisplayWidth() const override { return Size() > 0 ? Size() : 1; }
};

} // namespace nuv
