#pragma once

#include "platform/core/Strings.h"
#include "platform/ui/Edit.h"

class QPlainTextEdit;

namespace nuv {

class TCustomMemo;

// The lines of a memo as a string list: a view of the editor's paragraphs,
// so the list and the text never disagree.
class TMemoStrings : public TStrings {
    Q_OBJECT
public:
    explicit TMemoStrings(TCustomMemo* memo);

    void InsertObject(int index, const QString& s, QObject* object) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    int GetCount() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;

private:
    QPlainTextEdit* Editor() const;
    TCustomMemo* memo_;
};

// A multi-line edit. Text joins the lines with CR LF; positions (SelStart,
// SelLength) count a line break as one character, as the editor does.
// Lines are paragraphs: word wrapping does not split them.
class TCustomMemo : public TCustomEdit {
    Q_OBJECT
public:
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    Q_ENUM(TScrollStyle)

private:
    Q_PROPERTY(nuv::TStrings* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)

public:
    Q_INVOKABLE explicit TCustomMemo(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TStrings* Lines() const { return lines_; }
    void SetLines(TStrings* lines) { lines_->Assign(lines); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    // Enter types a line break (else it goes to the window's default button).
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool on) { wantReturns_ = on; }
    // Tab types a tab (else it moves the focus).
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool on);

    QString Text() const override;
    void SetText(const QString& text) override;
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int length) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool on) override;
    void SetBorderStyle(int style) override;
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    QString SelText() const override;
    void SetSelText(const QString& text) override;
    void SelectAll() override;
    bool Modified() const override;
    void SetModified(bool on) override;
    void ScrollCaretIntoView() override;

    QPlainTextEdit* Editor() const { return editor_; }

protected:
    bool WantKey(quint16 key, TShiftState shift) override;
    void KeyPress(QChar& key) override;

private:
    QPlainTextEdit* editor_;
    TMemoStrings* lines_;
    TScrollStyle scrollBars_ = ssNone;
    int maxLength_ = 0;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

using TScrollStyle = TCustomMemo::TScrollStyle;
inline constexpr TScrollStyle ssNone = TCustomMemo::ssNone;
inline constexpr TScrollStyle ssHorizontal = TCustomMemo::ssHorizontal;
inline constexpr TScrollStyle ssVertical = TCustomMemo::ssVertical;
inline constexpr TScrollStyle ssBoth = TCustomMemo::ssBoth;

class TMemo : public TCustomMemo {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TMemo(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomMemo(owner, parent) {}
};

} // namespace nuv
