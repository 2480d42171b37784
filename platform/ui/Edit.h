#pragma once

#include "platform/ui/Control.h"

#include <QRect>

class QLineEdit;

namespace nuv {

// The common base of edits and memos (and the data-aware editors derived
// from them): text, selection, clipboard and change notification. The base
// works on a one-line QLineEdit; TCustomMemo overrides the text primitives
// for its multi-line editor.
//
// Positions (SelStart) count characters of the text.
class TCustomEdit : public TControl {
    Q_OBJECT
public:
    enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
    Q_ENUM(TEditCharCase)

private:
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(TEditCharCase CharCase READ CharCase WRITE SetCharCase)
    Q_PROPERTY(QChar PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart STORED false)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength STORED false)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText STORED false)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified STORED false)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TCustomEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    virtual QString Text() const;
    virtual void SetText(const QString& text);
    // 0: no limit.
    virtual int MaxLength() const;
    virtual void SetMaxLength(int length);
    virtual bool ReadOnly() const;
    virtual void SetReadOnly(bool on);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    // Any character hides the text (Qt draws its own mask character).
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar ch);
    // bsNone (0) or bsSingle (1), as in Form.h.
    int BorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(int style);

    virtual int SelStart() const;
    // Puts the caret there (clamped to the text) without a selection.
    virtual void SetSelStart(int start);
    virtual int SelLength() const;
    // Selects length characters from SelStart (clamped to the text).
    virtual void SetSelLength(int length);
    virtual QString SelText() const;
    // Replaces the selection (or inserts at the caret).
    virtual void SetSelText(const QString& text);
    virtual void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Clear() { SetText(QString()); }

    // Changed by the user since the text was last set.
    virtual bool Modified() const;
    virtual void SetModified(bool on);

    // The area the text is drawn in, in the control's coordinates; margins
    // set here leave room for a button inside the edit.
    QRect GetTextRect() const;
    void SetTextRect(const QRect& rect);
    // Scrolls the text so that the caret shows.
    virtual void ScrollCaretIntoView();

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& h) { onChange_ = h; }

protected:
    // For subclasses with another Qt editor.
    TCustomEdit(TComponentCore* owner, QWidget* parent, QWidget* editor);
    QLineEdit* LineEdit() const { return lineEdit_; }
    virtual void Change();
    void KeyPress(QChar& key) override;
    void DoEnter() override;
    QString WithCharCase(const QString& text) const;

private:
    void ConnectLineEdit();

    QLineEdit* lineEdit_ = nullptr;
    TEditCharCase charCase_ = ecNormal;
    QChar passwordChar_;
    int borderStyle_ = 1;
    bool autoSelect_ = true;
    TNotifyEvent onChange_;
};

using TEditCharCase = TCustomEdit::TEditCharCase;
inline constexpr TEditCharCase ecNormal = TCustomEdit::ecNormal;
inline constexpr TEditCharCase ecUpperCase = TCustomEdit::ecUpperCase;
inline constexpr TEditCharCase ecLowerCase = TCustomEdit::ecLowerCase;

class TEdit : public TCustomEdit {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomEdit(owner, parent) {}
};

} // namespace nuv
