/*
 * Gathers the fixed texts of printing: the messages the engine raises as EPrinterError, the
 * document name and default output file it uses, and the captions of the print setup dialog. All
 * are compile-time pointers to literals, shared by every file that includes the header.
 */
#pragma once

// Texts of the printing unit.
namespace nuv {

// Raised by BeginDoc when a document is already running and no settings are given to end it.
inline constexpr const char* SDoubleBeginDoc = "Double BeginDoc";
// Raised by both EndDoc and AbortDoc when no document is running.
inline constexpr const char* SEndDocWithoutBeginDoc = "EndDoc without BeginDoc";
inline constexpr const char* SPrintWithoutBeginDoc = "Print without BeginDoc";
// Raised when a text or graphics document starts on a page past the last one asked for, for
// example a page list with no valid entry; file mode starts regardless.
inline constexpr const char* SNothingToPrint = "Nothing to print";
inline constexpr const char* SErrorConnectingToPrinter = "Error connecting to printer";
inline constexpr const char* SErrorOpeningDocumentPrint = "Error opening document print";
// Raised when the output file cannot be opened for writing; the existing file stays untouched.
inline constexpr const char* SErrorOpeningDocumentFile = "Error opening document file";
inline constexpr const char* SErrorClosingDocument = "Error closing document";
inline constexpr const char* SErrorPrintingDocument = "Error printing document";
// Raised when a file-mode write, flush or final commit fails.
inline constexpr const char* SErrorSavingDocument = "Error saving document";
inline constexpr const char* SErrorPrintingTable = "Error printing table";
inline constexpr const char* SErrorPrintingRecord = "Error printing record";

// The name of a text-mode document in the queue and of a graphics document.
inline constexpr const char* SPrintDocumentName = "NuvPrint";
// File mode's output when no file is named.
inline constexpr const char* SDefaultPrintFile = "Printer.";

} // namespace nuv

// The print setup dialog.
namespace nuv {

inline constexpr const char* SPrintSetup = "Print setup";
inline constexpr const char* STabCommon = "Common";
inline constexpr const char* STabPageSetup = "Page Setup";
inline constexpr const char* STabNumbering = "Numbering";
inline constexpr const char* STabText = "Text";
inline constexpr const char* SPrintModeGroup = "Print mode";
inline constexpr const char* SModeText = "Text mode";
inline constexpr const char* SModeGraphics = "Graphics mode";
inline constexpr const char* SModeFile = "File";
inline constexpr const char* SPrintRangeGroup = "Print Range";
// Matches what the page list parser reads: runs of digits and dashes, with anything else
// separating them.
inline constexpr const char* SRangeExample = "For example 1, 3, 5-12";
inline constexpr const char* SRangeAll = "All";
inline constexpr const char* SRangePages = "Numbers";
inline constexpr const char* SFileNameHint = "File name";
inline constexpr const char* SChooseFile = "...";
inline constexpr const char* SCopies = "Copies";
inline constexpr const char* SPrinterButton = "Printer";
inline constexpr const char* SPrinterHint = "Printer setup";
inline constexpr const char* STitleLabel = "Title";
inline constexpr const char* SPaperSizeGroup = "Paper size";
inline constexpr const char* SOrientationGroup = "Orientation";
inline constexpr const char* SPortrait = "Portrait";
inline constexpr const char* SLandscape = "Landscape";
inline constexpr const char* SWidth = "Width";
inline constexpr const char* SHeight = "Height";
inline constexpr const char* SMarginsGroup = "Margins";
inline constexpr const char* SMarginTop = "Top";
inline constexpr const char* SMarginLeft = "Left";
inline constexpr const char* SMarginRight = "Right";
inline constexpr const char* SMarginBottom = "Bottom";
inline constexpr const char* SWithoutPages = "Without pages (text and file mode only)";
inline constexpr const char* SNumbering = "Numbering";
inline constexpr const char* SPositionGroup = "Position";
inline constexpr const char* SAtTop = "Top";
inline constexpr const char* SAtBottom = "Bottom";
// NumberAlignment stores these as 0 left, 1 right, 2 centre, not in the order they are listed
// here.
inline constexpr const char* SAlignLeft = "Left";
inline constexpr const char* SAlignCenter = "Center";
inline constexpr const char* SAlignRight = "Right";
inline constexpr const char* SNumberOnFirstPage = "Number on first page";
inline constexpr const char* SNumberOfFirstPage = "Number of first page";
inline constexpr const char* SNumberFormatLabel = "Format";
// Only graphics mode draws the number with NumberFont; text and file modes write it as plain
// characters.
inline constexpr const char* SNumberFontButton = "Font (graphics mode)";
inline constexpr const char* STextModeGroup = "Text mode";
// These correspond by name to TextMode's values 0 to 4 in TNuvPrintSet.
inline constexpr const char* SPitchDefault = "Default";
inline constexpr const char* SPitchNormal = "Normal";
inline constexpr const char* SPitchElite = "Elite";
inline constexpr const char* SPitchCondensed = "Condensed";
inline constexpr const char* SPitchCondensedElite = "Condensed elite";
inline constexpr const char* SGraphicsGroup = "Graphics mode";
inline constexpr const char* STitleFontButton = "Title font";
inline constexpr const char* STextFontButton = "Text font";
inline constexpr const char* SWordwrap = "Wordwrap";
inline constexpr const char* SIntervalLabel = "Interval";
// The paper combo's last entry: a size of the user's own.
inline constexpr const char* SCustomPaper = "Custom size";
// Pairs of description and pattern, separated by vertical bars.
inline constexpr const char* SPrintFileFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

} // namespace nuv
