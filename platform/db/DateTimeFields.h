#pragma once

#include "platform/db/Field.h"

namespace nuv {

// A date and time of day. DisplayFormat is a QDateTime format string
// ("dd.MM.yyyy HH:mm") for the display text; AsString and the edit text
// use the ISO texts of DateTimeText.h, which SetText also accepts (as well
// as texts in DisplayFormat). As a float the value is the day count since
// 1899-12-30 with the time of day as fraction.
class TDateTimeField : public TField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    Q_INVOKABLE explicit TDateTimeField(TComponentCore* owner = nullptr);

    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);

    // The value of the active record (a time alone on 1899-12-30); false
    // when it is Null.
    bool GetValue(QDateTime& value) const;

protected:
    // The text of a value without DisplayFormat, and one with it.
    virtual QString DefaultText(const QDateTime& value) const;
    virtual QString FormattedText(const QDateTime& value) const;
    // Reads a typed text (DisplayFormat first); raises the type's error text.
    virtual QDateTime ParseText(const QString& text) const;

    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    QDateTime GetAsDateTime() override;
    void SetAsDateTimeValue(const QDateTime& value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    void GetText(QString& text, bool displayText) override;
    int DefaultDisplayWidth() const override { return 19; }

private:
    QString displayFormat_;
};

// A date without a time of day (a QDate format string for DisplayFormat).
class TDateField : public TDateTimeField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDateField(TComponentCore* owner = nullptr);

protected:
    QString DefaultText(const QDateTime& value) const override;
    QString FormattedText(const QDateTime& value) const override;
    QDateTime ParseText(const QString& text) const override;
    int DefaultDisplayWidth() const override { return 10; }
};

// A time of day (a QTime format string for DisplayFormat).
class TTimeField : public TDateTimeField {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTimeField(TComponentCore* owner = nullptr);

protected:
    QString DefaultText(const QDateTime& value) const override;
    QString FormattedText(const QDateTime& value) const override;
    QDateTime ParseText(const QString& text) const override;
    int DefaultDisplayWidth() const override { return 8; }
};

} // namespace nuv
