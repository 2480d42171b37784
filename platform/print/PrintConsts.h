/*
 * Message texts that the printing code raises with its errors. Where a text has placeholders, the
 * raiser supplies the values in the order they appear, for example a queue name and then the print
 * service's reason.
 */
#pragma once

// Texts the printing part of the platform raises.
namespace nuv {

// Texts for TPrinter. SPrinting and SNotPrinting guard its idle and printing states, and
// SInvalidPaperSize takes the width and then the length in millimetres.
inline constexpr const char* SPrinting = "Printing in progress";
inline constexpr const char* SNotPrinting = "Printer is not currently printing";
inline constexpr const char* SInvalidPrinter = "Printer selected is not valid";
inline constexpr const char* SNoPrinter = "There is no default printer currently selected";
inline constexpr const char* SInvalidCopies = "Invalid number of copies %d";
inline constexpr const char* SInvalidPaperSize = "Invalid paper size %g x %g mm";
inline constexpr const char* SCannotBeginPrinting = "Cannot start printing on '%s': %s";
inline constexpr const char* SCannotStartPage = "Cannot start a new page on '%s'";
inline constexpr const char* SCannotEndPrinting = "Cannot finish printing on '%s': %s";

// Texts for TRawPrintJob, one for each step so that failures of Open, StartDoc, Write and EndDoc
// read differently. The texts with two placeholders take the queue name and then the service's
// reason.
inline constexpr const char* SCannotOpenQueue = "Cannot open the print queue '%s': %s";
inline constexpr const char* SCannotStartRawDocument = "Cannot start the document on '%s': %s";
inline constexpr const char* SCannotWriteRawDocument = "Cannot send the document to '%s': %s";
inline constexpr const char* SCannotEndRawDocument = "Cannot finish the document on '%s': %s";
inline constexpr const char* SQueueNotOpen = "No print queue is open";
inline constexpr const char* SNoRawDocument = "No document is being sent";
inline constexpr const char* SRawDocumentRunning = "A document is already being sent to '%s'";

// Takes the code page name exactly as the caller gave it.
inline constexpr const char* SUnknownCodePage = "Code page '%s' is not known";

} // namespace nuv
