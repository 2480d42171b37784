#pragma once

#include "platform/ui/Edit.h"

namespace nuv {

// A mask the user cannot type outside of ("Invalid input value...").
class EMaskEditError : public Exception {
public:
    using Exception::Exception;
};

// One position of an edit mask.
struct TMaskPosition {
    QChar literal;         // the literal shown here, when not an input position
    QChar kind;            // the classic mask character of an input position
    bool required = false; // an input position that must be filled
};

// An edit mask in the classic syntax: "mask;save literals;blank", e.g.
// "!99/99/0000;1;_". Mask characters: L letter, l optional letter, A letter
// or digit, a optional letter or digit, C any character, c optional any
// character, 0 digit, 9 optional digit, # optional digit or sign, > upper
// case, < lower case, <> no case conversion, \ the next character is a
// literal, ! (leading blanks dropped) is accepted and ignored. Anything else
// is a literal.
struct TEditMask {
    QList<TMaskPosition> positions;
    bool saveLiterals = true;
    QChar blank = '_';
    QString qtMask; // the same mask for QLineEdit::setInputMask

    // Raises EMaskEditError for a malformed mask (a trailing "\").
    static TEditMask Parse(const QString& editMask);
};

// An edit with an input mask, enforced while typing through Qt's input mask
// (which has the same rules for the classic characters; the case and blank
// rules match too). Differences: "!" is ignored, and a position of "C"/"c"
// refuses a blank, as Qt's "X"/"x" do.
//
// EditText is the text as shown, with literals and blanks; Text is the
// value: literals only when the mask saves them, unfilled positions as
// spaces.
class TMaskEdit : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString EditText READ EditText WRITE SetEditText STORED false)

public:
    Q_INVOKABLE explicit TMaskEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask);
    bool IsMasked() const { return !mask_.positions.isEmpty(); }
    const TEditMask& Mask() const { return mask_; }

    QString EditText() const;
    void SetEditText(const QString& text);
    QString Text() const override;
    void SetText(const QString& text) override;

    // Raises EMaskEditError when a required position is unfilled.
    void ValidateEdit() const;

private:
    QString editMask_;
    TEditMask mask_;
};

} // namespace nuv
