#pragma once

// Texts of the printing unit.
namespace nuv {

inline constexpr const char* SDoubleBeginDoc = "Double BeginDoc";
inline constexpr const char* SEndDocWithoutBeginDoc = "EndDoc without BeginDoc";
inline constexpr const char* SPrintWithoutBeginDoc = "Print without BeginDoc";
inline constexpr const char* SNothingToPrint = "Nothing to print";
inline constexpr const char* SErrorConnectingToPrinter = "Error connecting to printer";
inline constexpr const char* SErrorOpeningDocumentPrint = "Error opening document print";
inline constexpr const char* SErrorOpeningDocumentFile = "Error opening document file";
inline constexpr const char* SErrorClosingDocument = "Error closing document";
inline constexpr const char* SErrorPrintingDocument = "Error printing document";
inline constexpr const char* SErrorSavingDocument = "Error saving document";
inline constexpr const char* SErrorPrintingTable = "Error printing table";
inline constexpr const char* SErrorPrintingRecord = "Error printing record";

// The name of a text-mode document in the queue and of a graphics document.
inline constexpr const char* SPrintDocumentName = "NuvPrint";
// File mode's output when no file is named.
inline constexpr const char* SDefaultPrintFile = "Printer.";

} // namespace nuv
