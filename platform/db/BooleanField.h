#pragma once

#include "platform/db/Field.h"

namespace nuv {

// True or False (or Null). DisplayValues holds the texts of both values,
// "True;False" by default; a text is read back by either of them, or the
// start of one, without regard to case ("t", "FALSE").
class TBooleanField : public TField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)

public:
    Q_INVOKABLE explicit TBooleanField(TComponentCore* owner = nullptr);

    const QString& DisplayValues() const { return displayValues_; }
    // "TrueText;FalseText"; the empty text restores the default.
    void SetDisplayValues(const QString& values);

    // The value of the active record; false when it is Null.
    bool GetValue(bool& value) const;

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString& value) override;
    bool GetAsBoolean() override;
    void SetAsBooleanValue(bool value) override;
    QVariant GetAsVariant() override;
    void SetAsVariantValue(const QVariant& value) override;
    int DefaultDisplayWidth() const override;

private:
    QString displayValues_;
    QString trueText_;
    QString falseText_;
};

} // namespace nuv
