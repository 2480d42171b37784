#pragma once

#include "platform/core/Strings.h"
#include "platform/db/NumericFields.h"

#include <memory>

namespace nuv {

// A small integer shown as a word: line i of Values is the text of stored
// value i, for display and editing alike. A text written into the field is
// found among the lines without regard to case; an empty line stands for no
// value, so choosing it clears the field. A stored value with no line
// (written by another program) shows as an empty text.
//
// MinValue is always 0 and MaxValue the number of lines - 1, as of the last
// assignment of Values or the last read from a stream; changing the lines
// in place leaves it alone.
class TNuvListField : public TSmallintField {
    Q_OBJECT
    Q_PROPERTY(nuv::TStrings* Values READ Values WRITE SetValues)
    // Read-only here: they follow Values, and the numeric formats play no
    // part in the texts.
    Q_PROPERTY(int MinValue READ MinValue)
    Q_PROPERTY(int MaxValue READ MaxValue)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat)

public:
    Q_INVOKABLE explicit TNuvListField(TComponentCore* owner = nullptr);
    ~TNuvListField() override;

    TStrings* Values() const { return values_.get(); }
    // Copies the lines (nullptr empties them); MaxValue follows, and the
    // controls of an open dataset show the field again.
    void SetValues(TStrings* values);

    // The inherited read, then MaxValue from the lines read.
    void ReadState(TReader* reader) override;

protected:
    QString GetAsString() override;
    void GetText(QString& text, bool displayText) override;
    // A value outside 0..MaxValue meets the inherited range check; one whose
    // line is empty (or missing) clears the field.
    void SetAsIntegerValue(int value) override;
    // Empty text clears; other text must be one of the lines ("Invalid value
    // for field '%s'" otherwise), whose index is then written as above.
    void SetAsStringValue(const QString& value) override;
    // Numbers of every kind go through the integer rule too.
    void SetAsLargeIntValue(qint64 value) override;
    void SetAsFloatValue(double value) override;
    void SetAsVariantValue(const QVariant& value) override;

private:
    using TIntegerField::SetMaxValue;
    using TIntegerField::SetMinValue;
    using TNumericField::SetDisplayFormat;
    using TNumericField::SetEditFormat;

    // Line value of Values, or an empty text when there is none.
    QString LineOf(qint64 value) const;

    std::unique_ptr<TStringList> values_;
};

} // namespace nuv
