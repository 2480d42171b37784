#pragma once

#include "platform/db/Field.h"

namespace nuv {

// Base of the number fields: right-aligned, with optional formats for the
// display text and the edit text (see FormatFloat for the format letters).
// Without a format the text is the plain number, so an edit text always
// reads back with SetText.
class TNumericField : public TField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)

public:
    Q_INVOKABLE explicit TNumericField(TComponentCore* owner = nullptr);

    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);
    const QString& EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString& format);

protected:
    // The format for the display or the edit text; empty when none is set.
    const QString& TextFormat(bool displayText) const {
        return displayText ? displayFormat_ : editFormat_;
    }

private:
    QString displayFormat_;
    QString editFormat_;
};

// A 32-bit integer; also the base of the smaller integer types. A value
// outside MinValue..MaxValue raises and is not written; with both 0 the
// range is that of the native type.
class TIntegerField : public TNumericField {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)

public:
    Q_INVOKABLE explicit TIntegerField(TComponentCore* owner = nullptr);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }

    // The value of the active record; false when it is Null.
    bool GetValue(qint64& value) const;
    bool IsValidChar(QChar c) const override;

protected:
    // For the subclasses: their type and the range of its native value.
    TIntegerField(TComponentCore* owner, TFieldType type, qint64 minRange, qint64 maxRange);

    // Raises the range error when value may not be stored.
    void CheckRange(qint64 value) const;
    // Checks the range, then writes.
    void SetValue(qint64 value);

    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    int GetAsInteger() override;
    void SetAsIntegerValue(int value) override;
    qint64 GetAsLargeInt() override;
    void SetAsLargeIntValue(qint64 value) override;
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    void GetText(QString& text, bool displayText) override;
    int DefaultDisplayWidth() const override { return 11; }

private:
    int minValue_ = 0;
    int maxValue_ = 0;
    qint64 minRange_;
    qint64 maxRange_;
};

// A 16-bit signed integer.
class TSmallintField : public TIntegerField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSmallintField(TComponentCore* owner = nullptr);

protected:
    int DefaultDisplayWidth() const override { return 6; }
};

// A 16-bit unsigned integer.
class TWordField : public TIntegerField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TWordField(TComponentCore* owner = nullptr);

protected:
    int DefaultDisplayWidth() const override { return 5; }
};

// A 32-bit integer the database assigns; users cannot modify it.
class TAutoIncField : public TIntegerField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAutoIncField(TComponentCore* owner = nullptr);
};

// A 64-bit integer. With MinValue and MaxValue both 0 every value is allowed.
class TLargeintField : public TNumericField {
    Q_OBJECT
    Q_PROPERTY(qint64 MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(qint64 MaxValue READ MaxValue WRITE SetMaxValue)

public:
    Q_INVOKABLE explicit TLargeintField(TComponentCore* owner = nullptr);

    qint64 MinValue() const { return minValue_; }
    void SetMinValue(qint64 value) { minValue_ = value; }
    qint64 MaxValue() const { return maxValue_; }
    void SetMaxValue(qint64 value) { maxValue_ = value; }

    bool GetValue(qint64& value) const;
    bool IsValidChar(QChar c) const override;

protected:
    void CheckRange(qint64 value) const;
    void SetValue(qint64 value);

    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    int GetAsInteger() override;
    void SetAsIntegerValue(int value) override;
    qint64 GetAsLargeInt() override;
    void SetAsLargeIntValue(qint64 value) override;
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    void GetText(QString& text, bool displayText) override;
    int DefaultDisplayWidth() const override { return 15; }

private:
    qint64 minValue_ = 0;
    qint64 maxValue_ = 0;
};

// A double. A value outside MinValue..MaxValue raises and is not written
// (both 0: no check). The display text without a format has Precision
// significant digits; AsString and the edit text keep full precision.
// Currency shows "#,##0.00" when no display format is set.
class TFloatField : public TNumericField {
    Q_OBJECT
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(bool Currency READ Currency WRITE SetCurrency)

public:
    Q_INVOKABLE explicit TFloatField(TComponentCore* owner = nullptr);

    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    int Precision() const { return precision_; }
    // 1..15; values outside are brought into that range.
    void SetPrecision(int precision);
    bool Currency() const { return currency_; }
    void SetCurrency(bool currency);

    bool GetValue(double& value) const;
    bool IsValidChar(QChar c) const override;

protected:
    void CheckRange(double value) const;

    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    int GetAsInteger() override;
    void SetAsIntegerValue(int value) override;
    qint64 GetAsLargeInt() override;
    void SetAsLargeIntValue(qint64 value) override;
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    void GetText(QString& text, bool displayText) override;
    int DefaultDisplayWidth() const override { return 10; }

private:
    double minValue_ = 0;
    double maxValue_ = 0;
    int precision_ = 15;
    bool currency_ = false;
};

// A money amount: a float field shown with two decimals.
class TCurrencyField : public TFloatField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCurrencyField(TComponentCore* owner = nullptr);
};

} // namespace nuv
