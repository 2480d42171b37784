#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>

namespace nuv {

class TDataSet;
class TFont;

enum TNuvPrintMode : quint8 { pmText = 0, pmGraphics = 1, pmFile = 2 };

// What the next document looks like: mode, pages, paper and margins in
// millimetres, numbering, fonts and text layout. The dialog of DiPrint edits
// it; the print engine reads it at BeginDoc. Owns its three fonts.
class TNuvPrintSet {
public:
    TNuvPrintSet();
    ~TNuvPrintSet();
    TNuvPrintSet(const TNuvPrintSet&) = delete;
    TNuvPrintSet& operator=(const TNuvPrintSet&) = delete;

    // The dataset whose caption last became the title; cleared when the
    // dataset is freed.
    QPointer<TDataSet> TitleDataSet;
    TNuvPrintMode PrintMode = pmGraphics;
    // Graphics mode hands them to the printer; dataset printing repeats a
    // text-mode document; file mode prints once.
    qint16 Copies = 1;
    // 0: all pages; 1: only those listed in Pages ("1, 3, 5-12").
    qint16 PrintRange = 0;
    QString Pages;
    // Printed at the start of the document; may hold several lines.
    QString Title;
    // File mode's output; empty means "Printer." in the current folder.
    QString FileName;
    qint16 PageHeight = 297;
    qint16 PageWidth = 210;
    bool Portrait = true;
    qint16 MarginTop = 20;
    qint16 MarginLeft = 20;
    qint16 MarginRight = 15;
    qint16 MarginBottom = 20;
    // Text and file mode: one endless page without margins or numbers.
    bool WithoutPages = false;
    bool Numbering = true;
    bool NumberOnFirstPage = false;
    bool NumberAtTop = true;
    // 0 left, 1 right, 2 centre.
    quint8 NumberAlignment = 2;
    qint32 FirstPageNumber = 1;
    // "#" stands for the page number.
    QString NumberFormat = "- # -";
    TFont* NumberFont;
    // Text mode pitch: 0 Default, 1 Normal, 2 Elite, 3 Condensed,
    // 4 Condensed elite.
    quint8 TextMode = 1;
    TFont* TitleFont;
    TFont* TextFont;
    bool WordWrap = true;
    double Interval = 1.0;

    // Takes title when dataSet is none, or another dataset than last time
    // and title is not empty; so printing the same dataset again keeps a
    // title the user edited. TitleDataSet becomes dataSet in every case.
    void AssignTitle(const QString& title, TDataSet* dataSet);
};

} // namespace nuv
